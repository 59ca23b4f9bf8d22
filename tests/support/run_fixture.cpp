// run_fixture.cpp: start-up defaults with a fresh output folder, and readers of the output files.
#include "tests/support/run_fixture.h"

#include <cstring>
#include <fstream>
#include <memory> // unique_ptr
#include <sstream>

#include "model/model.h"
#include "output/output.h"

// Start-up tables and defaults, empty lists and run state, and a new temporary output folder.
std::string FreshRun() {
    InitGlobals();
    ReadData();
    ResetRun();
    gExitFlag = 0;
    gCStart = 0;
    // The previous run's folder goes, the newest one at the program's end.
    static std::unique_ptr<TempFolder> folder;
    folder.reset();
    folder = std::make_unique<TempFolder>();
    strcpy(gFilePath, folder->Path.c_str());
    strcpy(gEndChar, "\r");
    return folder->Path;
}

// The whole content of a file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// True when the file exists.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Lines of text split at carriage returns.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Fields of a tab-terminated line.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    if (line.empty() || line.back() != '\t') return fields;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); i++)
        if (line[i] == '\t') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    return fields;
}

// The data rows of an individual data file, split into fields.
std::vector<std::vector<std::string>> IndividualRows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> lines = Lines(ReadAll(path));
    for (size_t i = 1; i < lines.size(); i++) rows.push_back(Fields(lines[i]));
    return rows;
}

// The whole content of a file, or "<missing>".
std::string ReadFileOrMissing(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
