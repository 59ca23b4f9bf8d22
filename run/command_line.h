// command_line.h: one style of command line for every program: --help, --version, usage errors.
#pragma once

#include <CLI/CLI.hpp> // CLI::App, the parser every program builds its options on

#include <string>

// The version every program reports with --version.
extern const char* const kVizurazVersion;

// Gives app (named for its program) the common --help and --version ("<name> <version>") and
// the help layout. Each program then adds its options one line at a time, for example
//   app.add_flag("--quiet", quiet, "print nothing but errors");
void SetUpCommandLine(CLI::App& app, const std::string& description, const std::string& footer = "");

// Parses the command line. Returns -1 when the program should go on; otherwise the exit status:
// 0 after --help or --version (printed on stdout), 2 after a usage error (message on stderr).
int ParseCommandLine(CLI::App& app, int argc, char** argv);

// Prints "<name>: <what>" and the hint to try --help on stderr; returns 2, the status of bad arguments.
int UsageError(const CLI::App& app, const std::string& what);

// Adds --seed N (decimal, 0..4294967295), stored in *seed when given; option->count() tells
// whether it was.
CLI::Option* AddSeedOption(CLI::App& app, unsigned* seed);

// True when text is a seed: decimal digits only, at most 4294967295; *seed is then set.
bool ParseSeed(const std::string& text, unsigned* seed);
