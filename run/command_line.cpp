// command_line.cpp: the command-line style shared by every program.
#include "run/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib> // strtoull

const char* const kVizurazVersion = "1.0";

// Common options and help layout of every program.
void SetUpCommandLine(CLI::App& app, const std::string& description, const std::string& footer) {
    app.description(description);
    app.set_help_flag("-h,--help", "show this help and exit");
    app.set_version_flag("--version", app.get_name() + " " + kVizurazVersion, "show the version and exit");
    app.get_formatter()->column_width(22);
    if (!footer.empty()) app.footer(footer);
}

// Parses the command line: -1 to go on, else the status to exit with.
int ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        return UsageError(app, e.what());
    }
    return -1;
}

// One usage error on stderr, with the way to the help; the status of bad arguments.
int UsageError(const CLI::App& app, const std::string& what) {
    const std::string& name = app.get_name();
    fprintf(stderr, "%s: %s\nTry '%s --help'.\n", name.c_str(), what.c_str(), name.c_str());
    return 2;
}

// A seed: decimal digits only, at most 4294967295.
bool ParseSeed(const std::string& text, unsigned* seed) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    unsigned long long v = strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > 4294967295ULL) return false;
    *seed = static_cast<unsigned>(v);
    return true;
}

// --seed N, checked before it is stored.
CLI::Option* AddSeedOption(CLI::App& app, unsigned* seed) {
    auto store = [seed](const std::string& text) { ParseSeed(text, seed); };
    auto check = [](const std::string& text) {
        unsigned ignored;
        return ParseSeed(text, &ignored) ? std::string() : "bad seed (0..4294967295): " + text;
    };
    return app.add_option_function<std::string>("--seed", store, "seed the random generator with N (0..4294967295)")
        ->type_name("N")
        ->check(CLI::Validator(check, "", "seed"));
}
