// search_index.h: bucket grids that let foragers and suitors look only near themselves.
#pragma once

#include <vector>

// 1 to search through the bucket grids, 0 to scan every record (kept for differential tests).
extern int gUseSearchIndex;

// Rebuilds both grids from the current population and resources; the behaviour pass calls it
// once before its first turn. Until EndSearchIndex, queries come from the grids.
void BeginSearchIndex();
// Marks the grids stale (the pass is over; records may move or vanish freely afterwards).
void EndSearchIndex();
// True while the grids built by BeginSearchIndex may be used.
bool SearchIndexReady();

// Indices of uneaten resources that may lie within range r of (x, y), in list order.
// A superset: the caller still applies its exact distance test.
void ResourcesNear(int x, int y, double r, std::vector<int>& out);
// Current indices of females that may be ready and nearer than the mate search limit to (x, y),
// in population order. A superset: the caller still applies every test of the search.
void ReadyFemalesNear(int x, int y, std::vector<int>& out);
