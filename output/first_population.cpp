// first_population.cpp: the clock-0 row of each replicate, the founders as they were placed.
#include "output/output.h"

// Computes the founding population's statistics and stores them as the clock-0 row.
void WriteFirstPopulation() {
    TotalStats();
    FinalStats();
    WriteData();
}
