// snapshot_test.cpp: a snapshot written and read back holds every field of every record, bit for
// bit; a replicate started from it begins with its statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/model.h"
#include "output/output.h"
#include "run/run.h"
#include "snapshot/snapshot.h"
#include "tests/support/run_fixture.h"

namespace {

// Bit-for-bit equality of two doubles (so -0.0 differs from 0.0).
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

#define EXPECT_SAME(a, b) EXPECT_TRUE(Same((a), (b))) << #a << ": " << (a) << " vs " << (b)

void ExpectSameVibbet(const Vibbet& a, const Vibbet& b, size_t i) {
    SCOPED_TRACE("individual " + std::to_string(i));
    for (int k = 0; k < kStateSlots; k++) EXPECT_SAME(a.State[k], b.State[k]) << " slot " << k;
    for (int g = 0; g < kGenomeEntries; g++) {
        EXPECT_SAME(a.Alleles1[g], b.Alleles1[g]) << " gene " << g;
        EXPECT_SAME(a.Alleles2[g], b.Alleles2[g]) << " gene " << g;
        EXPECT_EQ(a.GeneChromosome[g], b.GeneChromosome[g]) << " gene " << g;
        EXPECT_EQ(a.GenePosition[g], b.GenePosition[g]) << " gene " << g;
        EXPECT_EQ(a.GeneTraitCode[g], b.GeneTraitCode[g]) << " gene " << g;
    }
    EXPECT_EQ(a.GridX, b.GridX);
    EXPECT_EQ(a.GridY, b.GridY);
    EXPECT_EQ(a.SpeedClass, b.SpeedClass);
    EXPECT_EQ(a.SizeClass, b.SizeClass);
}

void ExpectSameSnapshot(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.ProgramVersion, b.ProgramVersion);
    EXPECT_EQ(a.Settings, b.Settings);
    EXPECT_EQ(a.Seed, b.Seed);
    EXPECT_EQ(a.FieldX, b.FieldX);
    EXPECT_EQ(a.FieldY, b.FieldY);
    EXPECT_EQ(a.ClockSteps, b.ClockSteps);
    EXPECT_SAME(a.Clock, b.Clock);
    EXPECT_EQ(a.Replicate, b.Replicate);
    EXPECT_EQ(a.NextCode, b.NextCode);
    EXPECT_SAME(a.RepRateCounter, b.RepRateCounter);
    EXPECT_SAME(a.DeathRateCounter, b.DeathRateCounter);
    for (int c = 0; c < 3; c++) {
        EXPECT_SAME(a.CountColor[c], b.CountColor[c]);
        EXPECT_SAME(a.AverageColor[c], b.AverageColor[c]);
    }
    for (int t = 0; t < 23; t++) {
        EXPECT_SAME(a.AlleleCount[t], b.AlleleCount[t]);
        EXPECT_SAME(a.AlleleFreq[t], b.AlleleFreq[t]);
    }
    for (int i = 0; i < 11; i++) EXPECT_SAME(a.Index[i], b.Index[i]);
    for (int g = 0; g < 101; g++) {
        EXPECT_EQ(a.GeneChromosome[g], b.GeneChromosome[g]);
        EXPECT_EQ(a.GenePosition[g], b.GenePosition[g]);
        EXPECT_EQ(a.GeneTraitCode[g], b.GeneTraitCode[g]);
    }
    for (int k = 0; k < 27; k++) EXPECT_EQ(a.Centromere[k], b.Centromere[k]);
    ASSERT_EQ(a.Blocks.size(), b.Blocks.size());
    for (size_t i = 0; i < a.Blocks.size(); i++) {
        EXPECT_EQ(a.Blocks[i].X, b.Blocks[i].X);
        EXPECT_EQ(a.Blocks[i].Y, b.Blocks[i].Y);
        EXPECT_EQ(a.Blocks[i].Style, b.Blocks[i].Style);
        EXPECT_EQ(a.Blocks[i].Kind, b.Blocks[i].Kind);
    }
    ASSERT_EQ(a.Resources.size(), b.Resources.size());
    for (size_t i = 0; i < a.Resources.size(); i++) {
        EXPECT_EQ(a.Resources[i].X, b.Resources[i].X);
        EXPECT_EQ(a.Resources[i].Y, b.Resources[i].Y);
        EXPECT_EQ(a.Resources[i].Eaten, b.Resources[i].Eaten);
        EXPECT_EQ(a.Resources[i].Class, b.Resources[i].Class);
        EXPECT_EQ(a.Resources[i].Size, b.Resources[i].Size);
    }
    ASSERT_EQ(a.Vizuraz.size(), b.Vizuraz.size());
    for (size_t i = 0; i < a.Vizuraz.size(); i++) ExpectSameVibbet(a.Vizuraz[i], b.Vizuraz[i], i);
    EXPECT_EQ(a.PopulationStart, b.PopulationStart);
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(a.SlotReached[r], b.SlotReached[r]);
        ASSERT_EQ(a.PopulationRows[r].size(), b.PopulationRows[r].size());
        for (size_t i = 0; i < a.PopulationRows[r].size(); i++) EXPECT_SAME(a.PopulationRows[r][i], b.PopulationRows[r][i]);
    }
    ASSERT_EQ(a.IndividualRows.size(), b.IndividualRows.size());
    for (size_t i = 0; i < a.IndividualRows.size(); i++) {
        EXPECT_EQ(a.IndividualRows[i].Rep, b.IndividualRows[i].Rep);
        EXPECT_SAME(a.IndividualRows[i].Clock, b.IndividualRows[i].Clock);
        for (int k = 0; k < kStateSlots; k++) EXPECT_SAME(a.IndividualRows[i].State[k], b.IndividualRows[i].State[k]);
    }
    EXPECT_EQ(0, std::memcmp(a.RandomState, b.RandomState, kRandomStateBytes));
}

// Ends the run when the second replicate reaches clock 30.
void StopInSecondReplicate(void*) {
    if (gReplicateCounter == 2 && gMasterClockInt == 3000) RequestStop();
}

// Two replicates with random blocks, red mate choice and migration, stopped in the middle of the
// second, with sparse resupply, every kind of file on and the rows kept for a snapshot.
std::string RunIntoSecondReplicate(unsigned seed) {
    std::string dir = FreshRun();
    gSetVizuraz = 40;
    gFieldX = gFieldY = 1000;
    gRandomBlocks = 1;
    gSetBlocks = 6;
    gMateColor1 = 1;
    gMigrationSwitch = 1;
    gMigrantTime = 15;
    gNumberOfMigrants = 10;
    gReplicates = 2;
    gStopTime = 40;
    gSupplyRate = 10; // eaten resources wait, so that some are eaten when the run stops
    gKeepRecordedRows = true;
    gRecordedRows.clear();
    SeedRandomGenerator(seed);
    SetFiles();
    HeadlessHooks hooks{nullptr, StopInSecondReplicate, nullptr};
    NoGraphics(hooks);
    return dir;
}

TEST(Snapshot, WrittenAndReadBackHoldsEveryFieldOfEveryRecord) {
    std::string dir = RunIntoSecondReplicate(7);
    ASSERT_EQ(gReplicateCounter, 2);
    ASSERT_GT(gVizuraz.size(), 10u);
    ASSERT_FALSE(gRecordedRows.empty());
    Snapshot taken;
    CaptureSnapshot(4242u, taken);
    // Values a text or REAL store would bend: a negative zero and a long fraction.
    taken.Vizuraz[0].State[PosX] = -0.0;
    taken.Vizuraz[1].State[SHTunit] = 1.0 / 3.0;
    taken.IndividualRows[0].State[FertTime] = -0.0;
    int eaten = 0;
    for (const Resource& r : taken.Resources) eaten += r.Eaten;
    EXPECT_GT(eaten, 0) << "the fixture should have eaten resources to carry";
    std::string error;
    std::string path = dir + "round trip.sqlite";
    ASSERT_TRUE(WriteSnapshotFile(path, taken, &error)) << error;
    Snapshot back;
    ASSERT_TRUE(ReadSnapshotFile(path, &back, &error)) << error;
    ExpectSameSnapshot(taken, back);
    CloseFiles();
    InitGlobals();
}

TEST(Snapshot, AStartedReplicateBeginsWithTheSnapshotsStatistics) {
    std::string dir = RunIntoSecondReplicate(11);
    Snapshot taken;
    CaptureSnapshot(11u, taken);
    CloseFiles();
    InitGlobals();
    const int slot = static_cast<int>(taken.Clock) / gOutputStep;
    ASSERT_EQ(taken.SlotReached[1], slot) << "taken at an output time";
    const double* expected = &taken.PopulationRows[1][static_cast<size_t>(slot) * kPopulationColumns];

    FreshRun();
    gFieldX = gFieldY = 2000; // the snapshot's field wins over the settings
    gOutputStep = 5;
    ClearPopulationStore();
    StartReplicateFromSnapshot(taken);
    WriteFirstPopulation();
    EXPECT_EQ(gMasterClockInt, 0);
    EXPECT_EQ(gNumberOfVizuraz, static_cast<int>(taken.Vizuraz.size()));
    EXPECT_EQ(gTotalNewVizuraz, taken.NextCode);
    for (int c = 0; c < kPopulationColumns; c++) {
        // The rates count births and deaths since the last row; a new run has had none yet.
        bool rate = c == 24 || c == 31 || c == 33;
        EXPECT_DOUBLE_EQ(StoredValue(1, 0, c), rate ? 0.0 : expected[c]) << gIndexName[c];
    }
    // Clock times moved back: each egg is as far from hatching as it was, unset times stay 0.
    for (size_t i = 0; i < gVizuraz.size(); i++) {
        const double* was = taken.Vizuraz[i].State.data();
        const double* now = gVizuraz[i].State.data();
        EXPECT_EQ(now[EggHatchTime], was[EggHatchTime] == 0 ? 0.0 : was[EggHatchTime] - taken.Clock);
        EXPECT_EQ(now[FertTime], was[FertTime] == 0 ? 0.0 : was[FertTime] - taken.Clock);
        EXPECT_EQ(now[Age], was[Age]);
    }
    KillVibbetList();
    KillResourceList();
    KillBlockList();
}

} // namespace
