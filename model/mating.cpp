// mating.cpp: the male's mate search, the egg count and meiosis of one offspring.
#include <cmath>   // std::sqrt
#include <utility> // std::move
#include <vector>

#include "model/model.h"
#include "model/search_index.h"

namespace {

constexpr double kSearchLimit = 400.0; // a female this far or farther is never approached
constexpr double kContact = 11.0;      // a female nearer than this is mated at once

// The eight chromatids of one gamete formation: father 1-4, then mother 1-4.
double* const kChromatid[8] = {gGene1traitLocus, gGene2traitLocus, gGene3traitLocus,
                               gGene4traitLocus, gGene5traitLocus, gGene6traitLocus,
                               gGene7traitLocus, gGene8traitLocus};

// True when the female f passes the mate-choice tests that are switched on.
bool PassesColourChoice(const Vibbet& f) {
    if (gMateColor1 != 0 && f.State[Color1] < gAverageColor1) return false;
    if (gMateColor2 != 0 && f.State[Color2] < gAverageColor2) return false;
    if (gMateColor3 != 0 && f.State[Color3] < gAverageColor3) return false;
    return true;
}

// Eggs the female f can afford: the scarcest of her spare STR, SHT and LNG per egg.
int AffordableEggs(const Vibbet& f) {
    const double* s = f.State.data();
    int e1 = static_cast<int>((s[STRunit] - gGrowthParameter[f.SizeClass]) / s[EggInvestSTR]);
    int e2 = static_cast<int>((s[SHTunit] - 1.0) / s[EggInvestSHT]);
    int e3 = static_cast<int>((s[LNGunit] - 1.0) / s[EggInvestLNG]);
    int n = e1 < e2 ? e1 : e2;
    return n < e3 ? n : e3;
}

// Copies both parents' homologs into four chromatids each, mutating every copy by chance.
void ReplicateAndMutate(const Vibbet& father, const Vibbet& mother) {
    for (int g = 0; g < gNumberOfGenes; g++) {
        gGenetraitCode[g] = father.GeneTraitCode[g];
        gGenetraitChromosome[g] = father.GeneChromosome[g];
        gGenetraitPosition[g] = father.GenePosition[g];
        gGene1traitLocus[g] = gGene2traitLocus[g] = father.Alleles1[g];
        gGene3traitLocus[g] = gGene4traitLocus[g] = father.Alleles2[g];
        gGene5traitLocus[g] = gGene6traitLocus[g] = mother.Alleles1[g];
        gGene7traitLocus[g] = gGene8traitLocus[g] = mother.Alleles2[g];
        for (int c = 0; c < 8; c++) {
            int m = Rand() % 10000 + 1;
            if (m < gMutationFactor) kChromatid[c][g] = Mutate(gGenetraitCode[g], kChromatid[c][g]);
        }
    }
}

// Exchanges the arm of chromosome k beyond locus x (away from the centromere) between two
// non-sister chromatids a and b.
void CrossOver(int k, int x, double* a, double* b) {
    for (int j = 0; j < gNumberOfGenes; j++) {
        if (gGenetraitChromosome[j] != k) continue;
        int locus = gGenetraitPosition[j];
        bool beyond = x < gCentromere[k] ? locus < x : locus > x;
        if (!beyond) continue;
        double t = a[j];
        a[j] = b[j];
        b[j] = t;
    }
}

// Draws and applies the crossovers of every chromosome, the father's then the mother's.
void CrossingOver() {
    if (gCrossoverEvents <= 0) return;
    for (int k = 0; k < gNumberOfChromosomes; k++) {
        for (int parent = 0; parent < 2; parent++) {
            double* const* c = kChromatid + 4 * parent;
            int u = Rand() % gCrossoverEvents;
            for (int e = 0; e < u; e++) {
                int x = Rand() % gNumberOfLoci;
                while (x == gCentromere[k]) x = Rand() % gNumberOfLoci;
                int s = Rand() % 4; // pairs (1,3) (1,4) (2,3) (2,4)
                CrossOver(k, x, c[s / 2], c[2 + s % 2]);
            }
        }
    }
}

// Picks one chromatid per parent at every gene, counts the high alleles and expresses them.
void ChooseGametes(Vibbet& kid) {
    for (int g = 0; g < gNumberOfGenes; g++) {
        int q = Rand() % 16;
        kid.Alleles1[g] = kChromatid[q / 4][g];
        kid.Alleles2[g] = kChromatid[4 + q % 4][g];
    }
    CountAlleles(kid, +1);
    ExpressGenotype(kid);
}

} // namespace

// Adult male's mate search: mates the first ready female in contact that can afford eggs
// (returns 1) or steps toward the nearest eligible one (returns 0).
// NOTE: the range test compares the distance with twice the squared sensing range, not the
// range itself; results of the model depend on it.
int CheckForMate(Vibbet& v, int index) {
    double best = kSearchLimit;
    int targetX = 0, targetY = 0;
    double range2 = v.State[SensRange] * v.State[SensRange];
    // Only ready females nearer than the search limit can matter, and eggs laid here are never
    // ready, so the candidates can be fixed before the first test.
    static std::vector<int> everyone;
    const int* candidates;
    int count;
    if (SearchIndexReady()) {
        count = ReadyFemalesNear(v.GridX, v.GridY, &candidates);
    } else {
        everyone.resize(gVizuraz.size());
        for (size_t i = 0; i < everyone.size(); i++) everyone[i] = static_cast<int>(i);
        candidates = everyone.data();
        count = static_cast<int>(everyone.size());
    }
    for (int c = 0; c < count; c++) {
        int i = candidates[c];
        Vibbet& f = gVizuraz[i];
        if (f.State[FertFlag] != 3.0) continue;
        int dx = f.GridX - v.GridX, dy = f.GridY - v.GridY;
        double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        if (d > range2 + range2) continue;
        if (!PassesColourChoice(f)) continue;
        // Out of contact, a female no nearer than the best so far changes nothing, in sight or
        // not: the dear line of sight is skipped for her.
        if (d >= kContact && !(d < best)) continue;
        if (BlockingPath(f.GridX, f.GridY, v.GridX, v.GridY) != 0) continue;
        if (d >= kContact) {
            if (d < best) {
                best = d;
                targetX = f.GridX;
                targetY = f.GridY;
            }
            continue;
        }
        int n = AffordableEggs(f);
        f.State[FertTime] = f.State[FertTimePer] + gMasterClock;
        f.State[FertFlag] = 2.0;
        if (n <= 0) continue;
        v.State[NumEggsLaid] += n;
        f.State[NumEggsLaid] += n;
        f.State[STRunit] -= n * f.State[EggInvestSTR];
        f.State[SHTunit] -= n * f.State[EggInvestSHT];
        f.State[LNGunit] -= n * f.State[EggInvestLNG];
        f.State[RepEvntsRem] -= 1.0;
        v.State[RepEvntsRem] -= 1.0;
        int mother = i;
        // Each egg is appended, which may move every record: fetch both parents afresh.
        for (int e = 0; e < n; e++) NewVibbet2(gVizuraz[index], gVizuraz[mother]);
        return 1;
    }
    if (best < kSearchLimit && TakeAStep(targetX, targetY, v) != 0)
        v.State[SHTunit] -= v.SpeedClass * gEnergyCostMovement;
    return 0;
}

// Makes one egg from father and mother by meiosis and appends it to gVizuraz; returns the egg
// (valid until gVizuraz next grows or shrinks).
const Vibbet& NewVibbet2(const Vibbet& father, const Vibbet& mother) {
    Vibbet kid;
    kid.GeneChromosome = father.GeneChromosome; // the layout is inherited from the father
    kid.GenePosition = father.GenePosition;
    kid.GeneTraitCode = father.GeneTraitCode;
    double* s = kid.State.data();
    gRepRateCounter += 1.0;
    gNumberOfVizuraz += 1;
    gTotalNewVizuraz += 1;
    s[CodeNum] = gTotalNewVizuraz;

    ReplicateAndMutate(father, mother);
    CrossingOver();
    ChooseGametes(kid);
    kid.SizeClass = 0;
    if (s[Gender] == 2.0) s[FertFlag] = 1.0;
    s[Dir] = (Rand() % 8) * 45;
    s[STRunit] = mother.State[EggInvestSTR];
    s[SHTunit] = mother.State[EggInvestSHT];
    s[LNGunit] = mother.State[EggInvestLNG];
    kid.GridX = mother.GridX;
    kid.GridY = mother.GridY;
    s[Parent1] = father.State[CodeNum];
    s[Parent2] = mother.State[CodeNum];
    s[EggHatchTime] = s[EggHatchPer] + gMasterClock + s[STRunit] / 3.0;
    gVizuraz.push_back(std::move(kid));
    return gVizuraz.back();
}
