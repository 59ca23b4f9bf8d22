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
// NOTE: the field position is copied into the state only here, just before it is written.
void OutputVibbetData(Vibbet& v) {
    v.State[PosX] = v.GridX;
    v.State[PosY] = v.GridY;
    if (gReplicateCounter < 1 || gReplicateCounter > 8) return;
    OutputFile& f = gIndividualFiles[gReplicateCounter - 1];
    if (f.Fd < 0) return;
    Printf(f, "%d\t", gReplicateCounter);
    PutReal(f, gMasterClock, true);
    for (int i = 0; i < CauseDth; i++) PutReal(f, v.State[i], true);
    Put(f, CauseOfDeathWord(v.State[CauseDth]));
    Put(f, "\t");
    EndLine(f);
}
