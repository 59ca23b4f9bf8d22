// genetics_test.cpp: genome layout, expression, mutation and the start-up tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "model/model.h"

namespace {

class GeneticsTest : public ::testing::Test {
protected:
    // Each test starts from InitGlobals and then ReadData, so the start-up tables hold the values
    // that StartUpTablesAndNames checks.
    void SetUp() override {
        InitGlobals();
        ReadData();
    }
};

// Fills v with the replicate's layout and the given allele per trait row.
Vibbet MakeGenotype(double (*allele)(int row, int gene, int homolog)) {
    // Genes are numbered trait by trait, as in the replicate's layout; the callback picks each
    // homolog's allele from the trait row, the gene within the trait and the homolog (1 or 2).
    Vibbet v;
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++) {
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
            v.Alleles1[g] = allele(t, k, 1);
            v.Alleles2[g] = allele(t, k, 2);
        }
    }
    return v;
}

TEST_F(GeneticsTest, SetGenesGivesUniqueLociAndFreeCentromeresOverManySeeds) {
    // Over 200 seeds, every gene must fall inside the chromosome and locus ranges, no two genes
    // may share a locus, and no gene may sit on a centromere.
    for (unsigned seed = 1; seed <= 200; seed++) {
        SeedRandomGenerator(seed);
        SetGenes();
        std::set<std::pair<int, int>> pairs;
        for (int g = 0; g < gNumberOfGenes; g++) {
            ASSERT_GE(gChromosomeNumber[g], 0);
            ASSERT_LT(gChromosomeNumber[g], gNumberOfChromosomes);
            ASSERT_GE(gChromosomePosition[g], 0);
            ASSERT_LT(gChromosomePosition[g], gNumberOfLoci);
            pairs.insert({gChromosomeNumber[g], gChromosomePosition[g]});
        }
        // 101 distinct (chromosome, position) pairs means every one of the 101 genes has its own
        // locus.
        ASSERT_EQ(pairs.size(), 101u) << "seed " << seed;
        for (int k = 0; k < gNumberOfChromosomes; k++)
            ASSERT_EQ(pairs.count({k, gCentromere[k]}), 0u) << "seed " << seed << " chromosome " << k;
    }
}

TEST_F(GeneticsTest, SetGenesReplaysTheSameDrawsForTheSameSeed) {
    SeedRandomGenerator(42);
    SetGenes();
    int first[102];
    // Each gene is packed as chromosome * 1000 + position; dividing by 1000 recovers the
    // chromosome while positions stay below 1000.
    for (int g = 0; g < 101; g++) first[g] = gChromosomeNumber[g] * 1000 + gChromosomePosition[g];
    // The test draws chromosome numbers as Rand() % 27, so index 26 is the last chromosome.
    int cen = gCentromere[26];
    SeedRandomGenerator(42);
    SetGenes();
    for (int g = 0; g < 101; g++) EXPECT_EQ(first[g], gChromosomeNumber[g] * 1000 + gChromosomePosition[g]);
    EXPECT_EQ(cen, gCentromere[26]);
    // The first gene's chromosome is the first draw of the seed.
    SeedRandomGenerator(42);
    // After reseeding, the first draw modulo 27 must equal the first gene's chromosome, which
    // shows SetGenes draws that first.
    int c = Rand() % 27;
    EXPECT_EQ(first[0] / 1000, c);
}

// Putting the high or the low value on every allele pins the ends of each trait's expressed range.
TEST_F(GeneticsTest, ExpressionOfAllHighAndAllLowGenotypes) {
    Vibbet high = MakeGenotype([](int t, int, int) { return gTraitHighValue[t]; });
    ExpressGenotype(high);
    EXPECT_DOUBLE_EQ(high.State[Color1], 1.0);
    EXPECT_DOUBLE_EQ(high.State[Color2], 1.0);
    EXPECT_DOUBLE_EQ(high.State[SensRange], 200.0);
    EXPECT_DOUBLE_EQ(high.State[Speed], 10.0);
    EXPECT_EQ(high.SpeedClass, 10);
    EXPECT_DOUBLE_EQ(high.State[Gender], 2.0); // like alleles: female
    // All high alleles give a FertTimePer of 20, RepEvntsRem of 3 and EggInvestSTR of 30.
    EXPECT_DOUBLE_EQ(high.State[FertTimePer], 20.0);
    EXPECT_DOUBLE_EQ(high.State[RepEvntsRem], 3.0);
    EXPECT_DOUBLE_EQ(high.State[EggInvestSTR], 30.0);

    Vibbet low = MakeGenotype([](int t, int, int) { return gTraitLowValue[t]; });
    ExpressGenotype(low);
    EXPECT_DOUBLE_EQ(low.State[Color1], 0.0);
    EXPECT_DOUBLE_EQ(low.State[Speed], 1.0); // floor of 1
    EXPECT_EQ(low.SpeedClass, 1);
    EXPECT_DOUBLE_EQ(low.State[AdultSize], 1.0);
    EXPECT_DOUBLE_EQ(low.State[SensRange], 10.0);
    EXPECT_DOUBLE_EQ(low.State[RepEvntsRem], 1.0);

    // Unlike gender alleles make a male.
    Vibbet male = MakeGenotype([](int t, int, int h) { return h == 1 ? gTraitHighValue[t] : gTraitLowValue[t]; });
    ExpressGenotype(male);
    EXPECT_DOUBLE_EQ(male.State[Gender], 1.0);
}

// Only genes 98 to 100 code for RepEvntsRem, and each high allele adds 0.5; for example, four
// highs fill Alleles1 of genes 98 to 100 and Alleles2 of gene 98, a sum of 2.0, which expresses 2
// events.
TEST_F(GeneticsTest, RepEventsFromGeneSums) {
    // Gene sums 0, 0.5 .. 3.0 come from 0..6 high alleles (0.5 each) over the three genes.
    const double expected[7] = {1, 1, 1, 1, 2, 2, 3};
    for (int highs = 0; highs <= 6; highs++) {
        Vibbet v;
        int first = 98;
        int codes[kGenomeEntries] = {};
        for (int g = 0; g < 101; g++) codes[g] = g >= first ? RepEvntsRem : BehavTurn;
        // GeneTraitCode is made to point at the local table, so the table must outlive v, which it
        // does within this iteration.
        v.GeneTraitCode = codes;
        for (int k = 0; k < 6; k++) {
            double a = k < highs ? 0.5 : 0.0;
            // The first three highs go on homolog 1 and any further highs on homolog 2, starting
            // again at gene 98.
            if (k < 3) v.Alleles1[first + k] = a; else v.Alleles2[first + k - 3] = a;
        }
        ExpressGenotype(v);
        EXPECT_DOUBLE_EQ(v.State[RepEvntsRem], expected[highs]) << highs << " high alleles";
    }
}

TEST_F(GeneticsTest, MutationFactorFromRate) {
    // A zero rate gives a zero factor; rates of 0.1 and 5.0 must give factors of 9 and 495.
    const struct { double rate; int factor; } cases[] = {{0.0, 0}, {0.1, 9}, {5.0, 495}};
    for (auto c : cases) {
        gMutationRate = c.rate;
        SetMutationFactor();
        EXPECT_EQ(gMutationFactor, c.factor) << c.rate;
    }
}

TEST_F(GeneticsTest, MutateFlipsWithinTheTraitAndIgnoresUnknownCodes) {
    // Mutate swaps a trait's high and low values: SensRange 20 and 1, Gender 2 to 1; Age is not a
    // trait code, so 0.7 comes back unchanged.
    EXPECT_DOUBLE_EQ(Mutate(SensRange, 20.0), 1.0);
    EXPECT_DOUBLE_EQ(Mutate(SensRange, 1.0), 20.0);
    EXPECT_DOUBLE_EQ(Mutate(Gender, 2.0), 1.0);
    EXPECT_DOUBLE_EQ(Mutate(Age, 0.7), 0.7);
}

TEST_F(GeneticsTest, DeepCopyAndUnusedGenomeEntry) {
    Vibbet a = MakeGenotype([](int t, int, int) { return gTraitHighValue[t]; });
    // Changing the copy must leave the original's state, alleles and grid position as they were.
    Vibbet b = a;
    b.State[Age] = 5;
    b.Alleles1[0] = 9;
    b.GridX = 77;
    EXPECT_EQ(a.State[Age], 0.0);
    EXPECT_EQ(a.Alleles1[0], gTraitHighValue[0]);
    EXPECT_EQ(a.GridX, 0);
    // Entry 101 is the unused genome entry: it has no allele and codes for no trait.
    EXPECT_EQ(a.Alleles1[101], 0.0);
    EXPECT_EQ(a.GeneTraitCode[101], 0);
    EXPECT_EQ(a.State.size(), 39u);
}

TEST_F(GeneticsTest, StartUpTablesAndNames) {
    EXPECT_DOUBLE_EQ(gC1ColorMax, 10.0);
    // A factor of 9 after ReadData is the value MutationFactorFromRate gives for a rate of 0.1.
    EXPECT_EQ(gMutationFactor, 9);
    // Growth parameter 11 is 1000, and the energy parameters run from 1 at index 1 to 512 at index
    // 10.
    EXPECT_DOUBLE_EQ(gGrowthParameter[11], 1000.0);
    EXPECT_DOUBLE_EQ(gEnergyParameter[1], 1.0);
    EXPECT_DOUBLE_EQ(gEnergyParameter[10], 512.0);
    EXPECT_STREQ(gIndexName[22], "Rep Events");
    EXPECT_STREQ(gIndexName[23], "N");
    EXPECT_STREQ(gIndexName[33], "r");
    EXPECT_STREQ(gIndexName2[28], "ResAtt LNG Sm");
    EXPECT_STREQ(gIndexName2[40], "CauseDth");
    EXPECT_STREQ(gFile, "Sim1");
    EXPECT_EQ(gReplicateCounter, 1);
    // Genes are numbered trait by trait; the unused entry 101 codes for nothing.
    const struct { int gene, code; } genes[] = {{0, EggHatchPer}, {2, EggHatchPer}, {3, SensRange},
                                                {32, Color3}, {33, Gender}, {34, EggInvestSTR},
                                                {97, BehavTurn}, {98, RepEvntsRem}, {100, RepEvntsRem},
                                                {101, 0}};
    for (auto c : genes) EXPECT_EQ(gTraitCodeOfGene[c.gene], c.code) << "gene " << c.gene;
}

// The names given to columns and slots land on the headings the files have always had.
TEST_F(GeneticsTest, NamedColumnsAndSlotsMatchTheHeadings) {
    const struct { int column; const char* name; } population[] = {
        {0, "Egg Hatching"}, {kTraitRows - 1, "Rep Events"}, {kColumnN, "N"},
        {IndexColumn(kIndexBirthRate), "rR"}, {IndexColumn(kIndexUnused1), "unused"},
        {IndexColumn(kIndexSpeed), "avSp"}, {IndexColumn(kIndexSensing), "avSR"},
        {IndexColumn(kIndexSize), "avSz"}, {IndexColumn(kIndexMales), "pMale"},
        {IndexColumn(kIndexUnused6), "unused"}, {IndexColumn(kIndexDeathRate), "dR"},
        {IndexColumn(kIndexFitness), "avFit"}, {IndexColumn(kIndexGrowthRate), "r"},
        {kPopulationColumns - 1, "r"}};
    // Population columns begin with one column per trait row, then N, then the index columns named
    // through IndexColumn, ending at "r".
    for (const auto& c : population) EXPECT_STREQ(gIndexName[c.column], c.name) << c.column;

    const struct { int slot; const char* name; } individual[] = {
        {Age, "Age"}, {PosX, "PosX"}, {ResAttLNGSm, "ResAtt LNG Sm"}, {CodeNum, "Code#"}, {CauseDth, "CauseDth"}};
    // SlotColumn maps a state slot to its individual-file column; columns 0 and 1 are Rep and
    // Clock, ahead of the slots.
    for (const auto& c : individual) EXPECT_STREQ(gIndexName2[SlotColumn(c.slot)], c.name) << c.slot;
    EXPECT_STREQ(gIndexName2[0], "Rep");
    EXPECT_STREQ(gIndexName2[1], "Clock");
    EXPECT_EQ(kIndividualColumns, 41);

    // Resource kinds run class by class, small to large, as the attraction slots do.
    const struct { int resClass, size, kind, slot; } kinds[] = {
        {1, 1, 0, ResAttLNGSm}, {1, 3, 2, ResAttLNGLg}, {2, 1, 3, ResAttSHTSm},
        {2, 2, 4, ResAttSHTMd}, {3, 1, 6, ResAttSTRSm}, {3, 3, 8, ResAttSTRLg}};
    for (const auto& k : kinds) {
        // The kinds run (class - 1) * 3 + (size - 1): class 2, size 2 gives 4, and class 3, size 3
        // gives 8.
        EXPECT_EQ(ResourceKind(k.resClass, k.size), k.kind);
        EXPECT_EQ(AttractionSlot(k.resClass, k.size), k.slot);
    }
}

} // namespace
