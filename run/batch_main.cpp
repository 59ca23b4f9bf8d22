// batch_main.cpp: vizuraz-batch, the command-line runner: one headless run from settings given
// as arguments, reproducible from its seed.
#include "charts/charts.h" // WriteRunCharts, for --plot
#include "model/model.h"
#include "model/search_index.h" // gUseSearchIndex
#include "output/output.h"
#include "run/command_line.h"
#include "run/folders.h" // MakeFolders
#include "run/run.h"
#include "run/seed.h"
#include "run/start_from.h"
#include "settings/settings.h"
#include "snapshot/snapshot.h"

#include <unistd.h> // isatty

#include <cerrno>
#include <cmath>   // std::trunc, std::fmod
#include <csignal>  // SIGINT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>    // clock_gettime
#include <map>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h> // mkdir

namespace {

const char* const kDescription =
    "Runs a headless Vizuraz simulation and writes its files into DIR (default: the current folder).";
const char* const kFooter =
    "KEY is a settings key, VALUE the text you would type into its field, for example\n"
    "  sFilename=Sim1 nVizuraz=200 fSimEnd=100 nReplicates=3 nOutputStep=10 fMutationRate=0.1\n"
    "Switches take 1 or 0 (bGraphics, bBlocksSwitch, bBlocksEven, bBlocksRandom, bTrialPopData,\n"
    "bTrialPopDataCV, bInfoFile, bIndividualData, bMigration, bMateRed, bMateGreen, bMateBlue,\n"
    "bBottleneck); the run is always headless. Keys not given keep their usual start values.\n"
    "--plot draws \"<stem> Chart Population\", \"... Alleles\" and \"... Rates\" as PNG and SVG.\n"
    "Exit status: 0 done; 1 finished, but files are incomplete (a write failed, as said on stderr);\n"
    "2 bad arguments or settings, an output folder that cannot take files, or charts not drawn;\n"
    "130, 143, 129 stopped by Ctrl-C, SIGTERM or SIGHUP after the current step (files are completed).";

// Keys the user gave, on the command line or in a settings file.
std::set<std::string> sGiven;

// Progress shown on a terminal: the last time it was drawn.
struct Progress {
    bool show = false;
    double lastShown = -1; // seconds
    int lastPercent = -1;
};

// Seconds of a steady clock.
double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Shows "replicate r of R, p%" on the terminal, at most about ten times a second.
void ShowProgress(void* ctx) {
    auto& p = *static_cast<Progress*>(ctx);
    if (!p.show) return;
    int percent = static_cast<int>(gMasterClock / gStopTime * 100);
    if (percent == p.lastPercent) return;
    double now = Now();
    if (now - p.lastShown < 0.1 && percent < 100) return;
    p.lastShown = now;
    p.lastPercent = percent;
    fprintf(stderr, "\rvizuraz-batch: replicate %d of %d, %3d%%", gReplicateCounter, gReplicates, percent);
}

// Why a setting was refused; a usage error also points to --help.
struct Refusal {
    std::string why; // empty when the setting was taken
    bool usage;      // a malformed argument rather than a bad value
};

// Stores one setting of a known key, or says why it is refused: a switch's value not 1 or 0, or
// a number the settings window would not keep as typed. where names the setting in a message
// about a switch: the argument, or the file, its line and the setting; file is "FILE:LINE: " for
// a setting from a settings file, else "".
// NOTE: the window cuts "200x" to 200 and clears "abc" as they are typed; taken from a command
// line, such a value is a typing mistake that would silently change the experiment.
Refusal ApplySetting(const std::string& key, const std::string& value, const std::string& where,
                     const std::string& file, SettingsForm& s) {
    if (!IsSwitch(static_cast<SettingKind>(SettingKindOf(key.c_str()))) && !EntryKeepsText(key.c_str(), value.c_str()))
        return {file + "Invalid number for " + key + ": \"" + value + "\"", false};
    std::string why = EnterSetting(s, key, value);
    if (!why.empty()) return {why + ": " + where, true};
    sGiven.insert(key);
    return {"", false};
}

// Applies one KEY=VALUE argument, or says why it is refused.
Refusal ApplyArgument(const std::string& arg, SettingsForm& s) {
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return {"not an option or KEY=VALUE: " + arg, true};
    std::string key = arg.substr(0, eq);
    if (SettingKindOf(key.c_str()) < 0) return {"unknown settings key: " + key, true};
    return ApplySetting(key, arg.substr(eq + 1), arg, "", s);
}

// Applies a settings file: its settings, and its seed unless --seed was given; the snapshot it
// names with start_from goes into *startFrom. The reason when it cannot be read or holds a bad
// line, else "".
std::string ApplySettingsFile(const std::string& path, SettingsForm& s, std::string* startFrom) {
    SettingsFileData data;
    std::string error;
    if (!ReadSettingsFile(path, &data, &error)) return error;
    for (const SettingsFileEntry& e : data.entries) {
        std::string file = path + ":" + std::to_string(e.line) + ": ";
        Refusal r = ApplySetting(e.key, e.value, file + e.key + "=" + e.value, file, s);
        if (!r.why.empty()) return r.why;
    }
    if (data.hasStartFrom) *startFrom = SnapshotPathFromSettings(path, data.startFrom);
    if (data.hasSeed && !gSeedRequested) {
        gRunSeed = data.seed;
        gSeedRequested = 1;
    }
    return "";
}

// Parses --snapshot-at: "end", or an output time of the run (a whole multiple of the output step
// from 0 to the stop time); the reason when it is neither, else "".
std::string SetSnapshotTime(const std::string& text) {
    if (text == "end") {
        gSnapshotAtEnd = true;
        return "";
    }
    char* end = nullptr;
    double t = strtod(text.c_str(), &end);
    bool number = !text.empty() && end != nullptr && *end == '\0';
    if (!number || t < 0 || t > gStopTime || t != std::trunc(t) || std::fmod(t, gOutputStep) != 0)
        return "--snapshot-at " + text + ": not an output time of this run (a multiple of nOutputStep=" +
               std::to_string(gOutputStep) + " from 0 to fSimEnd=" + StoredText("fSimEnd") + ") or end";
    gSnapshotTime = t;
    return "";
}

} // namespace

// Runs one headless simulation from the command line; 0 done, 1 files incomplete, 2 bad input,
// 128 + the signal's number when Ctrl-C, SIGTERM or SIGHUP stopped it.
int main(int argc, char** argv) {
    strcpy(gEndChar, "\r");
    InitGlobals();
    ReadData();

    // What the settings window would show at start, before any row is stored.
    SettingsForm settings = InitialForm();

    bool quiet = false, plot = false;
    std::string out = ".", settingsFile;
    std::vector<std::string> assignments;
    CLI::App app("", "vizuraz-batch");
    SetUpCommandLine(app, kDescription, kFooter);
    CLI::Option* seedOption = AddSeedOption(app, &gRunSeed);
    app.add_option("--out", out, "folder for the output files, created if missing")->type_name("DIR")
        ->check(CLI::Validator([](const std::string& v) { return v.empty() ? "empty folder" : ""; }, "", "folder"));
    CLI::Option* settingsOption =
        app.add_option("--settings", settingsFile,
                       "settings and seed of an earlier run, from its \"STEM Settings.txt\";\n"
                       "KEY=VALUE and --seed win over the file")
            ->type_name("FILE");
    std::string snapshotAt, continueFile, startFile;
    CLI::Option* snapshotAtOption =
        app.add_option("--snapshot-at", snapshotAt,
                       "write \"STEM Snapshot Rep N T.sqlite\" of each replicate at output time T,\n"
                       "or at its stop time with end")
            ->type_name("T|end");
    CLI::Option* continueOption =
        app.add_option("--continue", continueFile,
                       "resume the run a snapshot was taken of, with its settings, seed and\n"
                       "random generator; only fSimEnd=T may be given")
            ->type_name("FILE");
    CLI::Option* startOption =
        app.add_option("--start-from", startFile,
                       "begin every replicate with the snapshot's field, genome layout and\n"
                       "population at clock 0; the settings (and --seed) rule the rest")
            ->type_name("FILE");
    continueOption->excludes(startOption)->excludes(settingsOption)->excludes(seedOption);
    app.add_flag("--quiet", quiet, "print nothing but errors (no seed, no progress)");
    app.add_flag("--plot", plot, "also draw the run's charts beside its files (needs bTrialPopData=1)");
    app.add_option("KEY=VALUE", assignments, "settings, see below")->type_name("");
    int status = ParseCommandLine(app, argc, argv);
    if (status >= 0) return status;
    gSeedRequested = seedOption->count() > 0;
    if (settingsOption->count() > 0) {
        // A run started from a snapshot names it in its settings file; --start-from wins over it.
        std::string fileStart;
        std::string why = ApplySettingsFile(settingsFile, settings, &fileStart);
        if (!why.empty()) {
            fprintf(stderr, "vizuraz-batch: %s\n", why.c_str());
            return 2;
        }
        if (startOption->count() == 0) startFile = fileStart;
    }
    const bool starting = startOption->count() > 0 || !startFile.empty();
    if (starting && startFile.empty()) return UsageError(app, "--start-from needs a snapshot file");
    // The snapshot is read and checked before anything is written.
    Snapshot snapshot;
    const std::string snapshotFile = continueOption->count() > 0 ? continueFile : startFile;
    if (!snapshotFile.empty()) {
        std::string error;
        if (!ReadSnapshotFile(snapshotFile, &snapshot, &error)) {
            fprintf(stderr, "vizuraz-batch: %s\n", error.c_str());
            return 2;
        }
    }
    if (continueOption->count() > 0) {
        for (const auto& kv : snapshot.Settings) {
            Refusal r = ApplySetting(kv.first, kv.second, kv.first + "=" + kv.second, "", settings);
            if (!r.why.empty()) {
                fprintf(stderr, "vizuraz-batch: snapshot \"%s\": settings: %s\n", continueFile.c_str(), r.why.c_str());
                return 2;
            }
        }
        for (const std::string& a : assignments)
            if (a.rfind("fSimEnd=", 0) != 0)
                return UsageError(app, "--continue keeps the snapshot's settings; only fSimEnd=T may be given, not " + a);
        gRunSeed = snapshot.Seed;
        gSeedRequested = 1;
    }
    for (const std::string& a : assignments) {
        Refusal r = ApplyArgument(a, settings);
        if (r.why.empty()) continue;
        if (r.usage) return UsageError(app, r.why);
        fprintf(stderr, "vizuraz-batch: %s\n", r.why.c_str());
        return 2;
    }

    // A run started from a snapshot takes the field, blocks, founders and resources from it, with
    // a warning for each setting the user gave otherwise.
    if (starting) {
        std::vector<FixedSetting> changed;
        std::string why;
        if (!EnterSnapshotFixedSettings(snapshot, startFile, settings, &changed, &why)) {
            fprintf(stderr, "vizuraz-batch: %s\n", why.c_str());
            return 2;
        }
        for (const FixedSetting& c : changed)
            if (!quiet && sGiven.count(c.key) != 0)
                fprintf(stderr, "vizuraz-batch: warning: %s=%s is ignored: the snapshot \"%s\" fixes it at %s\n",
                        c.key.c_str(), c.given.c_str(), startFile.c_str(), c.fixed.c_str());
    }

    const char* message = nullptr;
    SettingsSource source = FormSource(settings);
    if (!ValidateSettings(source, &message)) {
        if (!snapshotFile.empty())
            fprintf(stderr, "vizuraz-batch: with the snapshot \"%s\": %s\n", snapshotFile.c_str(), message);
        else
            fprintf(stderr, "vizuraz-batch: %s\n", message);
        return 2;
    }
    if (continueOption->count() > 0) {
        // The positions lie on the snapshot's field, whatever its settings said.
        gFieldX = snapshot.FieldX;
        gFieldY = snapshot.FieldY;
        if (gStopTime < snapshot.Clock) {
            fprintf(stderr, "vizuraz-batch: snapshot \"%s\" was taken at clock %g, after fSimEnd=%s\n",
                    continueFile.c_str(), snapshot.Clock, StoredText("fSimEnd").c_str());
            return 2;
        }
        gResumeSnapshot = &snapshot;
    }
    if (starting) StartRunsFrom(snapshot);
    if (snapshotAtOption->count() > 0) {
        std::string why = SetSnapshotTime(snapshotAt);
        if (!why.empty()) return UsageError(app, why);
        gKeepRecordedRows = true; // a snapshot carries the rows written before it
    }
    gGraphics = 0; // accepted and ignored: this run has no view
    if (plot && gFileOut[kPopulationFile] == 0) {
        fprintf(stderr, "vizuraz-batch: --plot draws from the population data file: it needs bTrialPopData=1\n");
        return 2;
    }

    if (out.back() != '/') out += '/';
    if (out.size() >= sizeof gFilePath) return UsageError(app, "output folder name too long: " + out);
    if (!MakeFolders(out)) {
        fprintf(stderr, "vizuraz-batch: cannot use output folder \"%s\": %s\n", out.c_str(), strerror(errno));
        return 2;
    }
    // A folder that cannot take files would cost the whole run for nothing: refuse it now.
    std::string reason;
    if (!ProbeOutputFolder(out, &reason)) {
        fprintf(stderr, "vizuraz-batch: cannot write files in output folder \"%s\": %s\n", out.c_str(), reason.c_str());
        return 2;
    }
    strcpy(gFilePath, out.c_str());

    // Full scans instead of the search grids, for comparing the two in tests and benchmarks.
    const char* fullScans = getenv("VIZURAZ_FULL_SCANS");
    if (fullScans != nullptr && strcmp(fullScans, "1") == 0) gUseSearchIndex = 0;
    // Files written at the end only, for measuring what keeping them up to date costs.
    const char* saves = getenv("VIZURAZ_PERIODIC_SAVES");
    if (saves != nullptr && strcmp(saves, "0") == 0) gPeriodicSaves = 0;

    SeedRandom();
    if (!quiet) fprintf(stderr, "vizuraz-batch: seed %u\n", gRunSeed);

    CatchStopSignals(); // Slurm, systemd and timeout end a run with SIGTERM; a closed terminal with SIGHUP
    Progress progress;
    progress.show = !quiet && isatty(STDERR_FILENO);
    HeadlessHooks hooks{ShowProgress, nullptr, &progress};
    SetFiles();
    OutputSettingsFile(gRunSeed, starting ? SnapshotPathForSettings(startFile) : "");
    NoGraphics(hooks);
    CloseFiles();
    FreeGlobals();
    if (progress.lastPercent >= 0) fputc('\n', stderr);
    // The turn count lets benchmarks give a time per individual's turn; it never goes into a file.
    const char* reportTurns = getenv("VIZURAZ_REPORT_TURNS");
    if (reportTurns != nullptr && strcmp(reportTurns, "1") == 0)
        fprintf(stderr, "vizuraz-batch: turns taken: %lld\n", gTurnsTaken);
    int chartStatus = plot ? WriteRunCharts(gFilePath, gFile, quiet) : 0; // what was recorded, even if interrupted
    // NOTE: files that lost data outrank every other outcome: a short file must never pass for a whole one.
    if (OutputFilesIncomplete()) {
        fprintf(stderr, "vizuraz-batch: finished, but files are incomplete\n");
        return 1;
    }
    if (int sig = StopSignal()) {
        if (!quiet && sig == SIGINT)
            fprintf(stderr, "vizuraz-batch: interrupted; files completed\n");
        else if (!quiet)
            fprintf(stderr, "vizuraz-batch: stopped by %s; files completed\n", StopSignalName(sig));
        return 128 + sig;
    }
    return chartStatus;
}
