// field.cpp: the field grid, ground tiles, obstacle blocks, resources and the line-of-sight test.
#include <cstdio>  // std::fprintf for the placement warnings
#include <cstring> // std::memset

#include "model/model.h"
#include "model/search_index.h" // the open-cell bitmap and the faster line of sight

namespace {

// NOTE: the settings allow more random blocks than can fit without overlap, and an unbounded
// redraw would then hang. After this many failed draws in a row we stop placing.
constexpr int kMaxFailedDraws = 1000000;

// True when the 101 x 101 square with low corner (x, y) shares a cell with an obstacle.
// Obstacle cells are exactly the squares of the obstacle records, so the list is tested
// instead of the 10,201 grid cells.
bool SquareHitsBlock(int x, int y) {
    for (const Block& b : gBlocks) {
        if (b.Kind != kCellBlock) continue;
        if (x <= b.X + 100 && b.X <= x + 100 && y <= b.Y + 100 && b.Y <= y + 100) return true;
    }
    return false;
}

// Draws a random open cell for a resource, x first then y. False if none turned up in time.
// NOTE: the open-cell bitmap answers, as during a pass: a random cell of the 10 MB grid is almost
// always a cache miss, one of the 1.3 MB bitmap seldom (resupply draws some 200,000 cells a run).
bool DrawResourceCell(int& x, int& y) {
    for (int failed = 0; failed < kMaxFailedDraws; failed++) {
        x = Rand() % (gFieldX - 201) + 101;
        y = Rand() % (gFieldY - 201) + 101;
        if (CellIsOpenInBitmap(x, y)) return true;
    }
    return false;
}

// Places gSetBlocks obstacles at random, never overlapping; gives up when the field is full.
void SetRandomBlocks() {
    for (int n = 1; n <= gSetBlocks; n++) {
        int x = 0, y = 0, failed = 0;
        for (;;) {
            x = Rand() % (gFieldX - 300) + 100;
            y = Rand() % (gFieldY - 300) + 100;
            if (!SquareHitsBlock(x, y)) break;
            if (++failed >= kMaxFailedDraws) {
                std::fprintf(stderr, "Vizuraz: no room for more blocks; placed %d of %d.\n", n - 1,
                             gSetBlocks);
                return;
            }
        }
        NewBlock(kCellBlock, x, y);
    }
}

} // namespace

// Resets every cell of the grid to off-field (ResetReplicate does this with the rest).
void ClearWorld() {
    std::memset(gWorld, kCellOff, kWorldCells);
    ClearOpenCells();
}

// Lays the open-ground tiles: 101 x 101 squares every 100 cells, sharing their edges.
void TileWorld() {
    for (int x = 100; x <= gFieldX - 200; x += 100)
        for (int y = 100; y <= gFieldY - 200; y += 100) NewBlock(0, x, y);
}

// Marks the square at (x, y) with kind (0 ground, 1 obstacle) and records it.
void NewBlock(int kind, int x, int y) {
    int style = 1;
    if (kind == kCellBlock) style = 4 + static_cast<int>(Rand() * 4.656612873077393e-10 * 4);
    RestoreBlock(Block{x, y, style, kind});
}

// Lays the square of a recorded tile or obstacle and records it, drawing nothing.
void RestoreBlock(const Block& b) {
    for (int j = b.Y; j <= b.Y + 100; j++) std::memset(&WorldCell(b.X, j), b.Kind, 101);
    MarkOpenSquare(b.Kind, b.X, b.Y);
    gBlocks.push_back(b);
    gBlocksVersion++;
}

// Lays the obstacle blocks: a regular 400-cell pattern, or gSetBlocks at random.
void SetBlocks() {
    if (gRandomBlocks != 0) {
        SetRandomBlocks();
        return;
    }
    for (int x = 200; x <= gFieldX - 300; x += 400)
        for (int y = 200; y <= gFieldY - 300; y += 400) NewBlock(kCellBlock, x, y);
}

// Empties the tile and block list.
void KillBlockList() {
    gBlocks.clear();
    gBlocksVersion++;
}

// Scatters the resources of every class and size over open ground.
void SetResources() {
    for (int k = 1; k <= 3; k++)
        for (int s = 1; s <= 3; s++)
            for (int n = 0; n < gSetResources[ResourceKind(k, s)]; n++) {
                int x, y;
                if (!DrawResourceCell(x, y)) {
                    std::fprintf(stderr, "Vizuraz: no open ground for resources; placed %d.\n",
                                 static_cast<int>(gResources.size()));
                    return;
                }
                NewResource(k, s, x, y);
            }
}

// Appends an uneaten resource of the given class and size at (x, y).
void NewResource(int resClass, int size, int x, int y) {
    gResources.push_back(Resource{x, y, 0, resClass, size});
}

// Puts every eaten resource back on a fresh open cell; uneaten ones stay where they are.
void ReplenishResources() {
    for (Resource& r : gResources) {
        if (r.Eaten == 0) continue;
        int x, y;
        if (!DrawResourceCell(x, y)) return; // no open ground: leave the rest eaten
        r.Eaten = 0;
        r.X = x;
        r.Y = y;
    }
}

// Empties the resource list.
void KillResourceList() { gResources.clear(); }

// 1 when an obstacle cell lies on the line sampled from (x2, y2), the looker, to (x1, y1).
// NOTE: one cell per column with a slope truncated to a whole number, so steep lines skip rows
// and may stop short of y1; the model's sight has always worked this way.
int BlockingPath(int x1, int y1, int x2, int y2) {
    if (SearchIndexReady()) return BlockingPathFromBlocks(x1, y1, x2, y2);
    if (x1 != x2) {
        int m = (y1 - y2) / (x1 - x2);
        int lo = x1 < x2 ? x1 : x2, hi = x1 < x2 ? x2 : x1;
        for (int x = lo; x <= hi; x++)
            if (WorldCell(x, y2 + m * (x - x2)) == kCellBlock) return 1;
        return 0;
    }
    int lo = y1 < y2 ? y1 : y2, hi = y1 < y2 ? y2 : y1;
    for (int y = lo; y <= hi; y++)
        if (WorldCell(x2, y) == kCellBlock) return 1;
    return 0;
}
