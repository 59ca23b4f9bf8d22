// records.cpp: the populations, the field grid, the run parameters and the run state.
#include "model/model.h"

std::vector<Vibbet> gVizuraz;
std::vector<Block> gBlocks;
std::vector<Resource> gResources;
int* gWorld = nullptr;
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
    if (gWorld == nullptr) gWorld = new int[kWorldCells];
}

// Releases the field grid.
void FreeGlobals() {
    delete[] gWorld;
    gWorld = nullptr;
}
