// stats.cpp: the population indices and allele frequencies of each output time.
#include "model/model.h"

// Sums speed, eggs laid, sensing range, growth stage and males over the whole population.
void TotalStats() {
    gTotalGender = gTotalKids = gTotalSpeed = gTotalSensingRange = gTotalSize = 0.0;
    for (const Vibbet& v : gVizuraz) {
        gTotalSpeed += v.SpeedClass;
        gTotalKids += v.State[NumEggsLaid];
        gTotalSensingRange += v.State[SensRange];
        gTotalSize += v.SizeClass;
        gTotalGender += v.State[Gender] == 1.0 ? 1.0 : 0.0;
    }
}

// Turns the sums and counters into the indices and allele frequencies, then starts a new
// interval for the birth and death counts.
void FinalStats() {
    int n = gNumberOfVizuraz;
    if (n < 1) {
        gIndex[kIndexSpeed] = gIndex[kIndexSensing] = gIndex[kIndexSize] = gIndex[kIndexMales] = gIndex[kIndexFitness] = 0.0;
    } else {
        gIndex[kIndexFitness] = gTotalKids / n;
        gIndex[kIndexMales] = gTotalGender / n;
        gIndex[kIndexSpeed] = gTotalSpeed / n;
        gIndex[kIndexSensing] = gTotalSensingRange / n;
        gIndex[kIndexSize] = gTotalSize / n;
    }
    gIndex[kIndexBirthRate] = gRepRateCounter / gOutputStep;
    gIndex[kIndexDeathRate] = gDeathRateCounter / gOutputStep;
    gIndex[kIndexGrowthRate] = gIndex[kIndexBirthRate] - gIndex[kIndexDeathRate];
    for (int t = 0; t < gNumberOfTraits; t++)
        gAlleleFreq[t] = n < 1 ? 0.0 : gAlleleCount[t] / (n * gTraitGeneNumber[t] * 2.0);
    gRepRateCounter = 0.0;
    gDeathRateCounter = 0.0;
}
