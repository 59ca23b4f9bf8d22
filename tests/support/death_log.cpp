// death_log.cpp: catches the individual-data rows that removals write, for the model's tests.
#include "tests/support/death_log.h"

#include <cstdio>  // tmpfile
#include <cstdlib> // atof
#include <sstream> // row and cell splitting
#include <vector>

#include "model/model.h"
#include "output/output.h" // gIndividualFiles

namespace {
FILE* gLog = nullptr;
} // namespace

// Opens a scratch file as replicate 1's individual data file and switches that file on.
void StartDeathLog() {
    gLog = std::tmpfile();
    gIndividualFiles[0] = gLog;
    gReplicateCounter = 1;
    gFileOut[3] = 1;
    gFitnessOutput = 0;
}

// Reads back the rows (Rep, Clock, State slots, cause word) and closes the scratch file.
std::map<int, std::string> StopDeathLog() {
    std::map<int, std::string> causes;
    gFileOut[3] = 0;
    gIndividualFiles[0] = nullptr;
    if (gLog == nullptr) return causes;
    std::rewind(gLog);
    std::string text;
    for (int c = std::fgetc(gLog); c != EOF; c = std::fgetc(gLog))
        text.push_back(static_cast<char>(c));
    std::fclose(gLog);
    gLog = nullptr;
    std::istringstream rows(text);
    std::string row;
    while (std::getline(rows, row, '\r')) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        if (fields.size() < 2 + kStateSlots) continue;
        causes[static_cast<int>(std::atof(fields[2 + CodeNum].c_str()))] = fields[2 + CauseDth];
    }
    return causes;
}
