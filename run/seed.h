// seed.h: the seed of the run's random generator, asked for by the user or taken from the clock.
#pragma once

// Seed of this program's run: --seed when given, else the calendar time at start-up; per program.
extern unsigned gRunSeed;
// 1 when the user asked for gRunSeed (--seed), 0 when it comes from the clock; per program.
extern int gSeedRequested;

// Seeds the model's random stream with gRunSeed, first taking the calendar time unless a seed was requested.
void SeedRandom();
