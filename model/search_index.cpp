// search_index.cpp: bucket grids of resources and of ready females over the field.
#include "model/search_index.h"

#include <algorithm> // std::sort, std::min, std::max, std::upper_bound
#include <cmath>     // std::ceil

#include "model/model.h"

int gUseSearchIndex = 1;

namespace {

// The mate search never looks at a female 400 units or more away.
constexpr int kMateLimit = 400;
// NOTE: the female snapshot is taken before the pass; in her own turn a female moves at most
// one wander bounce (8 x size class 10 = 80 units), so positions are searched with this margin.
constexpr int kMoveMargin = 100;

// Items (keys) sorted into square buckets, stored flat: bucket b holds items[start[b]..start[b+1]).
struct BucketGrid {
    int cell = 64;          // bucket side, field units
    int nx = 0, ny = 0;     // buckets across and down
    std::vector<int> start; // nx*ny+1 offsets into items
    std::vector<int> items; // keys, in insertion order within a bucket
    std::vector<int> scratchBucket;
};

BucketGrid gResourceGrid; // key: resource index
BucketGrid gFemaleGrid;   // key: Code# of a female that is or may become ready this pass
bool gReady = false;

int BucketOf(const BucketGrid& g, int x, int y) {
    int bx = std::min(std::max(x / g.cell, 0), g.nx - 1);
    int by = std::min(std::max(y / g.cell, 0), g.ny - 1);
    return by * g.nx + bx;
}

// Sorts (x, y, key) points into the grid with a counting sort.
void Fill(BucketGrid& g, int cell, const std::vector<int>& xs, const std::vector<int>& ys,
          const std::vector<int>& keys) {
    g.cell = cell;
    g.nx = kWorldStride / cell + 1;
    g.ny = kWorldStride / cell + 1;
    g.start.assign(g.nx * g.ny + 1, 0);
    g.scratchBucket.resize(keys.size());
    for (size_t i = 0; i < keys.size(); i++) {
        g.scratchBucket[i] = BucketOf(g, xs[i], ys[i]);
        g.start[g.scratchBucket[i] + 1]++;
    }
    for (int b = 0; b < g.nx * g.ny; b++) g.start[b + 1] += g.start[b];
    g.items.resize(keys.size());
    std::vector<int> fill(g.start.begin(), g.start.end() - 1);
    for (size_t i = 0; i < keys.size(); i++) g.items[fill[g.scratchBucket[i]]++] = keys[i];
}

// Appends the keys of every bucket touching the square of half-side r around (x, y).
void Gather(const BucketGrid& g, int x, int y, int r, std::vector<int>& out) {
    int bx0 = std::max((x - r) / g.cell, 0), bx1 = std::min((x + r) / g.cell, g.nx - 1);
    int by0 = std::max((y - r) / g.cell, 0), by1 = std::min((y + r) / g.cell, g.ny - 1);
    if (x - r < 0) bx0 = 0;
    if (y - r < 0) by0 = 0;
    for (int by = by0; by <= by1; by++)
        for (int bx = bx0; bx <= bx1; bx++) {
            int b = by * g.nx + bx;
            out.insert(out.end(), g.items.begin() + g.start[b], g.items.begin() + g.start[b + 1]);
        }
}

// Index of the Vibbet whose Code# is code, or -1. The population is in creation order, so
// Code# rises along the array.
int IndexOfCode(double code) {
    int lo = 0, hi = static_cast<int>(gVizuraz.size()) - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        double c = gVizuraz[mid].State[CodeNum];
        if (c == code) return mid;
        if (c < code) lo = mid + 1; else hi = mid - 1;
    }
    return -1;
}

} // namespace

// Rebuilds the resource grid and the snapshot of females that are or may become ready.
void BeginSearchIndex() {
    if (!gUseSearchIndex) {
        gReady = false;
        return;
    }
    std::vector<int> xs, ys, keys;
    xs.reserve(gResources.size()); ys.reserve(gResources.size()); keys.reserve(gResources.size());
    for (size_t i = 0; i < gResources.size(); i++) {
        if (gResources[i].Eaten != 0) continue;
        xs.push_back(gResources[i].X);
        ys.push_back(gResources[i].Y);
        keys.push_back(static_cast<int>(i));
    }
    Fill(gResourceGrid, 64, xs, ys, keys);

    // A waiting female whose time has come turns ready in her own turn of this pass (the clock
    // does not move during a pass); one mated during the pass waits at least until a later step.
    xs.clear(); ys.clear(); keys.clear();
    for (const Vibbet& v : gVizuraz) {
        double flag = v.State[FertFlag];
        if (flag == 3.0 || (flag == 2.0 && v.State[FertTime] <= gMasterClock)) {
            xs.push_back(v.GridX);
            ys.push_back(v.GridY);
            keys.push_back(static_cast<int>(v.State[CodeNum]));
        }
    }
    Fill(gFemaleGrid, 128, xs, ys, keys);
    gReady = true;
}

void EndSearchIndex() { gReady = false; }

bool SearchIndexReady() { return gReady; }

// Uneaten resources in the buckets around (x, y) within r, in list order.
void ResourcesNear(int x, int y, double r, std::vector<int>& out) {
    out.clear();
    Gather(gResourceGrid, x, y, static_cast<int>(std::ceil(r)) + 1, out);
    std::sort(out.begin(), out.end());
}

// Females of the snapshot around (x, y), resolved to their current indices, in population order.
void ReadyFemalesNear(int x, int y, std::vector<int>& out) {
    out.clear();
    Gather(gFemaleGrid, x, y, kMateLimit + kMoveMargin, out);
    for (int& key : out) key = IndexOfCode(key);
    out.erase(std::remove(out.begin(), out.end(), -1), out.end());
    std::sort(out.begin(), out.end());
}
