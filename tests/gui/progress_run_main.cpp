// progress_run_main.cpp: progress-run, a headless run with the progress window, set up from the command
// line, so that scripts can press Escape during it and time it against vizuraz-batch.
#include <gtk/gtk.h>

#include <time.h> // clock_gettime, for --account

#include <cstdio>
#include <cstdlib> // strtoul
#include <cstring>
#include <map>
#include <string>

#include "dialogs/progress_window.h"
#include "dialogs/toolkit.h"
#include "model/model.h"
#include "output/output.h"
#include "run/run.h"
#include "settings/settings.h"
#include "settings/settings_window.h" // CreateOptionsWindow

namespace {

// A moment in wall-clock time and in this thread's processor time, in seconds.
// NOTE: on a loaded machine the wall clock also counts the time other programs ran; the processor
// time does not, but misses the waits for the X server's answers.
struct Moment {
    double wall, cpu;
};
Moment Now() {
    timespec w, c;
    clock_gettime(CLOCK_MONOTONIC, &w);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
    return {w.tv_sec + w.tv_nsec * 1e-9, c.tv_sec + c.tv_nsec * 1e-9};
}
Moment gWindowTime{0, 0};   // time spent in the window's work: opening, looks at the run, closing
double gToolkitSeconds = 0; // wall time the toolkit took to start

// Adds the time from a to now to gWindowTime.
void AddSince(const Moment& a) {
    Moment b = Now();
    gWindowTime.wall += b.wall - a.wall;
    gWindowTime.cpu += b.cpu - a.cpu;
}

// The progress hook with its looks at the run timed; the test between looks is a few compares,
// which timing would cost many times over.
void TimedProgress(void*) {
    if (!ProgressLookDue()) return;
    Moment a = Now();
    LookAtRun();
    AddSince(a);
}

// The same run as NoGraphicsWithProgress, with the time of the window's work added up and printed.
void AccountedRun() {
    Moment start = Now();
    OpenProgressWindow();
    AddSince(start);
    HeadlessHooks hooks{TimedProgress, nullptr, nullptr};
    NoGraphics(hooks);
    Moment a = Now();
    CloseProgressWindow();
    AddSince(a);
    Moment end = Now();
    double wall = end.wall - start.wall, cpu = end.cpu - start.cpu;
    std::fprintf(stderr, "progress-run: toolkit start-up %.3f s; window (creation, looks at the run) %.3f s wall of a "
                 "%.3f s run (%.2f %%), %.3f s processor time of %.3f s (%.2f %%)\n", gToolkitSeconds, gWindowTime.wall,
                 wall, 100 * gWindowTime.wall / wall, gWindowTime.cpu, cpu, 100 * gWindowTime.cpu / cpu);
}

// Shows the settings window until it has been painted once, then takes it down, as the desktop
// program does before a headless run: the toolkit's theme, fonts and widgets are then loaded.
// NOTE: gives up waiting after a few seconds (a display that never paints must not hang a script).
void ShowAndCloseSettingsWindow() {
    GtkWidget* window = CreateOptionsWindow();
    bool painted = false;
    g_signal_connect_after(window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer p) -> gboolean {
        *static_cast<bool*>(p) = true;
        return FALSE;
    }), &painted);
    gtk_widget_show_all(window);
    gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!painted && g_get_monotonic_time() < until)
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
    gtk_widget_destroy(window);
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    if (!painted) std::fprintf(stderr, "progress-run: the settings window was not painted within 5 s\n");
}

} // namespace

// Runs one headless run with the progress window:
//   progress-run [--account] [--settings-first] [--no-window] SEED DIR [KEY=VALUE ...]
// --account prints the time the window's work took; --settings-first shows and closes the settings
// window before the run, as the desktop program does; --no-window runs without the progress window
// (with --settings-first: what the desktop program would pay without it); 0, or 2 for bad arguments.
// NOTE: the start-up order matches vizuraz-batch, so one seed gives the same files in both.
int main(int argc, char** argv) {
    bool account = false, settingsFirst = false, window = true;
    for (; argc > 1 && std::strncmp(argv[1], "--", 2) == 0; --argc, ++argv) {
        if (std::strcmp(argv[1], "--account") == 0)
            account = true;
        else if (std::strcmp(argv[1], "--settings-first") == 0)
            settingsFirst = true;
        else if (std::strcmp(argv[1], "--no-window") == 0)
            window = false;
        else
            break; // reported below
    }
    if (argc < 3 || std::strncmp(argv[1], "--", 2) == 0 || std::strlen(argv[2]) + 2 >= sizeof gFilePath ||
        (account && !window)) {
        std::fprintf(stderr, "usage: progress-run [--account] [--settings-first] [--no-window] SEED DIR [KEY=VALUE ...]"
                             " (--account needs the window)\n");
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
    Moment a = Now();
    bool display = StartToolkit(nullptr, nullptr);
    gToolkitSeconds = Now().wall - a.wall;
    if (settingsFirst && !display) {
        std::fprintf(stderr, "progress-run: no display for the settings window\n");
        return 2;
    }
    if (settingsFirst) ShowAndCloseSettingsWindow();
    SeedRandomGenerator(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
    gProgressEndSeconds = 0; // scripts time the run and wait for its end
    SetFiles();
    OutputSettingsFile(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10))); // as the desktop program does
    if (account) {
        AccountedRun();
    } else if (window) {
        NoGraphicsWithProgress();
    } else {
        HeadlessHooks none{nullptr, nullptr, nullptr};
        NoGraphics(none);
    }
    CloseFiles();
    FreeGlobals();
    return 0;
}
