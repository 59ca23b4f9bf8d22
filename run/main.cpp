// main.cpp: vizuraz, the desktop program: settings window, then a viewed or a headless run.
#include "dialogs/error_dialog.h"     // gGTKAnswer
#include "dialogs/progress_window.h"  // NoGraphicsWithProgress
#include "model/model.h"
#include "output/output.h"
#include "platform/platform.h"        // ExecutablePath
#include "run/command_line.h"      // SetUpCommandLine, AddSeedOption
#include "run/folders.h"
#include "run/run.h"           // CatchStopSignals, StopSignal
#include "run/seed.h"              // gRunSeed, SeedRandom
#include "settings/settings_window.h" // OptionsScreen
#include "view/view.h"                // Graphics

#include <gtk/gtk.h>

#include <clocale> // setlocale
#include <cstdio>
#include <cstring>
#include <string>

// Starts GTK as the program "Vizuraz"; false when there is no display to show windows on.
// NOTE: GTK 3 has no X font names, so the settings window keeps the toolkit's default font.
static bool StartToolkit() {
    static char name[] = "Vizuraz";
    static char* names[] = {name, nullptr};
    int argc = 1;
    char** argv = names;
    if (!gtk_init_check(&argc, &argv)) return false;
    // GTK takes the locale from the desktop; a German or French one would write "0,5" into the
    // data files and read "0.5" as 0. Numbers always use the decimal point.
    setlocale(LC_NUMERIC, "C");
    return true;
}

// True when the output folder can take files; otherwise says why in the error dialog.
// NOTE: checked before the run, so that a read-only or missing folder costs no run for nothing.
static bool OutputFolderReady() {
    std::string reason;
    if (ProbeOutputFolder(gFilePath, &reason)) return true;
    std::string message = std::string("Cannot write files in the output folder \"") + gFilePath + "\": " + reason + ".";
    fprintf(stderr, "Vizuraz: %s\n", message.c_str());
    ErrorDialog(message.c_str(), "Output Folder", true);
    return false;
}

// After the run: files that lost data are named in the error dialog (and were on stderr).
static void ReportIncompleteFiles() {
    if (!OutputFilesIncomplete()) return;
    std::string message = "The run finished, but files are incomplete:";
    for (const std::string& m : OutputFailureMessages()) message += "\n" + m;
    ErrorDialog(message.c_str(), "Files Incomplete", true);
}

// Sets up the run in the settings window, runs it headless or viewed, and completes its files.
int main(int argc, char** argv) {
    // Options first: --help and --version answer without a display.
    CLI::App app("", "vizuraz");
    SetUpCommandLine(app, "Vizuraz: set up a simulation of evolution in the settings window, then watch it "
                          "run or let it run headless.\nThe output files go beside the program.");
    CLI::Option* seedOption = AddSeedOption(app, &gRunSeed);
    int status = ParseCommandLine(app, argc, argv);
    if (status >= 0) return status;
    gSeedRequested = seedOption->count() > 0;

    strcpy(gEndChar, "\r");
    SetFolders(ExecutablePath());
    if (!StartToolkit()) {
        fprintf(stderr, "Vizuraz: no display to show the settings window on (is DISPLAY set?). "
                        "vizuraz-batch runs without one.\n");
        return 1;
    }
    InitGlobals();
    ReadData();
    SetViewDefaults();
    SetLetterWidths();
    gGTKAnswer = 1;
    OptionsScreen();
    while (gGTKAnswer == 1 && !OutputFolderReady()) OptionsScreen(); // back to the settings
    if (gGTKAnswer != 1) return 0; // Exit: no files are created, earlier ones stay as they are
    // The seed is the one in the window (--seed fills it), or the clock's when it was left empty.
    SeedRandom();
    printf("Seed: %u (vizuraz-batch --seed %u with the same settings repeats the run)\n", gRunSeed, gRunSeed);
    fflush(stdout);
    // A headless run may go on for hours: SIGTERM (a logout, a shutdown) and SIGHUP end it after
    // the current step with every file completed, as Escape does.
    if (gGraphics == 0) CatchStopSignals();
    SetFiles();
    OutputSettingsFile(gRunSeed);
    // Both runs return when they are over, however they ended; the files are completed here.
    if (gGraphics != 0)
        Graphics();
    else
        NoGraphicsWithProgress();
    CloseFiles();
    FreeGlobals();
    if (int sig = StopSignal()) {
        // NOTE: no dialog: a program asked to end must not wait for a click. The failed files,
        // if any, were named on stderr.
        if (OutputFilesIncomplete()) return 1;
        fprintf(stderr, "Vizuraz: stopped by %s; files completed\n", StopSignalName(sig));
        return 128 + sig;
    }
    ReportIncompleteFiles();
    return OutputFilesIncomplete() ? 1 : 0;
}
