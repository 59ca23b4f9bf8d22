// genetics.cpp: the trait table, start-up defaults, genome layout, expression and mutation.
#include <cstring> // std::strncpy, std::strcmp

#include "model/model.h"

char gIndexName[kPopulationColumns][16];
char gIndexName2[kIndividualColumns][16];
int gTraitCodeNumber[24];
int gTraitGeneNumber[24];
double gTraitLowValue[24];
double gTraitHighValue[24];
int gChromosomeNumber[102];
int gChromosomePosition[102];
int gTraitCodeOfGene[102];
int gCentromere[102];
double gC1ColorMax, gC2ColorMax, gC3ColorMax;
int gMutationFactor;

namespace {

struct TraitRow {
    const char* name;  // population-data column name
    const char* title; // the trait in words, for charts and people
    int code;          // State slot
    int genes;
    double low;
    double high;
};

const TraitRow kTraits[kTraitRows] = {
    {"Egg Hatching", "Egg hatching time", EggHatchPer, 3, 0.0, 1.0},
    {"Sensing Range", "Sensing range", SensRange, 5, 1.0, 20.0},
    {"Adult Size", "Adult size", AdultSize, 5, 0.0, 1.0},
    {"Speed", "Speed", Speed, 5, 0.0, 1.0},
    {"Red Color", "Red colour", Color1, 5, 0.0, 1.0},
    {"Green Color", "Green colour", Color2, 5, 0.0, 1.0},
    {"Blue Color", "Blue colour", Color3, 5, 0.0, 1.0},
    {"Gender", "Gender", Gender, 1, 1.0, 2.0},
    {"Egg Inv STR", "Egg investment in STR", EggInvestSTR, 3, 1.0, 5.0},
    {"Egg Inv SHT", "Egg investment in SHT", EggInvestSHT, 3, 1.0, 5.0},
    {"Egg Inv LNG", "Egg investment in LNG", EggInvestLNG, 3, 1.0, 5.0},
    {"Fert Timer", "Fertility timer", FertTimePer, 5, 0.5, 2.0},
    {"R Att smLNG", "Attraction to small LNG", ResAttLNGSm, 5, 0.0, 1.0},
    {"R Att mdLNG", "Attraction to medium LNG", ResAttLNGMd, 5, 0.0, 1.0},
    {"R Att lgLNG", "Attraction to large LNG", ResAttLNGLg, 5, 0.0, 1.0},
    {"R Att smSHT", "Attraction to small SHT", ResAttSHTSm, 5, 0.0, 1.0},
    {"R Att mdSHT", "Attraction to medium SHT", ResAttSHTMd, 5, 0.0, 1.0},
    {"R Att lgSHT", "Attraction to large SHT", ResAttSHTLg, 5, 0.0, 1.0},
    {"R Att smSTR", "Attraction to small STR", ResAttSTRSm, 5, 0.0, 1.0},
    {"R Att mdSTR", "Attraction to medium STR", ResAttSTRMd, 5, 0.0, 1.0},
    {"R Att lgSTR", "Attraction to large STR", ResAttSTRLg, 5, 0.0, 1.0},
    {"Behav Turn", "Turning behaviour", BehavTurn, 5, 0.0, 1.0},
    {"Rep Events", "Matings allowed", RepEvntsRem, 3, 0.0, 0.5},
};

// Names of the population indices, in PopulationIndex order.
const char* const kIndexNames[kPopulationIndices] = {"rR",    "unused", "avSp", "avSR",  "avSz",
                                                     "pMale", "unused", "dR",   "avFit", "r"};

const char* const kIndividualNames[kIndividualColumns] = {
    "Rep", "Clock", "Age", "PosX", "PosY", "Color1", "Color2", "Color3", "NumEggsLaid", "SHTunit",
    "STRunit", "LNGunit", "RepEvntsRem", "SensRange", "Dir", "EggInvestSTR", "EggInvestSHT",
    "EggInvestLNG", "Gender", "BehavTurn", "FertFlag", "FertTime", "FertTimePer", "EggHatchPer",
    "EggHatchTime", "Speed", "Size", "AdultSize", "ResAtt LNG Sm", "ResAttLNGMd", "ResAttLNGLg",
    "ResAttSHTSm", "ResAttSHTMd", "ResAttSHTLg", "ResAttSTRSm", "ResAttSTRMd", "ResAttSTRLg",
    "Code#", "Parent1", "Parent2", "CauseDth"};

const int kGrowthTable[12] = {0, 1, 8, 27, 64, 125, 216, 343, 512, 729, 1000, 1000};
const int kEnergyTable[12] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 512};

void CopyName(char* dst, const char* src) {
    std::strncpy(dst, src, 15);
    dst[15] = '\0';
}

// Largest gene sum of a colour trait; 0 would divide by zero, so it becomes 1.
double ColorMax(int row) {
    double m = 2.0 * gTraitGeneNumber[row] * gTraitHighValue[row];
    return m == 0.0 ? 1.0 : m;
}

} // namespace

// Sets every run parameter, the genome sizes and the trait table to their defaults.
void NoFileSetDefaults() {
    gSetVizuraz = 200;
    gStopTime = 100.0;
    gReplicates = 1;
    gMutationRate = 0.1;
    gCrossoverEvents = 3;
    gLifeSpan = 100.0;
    gFieldX = 2000;
    gFieldY = 2000;
    gEnergyCostBasal = 0.001;
    gEnergyCostSensing = 0.000025;
    gEnergyCostMovement = 0.04;
    gSupplyRate = 100.0;
    const int resources[10] = {20, 10, 5, 50, 40, 30, 50, 40, 30, 0};
    for (int i = 0; i < 10; i++) gSetResources[i] = resources[i];
    gBlocksSwitch = 1;
    gRandomBlocks = 0;
    gSetBlocks = 25;
    gMateColor1 = gMateColor2 = gMateColor3 = 0;
    gMigrationSwitch = 0;
    gMigrantTime = 50.0;
    gNumberOfMigrants = 30;
    gBottleneckSwitch = 0;
    gBottleneckTime = 50.0;
    gBottleneckPercent = 70.0;
    gOutputStep = 10;
    gOutputPrint = 10;
    gFitnessOutput = 0;
    gGraphics = 1;
    CopyName(gFile, "Sim1");
    for (int kind : {kPopulationFile, kCVFile, kInfoFile, kIndividualFiles}) gFileOut[kind] = 1;

    gNumberOfTraits = kTraitRows;
    gNumberOfGenes = 101;
    gNumberOfChromosomes = 27;
    gNumberOfLoci = 99;

    for (int t = 0; t < kTraitRows; t++) {
        CopyName(gIndexName[t], kTraits[t].name);
        gTraitCodeNumber[t] = kTraits[t].code;
        gTraitGeneNumber[t] = kTraits[t].genes;
        gTraitLowValue[t] = kTraits[t].low;
        gTraitHighValue[t] = kTraits[t].high;
    }
    // Genes are numbered trait by trait, in trait-row order.
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++)
        for (int k = 0; k < gTraitGeneNumber[t]; k++) gTraitCodeOfGene[g++] = gTraitCodeNumber[t];
    while (g < kGenomeEntries) gTraitCodeOfGene[g++] = 0;
}

// Derives gMutationFactor: the chance of one allele copy mutating, in ten-thousandths.
void SetMutationFactor() {
    gMutationFactor = static_cast<int>(gMutationRate / gNumberOfGenes * 10000);
}

// Start-up: defaults, derived values, run state, size tables and names.
void ReadData() {
    NoFileSetDefaults();
    gC1ColorMax = ColorMax(4);
    gC2ColorMax = ColorMax(5);
    gC3ColorMax = ColorMax(6);
    SetMutationFactor();
    gReplicateCounter = 1;
    gNumberOfVizuraz = 0;
    gTotalNewVizuraz = 0;
    gRepRateCounter = 0.0;
    gDeathRateCounter = 0.0;
    for (int s = 0; s < 12; s++) {
        gGrowthParameter[s] = kGrowthTable[s];
        gEnergyParameter[s] = kEnergyTable[s];
    }
    CopyName(gIndexName[kColumnN], "N");
    for (int i = 0; i < kPopulationIndices; i++) CopyName(gIndexName[IndexColumn(i)], kIndexNames[i]);
    for (int i = 0; i < kIndividualColumns; i++) CopyName(gIndexName2[i], kIndividualNames[i]);
}

// Draws a fresh genome layout: a unique (chromosome, locus) per gene, then a free centromere
// per chromosome.
// NOTE: genes not drawn yet still hold (0, 0), so that pair is refused until the last gene.
void SetGenes() {
    for (int g = 0; g < gNumberOfGenes; g++) {
        gChromosomeNumber[g] = 0;
        gChromosomePosition[g] = 0;
    }
    for (int g = 0; g < gNumberOfGenes; g++) {
        bool clash = true;
        while (clash) {
            gChromosomeNumber[g] = Rand() % gNumberOfChromosomes;
            gChromosomePosition[g] = Rand() % gNumberOfLoci;
            clash = false;
            for (int j = 0; j < gNumberOfGenes; j++) {
                if (j != g && gChromosomeNumber[j] == gChromosomeNumber[g] &&
                    gChromosomePosition[j] == gChromosomePosition[g]) {
                    clash = true;
                    break;
                }
            }
        }
    }
    for (int k = 0; k < gNumberOfChromosomes; k++) {
        int locus;
        bool onGene = true;
        while (onGene) {
            locus = Rand() % gNumberOfLoci;
            onGene = false;
            for (int g = 0; g < gNumberOfGenes; g++) {
                if (gChromosomeNumber[g] == k && gChromosomePosition[g] == locus) {
                    onGene = true;
                    break;
                }
            }
        }
        gCentromere[k] = locus;
    }
}

// Returns the trait row whose State slot is code, or -1.
int TraitRowOfCode(int code) {
    for (int t = 0; t < gNumberOfTraits; t++)
        if (gTraitCodeNumber[t] == code) return t;
    return -1;
}

// The trait whose population-data column is named column, in words; null for other columns.
// NOTE: reads the constant table, not gIndexName, so that programs that only read files have it.
const char* TraitTitle(const char* column) {
    for (const TraitRow& t : kTraits)
        if (std::strcmp(t.name, column) == 0) return t.title;
    return nullptr;
}

// Returns the other allele value of the trait whose slot is traitCode.
double Mutate(int traitCode, double allele) {
    int t = TraitRowOfCode(traitCode);
    if (t < 0) return allele;
    return allele == gTraitHighValue[t] ? gTraitLowValue[t] : gTraitHighValue[t];
}

// Expresses v's genotype into its State: gene sums, the gender rule, scaled colours, floors.
void ExpressGenotype(Vibbet& v) {
    for (int g = 0; g < gNumberOfGenes; g++) {
        int code = v.GeneTraitCode[g];
        if (code == Gender)
            v.State[Gender] = v.Alleles1[g] == v.Alleles2[g] ? 2.0 : 1.0;
        else
            v.State[code] += v.Alleles1[g] + v.Alleles2[g];
    }
    v.State[Color1] /= gC1ColorMax;
    v.State[Color2] /= gC2ColorMax;
    v.State[Color3] /= gC3ColorMax;
    if (v.State[AdultSize] < 1.0) v.State[AdultSize] = 1.0;
    if (v.State[Speed] < 1.0) v.State[Speed] = 1.0;
    v.SpeedClass = static_cast<int>(v.State[Speed]);
    if (v.State[RepEvntsRem] < 1.0) v.State[RepEvntsRem] = 1.0;
    v.State[RepEvntsRem] = static_cast<int>(v.State[RepEvntsRem]);
}

// Adds (sign +1) or removes (sign -1) v's high alleles in gAlleleCount.
void CountAlleles(const Vibbet& v, int sign) {
    for (int g = 0; g < gNumberOfGenes; g++) {
        int t = TraitRowOfCode(v.GeneTraitCode[g]);
        if (t < 0) continue;
        if (v.Alleles1[g] == gTraitHighValue[t]) gAlleleCount[t] += sign;
        if (v.Alleles2[g] == gTraitHighValue[t]) gAlleleCount[t] += sign;
    }
}
