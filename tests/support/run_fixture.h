// run_fixture.h: start-up defaults with a fresh output folder, and readers of the output files.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

// Start-up tables and defaults, empty lists and run state, and a new temporary folder set as
// gFilePath (returned, ending in "/"). The folder lasts until the next FreshRun or the end of
// the test program.
std::string FreshRun();
// The whole content of a file ("" when it cannot be read).
std::string ReadAll(const std::string& path);
// The whole content of a file, or "<missing>" when it cannot be read, so that two missing files
// never compare equal to an empty one.
std::string ReadFileOrMissing(const std::string& path);

// True when the file exists.
bool Exists(const std::string& path);
// Lines of text split at carriage returns (no empty piece after the last one).
std::vector<std::string> Lines(const std::string& text);
// Fields of a tab-terminated line; empty when the line does not end in a tab.
std::vector<std::string> Fields(const std::string& line);
// The data rows (header left out) of an individual data file, split into fields.
std::vector<std::vector<std::string>> IndividualRows(const std::string& path);
