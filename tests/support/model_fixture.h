// model_fixture.h: a fresh model state and hand-made individuals for the model's tests.
#pragma once

#include "model/model.h"

// Start-up tables, a fresh run's state (ResetRun: empty lists, cleared grid, counters and colour
// averages), a genome layout from seed and the ground tiles of a square field of the given side.
// No blocks, resources or Vizuraz.
void ResetModel(int fieldSide = 1000, unsigned seed = 1);

// Appends a grown individual at (x, y) with all-low alleles (females ready to mate) and
// counts its alleles; returns its index. Traits: SensRange 10, Speed 1, egg investments 6.
int AddAdult(bool female, int x, int y);

// True when gAlleleCount equals a recount of the high alleles of the living population.
bool AlleleCountsMatchPopulation();
