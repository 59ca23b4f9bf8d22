// file_set.cpp: the output folder, the line terminator, and opening and closing the file set.
#include "output/output.h"

char gFilePath[256] = "";
char gTexFilePath[256] = "";
char gEndChar[4] = "\r";
OutputFile gIndividualFiles[8];
int gPeriodicSaves = 1;

// Full path of an output file: gFilePath + gFile + suffix.
std::string OutputFileName(const char* suffix) { return std::string(gFilePath) + gFile + suffix; }

// Creates the individual data file of replicate r with its header line, open for appending rows.
// NOTE: a file that cannot be created is skipped, but the user learns that its data is lost.
static void OpenIndividualFile(int r) {
    char suffix[40];
    snprintf(suffix, sizeof suffix, " Individuals Rep %d.txt", r);
    OutputFile& f = gIndividualFiles[r - 1];
    if (!CreateOutput(f, OutputFileName(suffix))) return;
    for (int i = 0; i < kIndividualColumns; i++) Printf(f, "%s\t", gIndexName2[i]);
    EndLine(f);
    FlushOutput(f);
}

// Opens the output file set: the information file, a cleared population store, and the
// individual data files with their header lines, which from now on get the departing Vizuraz.
void SetFiles() {
    ClearOutputFailures();
    gRecordedRows.clear(); // a snapshot of this run carries this run's rows only
    gDepartureHook = RecordIndividual;
    if (gFileOut[kInfoFile] != 0) OutputInfoStart();
    if (gFileOut[kPopulationFile] != 0 || gFileOut[kCVFile] != 0) ClearPopulationStore();
    if (gFileOut[kIndividualFiles] != 0)
        for (int r = 1; r <= gReplicates && r <= 8; r++) OpenIndividualFile(r);
}

// At every output time: the individual files get their rows so far, and the population files are
// rewritten when a save is due (at most every two seconds of wall time).
void SaveRecordedData() {
    if (gPeriodicSaves == 0) return;
    for (OutputFile& f : gIndividualFiles) FlushOutput(f);
    if (gFileOut[kPopulationFile] != 0 || gFileOut[kCVFile] != 0) SavePopulationFilesIfDue();
}

// Completes the output file set: stop line, population files, individual files closed.
void CloseFiles() {
    if (gFileOut[kInfoFile] != 0) OutputInfoEnd();
    if (gFileOut[kPopulationFile] != 0 || gFileOut[kCVFile] != 0) ParseData();
    for (OutputFile& f : gIndividualFiles) CloseOutput(f);
    gDepartureHook = nullptr;
}
