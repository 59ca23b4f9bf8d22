// model.h: the simulation model's records, run parameters, run state and operations.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// Slot numbers of Vibbet::State; the names are the individual-data column headings.
enum StateSlot {
    Age = 0,          // clock units since hatching; 0 while an egg
    PosX = 1,         // copy of GridX, filled just before a data row is written
    PosY = 2,         // copy of GridY, filled the same way
    Color1 = 3,       // red, 0..1
    Color2 = 4,       // green, 0..1
    Color3 = 5,       // blue, 0..1
    NumEggsLaid = 6,  // eggs produced in this individual's matings
    SHTunit = 7,      // energy held, SHT units
    STRunit = 8,      // structure held, STR units
    LNGunit = 9,      // long-term store held, LNG units
    RepEvntsRem = 10, // matings left
    SensRange = 11,   // sensing range, field units 10..200
    Dir = 12,         // heading in degrees, multiple of 45
    EggInvestSTR = 13,// STR given to each egg, 6..30
    EggInvestSHT = 14,// SHT given to each egg, 6..30
    EggInvestLNG = 15,// LNG given to each egg, 6..30
    Gender = 16,      // 1.0 male, 2.0 female
    BehavTurn = 17,   // turning behaviour, 0..10
    FertFlag = 18,    // 0 male; 1 female not grown; 2 waiting; 3 ready to mate
    FertTime = 19,    // clock time a waiting female becomes ready
    FertTimePer = 20, // clock units of a female's wait after mating, 5..20
    EggHatchPer = 21, // base incubation time, clock units 0..6
    EggHatchTime = 22,// clock time the egg hatches
    Speed = 23,       // 1..10
    Size = 24,        // current size; 0 for an egg
    AdultSize = 25,   // size at which growth stops, 1..10
    ResAttLNGSm = 26, // attraction to small LNG, 0..10
    ResAttLNGMd = 27,
    ResAttLNGLg = 28,
    ResAttSHTSm = 29,
    ResAttSHTMd = 30,
    ResAttSHTLg = 31,
    ResAttSTRSm = 32,
    ResAttSTRMd = 33,
    ResAttSTRLg = 34,
    CodeNum = 35,     // "Code#": serial number within the replicate
    Parent1 = 36,     // Code# of the father; 0 for founders and migrants
    Parent2 = 37,     // Code# of the mother; 0 for founders and migrants
    CauseDth = 38,    // cause of death; 0 while alive
    kStateSlots = 39
};

// Causes of death held in State[CauseDth].
enum CauseOfDeath {
    kCauseEndOfSim = 1,
    kCauseStarved = 2,
    kCauseMatedMax = 3,
    kCauseOldAge = 4,
    kCausePredator = 5,
    kCauseBottleneck = 6
};

constexpr int kGenomeEntries = 102; // 101 genes; entry 101 is never used and stays 0

// The replicate's genome layout, which every individual of the replicate shares (genetics.cpp).
extern int gChromosomeNumber[102];  // chromosome of gene g; per replicate
extern int gChromosomePosition[102];// locus of gene g; per replicate
extern int gTraitCodeOfGene[102];   // State slot of gene g's trait; entry 101 stays 0; per program

// One individual. A plain value type: copies are deep.
// NOTE: the state slots live in the record itself, so a turn reads one block of memory instead of
// following a pointer per Vibbet; the alleles, read only at birth, mating and death, stay apart.
// Founders and migrants get the replicate's layout and offspring inherit their father's, so every
// individual of a replicate has the same layout: the layout fields point at the replicate's tables
// instead of holding a copy each (read-only; a test may point them at a layout of its own).
struct Vibbet {
    std::array<double, kStateSlots> State{}; // the 39 slots above, all 0 at creation
    int GridX = 0;      // field x, whole units
    int GridY = 0;      // field y, whole units
    int SpeedClass = 0; // trunc(Speed) at creation
    int SizeClass = 0;  // current growth stage; 0 is an egg
    std::vector<double> Alleles1 = std::vector<double>(kGenomeEntries, 0.0); // father's homolog
    std::vector<double> Alleles2 = std::vector<double>(kGenomeEntries, 0.0); // mother's homolog
    const int* GeneChromosome = gChromosomeNumber;  // chromosome 0..26 of each gene
    const int* GenePosition = gChromosomePosition;  // locus 0..98 of each gene
    const int* GeneTraitCode = gTraitCodeOfGene;    // State slot of each gene's trait
};

// A ground tile or an obstacle block covering X..X+100 by Y..Y+100.
struct Block {
    int X;     // lower x corner
    int Y;     // lower y corner
    int Style; // texture: 1 ground tile, 4..7 obstacle
    int Kind;  // 0 ground tile, 1 obstacle
};

// One food item.
struct Resource {
    int X;     // grid x
    int Y;     // grid y
    int Eaten; // 0 available, nonzero eaten and waiting to be replaced
    int Class; // 1 LNG, 2 SHT, 3 STR
    int Size;  // 1 small, 2 medium, 3 large
};

constexpr int kResourceKinds = 9; // three classes in three sizes
// The kind 0..8 of a resource class (1..3) and size (1..3): class-major, as gSetResources and
// the attraction slots are laid out.
constexpr int ResourceKind(int resClass, int size) { return 3 * (resClass - 1) + (size - 1); }
// The State slot of the attraction to a resource class and size (ResAttLNGSm .. ResAttSTRLg).
constexpr int AttractionSlot(int resClass, int size) { return ResAttLNGSm + ResourceKind(resClass, size); }

// ---------------------------------------------------------------------------
// Populations and field (records.cpp)
// ---------------------------------------------------------------------------

extern std::vector<Vibbet> gVizuraz;     // the population in creation order; per replicate
extern std::vector<Block> gBlocks;       // tiles and obstacles; per replicate
extern std::vector<Resource> gResources; // food items; per replicate
extern uint8_t* gWorld;                  // field grid, 10,240,000 cells, row stride 3000; per program

constexpr int kWorldStride = 3000;
constexpr int kWorldCells = 10240000;
// Cell codes of gWorld. A byte per cell: the grid is written whole at every replicate's start,
// and a quarter of the memory is a quarter of that cost.
constexpr int kCellOpen = 0;
constexpr int kCellBlock = 1;
constexpr int kCellOff = 2;

inline uint8_t& WorldCell(int x, int y) { return gWorld[y * kWorldStride + x]; }

// ---------------------------------------------------------------------------
// Run parameters (defaults set by NoFileSetDefaults; edited by the settings)
// ---------------------------------------------------------------------------

extern int gSetVizuraz;            // founders per replicate
extern double gStopTime;           // clock time each replicate ends
extern int gReplicates;            // replicates in the run, 1..8
extern double gMutationRate;       // mutations per gamete, roughly
extern int gCrossoverEvents;       // crossovers per chromosome per mating
extern double gLifeSpan;           // maximum lifespan, clock units
extern int gFieldX;                // field width
extern int gFieldY;                // field length
extern double gEnergyCostBasal;    // SHT per size class per step
extern double gEnergyCostSensing;  // SHT per unit of sensing range per step
extern double gEnergyCostMovement; // SHT per speed class per step
extern double gSupplyRate;         // percent chance per clock unit that eaten food returns
extern int gSetResources[10];      // items per resource kind (ResourceKind); [9] unused
extern int gBlocksSwitch;          // obstacle blocks on/off
extern int gRandomBlocks;          // 0 even placement, 1 random
extern int gSetBlocks;             // number of random blocks
extern int gMateColor1;            // mate choice on red
extern int gMateColor2;            // mate choice on green
extern int gMateColor3;            // mate choice on blue
extern int gMigrationSwitch;       // migration event on/off
extern double gMigrantTime;        // clock time migrants arrive
extern int gNumberOfMigrants;      // migrants added
extern int gBottleneckSwitch;      // bottleneck event on/off
extern double gBottleneckTime;     // clock time of the bottleneck
extern double gBottleneckPercent;  // share of the population killed, percent
extern int gOutputStep;            // clock units between data rows
extern int gOutputPrint;           // output print interval: validated and reported only
extern int gFitnessOutput;         // eggs an individual needs for its data row
extern int gGraphics;              // 1 viewed run, 0 headless
extern char gFile[32];             // output file name stem
extern int gFileOut[4];            // files on/off, by OutputFileKind

// The output files a run may write, as gFileOut switches them.
enum OutputFileKind {
    kPopulationFile = 0, // " Population Data.txt"
    kCVFile = 1,         // " Population Data (CV).txt"
    kInfoFile = 2,       // " Info.txt"
    kIndividualFiles = 3 // " Individuals Rep N.txt", one per replicate
};

// Fixed genome sizes.
extern int gNumberOfTraits;      // 23
extern int gNumberOfGenes;       // 101
extern int gNumberOfChromosomes; // 27
extern int gNumberOfLoci;        // 99, loci per chromosome

// Size-class tables (filled by ReadData).
extern double gGrowthParameter[12]; // STR of a body of size class s
extern double gEnergyParameter[12]; // SHT threshold of size class s

// ---------------------------------------------------------------------------
// Run state
// ---------------------------------------------------------------------------

extern double gMasterClock;      // 0.01 x gMasterClockInt; per step
extern int gMasterClockInt;      // steps since the replicate began; per replicate
extern int gReplicateCounter;    // current replicate from 1; per run
extern int gNumberOfVizuraz;     // population size, eggs included
extern int gTotalNewVizuraz;     // individuals created this replicate; source of Code#
extern double gRepRateCounter;   // offspring since the last statistics
extern double gDeathRateCounter; // deaths since the last statistics
extern double gCountColor1, gCountColor2, gCountColor3;       // colour sums of the pass; per step
extern double gAverageColor1, gAverageColor2, gAverageColor3; // mean colours of the last pass
extern double gTotalSpeed, gTotalSensingRange, gTotalSize, gTotalAge, gTotalGender, gTotalKids; // per output
extern double gAlleleCount[24]; // high alleles carried by the living population, per trait
extern double gAlleleFreq[24];  // high-allele frequency, per trait; per output
extern double gIndex[11];       // population indices by PopulationIndex; per output
extern int gExitFlag;           // 0 replicate running, 1 set up the next, 2 run over
extern long long gTurnsTaken;   // turns taken by Vibbets, eggs included; per program (benchmarks)

// The population indices in gIndex. The population data files write them in this order after the
// allele frequencies and N; the two unused ones stay 0.
enum PopulationIndex {
    kIndexBirthRate = 0,  // "rR": offspring per clock unit since the last output
    kIndexUnused1 = 1,    // "unused"
    kIndexSpeed = 2,      // "avSp": mean speed class
    kIndexSensing = 3,    // "avSR": mean sensing range
    kIndexSize = 4,       // "avSz": mean size class
    kIndexMales = 5,      // "pMale": share of males
    kIndexUnused6 = 6,    // "unused"
    kIndexDeathRate = 7,  // "dR": deaths per clock unit since the last output
    kIndexFitness = 8,    // "avFit": mean eggs laid
    kIndexGrowthRate = 9, // "r": birth rate less death rate
    kPopulationIndices = 10
};

// Columns of the population data (gIndexName, the store's rows): the allele frequency of each
// trait row, then the population size N, then the indices.
constexpr int kTraitRows = 23;
constexpr int kColumnN = kTraitRows;
constexpr int IndexColumn(int index) { return kColumnN + 1 + index; }
constexpr int kPopulationColumns = IndexColumn(kPopulationIndices); // 34

// Columns of the individual data: the replicate and the clock, then every State slot.
constexpr int kIndividualLeadColumns = 2;
constexpr int kIndividualColumns = kIndividualLeadColumns + kStateSlots; // 41
constexpr int SlotColumn(int slot) { return kIndividualLeadColumns + slot; }

// Meiosis scratch (father's layout and the eight chromatids).
extern int gGenetraitCode[102], gGenetraitChromosome[102], gGenetraitPosition[102];
extern double gGene1traitLocus[102], gGene2traitLocus[102], gGene3traitLocus[102], gGene4traitLocus[102];
extern double gGene5traitLocus[102], gGene6traitLocus[102], gGene7traitLocus[102], gGene8traitLocus[102];

// Reserves the record arrays and allocates the field grid; once per program.
void InitGlobals();
// Releases the field grid that InitGlobals allocated; InitGlobals may allocate it again.
void FreeGlobals();
// Everything per replicate back to its start: empty lists, an off-field grid, clock, counters,
// statistics and genome layout. The colour averages carry over to the next replicate.
void ResetReplicate();
// Replicate 1 and colour averages of 0 (as at program start), then ResetReplicate.
void ResetRun();

// Where a Vibbet that leaves the population (cause of death set) is recorded; the model knows
// nothing of files, so whoever opens them points this at their writer. Null records nothing.
extern void (*gDepartureHook)(const Vibbet& v);
// Hands v to gDepartureHook, at the moment v leaves the population.
inline void RecordDeparture(const Vibbet& v) {
    if (gDepartureHook != nullptr) gDepartureHook(v);
}

// ---------------------------------------------------------------------------
// Genetics (genetics.cpp)
// ---------------------------------------------------------------------------

extern char gIndexName[kPopulationColumns][16];  // population-data column names (trait names first)
extern char gIndexName2[kIndividualColumns][16]; // individual-data column names
extern int gTraitCodeNumber[24];    // State slot of each trait
extern int gTraitGeneNumber[24];    // genes of each trait
extern double gTraitLowValue[24];   // low allele value
extern double gTraitHighValue[24];  // high allele value
extern int gCentromere[102];        // centromere locus of chromosome k; per replicate
extern double gC1ColorMax, gC2ColorMax, gC3ColorMax; // largest colour gene sums
extern int gMutationFactor;         // mutation chance of one allele copy, in 1/10000

// Sets every run parameter, the genome sizes and the trait table to their defaults.
void NoFileSetDefaults();
// Start-up: defaults, derived values, run state, size tables, names (the view sets its own).
void ReadData();
// Derives gMutationFactor from gMutationRate.
void SetMutationFactor();
// Draws a fresh genome layout for the replicate.
void SetGenes();
// Returns the other allele value of the trait whose State slot is traitCode.
double Mutate(int traitCode, double allele);
// Expresses v's genotype into its (zeroed) State, SpeedClass and RepEvntsRem.
void ExpressGenotype(Vibbet& v);
// Adds v's high alleles to gAlleleCount (sign +1) or takes them away (sign -1).
void CountAlleles(const Vibbet& v, int sign);
// The trait whose population-data column is named column, in words ("R Att smLNG" ->
// "Attraction to small LNG"); null when column names no trait.
const char* TraitTitle(const char* column);

// ---------------------------------------------------------------------------
// Field, blocks and resources (field.cpp)
// ---------------------------------------------------------------------------

// Resets every cell of the grid to off-field.
void ClearWorld();
void TileWorld();
void NewBlock(int kind, int x, int y);
// Lays a recorded tile or obstacle as it was (a snapshot's field); draws nothing.
void RestoreBlock(const Block& b);
void SetBlocks();
void KillBlockList();
void SetResources();
void NewResource(int resClass, int size, int x, int y);
void ReplenishResources();
void KillResourceList();
int BlockingPath(int x1, int y1, int x2, int y2);

// ---------------------------------------------------------------------------
// Founders and migrants (founders.cpp)
// ---------------------------------------------------------------------------

void SetVizuraz(int count);
void NewVibbet(int x, int y);
void KillVibbetList();

// ---------------------------------------------------------------------------
// Mating and meiosis (mating.cpp)
// ---------------------------------------------------------------------------

// Adult male's mate search: mates a female in contact (returns 1) or steps toward the nearest.
int CheckForMate(Vibbet& v, int index);
// Makes one egg by meiosis from the two parents and appends it to gVizuraz; returns the egg,
// valid until gVizuraz next changes.
// NOTE: the append may move every record, so callers pass copies or re-fetch by index.
const Vibbet& NewVibbet2(const Vibbet& father, const Vibbet& mother);

// ---------------------------------------------------------------------------
// Behaviour (behaviour.cpp), statistics (stats.cpp), events (events.cpp)
// ---------------------------------------------------------------------------

void VibbetAction();
void TotalStats();
void FinalStats();
void BottleneckEvent();

// ---------------------------------------------------------------------------
// Steering and removal (steering.cpp)
// ---------------------------------------------------------------------------

int TakeAStep(int tx, int ty, Vibbet& v);
void KillVibbet(Vibbet& v, int index);

// ---------------------------------------------------------------------------
// Random generator (random_state.cpp)
// ---------------------------------------------------------------------------

constexpr int kRandomStateBytes = 128; // the generator's stored state: its position and 31 words
constexpr int kRandomDegree = 31;      // words in the generator's table
constexpr int kRandomSeparation = 3;   // distance between the generator's two taps

// The model's one random stream: an additive feedback generator, x[n] = x[n-31] + x[n-3]
// (mod 2^32), each draw the new word without its lowest bit (0..2^31-1). Seeded like the C
// library's srand, it gives the same draws as that library's rand(); ours costs no lock per draw
// and no other code in the process can advance it. Per program; seeded per run.
struct RandomGenerator {
    unsigned Table[kRandomDegree]; // the last 31 words
    int Front;                     // the word the next draw adds to
    int Rear;                      // the word it adds, kRandomSeparation behind Front
};
extern RandomGenerator gRandom;

// The next draw of the model's random stream, 0..2147483647.
inline int Rand() {
    RandomGenerator& g = gRandom;
    unsigned v = g.Table[g.Front] += g.Table[g.Rear];
    g.Front = g.Front == kRandomDegree - 1 ? 0 : g.Front + 1;
    g.Rear = g.Rear == kRandomDegree - 1 ? 0 : g.Rear + 1;
    return static_cast<int>(v >> 1);
}

// Seeds Rand() with seed: the same draws as the C library's srand(seed) and rand().
void SeedRandomGenerator(unsigned seed);
// Copies the generator's whole state, its position included, into out.
void CopyRandomState(unsigned char out[kRandomStateBytes]);
// True when state is one CopyRandomState can have made (a file may hold anything).
bool RandomStateValid(const unsigned char state[kRandomStateBytes]);
// Makes a valid state the generator's: the next draws are those that followed its copy.
void RestoreRandomState(const unsigned char state[kRandomStateBytes]);

// Returns the trait row whose State slot is code, or -1 (genetics.cpp).
int TraitRowOfCode(int code);
