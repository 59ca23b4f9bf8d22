// search_index_test.cpp: the behaviour pass gives the same population, resources and random
// draws with the bucket grids as with full scans.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "model/model.h"
#include "model/search_index.h"
#include "tests/support/model_fixture.h"

namespace {

struct Setting {
    const char* name;
    int field;
    int founders;
    int blocks;      // 0 none, 1 even, 2 random
    int mateColour;  // red mate choice on
    int resourceScale;
};

// Everything a pass can change, written out so that two runs can be compared whole.
std::string Snapshot() {
    std::ostringstream out;
    out.precision(17);
    for (const Vibbet& v : gVizuraz) {
        out << v.GridX << ' ' << v.GridY << ' ' << v.SizeClass;
        for (double s : v.State) out << ' ' << s;
        out << '\n';
    }
    for (const Resource& r : gResources) out << r.X << ' ' << r.Y << ' ' << r.Eaten << '\n';
    out << gNumberOfVizuraz << ' ' << gTotalNewVizuraz << ' ' << gRepRateCounter << ' '
        << gDeathRateCounter << ' ' << gAverageColor1 << ' ' << Rand() << '\n';
    return out.str();
}

// Line number and text of the first line where two snapshots differ.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int line = 1; std::getline(ia, la); line++) {
        if (!std::getline(ib, lb)) return "line " + std::to_string(line) + " (second run shorter)";
        if (la != lb) return "line " + std::to_string(line) + ":\n  " + la + "\n  " + lb;
    }
    return "(second run longer)";
}

// Changes the resources directly, as loading a snapshot may: the first eaten one comes back
// where it lay, and the last uneaten one moves a few cells.
void TamperWithResources() {
    for (Resource& r : gResources)
        if (r.Eaten != 0) {
            r.Eaten = 0;
            break;
        }
    for (size_t i = gResources.size(); i-- > 0;)
        if (gResources[i].Eaten == 0) {
            gResources[i].X += 5;
            break;
        }
}

// Sets up one replicate and runs the given number of steps, resupplying at whole clock units;
// every tamperEvery steps (0 never), the resources are changed directly between two passes.
std::string RunSetting(const Setting& s, unsigned seed, int steps, int useIndex, int tamperEvery = 0) {
    gUseSearchIndex = useIndex;
    ResetModel(s.field, seed);
    gAverageColor1 = gAverageColor2 = gAverageColor3 = 0.0; // kept across replicates otherwise
    gBlocksSwitch = s.blocks != 0;
    gRandomBlocks = s.blocks == 2;
    gSetBlocks = 20;
    gMateColor1 = s.mateColour;
    for (int i = 0; i < 9; i++) gSetResources[i] *= s.resourceScale;
    if (gBlocksSwitch) SetBlocks();
    SetResources();
    SetVizuraz(s.founders);
    for (int step = 1; step <= steps; step++) {
        gMasterClockInt = step;
        gMasterClock = step * 0.01;
        VibbetAction();
        if (gMasterClock == static_cast<int>(gMasterClock) && Rand() % 100 + 1 <= 100)
            ReplenishResources();
        if (tamperEvery > 0 && step % tamperEvery == 0) TamperWithResources();
    }
    std::string snap = Snapshot();
    gUseSearchIndex = 1;
    return snap;
}

TEST(SearchIndexTest, OpenCellBitmapMatchesTheFieldGrid) {
    for (int blocks : {1, 2}) {
        ResetModel(2000, 5);
        gRandomBlocks = blocks == 2;
        SetBlocks();
        for (int y = 0; y < 2100; y++)
            for (int x = 0; x < kWorldStride; x++) {
                unsigned i = static_cast<unsigned>(y * kWorldStride + x);
                bool bit = (gOpenCells[i >> 6] >> (i & 63)) & 1u;
                ASSERT_EQ(bit, WorldCell(x, y) == kCellOpen) << x << "," << y;
            }
    }
}

TEST(SearchIndexTest, LineOfSightFromBlocksMatchesTheCells) {
    ResetModel(2000, 9);
    gRandomBlocks = 1;
    gSetBlocks = 60;
    SetBlocks();
    SeedRandomGenerator(17);
    for (int n = 0; n < 20000; n++) {
        int x1 = Rand() % 2000, y1 = Rand() % 2000;
        int x2 = x1 + Rand() % 401 - 200, y2 = y1 + Rand() % 401 - 200;
        if (x2 < 0 || y2 < 0 || x2 >= 2000 || y2 >= 2000) continue;
        int cells = BlockingPath(x1, y1, x2, y2);
        BeginSearchIndex();
        int blocks = BlockingPath(x1, y1, x2, y2);
        EndSearchIndex();
        ASSERT_EQ(cells, blocks) << "(" << x1 << "," << y1 << ") to (" << x2 << "," << y2 << ")";
    }
}

TEST(SearchIndexTest, GridsGiveTheSameRunAsFullScans) {
    const Setting settings[] = {
        {"default field", 2000, 200, 1, 0, 1},
        {"small crowded field, random blocks, red choice", 1000, 400, 2, 1, 3},
        {"large field without blocks", 3000, 300, 0, 0, 2},
    };
    for (const Setting& s : settings) {
        for (unsigned seed : {3u, 11u}) {
            std::string grid = RunSetting(s, seed, 1200, 1);
            std::string scan = RunSetting(s, seed, 1200, 0);
            ASSERT_TRUE(grid == scan) << s.name << ", seed " << seed << ": first difference at "
                                      << FirstDifference(grid, scan);
            // The run did something worth comparing: births happened.
            ASSERT_GT(gTotalNewVizuraz, s.founders) << s.name;
        }
    }
}

// The resource grid is kept from pass to pass; a resource changed outside the model's own
// eating and resupply must still be found where it now is.
TEST(SearchIndexTest, ResourcesChangedBetweenPassesAreFound) {
    const Setting s = {"default field", 2000, 200, 1, 0, 1};
    for (unsigned seed : {3u, 11u}) {
        std::string grid = RunSetting(s, seed, 800, 1, 7);
        std::string scan = RunSetting(s, seed, 800, 0, 7);
        ASSERT_TRUE(grid == scan) << "seed " << seed << ": first difference at "
                                  << FirstDifference(grid, scan);
    }
}

} // namespace
