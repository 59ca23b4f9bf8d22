// main.cpp: vizuraz, the desktop program: settings window, then a viewed or a headless run.
#include "dialogs/error_dialog.h"     // gGTKAnswer
#include "dialogs/progress_window.h"  // NoGraphicsWithProgress
#include "dialogs/toolkit.h"          // StartToolkit
#include "model/model.h"
#include "output/output.h"
#include "platform/platform.h"        // ExecutablePath
#include "run/command_line.h"      // SetUpCommandLine, AddSeedOption
#include "run/folders.h"
#include "run/run.h"           // CatchStopSignals, StopSignal
#include "run/seed.h"              // gRunSeed, SeedRandom
#include "run/start_from.h"        // EnterSnapshotFixedSettings, StartRunsFrom
#include "settings/settings.h"
#include "settings/settings_window.h" // OptionsScreen, RecallLastSettings, RememberLastSettings
#include "snapshot/snapshot.h"
#include "view/view.h"                // Graphics

#include <gtk/gtk.h>

#include <clocale> // setlocale
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Starts GTK as the program "Vizuraz"; false when there is no display to show windows on.
// NOTE: GTK 3 has no X font names, so the settings window keeps the toolkit's default font.
static bool StartDesktopToolkit() {
    static char name[] = "Vizuraz";
    static char* names[] = {name, nullptr};
    int argc = 1;
    char** argv = names;
    return StartToolkit(&argc, &argv);
}

// After the run: files that lost data are named in the error dialog (and were on stderr).
static void ReportIncompleteFiles() {
    if (!OutputFilesIncomplete()) return;
    std::string message = "The run finished, but files are incomplete:";
    for (const std::string& m : OutputFailureMessages()) message += "\n" + m;
    ErrorDialog(message.c_str(), "Files Incomplete", true);
}

// Makes the settings a snapshot fixes the snapshot's in the globals, so that the settings window
// shows them; false with *error when the snapshot's settings are refused.
// NOTE: the other settings keep their start values; the whole set is checked as the window would.
static bool TakeSnapshotSettings(const Snapshot& snap, const std::string& file, std::string* error) {
    SettingsForm form = InitialForm();
    if (!EnterSnapshotFixedSettings(snap, file, form, nullptr, error)) return false;
    const char* message = nullptr;
    if (ValidateSettings(FormSource(form), &message)) return true;
    *error = "with the snapshot \"" + file + "\": " + message;
    return false;
}

// Runs once with the settings the window stored, viewed or headless, every replicate from
// snapshot (read from startFile) when it is not null, and completes the files.
// Returns 0, or 128 + the signal that stopped the run (the program then ends).
static int RunOnce(const Snapshot* snapshot, const std::string& startFile) {
    InitGlobals();
    if (snapshot != nullptr) StartRunsFrom(*snapshot);
    // The seed is the one in the window (--seed fills it), or the clock's when it was left empty.
    SeedRandom();
    if (snapshot != nullptr)
        printf("Seed: %u (vizuraz-batch --seed %u --start-from \"%s\" with the same settings repeats the run)\n",
               gRunSeed, gRunSeed, startFile.c_str());
    else
        printf("Seed: %u (vizuraz-batch --seed %u with the same settings repeats the run)\n", gRunSeed, gRunSeed);
    fflush(stdout);
    RememberLastSettings();
    // A headless run may go on for hours: SIGTERM (a logout, a shutdown) and SIGHUP end it after
    // the current step with every file completed, as Escape does.
    if (gGraphics == 0) CatchStopSignals();
    SetFiles();
    OutputSettingsFile(gRunSeed, snapshot != nullptr ? SnapshotPathForSettings(startFile) : "");
    // Both runs return when they are over, however they ended; the files are completed here.
    if (gGraphics != 0)
        Graphics();
    else
        NoGraphicsWithProgress();
    CloseFiles();
    // Between runs the settings window waits for the user: a signal then ends the program at once,
    // as it does before the first run; none can be left waiting unanswered.
    ReleaseStopSignals();
    // A stop asked for after the run had ended (the progress window closed during its end note)
    // must not stop the next run.
    TakeStopRequest();
    if (int sig = StopSignal()) {
        // NOTE: no dialog: a program asked to end must not wait for a click. The failed files,
        // if any, were named on stderr.
        if (!OutputFilesIncomplete()) fprintf(stderr, "Vizuraz: stopped by %s; files completed\n", StopSignalName(sig));
        return 128 + sig;
    }
    ReportIncompleteFiles();
    gRunNote = std::string("Files of run ") + gFile + " are in " + ShownOutputFolder() + "; seed " + std::to_string(gRunSeed);
    if (RunStopped()) gRunNote += " (stopped before its end)";
    if (OutputFilesIncomplete()) gRunNote += " (some files incomplete)";
    printf("%s\n", gRunNote.c_str());
    fflush(stdout);
    return 0;
}

// Sets up the run in the settings window, runs it headless or viewed, and completes its files.
int main(int argc, char** argv) {
    // Options first: --help and --version answer without a display.
    CLI::App app("", "vizuraz");
    SetUpCommandLine(app, "Vizuraz: set up a simulation of evolution in the settings window, then watch it "
                          "run or let it run headless.\nThe output files go beside the program.");
    CLI::Option* seedOption = AddSeedOption(app, &gRunSeed);
    std::string startFile;
    CLI::Option* startOption =
        app.add_option("--start-from", startFile,
                       "begin every replicate with the snapshot's field, genome layout and\n"
                       "population at clock 0; the settings window rules the rest")
            ->type_name("FILE");
    int status = ParseCommandLine(app, argc, argv);
    if (status >= 0) return status;
    gSeedRequested = seedOption->count() > 0;

    strcpy(gEndChar, "\r");
    InitGlobals();
    ReadData();
    // A snapshot that cannot be used is refused before any window opens or any file is written.
    Snapshot snapshot;
    const bool fromSnapshot = startOption->count() > 0;
    std::string error;
    if (fromSnapshot && (!ReadSnapshotFile(startFile, &snapshot, &error) ||
                         !TakeSnapshotSettings(snapshot, startFile, &error))) {
        fprintf(stderr, "Vizuraz: %s\n", error.c_str());
        return 2;
    }
    SetFolders(ExecutablePath());
    if (!StartDesktopToolkit()) {
        fprintf(stderr, "Vizuraz: no display to show the settings window on (is DISPLAY set?). "
                        "vizuraz-batch runs without one.\n");
        return 1;
    }
    SetViewDefaults();
    SetLetterWidths();
    if (fromSnapshot) {
        std::vector<std::pair<std::string, std::string>> fixed;
        for (int i = 0; i < kSnapshotFixedKeyCount; i++)
            fixed.emplace_back(kSnapshotFixedKeys[i], SnapshotSetting(snapshot, kSnapshotFixedKeys[i]));
        FixSnapshotSettings(startFile, fixed);
    }
    // The first window opens with the settings of the last run, unless a snapshot sets them.
    if (!fromSnapshot) RecallLastSettings();
    // One run after another: after each the settings window comes back with that run's values and
    // a line saying where its files are, until the user exits.
    bool anyIncomplete = false;
    for (;;) {
        gGTKAnswer = 1;
        // The window itself checks the output folder and asks before files of the name are replaced.
        OptionsScreen();
        if (gGTKAnswer != 1) break; // Exit: no files are created, earlier ones stay as they are
        const int signalStatus = RunOnce(fromSnapshot ? &snapshot : nullptr, startFile);
        anyIncomplete = anyIncomplete || OutputFilesIncomplete();
        if (signalStatus != 0) {
            FreeGlobals();
            return OutputFilesIncomplete() ? 1 : signalStatus;
        }
    }
    FreeGlobals();
    // A run whose files lost data was named in its dialog; the status tells a script as well.
    return anyIncomplete ? 1 : 0;
}
