// info_file.cpp: the run information file, the settings of a run between its start and stop dates.
#include "output/output.h"

#include <ctime> // time, ctime

static const char* const kInfoSuffix = " Info.txt";

// Writes a labelled line of an integer value.
static void IntLine(OutputFile& f, const char* label, int v) {
    Printf(f, "%s%d", label, v);
    EndLine(f);
}

// Writes a labelled line of a real value, as a text stream writes doubles.
static void RealLine(OutputFile& f, const char* label, double v) {
    Put(f, label);
    PutReal(f, v, false);
    EndLine(f);
}

// Writes a mate choice line, ON or OFF.
static void ChoiceLine(OutputFile& f, const char* colour, int on) {
    Printf(f, "%s Mate Choice: %s", colour, on ? "ON" : "OFF");
    EndLine(f);
}

// Writes the run information file's start date and settings lines.
// NOTE: the date line ends with the date text's own line feed, not the carriage return.
void OutputInfoStart() {
    OutputFile f;
    if (!CreateOutput(f, OutputFileName(kInfoSuffix))) return;
    time_t now = time(nullptr);
    Printf(f, "Start Date and Time: %s", ctime(&now));
    IntLine(f, "Graphics: ", gGraphics);
    Printf(f, "Field Size: x = %d y = %d", gFieldX, gFieldY);
    EndLine(f);
    IntLine(f, "Output Print Interval: ", gOutputPrint);
    IntLine(f, "Start Number Of Vizuraz: ", gSetVizuraz);
    IntLine(f, "Blocks: ", gBlocksSwitch);
    IntLine(f, "Block Setting: ", gRandomBlocks);
    if (gRandomBlocks != 0) IntLine(f, "Number Blocks: ", gSetBlocks);
    RealLine(f, "Time to end simulations: ", gStopTime);
    IntLine(f, "Number Replicates: ", gReplicates);
    IntLine(f, "Output Step: ", gOutputStep);
    RealLine(f, "Sensing Energy Cost: ", gEnergyCostSensing);
    RealLine(f, "Basal Energy Cost: ", gEnergyCostBasal);
    RealLine(f, "Movement Energy Cost: ", gEnergyCostMovement);
    RealLine(f, "Maximum Lifespan: ", gLifeSpan);
    const char* const labels[9] = {"Small Long: ",  "Medium Long: ",      "Large Long: ",
                                   "Small Short: ", "Medium Short: ",     "Large Short: ",
                                   "Small Structure: ", "Medium Structure: ", "Large Structure: "};
    for (int i = 0; i < 9; i++) IntLine(f, labels[i], gSetResources[i]);
    RealLine(f, "Mutation Rate: % ", gMutationRate);
    IntLine(f, "Migration Switch: ", gMigrationSwitch);
    if (gMigrationSwitch != 0) {
        IntLine(f, "Number Of Migrants: ", gNumberOfMigrants);
        RealLine(f, "Introduced at Time: ", gMigrantTime);
    }
    ChoiceLine(f, "Red", gMateColor1);
    ChoiceLine(f, "Green", gMateColor2);
    ChoiceLine(f, "Blue", gMateColor3);
    CloseOutput(f);
}

// Appends the stop date line to the run information file.
void OutputInfoEnd() {
    OutputFile f;
    if (!AppendOutput(f, OutputFileName(kInfoSuffix))) return;
    time_t now = time(nullptr);
    Printf(f, "Stop Date and Time: %s", ctime(&now));
    CloseOutput(f);
}
