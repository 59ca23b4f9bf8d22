// individual_data.cpp: one row per Vibbet that leaves the population.
#include "output/output.h"

// Writes v's individual-data row.
void OutputVibbetData(Vibbet&) {}
