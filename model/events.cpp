// events.cpp: the bottleneck, which kills a share of the population at random.

#include "model/model.h"

// Kills the bottleneck's percentage of the population, eggs included, one random draw per
// victim from those still alive.
void BottleneckEvent() {
    int victims = static_cast<int>(gNumberOfVizuraz * (gBottleneckPercent / 100.0));
    for (int n = 0; n < victims && !gVizuraz.empty(); n++) {
        int i = static_cast<int>(static_cast<unsigned>(Rand()) % gVizuraz.size());
        gVizuraz[i].State[CauseDth] = kCauseBottleneck;
        KillVibbet(gVizuraz[i], i);
    }
}
