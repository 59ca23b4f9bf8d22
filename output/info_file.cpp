// info_file.cpp: the run information file, the settings of a run between its start and stop dates.
#include "output/output.h"

#include "settings/settings.h" // gSettingRows: labels and order of the settings lines

#include <algorithm> // std::stable_sort
#include <vector>
#include <ctime> // time, ctime

static const char* const kInfoSuffix = " Info.txt";

// The settings rows that have a line in the information file, in the file's order.
static std::vector<const SettingRow*> InfoRows() {
    std::vector<const SettingRow*> rows;
    for (int i = 0; i < gSettingRowCount; i++)
        if (gSettingRows[i].info.line > 0) rows.push_back(&gSettingRows[i]);
    // Stable: rows that share a line keep their table order on it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SettingRow* a, const SettingRow* b) { return a->info.line < b->info.line; });
    return rows;
}

// Writes one row's label and stored value, as a text stream writes numbers.
static void PutInfoValue(OutputFile& f, const SettingRow& row) {
    Put(f, row.info.label);
    if (row.info.format == kInfoOnOff)
        Put(f, *row.intGlobal != 0 ? "ON" : "OFF");
    else if (row.intGlobal != nullptr)
        Printf(f, "%d", *row.intGlobal);
    else
        PutReal(f, *row.realGlobal, false);
}

// Writes the run information file's start date and settings lines.
// NOTE: the date line ends with the date text's own line feed, not the carriage return.
void OutputInfoStart() {
    OutputFile f;
    if (!CreateOutput(f, OutputFileName(kInfoSuffix))) return;
    time_t now = time(nullptr);
    Printf(f, "Start Date and Time: %s", ctime(&now));
    const std::vector<const SettingRow*> rows = InfoRows();
    for (size_t i = 0; i < rows.size(); i++) {
        const SettingRow& row = *rows[i];
        if (row.info.onlyWhenOn != nullptr && *row.info.onlyWhenOn == 0) continue;
        PutInfoValue(f, row);
        if (i + 1 == rows.size() || rows[i + 1]->info.line != row.info.line) EndLine(f);
    }
    CloseOutput(f);
}

// Appends the stop date line to the run information file.
void OutputInfoEnd() {
    OutputFile f;
    if (!AppendOutput(f, OutputFileName(kInfoSuffix))) return;
    time_t now = time(nullptr);
    Printf(f, "Stop Date and Time: %s", ctime(&now));
    CloseOutput(f);
}
