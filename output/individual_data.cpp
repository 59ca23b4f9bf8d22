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

// Writes v's individual-data row (cause of death already set) to its replicate's file.
// NOTE: the PosX and PosY columns come from the field position; the State slots of those names
// are not kept up to date while the Vibbet lives.
void OutputVibbetData(const Vibbet& v) {
    if (gReplicateCounter < 1 || gReplicateCounter > 8) return;
    OutputFile& f = gIndividualFiles[gReplicateCounter - 1];
    if (f.Fd < 0) return;
    Printf(f, "%d\t", gReplicateCounter);
    PutReal(f, gMasterClock, true);
    for (int i = 0; i < CauseDth; i++) {
        double value = i == PosX ? v.GridX : i == PosY ? v.GridY : v.State[i];
        PutReal(f, value, true);
    }
    Put(f, CauseOfDeathWord(v.State[CauseDth]));
    Put(f, "\t");
    EndLine(f);
}

// Records a Vibbet leaving the population: its row, when the individual files are wanted and it
// laid at least the fitness cutoff's eggs.
void RecordIndividual(const Vibbet& v) {
    if (gFileOut[kIndividualFiles] != 0 && v.State[NumEggsLaid] >= gFitnessOutput) OutputVibbetData(v);
}
