// run_settings.cpp: "STEM Settings.txt", the settings and seed of the run, beside its data files.
#include "output/output.h"

#include "settings/settings.h"

// Writes the run's settings file whatever the file switches say, so that every run can be
// repeated from its own folder; false (reported, and the run's files count as incomplete) when
// it cannot. A run started from a snapshot names it last.
bool OutputSettingsFile(unsigned seed, const std::string& startFrom) {
    OutputFile f;
    if (!CreateOutput(f, OutputFileName(" Settings.txt"))) return false;
    std::string text = SettingsFileText(true, seed);
    if (!startFrom.empty()) text += "start_from=" + startFrom + "\n";
    Put(f, text.c_str());
    return CloseOutput(f);
}
