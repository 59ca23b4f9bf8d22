// start_from.h: runs whose replicates begin with a snapshot's population, shared by every program
// that offers --start-from.
#pragma once

#include <string>
#include <vector>

struct Snapshot;
struct SettingsForm;

// A setting the snapshot fixes, where the form held another value.
struct FixedSetting {
    std::string key;
    std::string given; // the form's value before
    std::string fixed; // the snapshot's value, now in the form
};

// Enters the snapshot's value of every setting it fixes (field size, blocks, founders, resources)
// into form; *changed gets those whose value differed. False with *error naming file and the
// setting when the snapshot's value is one no entry would take.
bool EnterSnapshotFixedSettings(const Snapshot& snap, const std::string& file, SettingsForm& form,
                                std::vector<FixedSetting>* changed, std::string* error);

// How a settings file names the snapshot file a run starts from: its absolute path, so that the
// run repeats from its settings file wherever it is used.
std::string SnapshotPathForSettings(const std::string& file);
// The snapshot a settings file at settingsPath names with start_from: a relative name is taken
// from the settings file's folder.
std::string SnapshotPathFromSettings(const std::string& settingsPath, const std::string& startFrom);

// Makes every replicate of the coming run begin with snap's field, genome layout and population
// at clock 0; call after the settings are validated (they store the field size the snapshot
// overrides). snap must outlive the run.
void StartRunsFrom(const Snapshot& snap);
