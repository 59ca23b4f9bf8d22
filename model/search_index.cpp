// search_index.cpp: bucket grids of resources and of ready females over the field.
#include "model/search_index.h"

#include <algorithm> // std::fill, std::sort, std::min, std::max
#include <cstddef>   // offsetof
#include <cstdlib>   // std::abs
#include <cstring>   // std::memcpy

#include "model/model.h"

int gUseSearchIndex = 1;
bool gSearchIndexReady = false;
unsigned gBlocksVersion = 0;
std::vector<uint64_t> gOpenCells((kWorldCells + 63) / 64, 0);
std::vector<uint8_t> gOpenAreas(kOpenAreasX * kOpenAreasY, kAreaMixed); // a mix: ask the bitmap

namespace {

constexpr int kWorldRows = kWorldCells / kWorldStride;
constexpr int kAreaSide = 1 << kOpenAreaShift;

// The 32 bits of the bitmap from cell index i on.
uint32_t OpenBits32(unsigned i) {
    unsigned w = i >> 6, off = i & 63;
    uint64_t bits = gOpenCells[w] >> off;
    if (off > 64 - kAreaSide) bits |= gOpenCells[w + 1] << (64 - off);
    return static_cast<uint32_t>(bits);
}

// Sums up the bitmap over the areas ax0..ax1 by ay0..ay1 (clamped to the table).
void ReclassifyAreas(int ax0, int ax1, int ay0, int ay1) {
    ax0 = std::max(ax0, 0), ay0 = std::max(ay0, 0);
    ax1 = std::min(ax1, kOpenAreasX - 1), ay1 = std::min(ay1, kOpenAreasY - 1);
    for (int ay = ay0; ay <= ay1; ay++)
        for (int ax = ax0; ax <= ax1; ax++) {
            int x0 = ax * kAreaSide, y0 = ay * kAreaSide;
            uint8_t& area = gOpenAreas[ay * kOpenAreasX + ax];
            if (x0 + kAreaSide > kWorldStride || y0 + kAreaSide > kWorldRows) {
                area = kAreaMixed;
                continue;
            }
            uint32_t all = ~0u, any = 0;
            for (int y = y0; y < y0 + kAreaSide; y++) {
                uint32_t bits = OpenBits32(static_cast<unsigned>(y * kWorldStride + x0));
                all &= bits;
                any |= bits;
            }
            area = all == ~0u ? kAreaOpen : (any == 0 ? kAreaShut : kAreaMixed);
        }
}

} // namespace

// Marks every cell shut.
// NOTE: with every bit clear, the areas need no summing up: all shut, save those reaching past
// the grid's edge, which are always a mix.
void ClearOpenCells() {
    std::fill(gOpenCells.begin(), gOpenCells.end(), 0);
    for (int ay = 0; ay < kOpenAreasY; ay++)
        for (int ax = 0; ax < kOpenAreasX; ax++) {
            bool inside = (ax + 1) * kAreaSide <= kWorldStride && (ay + 1) * kAreaSide <= kWorldRows;
            gOpenAreas[ay * kOpenAreasX + ax] = inside ? kAreaShut : kAreaMixed;
        }
}

// Marks the 101 x 101 square at (x, y) open (kind 0) or shut (an obstacle), a word at a time.
void MarkOpenSquare(int kind, int x, int y) {
    for (int j = y; j <= y + 100; j++) {
        unsigned first = static_cast<unsigned>(j * kWorldStride + x), last = first + 100;
        for (unsigned w = first >> 6; w <= last >> 6; w++) {
            unsigned lo = std::max(first, w << 6) & 63, hi = std::min(last, (w << 6) + 63) & 63;
            uint64_t mask = (hi == 63 ? ~uint64_t(0) : (uint64_t(1) << (hi + 1)) - 1) & (~uint64_t(0) << lo);
            if (kind == kCellOpen) gOpenCells[w] |= mask;
            else gOpenCells[w] &= ~mask;
        }
    }
    ReclassifyAreas(x >> kOpenAreaShift, (x + 100) >> kOpenAreaShift, y >> kOpenAreaShift,
                    (y + 100) >> kOpenAreaShift);
}

namespace {

// The mate search never looks at a female 400 units or more away.
constexpr int kMateLimit = 400;
// NOTE: the female snapshot is taken before the pass; in her own turn a female moves at most
// one wander bounce (8 x size class 10 = 80 units), so positions are searched with this margin.
constexpr int kMoveMargin = 100;

// One point in a grid: its place, and what it stands for.
struct GridItem {
    int x, y;
    int key; // resource index, or a female's Code#
    int aux; // a female's index when the snapshot was taken
};

// Items sorted into square buckets, stored flat, row by row: bucket bx of row by holds
// items[start[by * (nx + 1) + bx] .. start[by * (nx + 1) + bx + 1]), and start[by * (nx + 1) + nx]
// is where the row ends. The buckets of a row lie side by side, so a search walks one run of items
// per row; an item taken out (UnfileResource) leaves its row shorter and the rows after it alone.
struct BucketGrid {
    int cell = 64;               // bucket side, field units: a power of two
    int shift = 6;               // log2 of cell
    int nx = 0, ny = 0;          // buckets across and down
    std::vector<int> start;      // ny * (nx + 1) offsets into items
    std::vector<GridItem> items; // grouped by bucket, in insertion order within a bucket
    std::vector<GridItem> pending;
    std::vector<int> bucketOf;
    std::vector<int> next;       // scratch of Fill, kept to spare an allocation per pass
};

BucketGrid gResourceGrid;
BucketGrid gFemaleGrid;
std::vector<int> gFemaleHits;          // ReadyFemalesNear's answer: room for every filed female
BucketGrid gBlockGrid;                 // key: index of an obstacle in gBlocks

constexpr int kBlockSide = 100; // a block covers X..X+100 by Y..Y+100

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The offsets of row by's buckets in g.start.
const int* RowStarts(const BucketGrid& g, int by) { return g.start.data() + by * (g.nx + 1); }

// Sorts the grid's pending items into their buckets with a counting sort.
void Fill(BucketGrid& g, int cell) {
    g.cell = cell;
    g.shift = __builtin_ctz(cell);
    // Sized to the field; anything beyond it is filed in (and found through) the edge buckets.
    g.nx = std::max(gFieldX, 1) / cell + 1;
    g.ny = std::max(gFieldY, 1) / cell + 1;
    g.bucketOf.resize(g.pending.size());
    g.next.assign(g.nx * g.ny, 0); // first the count of each bucket, then its next free slot
    for (size_t i = 0; i < g.pending.size(); i++) {
        int bx = Clamp(g.pending[i].x >> g.shift, 0, g.nx - 1);
        int by = Clamp(g.pending[i].y >> g.shift, 0, g.ny - 1);
        g.bucketOf[i] = by * g.nx + bx;
        g.next[g.bucketOf[i]]++;
    }
    g.start.resize(g.ny * (g.nx + 1));
    int sum = 0;
    for (int by = 0; by < g.ny; by++) {
        int* row = g.start.data() + by * (g.nx + 1);
        for (int bx = 0; bx < g.nx; bx++) {
            int count = g.next[by * g.nx + bx];
            row[bx] = g.next[by * g.nx + bx] = sum;
            sum += count;
        }
        row[g.nx] = sum;
    }
    g.items.resize(g.pending.size());
    for (size_t i = 0; i < g.pending.size(); i++) g.items[g.next[g.bucketOf[i]]++] = g.pending[i];
    g.pending.clear();
}

// Current index of the Vibbet whose Code# is code and that stood at index hint when the
// snapshot was taken, or -1 when it has died since. Only removals move records down, and the
// population stays in creation (Code#) order.
int IndexOfCode(int code, int hint) {
    for (int i = std::min(hint, static_cast<int>(gVizuraz.size()) - 1); i >= 0; i--) {
        double c = gVizuraz[i].State[CodeNum];
        if (c == code) return i;
        if (c < code) return -1;
    }
    return -1;
}

// Where each resource stood when the resource grid was built (x and y as one word, as they lie
// side by side in the record), and whether it was filed (eaten ones are left out); indexed like
// gResources.
std::vector<uint64_t> gFiledPlace;
std::vector<ResourceHit> gResourceHits; // ResourcesNear's answer: room for every filed resource
bool gResourceGridSmall = false; // every filed resource lies within 0..32767 on both axes
std::vector<uint8_t> gFiled;
std::vector<int> gGridSlotOf; // where each filed resource lies in gResourceGrid.items
int gFiledCount = 0;
// Filed resources eaten since outside a pass (eating during a pass unfiles them): counted by the
// check, then by NoteResourceEaten.
int gFiledEaten = 0;
// The resources as the last full check found them, with the eating since (NoteResourceEaten)
// applied: when gResources still equals it, nothing but that eating has happened since.
// NOTE: a few kilobytes compared per pass cost less than testing every resource.
std::vector<Resource> gResourcesChecked;

// x and y of r as one word.
uint64_t PlaceWord(const Resource& r) {
    static_assert(offsetof(Resource, Y) == offsetof(Resource, X) + sizeof(int), "X and Y side by side");
    uint64_t w;
    std::memcpy(&w, &r.X, sizeof w);
    return w;
}

// True when the resource grid still serves: every uneaten resource is filed, at its current
// place, and no more than half of the filed ones have been eaten since (ResourcesNear passes
// over those, but a fresh grid without them is cheaper than walking past them all pass long).
// NOTE: this runs before every pass over every resource, so it is kept free of branches.
bool ResourceGridIsCurrent() {
    if (gResourceGrid.start.empty() || gFiled.size() != gResources.size()) return false;
    // Most passes find the resources as the last check left them but for what was eaten since.
    if (gResourcesChecked.size() == gResources.size() &&
        (gResources.empty() ||
         std::memcmp(gResourcesChecked.data(), gResources.data(), gResources.size() * sizeof(Resource)) == 0))
        return 2 * gFiledEaten <= gFiledCount;
    gResourcesChecked.assign(gResources.begin(), gResources.end());
    const Resource* res = gResources.data();
    const uint64_t* place = gFiledPlace.data();
    const uint8_t* filed = gFiled.data();
    unsigned stale = 0;
    int eaten = 0;
    for (size_t i = 0; i < gFiled.size(); i++) {
        unsigned eatenNow = res[i].Eaten != 0, moved = PlaceWord(res[i]) != place[i];
        stale |= filed[i] ? moved : !eatenNow;
        eaten += filed[i] & eatenNow;
    }
    gFiledEaten = eaten;
    return stale == 0 && 2 * eaten <= gFiledCount;
}

// Files the uneaten resources in the resource grid when it no longer serves. Resources move only
// when they are put back, about once per clock unit, so most passes keep the grid they find.
void RefreshResourceGrid() {
    if (ResourceGridIsCurrent()) return;
    gFiledPlace.resize(gResources.size());
    gFiled.resize(gResources.size());
    gFiledCount = 0;
    gFiledEaten = 0;
    gResourcesChecked.assign(gResources.begin(), gResources.end());
    for (size_t i = 0; i < gResources.size(); i++) {
        const Resource& r = gResources[i];
        gFiledPlace[i] = PlaceWord(r);
        gFiled[i] = r.Eaten == 0;
        gFiledCount += gFiled[i];
        if (r.Eaten == 0) gResourceGrid.pending.push_back({r.X, r.Y, static_cast<int>(i), 0});
    }
    gResourceGridSmall = true;
    for (const GridItem& it : gResourceGrid.pending)
        if (static_cast<unsigned>(it.x) >= 1u << 15 || static_cast<unsigned>(it.y) >= 1u << 15)
            gResourceGridSmall = false;
    Fill(gResourceGrid, 128);
    gResourceHits.resize(gResourceGrid.items.size());
    gGridSlotOf.assign(gResources.size(), -1);
    for (size_t k = 0; k < gResourceGrid.items.size(); k++)
        gGridSlotOf[gResourceGrid.items[k].key] = static_cast<int>(k);
}

// Rebuilds the grid of obstacle blocks when the block list changed. Each obstacle is filed
// under every bucket its square touches.
void RefreshBlockGrid() {
    static unsigned builtVersion = ~0u;
    static size_t builtSize = 0;
    if (builtVersion == gBlocksVersion && builtSize == gBlocks.size() && !gBlockGrid.start.empty()) return;
    builtVersion = gBlocksVersion;
    builtSize = gBlocks.size();
    const int cell = 128;
    for (size_t i = 0; i < gBlocks.size(); i++) {
        const Block& b = gBlocks[i];
        if (b.Kind != kCellBlock) continue;
        for (int y = b.Y / cell * cell; y <= b.Y + kBlockSide; y += cell)
            for (int x = b.X / cell * cell; x <= b.X + kBlockSide; x += cell)
                gBlockGrid.pending.push_back({x, y, static_cast<int>(i), 0});
    }
    Fill(gBlockGrid, cell);
}

// Floor and ceiling of a / b for b != 0.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int CeilDiv(int a, int b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); }

// The line of sight from (x2, y2) to (x1, y1) as the model samples it: one cell per column x
// from xlo to xhi at y2 + (y1 - y2) / (x1 - x2) * (x - x2), or the column x2 from ylo to yhi when
// x1 == x2. Every sampled cell lies in the box xlo..xhi by ylo..yhi: the whole slope never
// carries y past y1.
struct SightLine {
    int x1, y1, x2, y2;
    int xlo, xhi, ylo, yhi;
};

SightLine MakeSightLine(int x1, int y1, int x2, int y2) {
    return {x1, y1, x2, y2, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
}

// True when the cells sampled by the line s include one of the square [bx, bx+100] x [by, by+100].
bool LineMeetsSquare(const SightLine& s, int bx, int by) {
    int ex = bx + kBlockSide, ey = by + kBlockSide;
    // Apart from the box, the square holds none of the sampled cells; a vertical line fills it.
    if (bx > s.xhi || ex < s.xlo || by > s.yhi || ey < s.ylo) return false;
    if (s.x1 == s.x2) return true;
    int lo = std::max(s.xlo, bx), hi = std::min(s.xhi, ex);
    int x2 = s.x2, y2 = s.y2;
    int m = (s.y1 - y2) / (s.x1 - x2); // most lines meet no square: the division waits till here
    if (m == 0) return y2 >= by && y2 <= ey;
    // by <= y2 + m * (x - x2) <= ey, solved for t = x - x2.
    int tlo = m > 0 ? CeilDiv(by - y2, m) : CeilDiv(ey - y2, m);
    int thi = m > 0 ? FloorDiv(ey - y2, m) : FloorDiv(by - y2, m);
    return std::max(lo, x2 + tlo) <= std::min(hi, x2 + thi);
}

} // namespace

// Rebuilds the grids and the snapshot of females that are or may become ready.
void BeginSearchIndex() {
    if (!gUseSearchIndex) {
        gSearchIndexReady = false;
        return;
    }
    RefreshResourceGrid();
    RefreshBlockGrid();

    // A waiting female whose time has come turns ready in her own turn of this pass (the clock
    // does not move during a pass); one mated during the pass waits at least until a later step.
    for (size_t i = 0; i < gVizuraz.size(); i++) {
        const Vibbet& v = gVizuraz[i];
        double flag = v.State[FertFlag];
        if (flag == 3.0 || (flag == 2.0 && v.State[FertTime] <= gMasterClock))
            gFemaleGrid.pending.push_back(
                {v.GridX, v.GridY, static_cast<int>(v.State[CodeNum]), static_cast<int>(i)});
    }
    Fill(gFemaleGrid, 256);
    gFemaleHits.resize(gFemaleGrid.items.size());
    gSearchIndexReady = true;
}

void EndSearchIndex() { gSearchIndexReady = false; }

namespace {

// Takes the filed resource i out of the resource grid: the rest of its row moves down one slot.
// NOTE: a row holds a few dozen items, so this costs less than walking past an eaten resource in
// every search near it until the next rebuild.
void UnfileResource(int i) {
    BucketGrid& g = gResourceGrid;
    int k = gGridSlotOf[i];
    int bx = Clamp(g.items[k].x >> g.shift, 0, g.nx - 1), by = Clamp(g.items[k].y >> g.shift, 0, g.ny - 1);
    int* row = g.start.data() + by * (g.nx + 1);
    for (int m = k; m + 1 < row[g.nx]; m++) {
        g.items[m] = g.items[m + 1];
        gGridSlotOf[g.items[m].key] = m;
    }
    for (int b = bx + 1; b <= g.nx; b++) row[b]--;
    gGridSlotOf[i] = -1;
    gFiled[i] = 0;
    gFiledCount--;
}

} // namespace

void NoteResourceEaten(const Resource& r) {
    size_t i = static_cast<size_t>(&r - gResources.data());
    if (i < gResourcesChecked.size()) gResourcesChecked[i].Eaten = r.Eaten;
    if (i >= gFiled.size() || !gFiled[i]) return;
    // During a pass the grid is current and the resource leaves it; otherwise the next check
    // counts it among the eaten ones still filed.
    if (gSearchIndexReady) UnfileResource(static_cast<int>(i));
    else gFiledEaten++;
}

// Resources filed in the grid within range r of (x, y) (and a little beyond), by place.
// NOTE: every item is written to the scratch list and kept by advancing the count only on a hit,
// without a branch, as the tests go either way at random. Whether a hit has been eaten is left to
// the caller, who must test it anyway: the hits of a search are not changed by eating during it.
int ResourcesNear(int x, int y, double r, int near2, bool* anyNear, ResourceHit** hits) {
    const BucketGrid& g = gResourceGrid;
    ResourceHit* hit = gResourceHits.data();
    *hits = hit;
    *anyNear = false;
    if (g.items.empty()) return 0;
    // A range beyond the field (or not a number, which no distance exceeds) reaches everything.
    constexpr int kFarReach = 1 << 20;
    int reach = r < kFarReach ? static_cast<int>(r) + 1 : kFarReach;
    long long r2 = static_cast<long long>(reach) * reach;
    int bx0 = Clamp((x - reach) >> g.shift, 0, g.nx - 1), bx1 = Clamp((x + reach) >> g.shift, 0, g.nx - 1);
    int by0 = Clamp((y - reach) >> g.shift, 0, g.ny - 1), by1 = Clamp((y + reach) >> g.shift, 0, g.ny - 1);
    const GridItem* items = g.items.data();
    const int* row = RowStarts(g, by0);
    int n = 0;
    // On any field the model lays out, distances are small enough for plain int arithmetic.
    constexpr int kSmall = 1 << 15;
    if (gResourceGridSmall && static_cast<unsigned>(x) < kSmall && static_cast<unsigned>(y) < kSmall &&
        reach < kSmall) {
        int r2small = static_cast<int>(r2);
        bool near = false;
        for (int by = by0; by <= by1; by++, row += g.nx + 1) {
            const GridItem* end = items + row[bx1 + 1];
            for (const GridItem* it = items + row[bx0]; it != end; ++it) {
                int dx = it->x - x, dy = it->y - y;
                int d2 = dx * dx + dy * dy;
                hit[n] = {it->key, d2};
                n += d2 <= r2small;
                near |= d2 < near2;
            }
        }
        *anyNear = near;
    } else {
        *anyNear = true;
        for (int by = by0; by <= by1; by++, row += g.nx + 1) {
            const GridItem* end = items + row[bx1 + 1];
            for (const GridItem* it = items + row[bx0]; it != end; ++it) {
                long long dx = it->x - x, dy = it->y - y;
                hit[n] = {it->key, -1};
                n += dx * dx + dy * dy <= r2;
            }
        }
    }
    return n;
}

// Females of the snapshot that may now be within the search limit of (x, y), resolved to their
// current indices, in population order.
// NOTE: ready females are few at any time, often fewer than the buckets a search covers; then
// going through all of them is cheaper than going through the buckets.
int ReadyFemalesNear(int x, int y, const int** found) {
    const BucketGrid& g = gFemaleGrid;
    int* hit = gFemaleHits.data();
    *found = hit;
    if (g.items.empty()) return 0;
    constexpr int r = kMateLimit + kMoveMargin;
    constexpr long long r2 = static_cast<long long>(r) * r;
    constexpr size_t kFewFemales = 16;
    int n = 0;
    auto take = [&](const GridItem* it, const GridItem* end) {
        for (; it != end; ++it) {
            long long dx = it->x - x, dy = it->y - y;
            if (dx * dx + dy * dy > r2) continue;
            int i = IndexOfCode(it->key, it->aux);
            if (i >= 0) hit[n++] = i;
        }
    };
    if (g.items.size() <= kFewFemales) {
        take(g.items.data(), g.items.data() + g.items.size());
    } else {
        int bx0 = Clamp((x - r) >> g.shift, 0, g.nx - 1), bx1 = Clamp((x + r) >> g.shift, 0, g.nx - 1);
        int by0 = Clamp((y - r) >> g.shift, 0, g.ny - 1), by1 = Clamp((y + r) >> g.shift, 0, g.ny - 1);
        const int* row = RowStarts(g, by0);
        for (int by = by0; by <= by1; by++, row += g.nx + 1) take(g.items.data() + row[bx0], g.items.data() + row[bx1 + 1]);
    }
    std::sort(hit, hit + n);
    return n;
}

// Line of sight from the obstacle squares in the buckets under the sampled line instead of the
// cells along it.
// NOTE: obstacle cells exist only as the squares of obstacle blocks, so the two agree.
int BlockingPathFromBlocks(int x1, int y1, int x2, int y2) {
    const BucketGrid& g = gBlockGrid;
    if (g.items.empty()) return 0;
    SightLine s = MakeSightLine(x1, y1, x2, y2);
    int bx0 = Clamp(s.xlo >> g.shift, 0, g.nx - 1), bx1 = Clamp(s.xhi >> g.shift, 0, g.nx - 1);
    int by0 = Clamp(s.ylo >> g.shift, 0, g.ny - 1), by1 = Clamp(s.yhi >> g.shift, 0, g.ny - 1);
    // The buckets of a row lie side by side in items: one run per row. Most runs are empty.
    const int* row = RowStarts(g, by0);
    for (int by = by0; by <= by1; by++, row += g.nx + 1) {
        for (int k = row[bx0], end = row[bx1 + 1]; k < end; k++) {
            const Block& blk = gBlocks[g.items[k].key];
            if (LineMeetsSquare(s, blk.X, blk.Y)) return 1;
        }
    }
    return 0;
}
