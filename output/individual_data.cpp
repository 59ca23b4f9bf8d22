// individual_data.cpp: one row per Vibbet that leaves the population.
#include "output/output.h"

// The word written for a cause of death ("End_of_Sim", ... "Unknown").
const char* CauseOfDeathWord(double cause) {
    if (cause == kCauseEndOfSim) return "End_of_Sim";
    if (cause == kCauseStarved) return "Starved_To_Death";
    if (cause == kCauseMatedMax) return "Mated_Max_Times";
    if (cause == kCauseOldAge) return "Old_Age";
    if (cause == kCausePredator) return "Killed_By_Predator";
    if (cause == kCauseBottleneck) return "Bottleneck_Event";
    return "Unknown";
}

std::vector<RecordedRow> gRecordedRows;
bool gKeepRecordedRows = false;

// Writes one row to replicate rep's file.
static void WriteRow(int rep, double clock, const double* state) {
    OutputFile& f = gIndividualFiles[rep - 1];
    if (f.Fd < 0) return;
    Printf(f, "%d\t", rep);
    PutReal(f, clock, true);
    for (int i = 0; i < CauseDth; i++) PutReal(f, state[i], true);
    Put(f, CauseOfDeathWord(state[CauseDth]));
    Put(f, "\t");
    EndLine(f);
}

// Writes v's individual-data row (cause of death already set) to its replicate's file.
// NOTE: the PosX and PosY columns come from the field position; the State slots of those names
// are not kept up to date while the Vibbet lives.
void OutputVibbetData(const Vibbet& v) {
    if (gReplicateCounter < 1 || gReplicateCounter > 8) return;
    RecordedRow row;
    row.Rep = gReplicateCounter;
    row.Clock = gMasterClock;
    for (int i = 0; i < kStateSlots; i++) row.State[i] = v.State[i];
    row.State[PosX] = v.GridX;
    row.State[PosY] = v.GridY;
    if (gKeepRecordedRows) gRecordedRows.push_back(row);
    WriteRow(row.Rep, row.Clock, row.State);
}

// Writes the rows of gRecordedRows to their replicates' files again, in order.
void RewriteRecordedRows() {
    for (const RecordedRow& row : gRecordedRows)
        if (row.Rep >= 1 && row.Rep <= 8) WriteRow(row.Rep, row.Clock, row.State);
}

// Records a Vibbet leaving the population: its row, when the individual files are wanted and it
// laid at least the fitness cutoff's eggs.
void RecordIndividual(const Vibbet& v) {
    if (gFileOut[kIndividualFiles] != 0 && v.State[NumEggsLaid] >= gFitnessOutput) OutputVibbetData(v);
}
