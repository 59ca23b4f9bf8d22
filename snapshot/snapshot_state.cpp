// snapshot_state.cpp: a run's state taken into a snapshot, and put back to resume the run or to
// start a new replicate from the snapshot's population.
#include "snapshot/snapshot.h"

#include "settings/settings.h" // SettingsFileText, ParseSettingsText

extern const char* const kVizurazVersion; // the programs' version (command_line.cpp)

namespace {

// True when a population file is kept, so that the store holds rows.
bool PopulationFileOn() { return gFileOut[0] != 0 || gFileOut[1] != 0; }

// Clears the field and lays s's genome layout, blocks, resources and population.
void PlaceSnapshotWorld(const Snapshot& s) {
    ResetReplicate();
    for (int g = 0; g < 101; g++) {
        gChromosomeNumber[g] = s.GeneChromosome[g];
        gChromosomePosition[g] = s.GenePosition[g];
    }
    for (int k = 0; k < 27; k++) gCentromere[k] = s.Centromere[k];
    for (const Block& b : s.Blocks) RestoreBlock(b);
    gResources = s.Resources;
    gVizuraz = s.Vizuraz;
    gNumberOfVizuraz = static_cast<int>(gVizuraz.size());
    gTotalNewVizuraz = s.NextCode;
    for (int t = 0; t < 23; t++) gAlleleCount[t] = s.AlleleCount[t];
    gAverageColor1 = s.AverageColor[0];
    gAverageColor2 = s.AverageColor[1];
    gAverageColor3 = s.AverageColor[2];
    gExitFlag = 0;
}

} // namespace

// Takes the current state of the run into s.
void CaptureSnapshot(unsigned seed, Snapshot& s) {
    s.ProgramVersion = kVizurazVersion;
    SettingsFileData settings;
    std::string ignored;
    ParseSettingsText(SettingsFileText(false, 0), "settings", &settings, &ignored);
    s.Settings.clear();
    for (const SettingsFileEntry& e : settings.entries) s.Settings.emplace_back(e.key, e.value);
    s.Seed = seed;
    s.FieldX = gFieldX;
    s.FieldY = gFieldY;
    s.ClockSteps = gMasterClockInt;
    s.Clock = gMasterClock;
    s.Replicate = gReplicateCounter;
    s.NextCode = gTotalNewVizuraz;
    s.RepRateCounter = gRepRateCounter;
    s.DeathRateCounter = gDeathRateCounter;
    s.CountColor[0] = gCountColor1;
    s.CountColor[1] = gCountColor2;
    s.CountColor[2] = gCountColor3;
    s.AverageColor[0] = gAverageColor1;
    s.AverageColor[1] = gAverageColor2;
    s.AverageColor[2] = gAverageColor3;
    for (int t = 0; t < 23; t++) {
        s.AlleleCount[t] = gAlleleCount[t];
        s.AlleleFreq[t] = gAlleleFreq[t];
    }
    for (int i = 0; i < 11; i++) s.Index[i] = gIndex[i];
    int g = 0;
    for (int t = 0; t < gNumberOfTraits; t++)
        for (int k = 0; k < gTraitGeneNumber[t]; k++, g++) s.GeneTraitCode[g] = gTraitCodeNumber[t];
    for (g = 0; g < 101; g++) {
        s.GeneChromosome[g] = gChromosomeNumber[g];
        s.GenePosition[g] = gChromosomePosition[g];
    }
    for (int k = 0; k < 27; k++) s.Centromere[k] = gCentromere[k];
    s.Blocks = gBlocks;
    s.Resources = gResources;
    s.Vizuraz = gVizuraz;
    CopyPopulationStore(s.PopulationRows, s.SlotReached, &s.PopulationStart);
    s.IndividualRows = gRecordedRows;
    CopyRandomState(s.RandomState);
}

// Puts back everything s holds: the replicate resumes where it was taken.
void ResumeFromSnapshot(const Snapshot& s) {
    PlaceSnapshotWorld(s);
    gMasterClockInt = s.ClockSteps;
    gMasterClock = s.Clock;
    gReplicateCounter = s.Replicate;
    gRepRateCounter = s.RepRateCounter;
    gDeathRateCounter = s.DeathRateCounter;
    gCountColor1 = s.CountColor[0];
    gCountColor2 = s.CountColor[1];
    gCountColor3 = s.CountColor[2];
    for (int t = 0; t < 23; t++) gAlleleFreq[t] = s.AlleleFreq[t];
    for (int i = 0; i < 11; i++) gIndex[i] = s.Index[i];
    if (PopulationFileOn()) RestorePopulationStore(s.PopulationRows, s.SlotReached, s.PopulationStart);
    gRecordedRows = s.IndividualRows;
    if (gFileOut[3] != 0) RewriteRecordedRows();
    RestoreRandomState(s.RandomState);
}

// Sets up a new replicate from s's field, layout and population, at clock 0.
// NOTE: hatching and fertility times are clock times; moved back by s's clock, every individual
// is exactly as far along as it was. A time that was never set (0) stays 0.
void StartReplicateFromSnapshot(const Snapshot& s) {
    PlaceSnapshotWorld(s);
    for (Vibbet& v : gVizuraz) {
        if (v.State[FertTime] != 0.0) v.State[FertTime] -= s.Clock;
        if (v.State[EggHatchTime] != 0.0) v.State[EggHatchTime] -= s.Clock;
    }
}

const char* const kSnapshotFixedKeys[] = {
    "nVizuraz",  "bBlocksSwitch", "bBlocksEven", "bBlocksRandom", "nBlocksNumber", "nLength",
    "nWidth",    "nLNGSmall",     "nLNGMedium",  "nLNGLarge",     "nSHTSmall",     "nSHTMedium",
    "nSHTLarge", "nSTRSmall",     "nSTRMedium",  "nSTRLarge"};
const int kSnapshotFixedKeyCount = sizeof kSnapshotFixedKeys / sizeof kSnapshotFixedKeys[0];

// True when key is one of kSnapshotFixedKeys.
bool IsSnapshotFixedKey(const std::string& key) {
    for (const char* k : kSnapshotFixedKeys)
        if (key == k) return true;
    return false;
}

// The value a snapshot's settings give key, or "".
std::string SnapshotSetting(const Snapshot& s, const std::string& key) {
    for (const auto& kv : s.Settings)
        if (kv.first == key) return kv.second;
    return "";
}
