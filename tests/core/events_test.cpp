// events_test.cpp: the bottleneck's victims and draws, and migrants arriving mid-replicate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "model/model.h"
#include "run/run.h"
#include "tests/support/death_log.h"
#include "tests/support/model_fixture.h"

namespace {

// Code# of every living individual, in list order.
std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Vibbet& v : gVizuraz) codes.push_back(static_cast<int>(v.State[CodeNum]));
    return codes;
}

TEST(BottleneckTest, KillsItsShareByRandomDrawsFromTheShrinkingPopulation) {
    struct Case {
        int n;
        double percent;
        int killed;
    };
    const Case cases[] = {{201, 70, 140}, {1, 99, 0}, {0, 50, 0}, {10, 99, 9}, {3, 1, 0}};
    for (const Case& c : cases) {
        ResetModel(1000);
        for (int k = 0; k < c.n; k++) AddAdult(k % 2 == 0, 100 + k % 800, 500);
        if (c.n > 0) gVizuraz[0].State[Age] = 0; // an egg is as likely a victim as anyone
        gBottleneckPercent = c.percent;
        gDeathRateCounter = 0;

        // The expected victims, replayed with the same draws.
        const unsigned seed = 77;
        SeedRandomGenerator(seed);
        std::vector<int> expected = Codes();
        for (int k = 0; k < c.killed; k++)
            expected.erase(expected.begin() + static_cast<unsigned>(Rand()) % expected.size());
        int nextDraw = Rand();

        SeedRandomGenerator(seed);
        StartDeathLog();
        BottleneckEvent();
        std::map<int, std::string> dead = StopDeathLog();
        EXPECT_EQ(Codes(), expected) << c.n << " at " << c.percent;
        EXPECT_EQ(gNumberOfVizuraz, c.n - c.killed);
        EXPECT_EQ(gDeathRateCounter, c.killed);
        EXPECT_EQ(static_cast<int>(dead.size()), c.killed);
        for (const auto& d : dead) EXPECT_EQ(d.second, "Bottleneck_Event");
        EXPECT_EQ(Rand(), nextDraw) << "one draw per victim, no more";
        EXPECT_TRUE(AlleleCountsMatchPopulation());
    }
}

TEST(MigrationTest, MigrantsStandOnLatticePointsAndContinueTheSerialNumbers) {
    ResetModel(2000);
    for (int k = 0; k < 5; k++) AddAdult(true, 300, 300 + k);
    gRepRateCounter = 0;
    SetVizuraz(30);
    ASSERT_EQ(gVizuraz.size(), 35u);
    EXPECT_EQ(gNumberOfVizuraz, 35);
    EXPECT_EQ(gRepRateCounter, 0.0); // migrants are not offspring
    for (int k = 5; k < 35; k++) {
        const Vibbet& v = gVizuraz[k];
        EXPECT_EQ(v.State[CodeNum], k + 1);
        EXPECT_EQ(v.State[Parent1], 0.0);
        EXPECT_EQ(v.State[Parent2], 0.0);
        EXPECT_EQ(v.GridX % 100, 0);
        EXPECT_EQ(v.GridY % 100, 0);
        EXPECT_GE(v.GridX, 100);
        EXPECT_LE(v.GridX, 1900);
        EXPECT_GE(v.GridY, 100);
        EXPECT_LE(v.GridY, 1900);
    }
    EXPECT_TRUE(AlleleCountsMatchPopulation());
}

TEST(EventTimingTest, MigrantsArriveFirstAndOnlyWhenTheClockEqualsTheirTime) {
    struct Case {
        double migrantTime, bottleneckTime;
        int arrivalStep;  // 0: never within the 120 steps
        int bottleneckKills;
    };
    const Case cases[] = {
        {1.0, 1.0, 100, 5},   // same step: the migrants are there to be thinned
        {0.5, 1.0, 50, 5},
        {1.0, 0.5, 100, 0},   // nobody there yet when the bottleneck comes
        {0.35, 5.0, 0, 0},    // 35 x 0.01 is not 0.35 in doubles: never happens
    };
    for (const Case& c : cases) {
        ResetModel(1000);
        gMigrationSwitch = gBottleneckSwitch = 1;
        gMigrantTime = c.migrantTime;
        gBottleneckTime = c.bottleneckTime;
        gNumberOfMigrants = 10;
        gBottleneckPercent = 50;
        gRepRateCounter = 0;
        // Everyone made so far who is not an egg of this replicate is a migrant.
        auto migrants = [] { return gTotalNewVizuraz - static_cast<int>(gRepRateCounter); };
        int arrived = 0;
        StartDeathLog();
        for (int step = 1; step <= 120; step++) {
            int before = migrants();
            StepSimulation();
            if (migrants() != before) arrived = step;
        }
        std::map<int, std::string> dead = StopDeathLog();
        EXPECT_EQ(arrived, c.arrivalStep) << c.migrantTime;
        EXPECT_EQ(migrants(), c.arrivalStep ? 10 : 0) << "one arrival per replicate";
        int kills = 0;
        for (const auto& d : dead) kills += d.second == "Bottleneck_Event";
        EXPECT_EQ(kills, c.bottleneckKills) << c.migrantTime << " " << c.bottleneckTime;
    }
}

} // namespace
