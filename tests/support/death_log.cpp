// death_log.cpp: catches the individual-data rows that removals write, for the model's tests.
#include "tests/support/death_log.h"

#include <unistd.h> // unlink

#include <cstdio>
#include <cstdlib> // atof, mkstemp
#include <sstream> // row and cell splitting
#include <vector>

#include "model/model.h"
#include "output/output.h" // gIndividualFiles
#include "tests/support/run_fixture.h" // ReadAll

namespace {
std::string gLogName; // the scratch file, while the log is on
} // namespace

// Opens a scratch file as replicate 1's individual data file and switches that file on.
void StartDeathLog() {
    char name[] = "/tmp/vizuraz-deaths-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    gLogName = name;
    CreateOutput(gIndividualFiles[0], gLogName);
    gReplicateCounter = 1;
    gFileOut[3] = 1;
    gFitnessOutput = 0;
}

// Reads back the rows (Rep, Clock, State slots, cause word) and closes the scratch file.
std::map<int, std::string> StopDeathLog() {
    std::map<int, std::string> causes;
    gFileOut[3] = 0;
    CloseOutput(gIndividualFiles[0]);
    if (gLogName.empty()) return causes;
    std::string text = ReadAll(gLogName);
    unlink(gLogName.c_str());
    gLogName.clear();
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
