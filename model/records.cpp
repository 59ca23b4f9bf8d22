// records.cpp: the populations, the field grid, the run parameters and the run state.
#include "model/model.h"

std::vector<Vibbet> gVizuraz;
std::vector<Block> gBlocks;
std::vector<Resource> gResources;
uint8_t* gWorld = nullptr;
void (*gDepartureHook)(const Vibbet& v) = nullptr;

int gSetVizuraz;
double gStopTime;
int gReplicates;
double gMutationRate;
int gCrossoverEvents;
double gLifeSpan;
int gFieldX;
int gFieldY;
double gEnergyCostBasal;
double gEnergyCostSensing;
double gEnergyCostMovement;
double gSupplyRate;
int gSetResources[10];
int gBlocksSwitch;
int gRandomBlocks;
int gSetBlocks;
int gMateColor1;
int gMateColor2;
int gMateColor3;
int gMigrationSwitch;
double gMigrantTime;
int gNumberOfMigrants;
int gBottleneckSwitch;
double gBottleneckTime;
double gBottleneckPercent;
int gOutputStep;
int gOutputPrint;
int gFitnessOutput;
int gGraphics;
char gFile[32];
int gFileOut[4];

int gNumberOfTraits;
int gNumberOfGenes;
int gNumberOfChromosomes;
int gNumberOfLoci;

double gGrowthParameter[12];
double gEnergyParameter[12];

double gMasterClock;
int gMasterClockInt;
int gReplicateCounter;
int gNumberOfVizuraz;
int gTotalNewVizuraz;
double gRepRateCounter;
double gDeathRateCounter;
double gCountColor1, gCountColor2, gCountColor3;
double gAverageColor1, gAverageColor2, gAverageColor3;
double gTotalSpeed, gTotalSensingRange, gTotalSize, gTotalAge, gTotalGender, gTotalKids;
double gAlleleCount[24];
double gAlleleFreq[24];
double gIndex[11];
int gExitFlag;
long long gTurnsTaken = 0;

int gGenetraitCode[102], gGenetraitChromosome[102], gGenetraitPosition[102];
double gGene1traitLocus[102], gGene2traitLocus[102], gGene3traitLocus[102], gGene4traitLocus[102];
double gGene5traitLocus[102], gGene6traitLocus[102], gGene7traitLocus[102], gGene8traitLocus[102];

// Reserves room in the record arrays and allocates the field grid.
void InitGlobals() {
    gBlocks.reserve(630);
    gVizuraz.reserve(2000);
    gResources.reserve(1000);
    // Not zeroed here: ClearWorld sets every cell before a replicate uses the grid.
    if (gWorld == nullptr) gWorld = new uint8_t[kWorldCells];
}

// Empties the lists and clears the grid, the clock, the counters, the statistics and the genome
// layout: everything a replicate builds up.
// NOTE: the colour averages are not reset: the first pass of a replicate chooses mates by the
// averages of the pass before, which may be the previous replicate's last one (ResetRun clears them).
void ResetReplicate() {
    gVizuraz.clear();
    gResources.clear();
    if (!gBlocks.empty()) KillBlockList();
    if (gWorld != nullptr) ClearWorld(); // the grid lives from InitGlobals to FreeGlobals
    for (int t = 0; t < 24; t++) {
        gAlleleCount[t] = 0;
        gAlleleFreq[t] = 0;
    }
    for (double& index : gIndex) index = 0;
    for (int g = 0; g < kGenomeEntries; g++) {
        gChromosomeNumber[g] = 0;
        gChromosomePosition[g] = 0;
        gCentromere[g] = 0;
    }
    gTotalNewVizuraz = 0;
    gNumberOfVizuraz = 0;
    gDeathRateCounter = 0;
    gRepRateCounter = 0;
    gMasterClock = 0;
    gMasterClockInt = 0;
    gCountColor1 = gCountColor2 = gCountColor3 = 0;
    gTotalSpeed = gTotalSensingRange = gTotalSize = gTotalAge = gTotalGender = gTotalKids = 0;
}

// The run starts from replicate 1 with the colour averages of a fresh program, then the
// replicate's own reset.
void ResetRun() {
    gReplicateCounter = 1;
    gAverageColor1 = gAverageColor2 = gAverageColor3 = 0;
    ResetReplicate();
}

// Releases the field grid.
void FreeGlobals() {
    delete[] gWorld;
    gWorld = nullptr;
}
