// run_checks.cpp: a run's settings checked by the settings rows, and the seed of each run.
#include "sweep/sweep.h"

#include "model/model.h"       // ReadData: the start values every run begins from
#include "settings/settings.h" // ValidateSettings, the rows' checks and messages

// Checks run's settings from the start values up, as vizuraz-batch will; fills run.Varied.
bool CheckRunSettings(SweepRun& run, const std::vector<std::string>& varied, std::string* error) {
    ReadData(); // every run starts from the start values, not from the run checked before it
    SettingsForm e = InitialForm();
    for (const auto& [key, value] : run.Settings) {
        // The same refusal as vizuraz-batch's: 100.5 for a whole-number entry would be cut.
        const SettingRow* row = FindSetting(key.c_str());
        if (row != nullptr && !IsSwitch(row->kind) && !EntryKeepsText(key.c_str(), value.c_str())) {
            *error = "Invalid number for " + key + ": \"" + value + "\"";
            return false;
        }
        // Switch values arrive as "1" or "0"; the two radio buttons are one choice.
        std::string why = EnterSetting(e, key, value);
        if (!why.empty()) {
            *error = why + ": " + key + "=" + value;
            return false;
        }
    }
    const char* message = nullptr;
    if (!ValidateSettings(FormSource(e), &message)) {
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
