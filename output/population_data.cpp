// population_data.cpp: the store of population statistics per replicate and output time, and
// the population data and CV files written from it during and at the end of a run.
#include "output/output.h"

#include <time.h> // clock_gettime

#include <algorithm> // std::max, std::copy
#include <cmath>     // std::trunc, std::sqrt, NAN

std::vector<double> gItem[8];
std::vector<double> gItem2;
int gCStart = 0;
int gCEnd = 0;
int gSlotReached[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
static int sLastSlotWritten = -1; // furthest slot any replicate reached; per run
static double sLastSave = 0;      // wall time of the run's start or its last save, seconds; per run
static double sSaveGap = 0;       // seconds from the last save to the next one; per run

// NOTE: a long run keeps its files on disk at most this old, so a kill or a power cut loses at
// most these last seconds of rows.
static const double kSaveSeconds = 2.0;
// NOTE: a store of thousands of output times takes a tenth of a second and more to write and
// sync, so the next save waits at least this many times as long as the last one took: the saves
// never cost more than about 2 % of the run, whatever the size of the files.
static const double kSaveSpacing = 50.0;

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

// Seconds of a steady clock.
static double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Empties the store and makes room for every output time the settings can reach.
void ClearPopulationStore() {
    gCStart = gCEnd = 0;
    sLastSlotWritten = -1;
    for (int& reached : gSlotReached) reached = -1;
    sLastSave = Now();
    sSaveGap = kSaveSeconds;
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
    for (int c = 0; c < kTraitRows; c++) row[c] = gAlleleFreq[c];
    row[kColumnN] = gNumberOfVizuraz;
    for (int i = 0; i < kPopulationIndices; i++) row[IndexColumn(i)] = gIndex[i];
    if (s > sLastSlotWritten) sLastSlotWritten = s;
    if (s > gSlotReached[r - 1]) gSlotReached[r - 1] = s;
    // NOTE: the founding row (slot 0) never sets the start, so the files begin at the first
    // output after clock 0 whenever there was one.
    if (gCStart == 0) gCStart = s;
}

// True when replicate r (1..8) recorded slot s: a run stopped early leaves later slots unreached.
static bool Reached(int r, int s) { return r >= 1 && r <= 8 && s <= gSlotReached[r - 1]; }

// Writes the two heading lines: slot numbers, then output times.
static void WriteHeadings(OutputFile& f) {
    Put(f, "Time\t");
    for (int s = gCStart; s <= gCEnd; s++) Printf(f, "%d\t", s);
    EndLine(f);
    Put(f, "Time\t");
    for (int s = gCStart; s <= gCEnd; s++) Printf(f, "%d\t", s * gOutputStep);
    EndLine(f);
}

// Writes the population data file: one line per column and replicate.
// NOTE: a slot the replicate never reached is an empty cell, not a 0 that charts would draw as a crash.
static void WritePopulationFile(bool regularOnly) {
    OutputFile f;
    if (!BeginReplace(f, OutputFileName(" Population Data.txt"), regularOnly)) return;
    WriteHeadings(f);
    for (int c = 0; c < kPopulationColumns; c++) {
        for (int r = 1; r <= gReplicates; r++) {
            Printf(f, "%s\t", gIndexName[c]);
            for (int s = gCStart; s <= gCEnd; s++) {
                if (Reached(r, s))
                    PutReal(f, StoredValue(r, s, c), true);
                else
                    Put(f, "\t");
            }
            EndLine(f);
        }
    }
    CommitReplace(f);
}

// Coefficient of variation across replicates of slot s, column c; not-a-number when a replicate
// never reached the slot.
// NOTE: one replicate divides by zero and gives not-a-number, as does a mean of 0.
static double CoefficientOfVariation(int s, int c) {
    const int reps = gReplicates;
    for (int r = 1; r <= reps; r++)
        if (!Reached(r, s)) return NAN;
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

// True when every replicate reached slot s, so that its coefficient of variation exists.
static bool AllReached(int s) {
    for (int r = 1; r <= gReplicates; r++)
        if (!Reached(r, s)) return false;
    return true;
}

// Fills gItem2 and writes the CV file: one line per column; a slot some replicate never reached
// is an empty cell.
static void WriteCVFile(bool regularOnly) {
    const int slots = gCEnd + 1;
    gItem2.assign(static_cast<size_t>(slots > 0 ? slots : 0) * kPopulationColumns, 0.0);
    for (int c = 0; c < kPopulationColumns; c++)
        for (int s = gCStart; s <= gCEnd; s++)
            gItem2[static_cast<size_t>(s) * kPopulationColumns + c] = CoefficientOfVariation(s, c);
    OutputFile f;
    if (!BeginReplace(f, OutputFileName(" Population Data (CV).txt"), regularOnly)) return;
    WriteHeadings(f);
    for (int c = 0; c < kPopulationColumns; c++) {
        Printf(f, "%s\t", gIndexName[c]);
        for (int s = gCStart; s <= gCEnd; s++) {
            if (AllReached(s))
                PutReal(f, gItem2[static_cast<size_t>(s) * kPopulationColumns + c], true);
            else
                Put(f, "\t");
        }
        EndLine(f);
    }
    CommitReplace(f);
}

// Writes the wanted population files from the store, up to the furthest slot recorded.
// NOTE: the files reach the clock of the replicate in progress, or further when an earlier
// replicate got further, so a run stopped early loses none of the rows it recorded.
static void WritePopulationFiles(bool regularOnly) {
    gCEnd = CurrentSlot();
    if (sLastSlotWritten > gCEnd) gCEnd = sLastSlotWritten;
    if (gFileOut[kPopulationFile] == 1) WritePopulationFile(regularOnly);
    if (gFileOut[kCVFile] == 1) WriteCVFile(regularOnly);
}

// Writes the population data file and the CV file from the store (whichever are wanted).
void ParseData() { WritePopulationFiles(false); }

// Copies the rows recorded so far and the first slot the files show.
void CopyPopulationStore(std::vector<double> rows[8], int reached[8], int* start) {
    for (int r = 0; r < 8; r++) {
        reached[r] = gSlotReached[r];
        size_t n = static_cast<size_t>(gSlotReached[r] + 1) * kPopulationColumns;
        if (n > gItem[r].size()) n = gItem[r].size();
        rows[r].assign(gItem[r].begin(), gItem[r].begin() + n);
    }
    *start = gCStart;
}

// Puts back rows copied by CopyPopulationStore over a cleared store.
void RestorePopulationStore(const std::vector<double> rows[8], const int reached[8], int start) {
    ClearPopulationStore();
    for (int r = 0; r < 8; r++) {
        if (reached[r] < 0) continue;
        GrowStore(reached[r]);
        std::copy(rows[r].begin(), rows[r].end(), gItem[r].begin());
        gSlotReached[r] = reached[r];
        if (reached[r] > sLastSlotWritten) sLastSlotWritten = reached[r];
    }
    gCStart = start;
}

// Rewrites the population files with the rows recorded so far when the last save is two seconds
// old, or longer for files that take long to write. Files that are not regular files (a device,
// a pipe) are written at the end only.
void SavePopulationFilesIfDue() {
    double now = Now();
    if (now - sLastSave < sSaveGap) return;
    WritePopulationFiles(true);
    sLastSave = Now(); // NOTE: after the writing, so that a slow disk is not written back to back
    sSaveGap = std::max(kSaveSeconds, (sLastSave - now) * kSaveSpacing);
}
