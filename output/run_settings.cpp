// run_settings.cpp: "STEM Settings.txt", the settings and seed of the run, beside its data files.
#include "output/output.h"

#include "settings/settings.h"

// Writes the run's settings file whatever the file switches say, so that every run can be
// repeated from its own folder; false (reported, and the run's files count as incomplete) when
// it cannot.
bool OutputSettingsFile(unsigned seed) {
    OutputFile f;
    if (!CreateOutput(f, OutputFileName(" Settings.txt"))) return false;
    Put(f, SettingsFileText(true, seed).c_str());
    return CloseOutput(f);
}
