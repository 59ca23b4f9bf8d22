// founders.cpp: founders and migrants with random genomes, and the end-of-replicate clearance.
#include <cstdio>  // std::fprintf for the placement warning
#include <utility> // std::move

#include "model/model.h"

namespace {

// NOTE: when blocks cover every lattice point an unbounded redraw would hang; after this many
// failed draws in a row the remaining individuals are not placed.
constexpr int kMaxFailedDraws = 1000000;

// Draws one random allele of trait row t, counting it when it is the high value.
double DrawAllele(int t) {
    if (Rand() % 2 == 1) {
        gAlleleCount[t] += 1;
        return gTraitHighValue[t];
    }
    return gTraitLowValue[t];
}

// Gives v two random alleles at every gene, in gene order; v has the replicate's layout.
void DrawGenotype(Vibbet& v) {
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++) {
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) {
            v.Alleles1[g] = DrawAllele(t);
            v.Alleles2[g] = DrawAllele(t);
        }
    }
}

// Sets the founder's stores: its body's, a ready female's reserves for 1-5 eggs, or an egg's.
void SetHoldings(Vibbet& v) {
    double* s = v.State.data();
    if (v.SizeClass == 0) {
        s[SHTunit] = s[EggInvestSHT];
        s[LNGunit] = s[EggInvestLNG];
        s[STRunit] = s[EggInvestSTR];
        return;
    }
    double eggs = 0.0;
    if (s[FertFlag] == 3.0) eggs = Rand() % 5 + 1;
    s[SHTunit] = eggs * s[EggInvestSHT] + 10.0;
    s[LNGunit] = eggs * s[EggInvestLNG] + 1.0;
    s[STRunit] = eggs * s[EggInvestSTR] + gGrowthParameter[v.SizeClass];
}

} // namespace

// Places count new individuals on random open points of the 100-cell lattice.
void SetVizuraz(int count) {
    for (int n = 0; n < count; n++) {
        int x = 0, y = 0, failed = 0;
        for (;;) {
            x = (Rand() % (gFieldX / 100)) * 100 + 100;
            y = (Rand() % (gFieldY / 100)) * 100 + 100;
            if (WorldCell(x, y) == kCellOpen) break;
            if (++failed >= kMaxFailedDraws) {
                std::fprintf(stderr, "Vizuraz: no open lattice point left; placed %d of %d.\n", n,
                             count);
                return;
            }
        }
        NewVibbet(x, y);
    }
}

// Makes one individual at (x, y) with a random genome and a random stage of life.
void NewVibbet(int x, int y) {
    Vibbet v;
    double* s = v.State.data();
    gTotalNewVizuraz += 1;
    gNumberOfVizuraz += 1;
    s[CodeNum] = gTotalNewVizuraz;

    DrawGenotype(v);
    ExpressGenotype(v);

    s[Size] = Rand() % (static_cast<int>(s[AdultSize]) + 1);
    v.SizeClass = static_cast<int>(s[Size]);
    if (v.SizeClass > 0) s[Age] = v.SizeClass / s[AdultSize] * gLifeSpan * 0.5;

    if (s[Gender] == 2.0) {
        if (v.SizeClass == s[AdultSize]) {
            s[FertFlag] = Rand() % 2 + 2;
            if (s[FertFlag] == 2.0)
                s[FertTime] = (Rand() % static_cast<int>(s[FertTimePer])) + gMasterClock + 1.0;
        } else {
            s[FertFlag] = 1.0;
        }
    }
    SetHoldings(v);
    s[Dir] = (Rand() % 8) * 45;
    v.GridX = x;
    v.GridY = y;
    if (v.SizeClass == 0) s[EggHatchTime] = s[EggHatchPer] + gMasterClock + s[STRunit] / 3.0;
    gVizuraz.push_back(std::move(v));
}

// Closes every open life at the end of a replicate and empties the population.
void KillVibbetList() {
    for (Vibbet& v : gVizuraz) {
        v.State[CauseDth] = kCauseEndOfSim;
        RecordDeparture(v);
    }
    gVizuraz.clear();
    gNumberOfVizuraz = 0;
}
