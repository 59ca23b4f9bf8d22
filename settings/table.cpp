// table.cpp: every setting in one row: key, global, check and message, place, words, info line.
// A new setting is one new row here (and its global in the model); the validation, the settings
// window, settings files, the command-line runner and the run information file all read it.
#include "settings/settings.h"

#include "model/model.h"

#include <climits> // INT_MAX

// Titles and window columns of the framed sections.
const SectionInfo gSettingSections[kSectionCount] = {
    {"General", 0},   {"Blocks", 0},     {"Resources", 1},  {"Energy Costs", 1}, {"Mate Choice", 1},
    {"Migration", 2}, {"Bottleneck", 2}, {"Field Size", 2}, {"Output Files", 2},
};

namespace {

// Both field-side rows, nLength and nWidth, point at this one string, so the message reads the
// same whichever side fails; only the row's key tells them apart. The rows are checked in table
// order and nLength comes before nWidth, so when both sides are bad, the Length row is the one
// reported. The values 1000, 2000 and 3000 here are only words for the user. The rows themselves
// carry kFieldSide with limits 0 and 0, so this text and that check must be kept in step by hand.
const char* const kFieldSizeMessage = "Invalid Field Size parameter (1000, 2000, or 3000).";
// All nine resource rows share this one message, from nLNGSmall (gSetResources[0]) through
// nSTRLarge (gSetResources[8]). Each of them carries kResources with limits 0 and 0 rather than a
// kRange span, so the per-row minimum and the limit on the total are not held in the table. Since
// rows are checked in table order, whichever of the nine fails first is reported. The text is
// identical for all nine, so only the row's key shows which entry was at fault.
const char* const kResourceMessage = "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).";
// This is a macro and not a const char* so that it can take part in compile-time string-literal
// concatenation. In a row like "Small LNG resources on the field. " LNG_WORDS TOTAL_WORDS, the
// adjacent literals fuse into one help text held in the row. A pointer constant could not be
// joined that way inside a static initializer. Macros ignore the anonymous namespace around them,
// so this name and the ones below stay defined for the rest of the file. The same holds in any
// code that comes after them in the same file.
#define LNG_WORDS "LNG is food for the long-term store, which a Vizuraz lays down for hard times."
// The leading space matters because this text is always appended straight after a sentence ending
// in a full stop. For example, LNG_WORDS ends in "hard times." and adding this gives "hard times.
// The nine resource counts...". Without the space, the two sentences would run together. It is
// added to all nine resource rows, so each resource's help repeats the 1000 total. It only states
// the limit to the user and does not enforce it; the number must be kept in step with
// kResourceMessage by hand.
#define TOTAL_WORDS " The nine resource counts together may be at most 1000."
// This text is used beyond the three SHT resource rows. The Basal, Sensing and Movement
// energy-cost rows also append it, because their costs are counted in SHT units. Editing it
// therefore changes six help texts at once. In the energy rows it follows text that already ends
// in ". " so it must begin with a word and no space. In the resource rows it is followed by
// TOTAL_WORDS, which brings its own leading space.
#define SHT_WORDS "SHT is short-term energy, from which a Vizuraz pays for living, sensing and moving."
// This is used only by the three STR resource rows, each as "... resources on the field. "
// STR_WORDS TOTAL_WORDS. So it must begin without a space and end on a full stop, for TOTAL_WORDS
// to follow cleanly. Like the LNG and SHT texts it is pasted in at compile time, so a change here
// reaches every one of those rows at once. No runtime text has to be kept in step with it.
#define STR_WORDS "STR is structure: what a Vizuraz builds its body and its eggs from."
// The colour argument must be a string literal, because it is pasted between the two fixed
// literals by adjacent-literal concatenation. MATE_WORDS("red") yields "Males accept only females
// at least as red as the average living Vizuraz while the model runs. With all three colours
// on...". A variable passed as colour would not compile inside the row initializer. All three
// mate-choice rows use it, so each tooltip carries the same warning about all three colours being
// on.
#define MATE_WORDS(colour)                                                                                      \
    "Males accept only females at least as " colour " as the average living Vizuraz while the model runs. "     \
    "With all three colours on, males look for darker females than average, and may be so picky that the "     \
    "population crashes."

} // namespace

// NOTE: the order of the rows is the order of validation, so it fixes which message a user sees
// first, and the order of the lines of settings files; append new settings at the end.
const SettingRow gSettingRows[] = {
    {"sFilename", kTextEntry, nullptr, nullptr,
     {kFilename, 0, 0, nullptr, "No filename given!"},
     {kGeneral, 1, 0, "Filename",
      "The name that starts every file of the run (up to 30 characters). Change it for each set of runs, so "
      "that you keep the data you collected before.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"bGraphics", kCheckBox, &gGraphics, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kGeneral, 0, 0, "Graphics Enabled",
      "Watch the field in 3-D while the model runs. Uncheck this box to run without the view, for quicker "
      "results.", {}},
     {1, "Graphics: ", kInfoValue, nullptr}},
    {"nVizuraz", kIntegerEntry, &gSetVizuraz, nullptr,
     {kRange, 10, 500, nullptr, "Bad number of vibbets given (10-500)."},
     {kGeneral, 2, 0, "Number of Vizuraz", "The number of Vizuraz at the start of each replicate (10-500).", {}},
     {4, "Start Number Of Vizuraz: ", kInfoValue, nullptr}},
    {"bBlocksSwitch", kCheckBox, &gBlocksSwitch, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kBlocks, 0, 0, "Blocks Enabled",
      "Put obstacle blocks on the field. Vizuraz can neither see nor move through blocks.", {}},
     {5, "Blocks: ", kInfoValue, nullptr}},
    {"bBlocksEven", kRadioEven, &gRandomBlocks, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kBlocks, 1, 0, "Even",
      "Place the blocks evenly across the field. The size of the field sets how many there are.",
      {"bBlocksSwitch", nullptr}},
     {6, "Block Setting: ", kInfoValue, nullptr}},
    {"bBlocksRandom", kRadioEven, nullptr, nullptr,
     {kPartner, 0, 0, nullptr, nullptr},
     {kBlocks, 1, 0, "Random",
      "Place the blocks at random across the field; enter how many in Number of Blocks below.",
      {"bBlocksSwitch", nullptr}},
     {0, nullptr, kInfoValue, nullptr}},
    {"fSimEnd", kCoarseRealEntry, nullptr, &gStopTime,
     {kSimEnd, 1, 2000, nullptr,
      "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10)."},
     {kGeneral, 3, 0, "Simulation End",
      "The time at which each replicate ends: 1, or 10 to 2000 in steps of 10. Every replicate runs this "
      "long, so plan it for the time your class has.", {}},
     {8, "Time to end simulations: ", kInfoValue, nullptr}},
    {"fMutationRate", kFineRealEntry, nullptr, &gMutationRate,
     {kRange, 0, 5, nullptr, "Invalid Mutation Rate parameter (0-5)."},
     {kGeneral, 4, 0, "Mutation Rate",
      "The approximate number of mutations per gamete when gametes are formed (meiosis): 0.5 gives about 1 "
      "mutation in 2 gametes, 2 about 2 mutations per gamete, 0.01 about 1 mutation per 100 gametes. "
      "0 to 5.", {}},
     {24, "Mutation Rate: % ", kInfoValue, nullptr}},
    {"nReplicates", kIntegerEntry, &gReplicates, nullptr,
     {kRange, 1, 8, nullptr, "Invalid Number of Replicates parameter (1-8)."},
     {kGeneral, 5, 0, "Number of Replicates",
      "How many times the model runs with these settings (1-8). The output files set the replicates side by "
      "side for analysis.", {}},
     {9, "Number Replicates: ", kInfoValue, nullptr}},
    {"nOutputPrint", kCoarseRealEntry, &gOutputPrint, nullptr,
     {kOutputPrint, 0, 0, nullptr, "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100)."},
     {kGeneral, 11, 0, "Output Print Interval",
      "How often, in time units, a run without graphics shows how far it has come: 1, 5, 10, 50 or 100. It "
      "does not change the results.", {}},
     {3, "Output Print Interval: ", kInfoValue, nullptr}},
    {"fEnergyBasal", kFineRealEntry, nullptr, &gEnergyCostBasal,
     {kRange, 0, 1, nullptr, "Invalid Basal Energy Cost parameter (0-1)."},
     {kEnergyCosts, 0, 0, "Energy Cost: Basal",
      "The energy a Vizuraz uses for living, in SHT units per turn (0-1). " SHT_WORDS, {}},
     {12, "Basal Energy Cost: ", kInfoValue, nullptr}},
    {"fEnergySensing", kFineRealEntry, nullptr, &gEnergyCostSensing,
     {kRange, 0, 1, nullptr, "Invalid Sensing Energy Cost parameter (0-1)."},
     {kEnergyCosts, 1, 0, "Energy Cost: Sensing",
      "The energy used per cell of sight distance per turn, in SHT units (0-1): the further a Vizuraz sees, "
      "the more it burns. 0 turns this cost off. " SHT_WORDS, {}},
     {11, "Sensing Energy Cost: ", kInfoValue, nullptr}},
    {"fEnergyMovement", kFineRealEntry, nullptr, &gEnergyCostMovement,
     {kRange, 0, 1, nullptr, "Invalid Movement Energy Cost parameter (0-1)."},
     {kEnergyCosts, 2, 0, "Energy Cost: Movement",
      "The energy used per turn per speed class, in SHT units (0-1): fast Vizuraz burn more than slow ones "
      "when they move. " SHT_WORDS, {}},
     {13, "Movement Energy Cost: ", kInfoValue, nullptr}},
    {"nOutputStep", kIntegerEntry, &gOutputStep, nullptr,
     {kOutputStep, 0, 0, nullptr, "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10)."},
     {kGeneral, 6, 0, "Output Step",
      "How often, in time units, the population data are written: 1, or 10 to 100 in steps of 10. A "
      "Simulation End of 500 with an Output Step of 20 writes them 500/20 = 25 times; keep it under 250 "
      "times, which spreadsheets take in one row. Low values give more detail and slow the model.", {}},
     {10, "Output Step: ", kInfoValue, nullptr}},
    {"fSupplyRate", kCoarseRealEntry, nullptr, &gSupplyRate,
     {kRange, 1, 100, nullptr, "Invalid Supply Rate parameter (1-100)."},
     {kGeneral, 7, 0, "Supply Rate (%)",
      "The chance, in percent, that the eaten resources grow back at each time unit (1-100): 100 every time "
      "unit, 25 about every 4th.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"bTrialPopData", kCheckBox, &gFileOut[kPopulationFile], nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kOutputFiles, 1, 0, "Trial Population Data",
      "The population data file: population measures and allele frequencies of the traits at each output "
      "step, tab-delimited for any spreadsheet.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"bTrialPopDataCV", kCheckBox, &gFileOut[kCVFile], nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kOutputFiles, 2, 0, "Trial Population Data (CV)",
      "The coefficient of variation (CV) across the replicates of every measure in the population data "
      "file.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"bInfoFile", kCheckBox, &gFileOut[kInfoFile], nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kOutputFiles, 0, 0, "Information File on Run",
      "A file with the settings of the run and its start and stop times. The Filename names this and every "
      "other file of the run.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"bIndividualData", kCheckBox, &gFileOut[kIndividualFiles], nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kOutputFiles, 3, 0, "Individual Data",
      "One file per replicate with a line for every Vizuraz that lived: its traits, life and offspring.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"nFitnessCutoff", kIntegerEntry, &gFitnessOutput, nullptr,
     {kRange, 0, INT_MAX, nullptr, "Invalid Fitness Cutoff parameter (must be >= 0)."},
     {kGeneral, 8, 0, "Individual Fitness Cutoff",
      "Which Vizuraz the Individual Data files list, by their number of offspring (males and females alike): "
      "0 lists every Vizuraz, 2 only those with 2 or more offspring.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"nLNGSmall", kIntegerEntry, &gSetResources[0], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 0, 0, "LNG Small", "Small LNG resources on the field. " LNG_WORDS TOTAL_WORDS, {}},
     {15, "Small Long: ", kInfoValue, nullptr}},
    {"nLNGMedium", kIntegerEntry, &gSetResources[1], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 1, 0, "LNG Medium", "Medium LNG resources on the field. " LNG_WORDS TOTAL_WORDS, {}},
     {16, "Medium Long: ", kInfoValue, nullptr}},
    {"nLNGLarge", kIntegerEntry, &gSetResources[2], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 2, 0, "LNG Large", "Large LNG resources on the field. " LNG_WORDS TOTAL_WORDS, {}},
     {17, "Large Long: ", kInfoValue, nullptr}},
    {"nSHTSmall", kIntegerEntry, &gSetResources[3], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 3, 0, "SHT Small", "Small SHT resources on the field. " SHT_WORDS TOTAL_WORDS, {}},
     {18, "Small Short: ", kInfoValue, nullptr}},
    {"nSHTMedium", kIntegerEntry, &gSetResources[4], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 4, 0, "SHT Medium", "Medium SHT resources on the field. " SHT_WORDS TOTAL_WORDS, {}},
     {19, "Medium Short: ", kInfoValue, nullptr}},
    {"nSHTLarge", kIntegerEntry, &gSetResources[5], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 5, 0, "SHT Large", "Large SHT resources on the field. " SHT_WORDS TOTAL_WORDS, {}},
     {20, "Large Short: ", kInfoValue, nullptr}},
    {"nSTRSmall", kIntegerEntry, &gSetResources[6], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 6, 0, "STR Small", "Small STR resources on the field. " STR_WORDS TOTAL_WORDS, {}},
     {21, "Small Structure: ", kInfoValue, nullptr}},
    {"nSTRMedium", kIntegerEntry, &gSetResources[7], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 7, 0, "STR Medium", "Medium STR resources on the field. " STR_WORDS TOTAL_WORDS, {}},
     {22, "Medium Structure: ", kInfoValue, nullptr}},
    {"nSTRLarge", kIntegerEntry, &gSetResources[8], nullptr,
     {kResources, 0, 0, nullptr, kResourceMessage},
     {kResourcesSection, 8, 0, "STR Large", "Large STR resources on the field. " STR_WORDS TOTAL_WORDS, {}},
     {23, "Large Structure: ", kInfoValue, nullptr}},
    {"bMigration", kCheckBox, &gMigrationSwitch, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kMigrationSection, 0, 0, "Migration Enabled",
      "Bring in migrants once during each replicate: new Vizuraz with random genomes, at the time below.", {}},
     {25, "Migration Switch: ", kInfoValue, nullptr}},
    {"nMigrantNumber", kIntegerEntry, &gNumberOfMigrants, nullptr,
     {kRange, 1, 500, &gMigrationSwitch, "Invalid Migrant Number parameter (1-500)."},
     {kMigrationSection, 1, 0, "Number of Migrants", "How many migrants come in (1-500).", {"bMigration", nullptr}},
     {26, "Number Of Migrants: ", kInfoValue, &gMigrationSwitch}},
    {"fMigrantTime", kCoarseRealEntry, nullptr, &gMigrantTime,
     {kMigrantTime, 1, 0, &gMigrationSwitch, "Invalid Migrant Time parameter (1-Simulation Stop Time)."},
     {kMigrationSection, 2, 0, "Migrant Time",
      "The time at which the migrants come in: from 1 up to the Simulation End.", {"bMigration", nullptr}},
     {27, "Introduced at Time: ", kInfoValue, &gMigrationSwitch}},
    {"nLength", kIntegerEntry, &gFieldX, nullptr,
     {kFieldSide, 0, 0, nullptr, kFieldSizeMessage},
     {kFieldSize, 0, 0, "Length", "The length of the field in cells: 1000, 2000 or 3000.", {}},
     {2, "Field Size: x = ", kInfoValue, nullptr}},
    {"nWidth", kIntegerEntry, &gFieldY, nullptr,
     {kFieldSide, 0, 0, nullptr, kFieldSizeMessage},
     {kFieldSize, 1, 0, "Width", "The width of the field in cells: 1000, 2000 or 3000.", {}},
     {2, " y = ", kInfoValue, nullptr}},
    {"bMateRed", kCheckBox, &gMateColor1, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kMateChoice, 0, 0, "Red", MATE_WORDS("red"), {}},
     {28, "Red Mate Choice: ", kInfoOnOff, nullptr}},
    {"bMateGreen", kCheckBox, &gMateColor2, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kMateChoice, 0, 1, "Green", MATE_WORDS("green"), {}},
     {29, "Green Mate Choice: ", kInfoOnOff, nullptr}},
    {"bMateBlue", kCheckBox, &gMateColor3, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kMateChoice, 0, 2, "Blue", MATE_WORDS("blue"), {}},
     {30, "Blue Mate Choice: ", kInfoOnOff, nullptr}},
    {"fMaxLifespan", kCoarseRealEntry, nullptr, &gLifeSpan,
     {kRange, 10, 2000, nullptr, "Invalid Max Lifespan parameter (10-2000)."},
     {kGeneral, 9, 0, "Maximum Lifespan",
      "The age at which a Vizuraz dies of old age (10-2000). Set it to the Simulation End or above to turn "
      "old age off.", {}},
     {14, "Maximum Lifespan: ", kInfoValue, nullptr}},
    {"bBottleneck", kCheckBox, &gBottleneckSwitch, nullptr,
     {kNoCheck, 0, 0, nullptr, nullptr},
     {kBottleneckSection, 0, 0, "Bottleneck Enabled",
      "Kill a share of the population at random once during each replicate, at the time and percent below.",
      {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"fBottleneckTime", kCoarseRealEntry, nullptr, &gBottleneckTime,
     {kRange, 10, 2000, &gBottleneckSwitch, "Invalid Bottleneck Time parameter (10-2000)."},
     {kBottleneckSection, 1, 0, "Bottleneck Time",
      "The time of the bottleneck (10-2000); make it earlier than the Simulation End.",
      {"bBottleneck", nullptr}},
     {0, nullptr, kInfoValue, nullptr}},
    {"fBottleneckPercent", kCoarseRealEntry, nullptr, &gBottleneckPercent,
     {kRange, 1, 99, &gBottleneckSwitch, "Invalid Bottleneck Percent parameter (1-99)."},
     {kBottleneckSection, 2, 0, "Bottleneck Percent",
      "The percent of the population that the bottleneck kills (1-99).", {"bBottleneck", nullptr}},
     {0, nullptr, kInfoValue, nullptr}},
    {"nCrossoverEvents", kCoarseRealEntry, &gCrossoverEvents, nullptr,
     {kRange, 0, 10, nullptr, "Invalid Crossover Events parameter (0-10)."},
     {kGeneral, 10, 0, "Crossover Events",
      "The approximate number of crossovers per gamete formed (0-10); 0 turns crossing over off.", {}},
     {0, nullptr, kInfoValue, nullptr}},
    {"nBlocksNumber", kIntegerEntry, &gSetBlocks, nullptr,
     {kBlockLimit, 0, 0, nullptr,
      "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)]."},
     {kBlocks, 2, 0, "Number of Blocks",
      "How many blocks random placement puts on the field: 1 to 0.00007 x Length x Width (279 on a "
      "2000 x 2000 field). Checked even when it does not apply.",
      {"bBlocksSwitch", "bBlocksRandom"}},
     {7, "Number Blocks: ", kInfoValue, &gRandomBlocks}},
};
// The array's whole size divided by one row's size gives the number of rows; with the table above
// that is 43. Because it is computed from gSettingRows itself, appending a row at the end updates
// the count with no other edit. This works only while gSettingRows is a true array in this file. A
// pointer to it would give the wrong quotient. Code that loops from 0 to gSettingRowCount sees the
// rows in validation order.
const int gSettingRowCount = sizeof(gSettingRows) / sizeof(gSettingRows[0]);
