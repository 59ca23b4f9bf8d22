// stats_test.cpp: population indices, rates, allele frequencies and the colour averages.
#include <gtest/gtest.h>

#include <algorithm> // std::copy
#include <vector>

#include "model/model.h"
#include "tests/support/model_fixture.h"

namespace {

// One member as the statistics see it.
struct Member {
    bool male;
    int speed, size;
    // range and eggsLaid go straight into the SensRange and NumEggsLaid slots, which feed the
    // range and fitness means.
    double range, eggsLaid;
};

// Builds the population from the table; size 0 makes an egg.
void MakePopulation(const std::vector<Member>& members) {
    ResetModel(1000);
    for (const Member& m : members) {
        // AddAdult is passed the negation of male and returns the new member's index into
        // gVizuraz.
        int i = AddAdult(!m.male, 500, 500);
        Vibbet& v = gVizuraz[i];
        v.SpeedClass = m.speed;
        v.SizeClass = m.size;
        v.State[Speed] = 99; // the means use the whole-number members, not these slots
        v.State[Size] = 99;
        v.State[SensRange] = m.range;
        v.State[NumEggsLaid] = m.eggsLaid;
        if (m.size == 0) v.State[Age] = 0;
    }
}

// Ten members, four male, give pMale 0.4; speeds, sizes and eggs laid each sum to 20 and ranges to
// 200, and every mean divides by all ten (eggs add 0 to the size sum), giving 2, 2, 2 and 20.
TEST(StatsTest, MeansOverEveryMemberEggsIncluded) {
    MakePopulation({
        {true, 1, 3, 10, 4},
        {true, 2, 3, 20, 0},
        {true, 3, 1, 30, 2},
        {true, 4, 0, 40, 0}, // an egg: counts in N, adds 0 to the size mean
        {false, 1, 2, 10, 4},
        {false, 1, 2, 10, 0},
        {false, 2, 1, 20, 0},
        {false, 2, 0, 30, 0},
        {false, 1, 5, 10, 10},
        {false, 3, 3, 20, 0},
    });
    TotalStats();
    FinalStats();
    EXPECT_DOUBLE_EQ(gIndex[5], 0.4); // pMale
    EXPECT_DOUBLE_EQ(gIndex[2], 2.0); // avSp
    EXPECT_DOUBLE_EQ(gIndex[3], 20.0); // avSR
    EXPECT_DOUBLE_EQ(gIndex[4], 2.0); // avSz
    EXPECT_DOUBLE_EQ(gIndex[8], 2.0); // avFit
    EXPECT_EQ(gIndex[1], 0.0);
    EXPECT_EQ(gIndex[6], 0.0);
}

TEST(StatsTest, RatesPerClockUnitAreCountedOnceThenStartAfresh) {
    MakePopulation({{true, 1, 1, 10, 0}, {false, 1, 1, 10, 0}});
    gOutputStep = 10;
    gRepRateCounter = 25;
    gDeathRateCounter = 5;
    TotalStats();
    FinalStats();
    // Counters are divided by the output step: 25/10 = 2.5 births and 5/10 = 0.5 deaths per clock
    // unit, and r is their difference, 2.0.
    EXPECT_DOUBLE_EQ(gIndex[0], 2.5); // rR
    EXPECT_DOUBLE_EQ(gIndex[7], 0.5); // dR
    EXPECT_DOUBLE_EQ(gIndex[9], 2.0); // r
    double means[11];
    std::copy(gIndex, gIndex + 11, means);

    // The first pass started the counters afresh, so the rates fall to 0 while the means, which
    // depend only on the members, stay as copied.
    TotalStats(); // a second time at the same clock
    FinalStats();
    EXPECT_EQ(gIndex[0], 0.0);
    EXPECT_EQ(gIndex[7], 0.0);
    EXPECT_EQ(gIndex[9], 0.0);
    for (int e : {2, 3, 4, 5, 8}) EXPECT_EQ(gIndex[e], means[e]) << e;
}

TEST(StatsTest, AlleleFrequencyIsHighAllelesOverAllCopies) {
    MakePopulation(std::vector<Member>(20, Member{false, 1, 1, 10, 0}));
    // Egg hatching has 3 genes: 30 high copies among 20 x 3 x 2 give 0.25.
    int t = TraitRowOfCode(EggHatchPer);
    ASSERT_EQ(gTraitGeneNumber[t], 3);
    int placed = 0;
    // The first loop sets the first copy of the first egg-hatching gene in all 20 members, placing
    // 20; the second loop sets the second copy of the last such gene in the first 10, reaching 30.
    for (Vibbet& v : gVizuraz)
        for (int g = 0; g < gNumberOfGenes && placed < 30; g++)
            if (v.GeneTraitCode[g] == EggHatchPer) {
                // Taking the member out of gAlleleCount before the change and adding it back after
                // keeps the running counts in step with the alleles.
                CountAlleles(v, -1);
                v.Alleles1[g] = gTraitHighValue[t];
                CountAlleles(v, +1);
                placed++;
                break;
            }
    for (Vibbet& v : gVizuraz)
        for (int g = gNumberOfGenes - 1; g >= 0 && placed < 30; g--)
            if (v.GeneTraitCode[g] == EggHatchPer) {
                CountAlleles(v, -1);
                v.Alleles2[g] = gTraitHighValue[t];
                CountAlleles(v, +1);
                placed++;
                break;
            }
    ASSERT_EQ(gAlleleCount[t], 30);
    TotalStats();
    FinalStats();
    EXPECT_DOUBLE_EQ(gAlleleFreq[t], 0.25);
}

TEST(StatsTest, AnEmptyPopulationGivesZerosButStillItsRates) {
    MakePopulation({});
    gOutputStep = 10;
    gDeathRateCounter = 3;
    // Leftovers from an earlier pass, which an empty population must overwrite with zeros instead
    // of dividing by no members.
    gIndex[3] = 7;
    gAlleleFreq[0] = 0.5;
    gAlleleCount[0] = 4; // left over: must not turn into a frequency
    TotalStats();
    FinalStats();
    for (int e : {2, 3, 4, 5, 8}) EXPECT_EQ(gIndex[e], 0.0) << e;
    for (int t = 0; t < gNumberOfTraits; t++) EXPECT_EQ(gAlleleFreq[t], 0.0) << t;
    // No births and 3 deaths over a step of 10 give dR 0.3 and r = 0 - 0.3 = -0.3.
    EXPECT_DOUBLE_EQ(gIndex[7], 0.3);
    EXPECT_DOUBLE_EQ(gIndex[9], -0.3);
}

TEST(ColourAverageTest, SwitchedOnColoursAverageOverTheSurvivorsOfThePass) {
    struct Case {
        int switchRed;
        bool thirdStarves;
        double red; // average after the pass
    };
    // The reds sum to 1.5: three survivors give 0.5, and the same sum over two survivors gives
    // 0.75.
    const Case cases[] = {
        {1, false, (0.2 + 0.4 + 0.9) / 3},
        {1, true, (0.2 + 0.4 + 0.9) / 2}, // the dead one's colour is summed, the count is not
        {0, false, 0.7},                  // switched off: left as it was
    };
    for (const Case& c : cases) {
        ResetModel(1000);
        gMasterClock = 1.0;
        gMateColor1 = c.switchRed;
        gMateColor2 = 0;
        gMateColor3 = 0;
        gAverageColor1 = 0.7;
        gAverageColor2 = 0.3;
        const double reds[3] = {0.2, 0.4, 0.9};
        for (int n = 0; n < 3; n++) {
            int i = AddAdult(true, 300 + 100 * n, 500);
            gVizuraz[i].State[FertFlag] = 2;
            gVizuraz[i].State[FertTime] = 100;
            gVizuraz[i].State[SHTunit] = 50;
            gVizuraz[i].State[Color1] = reds[n];
        }
        // With both SHT and LNG units at zero, the third member dies during the VibbetAction pass.
        if (c.thirdStarves) gVizuraz[2].State[SHTunit] = gVizuraz[2].State[LNGunit] = 0;
        VibbetAction();
        EXPECT_DOUBLE_EQ(gAverageColor1, c.red);
        // Colour 2 is switched off in every case, so its 0.3 passes through untouched.
        EXPECT_EQ(gAverageColor2, 0.3);
    }
}

TEST(ColourAverageTest, AnEmptiedPopulationLeavesZeroNotANumber) {
    for (bool nobodyAtAll : {false, true}) {
        ResetModel(1000);
        gMasterClock = 1.0;
        gMateColor1 = gMateColor2 = gMateColor3 = 1;
        gAverageColor1 = gAverageColor2 = gAverageColor3 = 0.5;
        if (!nobodyAtAll) {
            int i = AddAdult(true, 500, 500);
            gVizuraz[i].State[SHTunit] = gVizuraz[i].State[LNGunit] = 0; // starves this step
            gVizuraz[i].State[Color1] = 0.8;
        }
        VibbetAction();
        ASSERT_TRUE(gVizuraz.empty());
        // Whether one member starves or none existed, the averages end at 0 rather than 0/0 from
        // an empty count.
        EXPECT_EQ(gAverageColor1, 0.0);
        EXPECT_EQ(gAverageColor2, 0.0);
        EXPECT_EQ(gAverageColor3, 0.0);
    }
}

} // namespace
