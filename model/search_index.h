// search_index.h: bucket grids that let foragers and suitors look only near themselves.
#pragma once

#include <cstdint> // uint64_t
#include <vector>

#include "model/model.h" // kWorldStride, kWorldCells

// 1 to search through the bucket grids, 0 to scan every record (kept for differential tests).
extern int gUseSearchIndex;

// Rebuilds both grids from the current population and resources; the behaviour pass calls it
// once before its first turn. Until EndSearchIndex, queries come from the grids.
void BeginSearchIndex();
// Marks the grids stale (the pass is over; records may move or vanish freely afterwards).
void EndSearchIndex();
// True while the grids built by BeginSearchIndex may be used.
extern bool gSearchIndexReady; // per pass
inline bool SearchIndexReady() { return gSearchIndexReady; }

// A resource the grid found near a point: its index in gResources and its squared distance from
// the point, or -1 when the distance was too large for plain int arithmetic.
struct ResourceHit {
    int index;
    int dist2;
};
// The resources that may lie within range r of (x, y), in the grid's order (by place, not list
// order): points *hits at them and returns how many; valid until the next call or the next
// BeginSearchIndex. A superset: the caller still applies its exact distance test, and tests
// whether each is eaten. *anyNear is set when some resource looked at lies at a squared distance
// below near2 from (x, y), or when the distances are unknown (dist2 -1).
int ResourcesNear(int x, int y, double r, int near2, bool* anyNear, ResourceHit** hits);
// Takes note that r, an element of gResources, has just been eaten, so that the next pass need
// not test every resource to know that its grid still serves.
void NoteResourceEaten(const Resource& r);
// Current indices of females that may be ready and nearer than the mate search limit to (x, y),
// in population order: points *found at them and returns how many; valid until the next call or
// the next BeginSearchIndex. A superset: the caller still applies every test of the search.
int ReadyFemalesNear(int x, int y, const int** found);

// Counts changes of gBlocks (NewBlock, KillBlockList), so that the block grid is rebuilt only
// when the list changed.
// NOTE: blocks must therefore change only through those two, never by writing gBlocks directly.
extern unsigned gBlocksVersion;

// Line of sight computed from the obstacle blocks near the line; same answer as BlockingPath
// while the grids are ready.
int BlockingPathFromBlocks(int x1, int y1, int x2, int y2);

// A bit per field cell, set where the cell is open ground; kept by ClearWorld and NewBlock so
// that the steps of the pass test cells in 1.3 MB instead of the 40 MB grid.
extern std::vector<uint64_t> gOpenCells;
// What the bitmap holds over each 32 x 32 square of cells, so that most cell tests read this
// 10 KB table instead of the bitmap: every cell shut, every cell open, or a mix. Squares that
// reach past the grid's edge are always a mix. Kept with the bitmap.
constexpr int kOpenAreaShift = 5;
constexpr int kOpenAreasX = (kWorldStride + 31) >> kOpenAreaShift;
constexpr int kOpenAreasY = (kWorldCells / kWorldStride + 31) >> kOpenAreaShift;
enum OpenArea : uint8_t { kAreaShut = 0, kAreaOpen = 1, kAreaMixed = 2 };
extern std::vector<uint8_t> gOpenAreas; // kOpenAreasX per row
// Marks every cell shut (ClearWorld).
void ClearOpenCells();
// Marks the square laid by NewBlock: open for a ground tile, shut for an obstacle.
void MarkOpenSquare(int kind, int x, int y);
// True when the bitmap marks the cell (x, y), which must lie on the grid, open ground.
inline bool CellIsOpenInBitmap(int x, int y) {
    unsigned ax = static_cast<unsigned>(x) >> kOpenAreaShift, ay = static_cast<unsigned>(y) >> kOpenAreaShift;
    if (ax < static_cast<unsigned>(kOpenAreasX) && ay < static_cast<unsigned>(kOpenAreasY)) {
        uint8_t area = gOpenAreas[ay * kOpenAreasX + ax];
        if (area != kAreaMixed) return area == kAreaOpen;
    }
    unsigned i = static_cast<unsigned>(y * 3000 + x);
    return (gOpenCells[i >> 6] >> (i & 63)) & 1u;
}
// True when the cell (x, y) is open ground.
// NOTE: during a pass the bitmap answers; cells must therefore change only through ClearWorld
// and NewBlock, never by writing gWorld directly, while a run steps.
inline bool CellIsOpen(int x, int y) {
    if (!SearchIndexReady()) return gWorld[y * 3000 + x] == 0;
    return CellIsOpenInBitmap(x, y);
}
