// population_data.cpp: the store of population statistics per replicate and output time, and
// the population data and CV files written from it at the end of a run.
#include "output/output.h"

#include <cmath> // std::trunc, std::sqrt

std::vector<double> gItem[8];
std::vector<double> gItem2;
int gCStart = 0;
int gCEnd = 0;
static int sLastSlotWritten = -1; // furthest slot any replicate reached; per run

static const int kInitialSlots = 250;

// Slot of the current output time: the clock divided by the output step, truncated.
static int CurrentSlot() { return static_cast<int>(std::trunc(gMasterClock / gOutputStep)); }

// Number of slots the store holds now.
static int StoreSlots() { return static_cast<int>(gItem[0].size()) / kPopulationColumns; }

// Makes room for slot s in every replicate (new slots read 0).
static void GrowStore(int s) {
    if (s < StoreSlots()) return;
    int slots = StoreSlots() > 0 ? StoreSlots() : kInitialSlots;
    while (slots <= s) slots *= 2;
    for (auto& rows : gItem) rows.resize(static_cast<size_t>(slots) * kPopulationColumns, 0.0);
}

// Empties the store and makes room for every output time the settings can reach.
void ClearPopulationStore() {
    sLastSlotWritten = -1;
    for (auto& rows : gItem) rows.assign(static_cast<size_t>(kInitialSlots) * kPopulationColumns, 0.0);
    if (gOutputStep > 0) GrowStore(static_cast<int>(gStopTime / gOutputStep) + 1);
}

// Value stored for replicate r (1..8), slot s, column c; 0 for a slot never reached.
double StoredValue(int r, int s, int c) {
    if (r < 1 || r > 8 || s < 0 || s >= StoreSlots() || c < 0 || c >= kPopulationColumns) return 0.0;
    return gItem[r - 1][static_cast<size_t>(s) * kPopulationColumns + c];
}

// Stores the statistics of the current output time as the row of its slot.
void WriteData() {
    int s = CurrentSlot();
    int r = gReplicateCounter;
    if (r < 1 || r > 8 || s < 0) return;
    GrowStore(s);
    double* row = &gItem[r - 1][static_cast<size_t>(s) * kPopulationColumns];
    const int traits = gNumberOfTraits;
    for (int c = 0; c < traits; c++) row[c] = gAlleleFreq[c];
    row[traits] = gNumberOfVizuraz;
    for (int i = 0; i < 10; i++) row[traits + 1 + i] = gIndex[i];
    if (s > sLastSlotWritten) sLastSlotWritten = s;
    // NOTE: the founding row (slot 0) never sets the start, so the files begin at the first
    // output after clock 0 whenever there was one.
    if (gCStart == 0) gCStart = s;
}

// Writes the two heading lines: slot numbers, then output times.
static void WriteHeadings(FILE* f) {
    fputs("Time\t", f);
    for (int s = gCStart; s <= gCEnd; s++) fprintf(f, "%d\t", s);
    fputs(gEndChar, f);
    fputs("Time\t", f);
    for (int s = gCStart; s <= gCEnd; s++) fprintf(f, "%d\t", s * gOutputStep);
    fputs(gEndChar, f);
}

// Writes the population data file: one line per column and replicate.
static void WritePopulationFile() {
    FILE* f = CreateOutputFile(" Population Data.txt");
    if (f == nullptr) return;
    WriteHeadings(f);
    for (int c = 0; c < kPopulationColumns; c++) {
        for (int r = 1; r <= gReplicates; r++) {
            fprintf(f, "%s\t", gIndexName[c]);
            for (int s = gCStart; s <= gCEnd; s++) WriteReal(f, StoredValue(r, s, c), true);
            fputs(gEndChar, f);
        }
    }
    fclose(f);
}

// Coefficient of variation across replicates of slot s, column c.
// NOTE: one replicate divides by zero and gives not-a-number, as does a mean of 0.
static double CoefficientOfVariation(int s, int c) {
    const int reps = gReplicates;
    double sum = 0;
    for (int r = 1; r <= reps; r++) sum += StoredValue(r, s, c);
    double mean = sum / reps;
    double squares = 0;
    for (int r = 1; r <= reps; r++) {
        double d = StoredValue(r, s, c) - mean;
        squares += d * d;
    }
    double variance = squares / (reps - 1);
    return std::sqrt(variance) / mean;
}

// Fills gItem2 and writes the CV file: one line per column.
static void WriteCVFile() {
    const int slots = gCEnd + 1;
    gItem2.assign(static_cast<size_t>(slots > 0 ? slots : 0) * kPopulationColumns, 0.0);
    for (int c = 0; c < kPopulationColumns; c++)
        for (int s = gCStart; s <= gCEnd; s++)
            gItem2[static_cast<size_t>(s) * kPopulationColumns + c] = CoefficientOfVariation(s, c);
    FILE* f = CreateOutputFile(" Population Data (CV).txt");
    if (f == nullptr) return;
    WriteHeadings(f);
    for (int c = 0; c < kPopulationColumns; c++) {
        fprintf(f, "%s\t", gIndexName[c]);
        for (int s = gCStart; s <= gCEnd; s++) WriteReal(f, gItem2[static_cast<size_t>(s) * kPopulationColumns + c], true);
        fputs(gEndChar, f);
    }
    fclose(f);
}

// Writes the population data file and the CV file from the store (whichever are wanted).
// NOTE: the files reach the clock of the replicate in progress, or further when an earlier
// replicate got further, so a run stopped early loses none of the rows it recorded.
void ParseData() {
    gCEnd = CurrentSlot();
    if (sLastSlotWritten > gCEnd) gCEnd = sLastSlotWritten;
    if (gFileOut[0] == 1) WritePopulationFile();
    if (gFileOut[1] == 1) WriteCVFile();
}
