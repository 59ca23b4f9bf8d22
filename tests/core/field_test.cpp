// field_test.cpp: field geometry, blocks, resources, line of sight and the steering step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "model/model.h"
#include "tests/support/model_fixture.h"

namespace {

// Cells of the grid holding code, and whether they all lie in the box lo..hi on both axes.
long CountCells(int code, int lo, int hi, bool* allInBox) {
    // Counts in a long, since a 3000 field has millions of open cells; the box check starts true
    // and any matching cell outside lo..hi on either axis clears it.
    long n = 0;
    *allInBox = true;
    for (int i = 0; i < kWorldCells; i++) {
        if (gWorld[i] != code) continue;
        n++;
        // The grid is stored row by row: index i lies in column i mod kWorldStride and row i div
        // kWorldStride.
        int x = i % kWorldStride, y = i / kWorldStride;
        if (x < lo || x > hi || y < lo || y > hi) *allInBox = false;
    }
    return n;
}

TEST(FieldTest, OpenGroundIsTheInnerSquareOfEachFieldSize) {
    for (int side : {1000, 2000, 3000}) {
        ResetModel(side);
        // Expected count of gBlocks entries right after ResetModel, one per 100-wide tile of the
        // inner field on each axis: a 1000 field gives 8 per side, 64 in all.
        int tiles = (side - 200) / 100;
        EXPECT_EQ(gBlocks.size(), static_cast<size_t>(tiles * tiles)) << side;
        bool inBox;
        long open = CountCells(kCellOpen, 100, side - 100, &inBox);
        // Both ends are inclusive, so 100..side-100 spans side-199 cells per axis: 801 x 801 =
        // 641601 open cells on a 1000 field.
        EXPECT_EQ(open, long(side - 199) * (side - 199)) << side;
        EXPECT_TRUE(inBox) << side;
        // Column 99 and column side-99 are off-field while side-100 is still open, which pins both
        // edges of the open square.
        EXPECT_EQ(WorldCell(99, 500), kCellOff);
        EXPECT_EQ(WorldCell(side - 99, 500), kCellOff);
        EXPECT_EQ(WorldCell(side - 100, side - 100), kCellOpen);
    }
}

TEST(FieldTest, EvenBlocksFollowTheFieldSize) {
    // Expected block corners per field size, 400 apart starting at 200; each block is counted once
    // for every X and Y pair from the set.
    struct Case { int side; std::set<int> corners; } cases[] = {
        {1000, {200, 600}}, {2000, {200, 600, 1000, 1400}},
        {3000, {200, 600, 1000, 1400, 1800, 2200, 2600}}};
    for (const Case& c : cases) {
        ResetModel(c.side);
        gSetBlocks = 3; // not used by even placement
        SetBlocks();
        size_t n = 0;
        for (const Block& b : gBlocks) {
            // Entries of any other kind, such as the ones ResetModel already added, are skipped;
            // the count check below shows none of those have kind 1.
            if (b.Kind != 1) continue;
            n++;
            EXPECT_TRUE(c.corners.count(b.X) && c.corners.count(b.Y)) << b.X << "," << b.Y;
            EXPECT_GE(b.Style, 4);
            EXPECT_LE(b.Style, 7);
        }
        // One block per corner pair: 4, 16 and 49 blocks for the three sizes.
        EXPECT_EQ(n, c.corners.size() * c.corners.size());
        bool inBox;
        // Each block fills its corner plus 100 cells on both axes, 101 x 101 = 10201 cells, so a
        // 1000 field holds 4 x 10201 = 40804 block cells.
        EXPECT_EQ(CountCells(kCellBlock, 100, c.side - 100, &inBox), long(n) * 101 * 101);
    }
    // The last block of a 2000 field reaches column 1500 and no further.
    ResetModel(2000);
    SetBlocks();
    // The block at corner 1400 covers columns 1400..1500; column 199 is open because the first
    // block starts at 200.
    EXPECT_EQ(WorldCell(1500, 1500), kCellBlock);
    EXPECT_EQ(WorldCell(1501, 1500), kCellOpen);
    EXPECT_EQ(WorldCell(199, 200), kCellOpen);
}

TEST(FieldTest, RandomBlocksNeverShareACellAndReplayTheirDraws) {
    for (unsigned seed = 1; seed <= 20; seed++) {
        ResetModel(2000, seed);
        gRandomBlocks = 1;
        gSetBlocks = 25;
        SeedRandomGenerator(seed);
        // The first placed block takes the first three draws after seeding, X, Y and then style,
        // so replaying them from the same seed predicts it exactly; X and Y fall in 100..1799,
        // which keeps the whole square inside 1900.
        int x0 = Rand() % 1700 + 100, y0 = Rand() % 1700 + 100;
        int style0 = 4 + static_cast<int>(Rand() * 4.656612873077393e-10 * 4);
        // Placed blocks are appended after the entries ResetModel made, so the first one sits at
        // index tiles.
        size_t tiles = gBlocks.size();
        SeedRandomGenerator(seed);
        SetBlocks();
        ASSERT_EQ(gBlocks.size(), tiles + 25);
        const Block& first = gBlocks[tiles];
        EXPECT_EQ(std::make_tuple(first.X, first.Y, first.Style, first.Kind),
                  std::make_tuple(x0, y0, style0, 1));
        // Overlapping squares would leave fewer block cells than 25 whole squares.
        bool inBox;
        // 25 whole squares give 25 x 10201 = 255025 cells; any shared cell would lower the count.
        EXPECT_EQ(CountCells(kCellBlock, 100, 1900, &inBox), 25L * 101 * 101) << seed;
        EXPECT_TRUE(inBox);
    }
}

TEST(FieldTest, RandomBlocksStopWhenTheFieldIsFull) {
    ResetModel(1000, 3);
    gRandomBlocks = 1;
    gSetBlocks = 69; // the most the settings allow on 1000 x 1000; far more than fit
    size_t tiles = gBlocks.size();
    // SetBlocks reports a shortfall on stderr, which is captured to check the placed count it
    // reports against the blocks actually added.
    testing::internal::CaptureStderr();
    SetBlocks();
    std::string err = testing::internal::GetCapturedStderr();
    int placed = static_cast<int>(gBlocks.size() - tiles);
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 69);
    EXPECT_NE(err.find("placed " + std::to_string(placed) + " of 69"), std::string::npos) << err;
    bool inBox;
    // Only whole squares were placed, all inside the open ground of a 1000 field.
    EXPECT_EQ(CountCells(kCellBlock, 100, 900, &inBox), long(placed) * 101 * 101);
}

TEST(FieldTest, ResourcesLieOnOpenGroundAndReturnAfterBeingEaten) {
    ResetModel(2000, 5);
    gRandomBlocks = 1;
    gSetBlocks = 60;
    SetBlocks();
    SetResources();
    int total = 0, perKind[10] = {0};
    // The nine gSetResources entries are the requested counts of each class and size pair, and
    // their sum is the number of resources expected.
    for (int i = 0; i < 9; i++) total += gSetResources[i];
    ASSERT_EQ(gResources.size(), static_cast<size_t>(total));
    for (const Resource& r : gResources) {
        EXPECT_EQ(WorldCell(r.X, r.Y), kCellOpen);
        EXPECT_EQ(r.Eaten, 0);
        // Class and size each run 1..3, so class 2 with size 3 counts at index (2-1) x 3 + (3-1) =
        // 5.
        perKind[(r.Class - 1) * 3 + (r.Size - 1)]++;
    }
    for (int i = 0; i < 9; i++) EXPECT_EQ(perKind[i], gSetResources[i]) << i;

    std::vector<Resource> before = gResources;
    // Every even-indexed resource is marked eaten; the odd ones stay uneaten as a control.
    for (size_t i = 0; i < gResources.size(); i += 2) gResources[i].Eaten = 1;
    ReplenishResources();
    int moved = 0;
    for (size_t i = 0; i < gResources.size(); i++) {
        const Resource& r = gResources[i];
        EXPECT_EQ(r.Eaten, 0);
        EXPECT_EQ(WorldCell(r.X, r.Y), kCellOpen);
        // Class x 10 + Size compares both fields at once, since sizes are below 10.
        EXPECT_EQ(r.Class * 10 + r.Size, before[i].Class * 10 + before[i].Size);
        bool same = r.X == before[i].X && r.Y == before[i].Y;
        // Uneaten resources keep their place; eaten ones are placed again and at least one must
        // land somewhere new.
        if (i % 2 == 1) EXPECT_TRUE(same) << i;
        else moved += !same;
    }
    EXPECT_GT(moved, 0);

    KillResourceList();
    // With all counts at zero, neither placing nor replenishing may add anything.
    for (int i = 0; i < 9; i++) gSetResources[i] = 0;
    SetResources();
    ReplenishResources();
    EXPECT_TRUE(gResources.empty());
}

TEST(FieldTest, ResourcesGiveUpWhenNoGroundIsOpen) {
    ResetModel(1000);
    ClearWorld(); // everything off-field
    // With no open cell anywhere, SetResources has to stop and report that none were placed
    // instead of searching forever.
    testing::internal::CaptureStderr();
    SetResources();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(gResources.empty());
    EXPECT_NE(err.find("placed 0"), std::string::npos) << err;
}

TEST(FieldTest, BlockingPathSamplesOneCellPerColumnFromTheLooker) {
    // Each case lists the target (x1, y1), the looker (x2, y2), one block cell, and whether sight
    // is blocked; the slope is dy / dx in integer division.
    struct Case { int x1, y1, x2, y2, bx, by, blocked; } cases[] = {
        // m = 5 / 2 = 2: rows 500, 502, 504 in columns 500..502; the target row 505 is missed.
        {502, 505, 500, 500, 502, 504, 1},
        {502, 505, 500, 500, 501, 502, 1},
        {502, 505, 500, 500, 501, 501, 0},
        {502, 505, 500, 500, 502, 505, 0},
        // the same slope from the other side: anchored at the looker (500, 500)
        {498, 495, 500, 500, 498, 496, 1},
        {498, 495, 500, 500, 498, 495, 0},
        // m = -5 / 2 truncates to -2
        {502, 495, 500, 500, 502, 496, 1},
        {502, 495, 500, 500, 502, 495, 0},
        // a single cell, and a vertical line that looks at every row
        {10, 10, 10, 10, 10, 10, 1},
        {300, 300, 300, 400, 300, 350, 1},
        {300, 300, 300, 400, 301, 350, 0},
        // a flat line
        {400, 300, 300, 300, 377, 300, 1},
    };
    ResetModel(1000);
    for (const Case& c : cases) {
        // The cell is restored afterwards so each case sees only its own block.
        int saved = WorldCell(c.bx, c.by);
        WorldCell(c.bx, c.by) = kCellBlock;
        EXPECT_EQ(BlockingPath(c.x1, c.y1, c.x2, c.y2), c.blocked)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " block " << c.bx << "," << c.by;
        WorldCell(c.bx, c.by) = saved;
    }
    ClearWorld(); // off-field cells do not block sight
    EXPECT_EQ(BlockingPath(10, 10, 20, 500), 0);
}

TEST(FieldTest, TakeAStepMovesTowardTheTarget) {
    struct Cell { int x, y; };
    // Each case gives the target, the speed, up to two block cells (a zero x means none), and the
    // expected move result, position and heading.
    struct Case { int tx, ty, speed; Cell block1, block2; int moved, x, y; double dir; } cases[] = {
        {500, 500, 5, {0, 0}, {0, 0}, 0, 500, 500, 7},     // own cell
        {503, 497, 10, {0, 0}, {0, 0}, 1, 503, 497, 45},   // clipped to the target per axis
        {500, 520, 5, {0, 0}, {0, 0}, 1, 500, 505, 180},
        {500, 480, 5, {0, 0}, {0, 0}, 1, 500, 495, 0},
        {520, 500, 5, {0, 0}, {0, 0}, 1, 505, 500, 90},
        {480, 500, 5, {0, 0}, {0, 0}, 1, 495, 500, 270},
        {520, 520, 5, {0, 0}, {0, 0}, 1, 505, 505, 135},
        {480, 520, 5, {0, 0}, {0, 0}, 1, 495, 505, 225},
        {480, 480, 5, {0, 0}, {0, 0}, 1, 495, 495, 315},
        {500, 520, 5, {500, 505}, {0, 0}, 0, 500, 500, 7}, // straight and shut
        {480, 500, 5, {495, 500}, {0, 0}, 0, 500, 500, 7},
        {520, 520, 5, {505, 505}, {0, 0}, 1, 505, 500, 7},        // x only, heading kept
        {520, 520, 5, {505, 505}, {505, 500}, 1, 500, 505, 7},    // y only, untested
    };
    for (const Case& c : cases) {
        ResetModel(1000);
        if (c.block1.x) WorldCell(c.block1.x, c.block1.y) = kCellBlock;
        if (c.block2.x) WorldCell(c.block2.x, c.block2.y) = kCellBlock;
        Vibbet v;
        v.GridX = v.GridY = 500;
        v.SpeedClass = c.speed;
        // Every heading set by a move is a multiple of 45, so a 7 left after the call shows the
        // heading was not changed.
        v.State[Dir] = 7;
        EXPECT_EQ(TakeAStep(c.tx, c.ty, v), c.moved) << c.tx << "," << c.ty;
        EXPECT_EQ(v.GridX, c.x) << c.tx << "," << c.ty;
        EXPECT_EQ(v.GridY, c.y) << c.tx << "," << c.ty;
        EXPECT_EQ(v.State[Dir], c.dir) << c.tx << "," << c.ty;
    }
    // The untested y move can land on a block cell.
    ResetModel(1000);
    // The diagonal, x-only and y-only cells are all blocked; the step still falls back to the y
    // move, which it takes without checking the cell.
    WorldCell(505, 505) = WorldCell(505, 500) = WorldCell(500, 505) = kCellBlock;
    Vibbet v;
    v.GridX = v.GridY = 500;
    v.SpeedClass = 5;
    EXPECT_EQ(TakeAStep(520, 520, v), 1);
    EXPECT_EQ(WorldCell(v.GridX, v.GridY), kCellBlock);
}

} // namespace
