// death_log.cpp: catches the Vizuraz that leave the population, for the model's tests.
#include "tests/support/death_log.h"

#include "model/model.h"
#include "output/output.h" // CauseOfDeathWord

namespace {
std::map<int, std::string> gDeaths;                   // Code# -> cause word, while the log is on
void (*gHookBefore)(const Vibbet& v) = nullptr;       // the departure hook the log replaced

void LogDeparture(const Vibbet& v) {
    gDeaths[static_cast<int>(v.State[CodeNum])] = CauseOfDeathWord(v.State[CauseDth]);
}
} // namespace

// Becomes the model's departure hook: every removal is logged, whatever the file switches say.
void StartDeathLog() {
    gDeaths.clear();
    gHookBefore = gDepartureHook;
    gDepartureHook = LogDeparture;
}

// The cause word of each Code# that left since StartDeathLog; puts the earlier hook back.
std::map<int, std::string> StopDeathLog() {
    gDepartureHook = gHookBefore;
    std::map<int, std::string> deaths;
    deaths.swap(gDeaths);
    return deaths;
}
