// start_from.cpp: runs whose replicates begin with a snapshot's population.
#include "run/start_from.h"

#include "model/model.h"
#include "run/run.h" // gStartSnapshot
#include "settings/settings.h"
#include "snapshot/snapshot.h"

#include <filesystem>

// Enters the snapshot's values of the settings it fixes into form.
bool EnterSnapshotFixedSettings(const Snapshot& snap, const std::string& file, SettingsForm& form,
                                std::vector<FixedSetting>* changed, std::string* error) {
    for (int i = 0; i < kSnapshotFixedKeyCount; i++) {
        const std::string key = kSnapshotFixedKeys[i];
        const std::string fixed = SnapshotSetting(snap, key);
        const bool isSwitch = IsSwitch(static_cast<SettingKind>(SettingKindOf(key.c_str())));
        const std::string given = isSwitch ? (form.active[key] ? "1" : "0") : form.text[key];
        std::string why = isSwitch || EntryKeepsText(key.c_str(), fixed.c_str()) ? EnterSetting(form, key, fixed)
                                                                                : "not a number";
        if (!why.empty()) {
            *error = "snapshot \"" + file + "\": settings: " + key + "=" + fixed + ": " + why;
            return false;
        }
        // "200" and "200.000000" are the same value as an entry reads them.
        if (changed != nullptr && given != fixed && read_d(given.c_str()) != read_d(fixed.c_str()))
            changed->push_back({key, given, fixed});
    }
    return true;
}

// The snapshot's absolute path, for the run's settings file.
std::string SnapshotPathForSettings(const std::string& file) {
    std::error_code ignored;
    std::filesystem::path p = std::filesystem::absolute(file, ignored);
    return p.empty() ? file : p.lexically_normal().string();
}

// The snapshot a settings file names, a relative name taken from the file's folder.
std::string SnapshotPathFromSettings(const std::string& settingsPath, const std::string& startFrom) {
    std::filesystem::path p(startFrom);
    if (p.is_absolute()) return startFrom;
    return (std::filesystem::path(settingsPath).parent_path() / p).lexically_normal().string();
}

// Makes every replicate of the coming run begin with snap's population.
void StartRunsFrom(const Snapshot& snap) {
    // The positions lie on the snapshot's field, whatever the settings said.
    gFieldX = snap.FieldX;
    gFieldY = snap.FieldY;
    gStartSnapshot = &snap;
}
