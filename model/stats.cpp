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
        gIndex[2] = gIndex[3] = gIndex[4] = gIndex[5] = gIndex[8] = 0.0;
    } else {
        gIndex[8] = gTotalKids / n;
        gIndex[5] = gTotalGender / n;
        gIndex[2] = gTotalSpeed / n;
        gIndex[3] = gTotalSensingRange / n;
        gIndex[4] = gTotalSize / n;
    }
    gIndex[0] = gRepRateCounter / gOutputStep;
    gIndex[7] = gDeathRateCounter / gOutputStep;
    gIndex[9] = gIndex[0] - gIndex[7];
    for (int t = 0; t < gNumberOfTraits; t++)
        gAlleleFreq[t] = n < 1 ? 0.0 : gAlleleCount[t] / (n * gTraitGeneNumber[t] * 2.0);
    gRepRateCounter = 0.0;
    gDeathRateCounter = 0.0;
}
