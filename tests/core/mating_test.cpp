// mating_test.cpp: the mate search, the egg count and charges, meiosis and the allele counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/model_fixture.h"

namespace {

// A male at (500, 500) and the search's state reset; hand-made adults have SensRange 10,
// SpeedClass 1, egg investments 6, FertTimePer 5 and one mating left.
int SetUpMale() {
    // Each call wipes the model, so every case starts from a single male at index 0.
    ResetModel(1000);
    return AddAdult(false, 500, 500);
}

// Gives the female at index i the reserves for exactly `eggs` eggs of her current investments.
void Provision(int i, int eggs) {
    double* s = gVizuraz[i].State.data();
    // The STR reserve is the growth parameter of her size plus the eggs' worth, and SHT and LNG
    // get 1 above it; one unit less in any of them leaves room for one egg fewer.
    s[STRunit] = gGrowthParameter[gVizuraz[i].SizeClass] + eggs * s[EggInvestSTR];
    s[SHTunit] = 1.0 + eggs * s[EggInvestSHT];
    s[LNGunit] = 1.0 + eggs * s[EggInvestLNG];
}

// SHT allows trunc((40 - 1) / 18) = 2 eggs and LNG allows trunc(99 / 18) = 5, so two eggs are laid
// and each reserve loses 36.
TEST(MatingTest, EggCountChargesAndOffspring) {
    int male = SetUpMale();
    int f = AddAdult(true, 506, 508); // distance 10
    gMasterClock = 12.5;
    Vibbet& fem = gVizuraz[f];
    fem.SizeClass = 3;
    fem.State[EggInvestSTR] = fem.State[EggInvestSHT] = fem.State[EggInvestLNG] = 18;
    fem.State[STRunit] = 63;
    fem.State[SHTunit] = 40;
    fem.State[LNGunit] = 100;
    fem.State[RepEvntsRem] = 3;
    fem.State[EggHatchPer] = 3; // the eggs hatch by their own period, not their mother's
    gRepRateCounter = 0;

    // The contact returns 1 and adds two eggs behind the male and female, at indices 2 and 3.
    EXPECT_EQ(CheckForMate(gVizuraz[male], male), 1);
    ASSERT_EQ(gVizuraz.size(), 4u);
    EXPECT_EQ(gNumberOfVizuraz, 4);
    const Vibbet& m = gVizuraz[male];
    const Vibbet& w = gVizuraz[f];
    EXPECT_EQ(w.State[STRunit], 27);
    EXPECT_EQ(w.State[SHTunit], 4);
    EXPECT_EQ(w.State[LNGunit], 64);
    EXPECT_EQ(w.State[NumEggsLaid], 2);
    EXPECT_EQ(m.State[NumEggsLaid], 2);
    EXPECT_EQ(w.State[RepEvntsRem], 2);
    // The mating uses one of the female's events, 3 to 2, and the male's only one, 1 to 0.
    EXPECT_EQ(m.State[RepEvntsRem], 0);
    EXPECT_EQ(w.State[FertFlag], 2);
    // FertTime is the clock plus the FertTimePer of 5 on hand-made adults: 12.5 + 5.
    EXPECT_EQ(w.State[FertTime], 17.5);
    EXPECT_EQ(m.GridX * 10000 + m.GridY, 500 * 10000 + 500); // no step after mating
    // The rate counter rises by the number of eggs laid.
    EXPECT_EQ(gRepRateCounter, 2);
    for (int k = 2; k < 4; k++) {
        const Vibbet& egg = gVizuraz[k];
        EXPECT_EQ(egg.State[CodeNum], k + 1);
        EXPECT_EQ(egg.State[Parent1], m.State[CodeNum]);
        EXPECT_EQ(egg.State[Parent2], w.State[CodeNum]);
        EXPECT_EQ(egg.GridX * 10000 + egg.GridY, 506 * 10000 + 508);
        EXPECT_EQ(egg.SizeClass, 0);
        EXPECT_EQ(egg.State[Size] + egg.State[Age] + egg.State[NumEggsLaid], 0);
        EXPECT_EQ(egg.State[STRunit], 18); // the mother's investment, not its own 6
        EXPECT_EQ(egg.State[SHTunit], 18);
        EXPECT_EQ(egg.State[LNGunit], 18);
        // Hatch time is the egg's own period (0 here) plus the clock plus a third of its STR
        // reserve: 0 + 12.5 + 18 / 3.
        EXPECT_EQ(egg.State[EggHatchTime], 0 + 12.5 + 6);
        EXPECT_EQ(egg.State[FertFlag], egg.State[Gender] == 2.0 ? 1.0 : 0.0);
        // Each egg's heading must be a multiple of 45.
        EXPECT_EQ(std::fmod(egg.State[Dir], 45.0), 0.0);
    }
    EXPECT_TRUE(AlleleCountsMatchPopulation());
}

TEST(MatingTest, AFemaleWhoCannotAffordEggsStillWaitsAndTheSearchGoesOn) {
    // Runs once with only the poor female and once with a second, provisioned female who can pay.
    for (bool secondFemale : {false, true}) {
        int male = SetUpMale();
        int poor = AddAdult(true, 505, 500);
        Provision(poor, 1);
        // This leaves 6.9 - 1 = 5.9 of SHT against an investment of 6.
        gVizuraz[poor].State[SHTunit] = 6.9; // trunc(5.9 / 6) = 0 eggs
        int rich = -1;
        if (secondFemale) {
            rich = AddAdult(true, 500, 505);
            Provision(rich, 1);
        }
        gMasterClock = 3.0;
        EXPECT_EQ(CheckForMate(gVizuraz[male], male), secondFemale ? 1 : 0);
        const Vibbet& p = gVizuraz[poor];
        EXPECT_EQ(p.State[FertFlag], 2);
        // Even without eggs she waits out her period: 3 + 5 = 8, and she keeps her event.
        EXPECT_EQ(p.State[FertTime], 8.0);
        EXPECT_EQ(p.State[RepEvntsRem], 1);
        EXPECT_EQ(p.State[NumEggsLaid], 0);
        // The male's event is used only when the second female mates.
        EXPECT_EQ(gVizuraz[male].State[RepEvntsRem], secondFemale ? 0 : 1);
        EXPECT_EQ(gVizuraz.size(), secondFemale ? 4u : 2u);
        if (secondFemale) {
            EXPECT_EQ(gVizuraz.back().State[Parent2], gVizuraz[rich].State[CodeNum]);
        }
        // A female in contact is never approached.
        EXPECT_EQ(gVizuraz[male].GridX * 10000 + gVizuraz[male].GridY, 500 * 10000 + 500);
    }
}

TEST(MatingTest, RangeContactColourAndSight) {
    // Each case places one provisioned female relative to the male and classes the result: mated
    // (the call returns 1), approached (the male moved) or ignored (neither).
    enum Outcome { kMated, kApproached, kIgnored };
    struct Case { const char* what; double range; int dx, dy; int redChoice; double red;
                  bool wall; Outcome want; } cases[] = {
        {"contact at 10", 10, 6, 8, 0, 0, false, kMated},
        {"11 is not contact", 10, 11, 0, 0, 0, false, kApproached},
        {"range 10 reaches 200", 10, 120, 160, 0, 0, false, kApproached},
        {"but not 201", 10, 0, 201, 0, 0, false, kIgnored},
        {"search limit", 20, 0, 399, 0, 0, false, kApproached},
        {"at the limit", 20, 0, 400, 0, 0, false, kIgnored},
        {"red at the average", 10, 6, 8, 1, 0.5, false, kMated},
        {"red below the average", 10, 6, 8, 1, 0.4, false, kIgnored},
        {"red choice off", 10, 6, 8, 0, 0.4, false, kMated},
        {"behind a block", 10, 0, 60, 0, 0, true, kIgnored},
    };
    for (const Case& c : cases) {
        int male = SetUpMale();
        gMateColor1 = c.redChoice;
        gAverageColor1 = 0.5;
        gVizuraz[male].State[SensRange] = c.range;
        int f = AddAdult(true, 500 + c.dx, 500 + c.dy);
        Provision(f, 1);
        gVizuraz[f].State[Color1] = c.red;
        // The block at y = 530 lies between the male at y = 500 and the female at y = 560 on the
        // same x.
        if (c.wall) WorldCell(500 + c.dx, 530) = kCellBlock;
        double sht = gVizuraz[male].State[SHTunit];
        int mated = CheckForMate(gVizuraz[male], male);
        const Vibbet& m = gVizuraz[male];
        bool moved = m.GridX != 500 || m.GridY != 500;
        Outcome got = mated ? kMated : moved ? kApproached : kIgnored;
        EXPECT_EQ(got, c.want) << c.what;
        // An approach costs the male 0.04 of SHT; mating or ignoring costs none.
        EXPECT_DOUBLE_EQ(m.State[SHTunit], sht - (got == kApproached ? 0.04 : 0.0)) << c.what;
        // A female keeps flag 3 unless she mated, which sets it to 2.
        EXPECT_EQ(gVizuraz[f].State[FertFlag], got == kMated ? 2.0 : 3.0) << c.what;
    }
}

TEST(MatingTest, TheMaleStepsTowardTheNearestEarliestFemale) {
    struct Case { int ax, ay, bx, by, toX, toY; } cases[] = {
        {500, 560, 540, 500, 501, 500}, // the second is nearer
        {500, 540, 540, 500, 500, 501}, // a tie keeps the first
    };
    for (const Case& c : cases) {
        int male = SetUpMale();
        AddAdult(true, c.ax, c.ay);
        AddAdult(true, c.bx, c.by);
        EXPECT_EQ(CheckForMate(gVizuraz[male], male), 0);
        EXPECT_EQ(gVizuraz[male].GridX, c.toX);
        EXPECT_EQ(gVizuraz[male].GridY, c.toY);
    }
}

// Two founders from the replicate's layout: a male and a female, with every allele free.
void MakeParents(int* father, int* mother) {
    // Forty founders make it near certain that both sexes are present; the asserts stop the test
    // if not.
    SetVizuraz(40);
    *father = *mother = -1;
    for (size_t i = 0; i < gVizuraz.size(); i++) {
        if (gVizuraz[i].State[Gender] == 1.0 && *father < 0) *father = static_cast<int>(i);
        if (gVizuraz[i].State[Gender] == 2.0 && *mother < 0) *mother = static_cast<int>(i);
    }
    ASSERT_GE(*father, 0);
    ASSERT_GE(*mother, 0);
}

TEST(MatingTest, MeiosisDrawsOneChromatidPerParentAtEveryGene) {
    ResetModel(1000, 21);
    gMutationFactor = 1; // no mutation below a factor of 2
    gCrossoverEvents = 0;
    int fa, mo;
    MakeParents(&fa, &mo);
    // The parents are copies, so the births that NewVibbet2 adds to gVizuraz cannot change them.
    const Vibbet father = gVizuraz[fa], mother = gVizuraz[mo];
    int fromFirst = 0, hetero = 0, linkedSame = 0, linkedPairs = 0;
    for (int n = 0; n < 300; n++) {
        SeedRandomGenerator(1000 + n);
        // With crossing over off, NewVibbet2 must use exactly 8 * 101 + 101 + 1 = 910 draws, which
        // the next draw after the call checks.
        for (int k = 0; k < 8 * 101 + 101 + 1; k++) Rand();
        int next = Rand();
        SeedRandomGenerator(1000 + n);
        Vibbet kid = NewVibbet2(father, mother);
        EXPECT_EQ(Rand(), next) << "no crossover draws when crossing over is off";
        // Equal pointers mean the child uses the father's gene layout rather than a copy of it.
        EXPECT_EQ(kid.GeneChromosome, father.GeneChromosome) << "the father's layout, shared";
        EXPECT_EQ(gVizuraz.back().State[CodeNum], kid.State[CodeNum]);
        int lastHetero = -1;
        bool lastFirst = false;
        for (int g = 0; g < 101; g++) {
            ASSERT_TRUE(kid.Alleles1[g] == father.Alleles1[g] || kid.Alleles1[g] == father.Alleles2[g]);
            ASSERT_TRUE(kid.Alleles2[g] == mother.Alleles1[g] || kid.Alleles2[g] == mother.Alleles2[g]);
            // Where the father is homozygous either chromatid gives the same value, so only
            // heterozygous genes count toward the ratios.
            if (father.Alleles1[g] == father.Alleles2[g]) continue;
            bool first = kid.Alleles1[g] == father.Alleles1[g];
            hetero++;
            fromFirst += first;
            // Two heterozygous genes in a row on one chromosome form a linked pair; agreement near
            // one half shows they are not inherited together.
            if (lastHetero >= 0 && father.GeneChromosome[g] == father.GeneChromosome[lastHetero]) {
                linkedPairs++;
                linkedSame += first == lastFirst;
            }
            lastHetero = g;
            lastFirst = first;
        }
    }
    ASSERT_GT(hetero, 1000);
    EXPECT_NEAR(double(fromFirst) / hetero, 0.5, 0.05);
    // Genes of one chromosome are drawn independently, not as one block.
    ASSERT_GT(linkedPairs, 100);
    EXPECT_NEAR(double(linkedSame) / linkedPairs, 0.5, 0.1);
    EXPECT_TRUE(AlleleCountsMatchPopulation());
}

TEST(MatingTest, MutationFlipsAllelesByTheFactor) {
    ResetModel(1000, 22);
    gCrossoverEvents = 0;
    int fa, mo;
    MakeParents(&fa, &mo);
    const Vibbet father = gVizuraz[fa], mother = gVizuraz[mo];
    // Mutate swaps high and low, so applying it again to a child's allele must give back one of
    // the parent's two alleles.
    gMutationFactor = 10001; // every draw (1..10000) is below it: every copy flips
    Vibbet kid = NewVibbet2(father, mother);
    for (int g = 0; g < 101; g++) {
        double f = Mutate(father.GeneTraitCode[g], kid.Alleles1[g]); // undo the flip
        double m = Mutate(father.GeneTraitCode[g], kid.Alleles2[g]);
        EXPECT_TRUE(f == father.Alleles1[g] || f == father.Alleles2[g]) << g;
        EXPECT_TRUE(m == mother.Alleles1[g] || m == mother.Alleles2[g]) << g;
    }
    // Homozygous genes show it plainly.
    int flipped = 0, homo = 0;
    for (int g = 0; g < 101; g++) {
        if (father.Alleles1[g] != father.Alleles2[g]) continue;
        homo++;
        flipped += kid.Alleles1[g] != father.Alleles1[g];
    }
    // At a homozygous gene both sources are equal, so a flip always shows as a differing allele.
    EXPECT_EQ(flipped, homo);
    EXPECT_TRUE(AlleleCountsMatchPopulation());
}

TEST(MatingTest, CrossoversExchangeTheArmBeyondTheLocus) {
    ResetModel(1000, 23);
    gMutationFactor = 0;
    gCrossoverEvents = 2; // at most one crossover per chromosome and parent
    // A copy of one hand-made adult, given high alleles on homolog 1 and low on homolog 2, serves
    // as both parents.
    Vibbet parent = gVizuraz[AddAdult(true, 300, 300)];
    for (int g = 0; g < 101; g++) {
        int t = TraitRowOfCode(parent.GeneTraitCode[g]);
        parent.Alleles1[g] = gTraitHighValue[t]; // chromatids 1 and 2 high
        parent.Alleles2[g] = gTraitLowValue[t];  // chromatids 3 and 4 low
    }
    // Each row holds the four chromatid arrays of one parent after NewVibbet2: rows 0 and 1 for p
    // = 0 and p = 1.
    double* chromatid[2][4] = {{gGene1traitLocus, gGene2traitLocus, gGene3traitLocus, gGene4traitLocus},
                               {gGene5traitLocus, gGene6traitLocus, gGene7traitLocus, gGene8traitLocus}};
    int exchanged = 0;
    for (int n = 0; n < 100; n++) {
        NewVibbet2(parent, parent);
        for (int p = 0; p < 2; p++)
            for (int k = 0; k < gNumberOfChromosomes; k++) {
                // Each arm's genes from the centromere outward: an exchange is a tail.
                std::map<int, std::vector<bool>> arms; // -1 left arm, +1 right arm
                std::vector<int> byDistance;
                for (int g = 0; g < 101; g++)
                    if (parent.GeneChromosome[g] == k) byDistance.push_back(g);
                std::sort(byDistance.begin(), byDistance.end(), [&](int a, int b) {
                    return std::abs(parent.GenePosition[a] - gCentromere[k]) <
                           std::abs(parent.GenePosition[b] - gCentromere[k]);
                });
                std::string pattern;
                for (int g : byDistance) {
                    int t = TraitRowOfCode(parent.GeneTraitCode[g]);
                    std::string here;
                    int highs = 0;
                    for (int c = 0; c < 4; c++) {
                        bool high = chromatid[p][c][g] == gTraitHighValue[t];
                        highs += high;
                        // '.' marks a chromatid still holding its own homolog's allele (high on 1
                        // and 2, low on 3 and 4); otherwise the chromatid's digit, 1 to 4, is
                        // recorded.
                        here += high == (c < 2) ? '.' : char('1' + c);
                    }
                    ASSERT_EQ(highs, 2) << "an exchange keeps two copies of each homolog";
                    // All exchanged genes of a chromosome must show the same pattern; a second
                    // pattern turns it into "mixed".
                    if (here != "....") pattern = pattern.empty() || pattern == here ? here : "mixed";
                    arms[parent.GenePosition[g] < gCentromere[k] ? -1 : 1].push_back(here != "....");
                }
                ASSERT_NE(pattern, "mixed") << "one crossover joins one pair of chromatids";
                int armsHit = 0;
                for (auto& arm : arms) {
                    armsHit += std::count(arm.second.begin(), arm.second.end(), true) > 0;
                    // Ordered from the centromere outward, the flags must be false then true: once
                    // exchanged, every gene farther out on that arm is exchanged too.
                    ASSERT_TRUE(std::is_sorted(arm.second.begin(), arm.second.end()))
                        << "only the segment beyond the locus moves";
                }
                // At most one arm per chromosome may be hit, because there is at most one
                // crossover per chromosome and parent.
                ASSERT_LE(armsHit, 1);
                exchanged += armsHit;
            }
    }
    // Over 100 births, two parents and every chromosome, more than 100 exchanges must occur.
    EXPECT_GT(exchanged, 100);
}

TEST(MatingTest, AlleleCountsFollowBirthsAndDeaths) {
    ResetModel(1000, 24);
    gMutationFactor = 500;
    gCrossoverEvents = 3;
    gFileOut[3] = 0;
    SetVizuraz(60);
    SeedRandomGenerator(99);
    for (int n = 0; n < 300; n++) {
        int size = static_cast<int>(gVizuraz.size());
        // Two draws in three, or whenever fewer than 10 remain, make a birth from two random
        // parents (possibly the same one); otherwise a random member dies of old age.
        if (Rand() % 3 != 0 || size < 10) {
            NewVibbet2(gVizuraz[Rand() % size], gVizuraz[Rand() % size]);
        } else {
            int i = Rand() % size;
            gVizuraz[i].State[CauseDth] = kCauseOldAge;
            KillVibbet(gVizuraz[i], i);
        }
        ASSERT_EQ(gNumberOfVizuraz, static_cast<int>(gVizuraz.size()));
        // The count and the allele tallies are checked after every single change, so the first
        // change that breaks them is named.
        ASSERT_TRUE(AlleleCountsMatchPopulation()) << "after change " << n;
    }
}

} // namespace
