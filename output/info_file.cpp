// info_file.cpp: the run information file, the settings of a run between its start and stop dates.
#include "output/output.h"

#include <cerrno>
#include <cstring> // strerror
#include <ctime>   // time, ctime

static const char* const kInfoSuffix = " Info.txt";

// Writes a labelled line of an integer value.
static void IntLine(FILE* f, const char* label, int v) { fprintf(f, "%s%d%s", label, v, gEndChar); }

// Writes a labelled line of a real value, as a text stream writes doubles.
static void RealLine(FILE* f, const char* label, double v) {
    fputs(label, f);
    WriteReal(f, v, false);
    fputs(gEndChar, f);
}

// Writes a mate choice line, ON or OFF.
static void ChoiceLine(FILE* f, const char* colour, int on) {
    fprintf(f, "%s Mate Choice: %s%s", colour, on ? "ON" : "OFF", gEndChar);
}

// Writes the run information file's start date and settings lines.
// NOTE: the date line ends with the date text's own line feed, not the carriage return.
void OutputInfoStart() {
    FILE* f = CreateOutputFile(kInfoSuffix);
    if (f == nullptr) return;
    time_t now = time(nullptr);
    fprintf(f, "Start Date and Time: %s", ctime(&now));
    IntLine(f, "Graphics: ", gGraphics);
    fprintf(f, "Field Size: x = %d y = %d%s", gFieldX, gFieldY, gEndChar);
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
    fclose(f);
}

// Appends the stop date line to the run information file.
void OutputInfoEnd() {
    std::string name = OutputFileName(kInfoSuffix);
    FILE* f = fopen(name.c_str(), "ab");
    if (f == nullptr) {
        fprintf(stderr, "Vizuraz: cannot append to \"%s\": %s\n", name.c_str(), strerror(errno));
        return;
    }
    time_t now = time(nullptr);
    fprintf(f, "Stop Date and Time: %s", ctime(&now));
    fclose(f);
}
