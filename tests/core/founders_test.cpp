// founders_test.cpp: founders and migrants drawn in order, their placement, and removal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "model/model.h"
#include "tests/support/model_fixture.h"

namespace {

// Replays with Rand() the draws of one founder at (x, y) and builds what it must look like.
// The genotype is expressed by ExpressGenotype, which the genetics tests cover.
Vibbet ReplayFounder(int x, int y, int code) {
    // Builds the expected founder by replaying the draws in the order NewVibbet is expected to
    // make them, so any extra, missing or reordered draw shows up as a wrong slot or a shifted
    // next draw in the test below.
    Vibbet v;
    double* s = v.State.data();
    // g runs across traits without resetting, so genes are numbered trait by trait: all genes of
    // trait 0, then all of trait 1, and so on.
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++)
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
            // Each gene takes two draws, first homolog before second; an odd draw gives the
            // trait's high value and an even one its low value.
            v.Alleles1[g] = Rand() % 2 ? gTraitHighValue[t] : gTraitLowValue[t];
            v.Alleles2[g] = Rand() % 2 ? gTraitHighValue[t] : gTraitLowValue[t];
        }
    ExpressGenotype(v);
    s[CodeNum] = code;
    // The size class is drawn from 0 to AdultSize inclusive; for example, AdultSize 3 gives Rand()
    // % 4, so 0 (an egg), 1, 2 or 3.
    v.SizeClass = Rand() % (int(s[AdultSize]) + 1);
    s[Size] = v.SizeClass;
    // SizeClass is an int but s[AdultSize] is a double, so the division is fractional: size 1 of
    // adult size 2 gives a quarter of gLifeSpan.
    if (v.SizeClass > 0) s[Age] = v.SizeClass / s[AdultSize] * gLifeSpan * 0.5;
    bool female = s[Gender] == 2.0;
    // Only adult females draw a FertFlag of 2 or 3, and only flag 2 draws a FertTime, from
    // gMasterClock + 1 to gMasterClock + FertTimePer; smaller females take flag 1 without a draw.
    if (female && v.SizeClass == s[AdultSize]) {
        s[FertFlag] = Rand() % 2 + 2;
        if (s[FertFlag] == 2) s[FertTime] = Rand() % int(s[FertTimePer]) + gMasterClock + 1.0;
    } else if (female) {
        s[FertFlag] = 1;
    }
    // An egg starts with its own egg investments as reserves and hatches EggHatchPer plus a third
    // of its STR reserve after the clock.
    if (v.SizeClass == 0) {
        s[SHTunit] = s[EggInvestSHT];
        s[LNGunit] = s[EggInvestLNG];
        s[STRunit] = s[EggInvestSTR];
        s[EggHatchTime] = s[EggHatchPer] + gMasterClock + s[STRunit] / 3.0;
    } else {
        // Only a ready female (flag 3) draws k, from 1 to 5, which adds that many eggs' worth of
        // reserves; all others get k = 0 and the base reserves 10, 1 and the growth parameter of
        // their size.
        int k = s[FertFlag] == 3 ? Rand() % 5 + 1 : 0;
        s[SHTunit] = k * s[EggInvestSHT] + 10.0;
        s[LNGunit] = k * s[EggInvestLNG] + 1.0;
        s[STRunit] = k * s[EggInvestSTR] + gGrowthParameter[v.SizeClass];
    }
    // This is the last draw; the heading is a multiple of 45 from 0 to 315.
    s[Dir] = Rand() % 8 * 45;
    v.GridX = x;
    v.GridY = y;
    return v;
}

// Which stage of life a founder entered in, for coverage of the cases.
std::string Stage(const Vibbet& v) {
    if (v.SizeClass == 0) return "egg";
    if (v.SizeClass < v.State[AdultSize]) return "juvenile";
    if (v.State[Gender] == 1.0) return "adult male";
    // An adult female with flag 2 waits for her FertTime; the replay gives adult females only
    // flags 2 or 3, so any other flag counts as ready.
    return v.State[FertFlag] == 2.0 ? "waiting female" : "ready female";
}

// For each seed the replay runs first and records the draw that follows it; NewVibbet then runs
// from the same seed, and an equal next draw means both made the same number of draws.
TEST(FoundersTest, NewVibbetMakesItsDrawsInOrder) {
    std::set<std::string> stages;
    for (unsigned seed = 1; seed <= 60; seed++) {
        ResetModel(1000, seed);
        // Half are migrants arriving at clock 50 after seven others.
        bool migrant = seed % 2 == 0;
        gMasterClock = migrant ? 50.0 : 0.0;
        gTotalNewVizuraz = migrant ? 7 : 0;
        SeedRandomGenerator(seed);
        // The expected code number is gTotalNewVizuraz + 1: 8 for a migrant and 1 for a founder.
        Vibbet want = ReplayFounder(300, 400, gTotalNewVizuraz + 1);
        int nextDraw = Rand();
        SeedRandomGenerator(seed);
        NewVibbet(300, 400);
        EXPECT_EQ(Rand(), nextDraw) << "seed " << seed << ": draw count differs";
        ASSERT_EQ(gVizuraz.size(), 1u);
        const Vibbet& got = gVizuraz[0];
        for (int i = 0; i < kStateSlots; i++) EXPECT_EQ(got.State[i], want.State[i]) << "slot " << i;
        EXPECT_EQ(got.Alleles1, want.Alleles1);
        EXPECT_EQ(got.Alleles2, want.Alleles2);
        // The replicate's layout, not a copy of it.
        EXPECT_EQ(got.GeneChromosome, gChromosomeNumber);
        EXPECT_EQ(got.GenePosition, gChromosomePosition);
        EXPECT_EQ(got.GeneTraitCode, gTraitCodeOfGene);
        // The position is compared as one number, x * 10000 + y; (300, 400) gives 3000400.
        EXPECT_EQ(got.GridX * 10000 + got.GridY, 300 * 10000 + 400);
        EXPECT_EQ(got.SpeedClass, want.SpeedClass);
        EXPECT_EQ(got.SizeClass, want.SizeClass);
        EXPECT_EQ(gNumberOfVizuraz, 1);
        EXPECT_TRUE(AlleleCountsMatchPopulation());
        if (got.State[FertFlag] == 2.0) {
            EXPECT_GE(got.State[FertTime], gMasterClock + 1);
            EXPECT_LE(got.State[FertTime], gMasterClock + int(got.State[FertTimePer]));
        }
        stages.insert(Stage(got));
    }
    // Sixty seeds must reach all five stages, so every branch of the replay is exercised at least
    // once.
    EXPECT_EQ(stages, (std::set<std::string>{"egg", "juvenile", "adult male", "waiting female",
                                             "ready female"}));
}

// The founders must take code numbers 1 to 200 in order, sit on multiples of 100 on open cells,
// and spread from x = 100 to x = 1900.
TEST(FoundersTest, SetVizurazUsesOpenLatticePointsOnly) {
    ResetModel(2000, 11);
    SetBlocks();
    SetVizuraz(200);
    ASSERT_EQ(gVizuraz.size(), 200u);
    EXPECT_EQ(gNumberOfVizuraz, 200);
    std::set<int> xs;
    for (size_t i = 0; i < gVizuraz.size(); i++) {
        const Vibbet& v = gVizuraz[i];
        EXPECT_EQ(v.State[CodeNum], i + 1.0);
        EXPECT_EQ(v.GridX % 100, 0);
        EXPECT_EQ(v.GridY % 100, 0);
        EXPECT_EQ(WorldCell(v.GridX, v.GridY), kCellOpen) << v.GridX << "," << v.GridY;
        xs.insert(v.GridX);
    }
    EXPECT_EQ(*xs.begin(), 100);
    EXPECT_EQ(*xs.rbegin(), 1900);
    EXPECT_TRUE(AlleleCountsMatchPopulation());
}

// When no lattice point is open, SetVizuraz places no one, leaves the count at zero and reports on
// stderr how many it placed of those asked.
TEST(FoundersTest, SetVizurazGivesUpWithoutAnOpenLatticePoint) {
    ResetModel(1000);
    ClearWorld(); // every lattice point off-field
    testing::internal::CaptureStderr();
    SetVizuraz(5);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(gVizuraz.empty());
    EXPECT_EQ(gNumberOfVizuraz, 0);
    EXPECT_NE(err.find("placed 0 of 5"), std::string::npos) << err;
}

// Killing the middle one of three must remove its alleles from the tallies, count one death and
// close the gap in order, which leaves codes 1 and 3.
TEST(FoundersTest, KillVibbetTakesItsAllelesAndItsPlace) {
    ResetModel(1000);
    for (int i = 0; i < 3; i++) AddAdult(true, 200, 200);
    // Three high Speed alleles on the middle one.
    int speedRow = TraitRowOfCode(Speed);
    int speedGene = 13;
    // These are genes 13, 14 and 15 of the first homolog, written directly.
    for (int g = speedGene; g < speedGene + 3; g++) gVizuraz[1].Alleles1[g] = gTraitHighValue[speedRow];
    // The tally is raised by hand for the three alleles written directly, so population and
    // tallies agree before the kill.
    gAlleleCount[speedRow] += 3;
    gDeathRateCounter = 0;
    gFileOut[3] = 0;
    gVizuraz[1].State[CauseDth] = kCauseStarved;
    KillVibbet(gVizuraz[1], 1);
    // A result of zero means the kill took off exactly the three alleles added by hand.
    EXPECT_EQ(gAlleleCount[speedRow], 0.0);
    EXPECT_EQ(gDeathRateCounter, 1.0);
    EXPECT_EQ(gNumberOfVizuraz, 2);
    ASSERT_EQ(gVizuraz.size(), 2u);
    EXPECT_EQ(gVizuraz[0].State[CodeNum], 1.0);
    EXPECT_EQ(gVizuraz[1].State[CodeNum], 3.0);
    EXPECT_TRUE(AlleleCountsMatchPopulation());
}

TEST(FoundersTest, KillVibbetListEmptiesThePopulation) {
    ResetModel(1000);
    gFileOut[3] = 0; // no individual data file in this test
    SetVizuraz(30);
    double counts[24];
    // The tallies are copied before the list is emptied, to show that KillVibbetList leaves them
    // alone.
    for (int t = 0; t < 24; t++) counts[t] = gAlleleCount[t];
    KillVibbetList();
    EXPECT_TRUE(gVizuraz.empty());
    EXPECT_EQ(gNumberOfVizuraz, 0);
    for (int t = 0; t < 24; t++) EXPECT_EQ(gAlleleCount[t], counts[t]); // the next replicate resets them
}

} // namespace
