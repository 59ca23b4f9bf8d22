// seed.cpp: the seed of the run's random generator.
#include "run/seed.h"

#include "model/model.h" // SeedRandomGenerator

#include <ctime>   // time

unsigned gRunSeed = 0;
int gSeedRequested = 0;

// One seed for the whole run, so that the same seed repeats the run draw for draw.
void SeedRandom() {
    if (!gSeedRequested) gRunSeed = static_cast<unsigned>(time(nullptr));
    SeedRandomGenerator(gRunSeed);
}
