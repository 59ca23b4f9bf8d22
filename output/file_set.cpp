// file_set.cpp: the output folder, the line terminator, and opening and closing the file set.
#include "output/output.h"

#include <cerrno>
#include <cmath>   // std::isnan
#include <cstring> // strerror

char gFilePath[256] = "";
char gTexFilePath[256] = "";
char gEndChar[4] = "\r";
FILE* gIndividualFiles[8] = {};

// Full path of an output file: gFilePath + gFile + suffix.
std::string OutputFileName(const char* suffix) { return std::string(gFilePath) + gFile + suffix; }

// Creates (replacing) an output file for writing; warns on standard error and returns null on failure.
// NOTE: a file that cannot be written is skipped, but the user must learn that its data is lost.
FILE* CreateOutputFile(const char* suffix) {
    std::string name = OutputFileName(suffix);
    FILE* f = fopen(name.c_str(), "wb");
    if (f == nullptr) fprintf(stderr, "Vizuraz: cannot create \"%s\": %s\n", name.c_str(), strerror(errno));
    return f;
}

// Writes a real as "%g" does, but a not-a-number always as "nan"; then the tab when tab is true.
void WriteReal(FILE* f, double v, bool tab) {
    if (std::isnan(v))
        fputs("nan", f); // printf would write "-nan" for a negative one
    else
        fprintf(f, "%g", v);
    if (tab) fputc('\t', f);
}

// Opens the individual data file of replicate r with its header line; null when it cannot.
static FILE* OpenIndividualFile(int r) {
    char suffix[40];
    snprintf(suffix, sizeof suffix, " Individuals Rep %d.txt", r);
    FILE* f = CreateOutputFile(suffix);
    if (f == nullptr) return nullptr;
    for (int i = 0; i < 41; i++) fprintf(f, "%s\t", gIndexName2[i]);
    fputs(gEndChar, f);
    fclose(f);
    std::string name = OutputFileName(suffix);
    f = fopen(name.c_str(), "ab");
    if (f == nullptr) fprintf(stderr, "Vizuraz: cannot append to \"%s\": %s\n", name.c_str(), strerror(errno));
    return f;
}

// Opens the output file set: the information file, a cleared population store, and the
// individual data files with their header lines.
void SetFiles() {
    if (gFileOut[2] != 0) OutputInfoStart();
    if (gFileOut[0] != 0 || gFileOut[1] != 0) ClearPopulationStore();
    if (gFileOut[3] != 0)
        for (int r = 1; r <= gReplicates && r <= 8; r++) gIndividualFiles[r - 1] = OpenIndividualFile(r);
}

// Completes the output file set: stop line, population files, individual files closed; frees the grid.
void CloseFiles() {
    if (gFileOut[2] != 0) OutputInfoEnd();
    if (gFileOut[0] != 0 || gFileOut[1] != 0) ParseData();
    for (int r = 0; r < 8; r++) {
        if (gIndividualFiles[r] != nullptr) fclose(gIndividualFiles[r]);
        gIndividualFiles[r] = nullptr;
    }
    delete[] gWorld;
    gWorld = nullptr;
}
