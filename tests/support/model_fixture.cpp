// model_fixture.cpp: a fresh model state and hand-made individuals for the model's tests.
#include "tests/support/model_fixture.h"

// Start-up tables, a fresh run's state, a fresh layout and the tiles of a square field.
void ResetModel(int fieldSide, unsigned seed) {
    InitGlobals();
    ReadData();
    ResetRun();
    gFieldX = gFieldY = fieldSide;
    SeedRandomGenerator(seed);
    SetGenes();
    TileWorld();
}

// Appends a grown all-low individual at (x, y) and counts its alleles.
int AddAdult(bool female, int x, int y) {
    Vibbet v;
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++)
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
            v.Alleles1[g] = gTraitLowValue[t];
            // Unlike alleles at the gender gene make a male.
            v.Alleles2[g] = gTraitCodeNumber[t] == Gender && !female ? gTraitHighValue[t]
                                                                    : gTraitLowValue[t];
        }
    ExpressGenotype(v);
    v.SizeClass = static_cast<int>(v.State[AdultSize]);
    v.State[Size] = v.SizeClass;
    v.State[Age] = 10.0;
    v.State[FertFlag] = female ? 3.0 : 0.0;
    v.State[SHTunit] = 10.0;
    v.State[LNGunit] = 1.0;
    v.State[STRunit] = gGrowthParameter[v.SizeClass];
    v.GridX = x;
    v.GridY = y;
    v.State[CodeNum] = ++gTotalNewVizuraz;
    gNumberOfVizuraz++;
    CountAlleles(v, +1);
    gVizuraz.push_back(v);
    return static_cast<int>(gVizuraz.size()) - 1;
}

// Recounts the high alleles of the living population and compares with gAlleleCount.
bool AlleleCountsMatchPopulation() {
    double recount[24] = {0};
    for (const Vibbet& v : gVizuraz)
        for (int g = 0; g < gNumberOfGenes; g++)
            for (int t = 0; t < gNumberOfTraits; t++) {
                if (gTraitCodeNumber[t] != v.GeneTraitCode[g]) continue;
                if (v.Alleles1[g] == gTraitHighValue[t]) recount[t]++;
                if (v.Alleles2[g] == gTraitHighValue[t]) recount[t]++;
            }
    for (int t = 0; t < gNumberOfTraits; t++)
        if (recount[t] != gAlleleCount[t]) return false;
    return true;
}
