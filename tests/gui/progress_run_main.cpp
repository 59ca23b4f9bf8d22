// progress_run_main.cpp: progress-run, a headless run with the progress window, set up from the command
// line, so that scripts can press Escape during it and time it against vizuraz-batch.
#include <gtk/gtk.h>

#include <chrono> // steady_clock, for --account
#include <clocale>
#include <cstdio>
#include <cstdlib> // strtoul
#include <cstring>
#include <map>
#include <string>

#include "dialogs/progress_window.h"
#include "model/model.h"
#include "output/output.h"
#include "platform/keys.h" // OpenKeys
#include "run/run.h"
#include "settings/settings.h"

namespace {

using Clock = std::chrono::steady_clock;
double gWindowSeconds = 0;  // time spent in the window's work: opening, updates, key tests, closing
double gToolkitSeconds = 0; // time the toolkit took to start

// Seconds from a to now.
double Since(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// The progress hook, timed.
void TimedProgress(void*) {
    Clock::time_point a = Clock::now();
    UpdateProgressWindow();
    gWindowSeconds += Since(a);
}

// The Escape test, timed.
void TimedStopTest(void*) {
    Clock::time_point a = Clock::now();
    CheckKeyboard3();
    gWindowSeconds += Since(a);
}

// The same run as NoGraphicsWithProgress, with the time of the window's work added up and printed.
void AccountedRun() {
    Clock::time_point start = Clock::now();
    Clock::time_point a = Clock::now();
    OpenProgressWindow();
    OpenKeys();
    gWindowSeconds += Since(a);
    HeadlessHooks hooks{TimedProgress, TimedStopTest, nullptr};
    NoGraphics(hooks);
    a = Clock::now();
    CloseProgressWindow();
    gWindowSeconds += Since(a);
    double total = Since(start);
    std::fprintf(stderr, "progress-run: toolkit start-up %.3f s; window (creation, updates, key tests) %.3f s of a "
                 "%.3f s run: %.2f %%\n", gToolkitSeconds, gWindowSeconds, total, 100 * gWindowSeconds / total);
}

} // namespace

// Runs one headless run with the progress window: progress-run [--account] SEED DIR [KEY=VALUE ...];
// --account prints the time the window's work took; 0 or 2.
// NOTE: the start-up order matches vizuraz-batch, so one seed gives the same files in both.
int main(int argc, char** argv) {
    bool account = argc > 1 && std::strcmp(argv[1], "--account") == 0;
    if (account) {
        --argc;
        ++argv;
    }
    if (argc < 3 || std::strlen(argv[2]) + 2 >= sizeof gFilePath) {
        std::fprintf(stderr, "usage: progress-run [--account] SEED DIR [KEY=VALUE ...]\n");
        return 2;
    }
    std::strcpy(gEndChar, "\r");
    InitGlobals();
    ReadData();
    SettingsForm s = InitialForm();
    for (int i = 3; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        std::string why = eq ? EnterSetting(s, std::string(argv[i], eq - argv[i]), eq + 1) : "not KEY=VALUE";
        if (!why.empty()) {
            std::fprintf(stderr, "progress-run: %s: %s\n", why.c_str(), argv[i]);
            return 2;
        }
    }
    const char* message = nullptr;
    SettingsSource source = FormSource(s);
    if (!ValidateSettings(source, &message)) {
        std::fprintf(stderr, "progress-run: %s\n", message);
        return 2;
    }
    gGraphics = 0;
    std::strcpy(gFilePath, argv[2]);
    if (gFilePath[std::strlen(gFilePath) - 1] != '/') std::strcat(gFilePath, "/");
    // The desktop program starts the toolkit for its settings window before any run.
    Clock::time_point a = Clock::now();
    gtk_init_check(nullptr, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    gToolkitSeconds = Since(a);
    SeedRandomGenerator(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
    gProgressEndSeconds = 0; // scripts time the run and wait for its end
    SetFiles();
    OutputSettingsFile(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10))); // as the desktop program does
    if (account)
        AccountedRun();
    else
        NoGraphicsWithProgress();
    CloseFiles();
    FreeGlobals();
    return 0;
}
