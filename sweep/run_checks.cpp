// run_checks.cpp: a run's settings checked by the settings rows, and the seed of each run.
#include "sweep/sweep.h"

#include "model/model.h"       // ReadData: the start values every run begins from
#include "settings/settings.h" // ValidateSettings, the rows' checks and messages

#include <map>

namespace {

// The entries of a run as the settings window would show them.
struct RunEntries {
    std::map<std::string, std::string> text;
    std::map<std::string, int> active;
};

const char* TextOf(const char* key, void* ctx) { return static_cast<RunEntries*>(ctx)->text[key].c_str(); }
int ActiveOf(const char* key, void* ctx) { return static_cast<RunEntries*>(ctx)->active[key]; }

} // namespace

// Checks run's settings from the start values up, as vizuraz-batch will; fills run.Varied.
bool CheckRunSettings(SweepRun& run, const std::vector<std::string>& varied, std::string* error) {
    ReadData(); // every run starts from the start values, not from the run checked before it
    RunEntries e;
    for (int i = 0; i < gSettingKeyCount; i++) {
        const SettingKey& k = gSettingKeys[i];
        if (k.kind == kCheckBox || k.kind == kRadioEven)
            e.active[k.key] = InitialActive(k.key);
        else
            e.text[k.key] = InitialText(k.key);
    }
    for (const auto& [key, value] : run.Settings) {
        int kind = SettingKindOf(key.c_str());
        if (kind != kCheckBox && kind != kRadioEven) {
            // The same refusal as vizuraz-batch's: 100.5 for a whole-number entry would be cut.
            if (!EntryKeepsText(key.c_str(), value.c_str())) {
                *error = "Invalid number for " + key + ": \"" + value + "\"";
                return false;
            }
            e.text[key] = value;
        } else if (key == "bBlocksEven" || key == "bBlocksRandom") {
            // The two radio buttons are one choice: either key sets both.
            bool even = (key == "bBlocksEven") == (value == "1");
            e.active["bBlocksEven"] = even;
            e.active["bBlocksRandom"] = !even;
        } else {
            e.active[key] = value == "1";
        }
    }
    const char* message = nullptr;
    if (!ValidateSettings(SettingsSource{TextOf, ActiveOf, &e}, &message)) {
        *error = message;
        return false;
    }
    run.Varied.clear();
    for (const std::string& key : varied) run.Varied.push_back(StoredText(key.c_str()));
    return true;
}

// SplitMix64's run-th output, top 32 bits: vizuraz-batch --seed takes 0..4294967295.
unsigned SweepRunSeed(uint64_t experimentSeed, int run) {
    uint64_t z = experimentSeed + static_cast<uint64_t>(run) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<unsigned>(z >> 32);
}
