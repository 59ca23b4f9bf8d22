// progress_window.cpp: the progress window of a headless run, and the run it watches.
#include "dialogs/progress_window.h"

#include <gtk/gtk.h>
#include <time.h> // clock_gettime

#include <cstdio>

#include "dialogs/progress_chart.h"
#include "dialogs/toolkit.h"
#include "model/model.h"
#include "output/output.h" // gFilePath
#include "run/run.h"

namespace {

GtkWidget* gProgressWindow = nullptr; // the window; per run
GtkWidget* gProgressBars[2] = {};     // replicate bar, time bar
GtkWidget* gLiveChart = nullptr;      // drawing area of the live chart
cairo_surface_t* gChartImage = nullptr; // the live chart as last drawn, painted on every repaint
int gShownReplicate = -1;             // values the bars show now
int gShownTime = -1;
std::string gShownTimes;              // text the times label shows now
long long gLastPumpMs = 0;            // last time the window's events were processed
long long gLastEventsMs = 0;          // last time the window was asked whether events wait
long long gLastChartMs = 0;           // last time the live chart was redrawn
bool gChartDirty = false;             // the live chart has points it has not drawn
GtkWidget* gTimesLabel = nullptr;     // elapsed time and the estimate of the time left
GtkWidget* gNoteLabel = nullptr;      // how to stop the run; at its end, where the files are
long long gRunStartMs = 0;            // when the window opened
bool gCloseAsked = false;             // the window's close button was pressed

// NOTE: a repaint of the bars costs about a millisecond of the toolkit's and the X server's time
// (the run has pushed the toolkit out of the processor's caches), so the window is repainted at
// most five times a second however often its values change; a new picture of the live chart costs
// twice that, and a curve gains little in a fifth of a second, so it comes once a second.
constexpr long long kPumpMs = 200;   // events processed and changes painted at most this often
constexpr long long kChartMs = 1000; // the live chart is redrawn at most once a second
// Waiting events (the close button) are looked for this often between repaints, so that the
// window answers within a tenth of a second.
constexpr long long kEventsMs = 50;

// The run is looked at (the live chart's points, the keys, the clock) only every few steps: the
// step hook itself is a few compares. The gap between looks follows the measured step time so that
// looks come about every kLookUs however fast or slow the steps are.
// NOTE: a step may take 10 us with a small population and milliseconds with a large one; a fixed
// gap would either cost time on every fast step or let Escape wait seconds on slow ones.
constexpr long long kLookUs = 5000;
constexpr int kMaxLookGap = 1 << 16;
int gLookReplicate = -1; // replicate and step of the last look
int gLookStep = 0;
int gNextLookStep = 0;   // the next look is due at this step of the same replicate
int gLookGap = 1;        // steps between looks now
long long gLastLookUs = 0;

// Milliseconds of a monotonic clock that costs no system call.
long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Microseconds of the fine monotonic clock (the coarse one moves in steps of several milliseconds).
long long NowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The window's close button stops the run as Escape does; the window stays until the files are complete.
gboolean on_progress_delete(GtkWidget*, GdkEvent*, gpointer) {
    gCloseAsked = true;
    RequestStop();
    return TRUE;
}

// Escape pressed in the window stops the run in progress.
// NOTE: the X server sends key presses only to the window that has the focus, so keys typed into
// another program never reach this; and reading them costs no round trip to the server, unlike a
// poll of the keyboard's state. Once the run is over a press is ignored, so that it cannot stop
// a run started after it.
gboolean on_progress_key(GtkWidget*, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    if (CurrentRunState() != kRunOver) RequestStop();
    return TRUE;
}

// Minutes and seconds, or hours, minutes and seconds ("1:05", "1:02:03").
std::string Clock(long long seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

// Shows the time since the run began and an estimate of the time left.
// NOTE: a label given new text lays the window out again, so the same text is not set twice.
void ShowTimes(long long now) {
    if (!gTimesLabel) return;
    std::string text = RunTimesText((now - gRunStartMs) / 1000.0);
    if (text == gShownTimes) return;
    gtk_label_set_text(GTK_LABEL(gTimesLabel), text.c_str());
    gShownTimes = text;
}

// Draws the live chart's newest points into its image; false while the chart has no size yet.
// NOTE: the bars' repaints repaint the whole window, so the chart is painted from this image and
// drawn anew only a few times a second.
bool DrawChartImage() {
    int w = gtk_widget_get_allocated_width(gLiveChart);
    int h = gtk_widget_get_allocated_height(gLiveChart);
    if (w < 2 || h < 2) return false;
    if (gChartImage && (cairo_image_surface_get_width(gChartImage) != w || cairo_image_surface_get_height(gChartImage) != h)) {
        cairo_surface_destroy(gChartImage);
        gChartImage = nullptr;
    }
    if (!gChartImage) gChartImage = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(gChartImage);
    DrawLiveChart(cr, w, h);
    cairo_destroy(cr);
    gChartDirty = false;
    return true;
}

// Draws the live chart's newest points and asks for the repaint that shows them.
void RenderLiveChart() {
    if (DrawChartImage()) gtk_widget_queue_draw(gLiveChart);
}

// Paints the live chart into its drawing area.
gboolean on_live_chart_draw(GtkWidget*, cairo_t* cr, gpointer) {
    if (!gChartImage) DrawChartImage();
    if (gChartImage) {
        cairo_set_source_surface(cr, gChartImage, 0, 0);
        cairo_paint(cr);
    }
    return TRUE;
}

// A bold caption above a bar.
GtkWidget* Caption(const char* text) {
    GtkWidget* label = gtk_label_new(nullptr);
    char* markup = g_markup_printf_escaped("<b>%s</b>", text);
    gtk_label_set_markup(GTK_LABEL(label), markup);
    g_free(markup);
    gtk_widget_set_halign(label, GTK_ALIGN_START);
    return label;
}

// Sets the two bars to the given values, with their texts.
// NOTE: a bar given a value repaints even when the value is the one it shows, so only a bar whose
// value changed is set.
void ShowBars(int replicate, int time) {
    char text[64];
    if (replicate != gShownReplicate) {
        double maxRep = gReplicates > 0 ? gReplicates : 1;
        double f = replicate / maxRep;
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(gProgressBars[kReplicateBar]), f < 0 ? 0 : f > 1 ? 1 : f);
        std::snprintf(text, sizeof text, "%d of %d complete", replicate, gReplicates);
        gtk_progress_bar_set_text(GTK_PROGRESS_BAR(gProgressBars[kReplicateBar]), text);
        gShownReplicate = replicate;
    }
    if (time != gShownTime) {
        // A stop time that is not a multiple of the output step lets the clock run past it: the bar
        // then stays full while its text goes on counting.
        double t = time / 100.0;
        gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(gProgressBars[kTimeBar]), t < 0 ? 0 : t > 1 ? 1 : t);
        std::snprintf(text, sizeof text, "%d %%", time);
        gtk_progress_bar_set_text(GTK_PROGRESS_BAR(gProgressBars[kTimeBar]), text);
        gShownTime = time;
    }
}

// Processes the window's pending events (repaints included) without waiting for any.
void PumpEvents() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_display_flush(gdk_display_get_default());
    gLastPumpMs = gLastEventsMs = NowMs();
}

// Shows what changed since the last repaint (bars, times, the live chart when due) and paints it.
void Repaint(long long now) {
    int replicate = ReplicateBarValue();
    int time = TimeBarValue();
    ShowBars(replicate, time);
    if (gChartDirty && now - gLastChartMs >= kChartMs) {
        RenderLiveChart();
        gLastChartMs = now;
    }
    ShowTimes(now);
    PumpEvents();
}

// Sets the step of the next look from the time the steps since the last one took.
void PlanNextLook() {
    long long now = NowUs();
    int steps = gMasterClockInt - gLookStep;
    if (gReplicateCounter == gLookReplicate && steps > 0) {
        double stepUs = static_cast<double>(now - gLastLookUs) / steps;
        double want = stepUs > 0 ? kLookUs / stepUs : kMaxLookGap;
        // Grows at most twofold a look (a pause of the machine makes one gap look short), shrinks at once.
        int grown = gLookGap < kMaxLookGap / 2 ? 2 * gLookGap : kMaxLookGap;
        gLookGap = want < 1 ? 1 : want < grown ? static_cast<int>(want) : grown;
    }
    gLastLookUs = now;
    gLookReplicate = gReplicateCounter;
    gLookStep = gMasterClockInt;
    int toSample = StepsToNextLiveSample();
    gNextLookStep = gMasterClockInt + (gLookGap < toSample ? gLookGap : toSample);
}

// Forgets the looks of an earlier run: the next step is looked at.
void ResetLooks() {
    gLookReplicate = -1;
    gLookStep = 0;
    gNextLookStep = 0;
    gLookGap = 1;
}

} // namespace

// The replicate bar's value: replicates completed before the current one (of gReplicates).
int ReplicateBarValue() { return gReplicateCounter - 1; }

// The time bar's value: percent of the stop time the current replicate has reached, truncated.
int TimeBarValue() {
    if (!(gStopTime > 0)) return 0;
    double v = gMasterClock / gStopTime * 100;
    return v > 1e9 ? 1000000000 : static_cast<int>(v);
}

// Creates and shows the progress window for gReplicates replicates; false when there is no display.
bool OpenProgressWindow() {
    if (gProgressWindow) return true;
    if (!StartToolkit(nullptr, nullptr)) return false;

    gProgressWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(gProgressWindow), "Vizuraz: headless run");
    gtk_window_set_resizable(GTK_WINDOW(gProgressWindow), FALSE);
    gtk_window_set_position(GTK_WINDOW(gProgressWindow), GTK_WIN_POS_CENTER);
    gtk_container_set_border_width(GTK_CONTAINER(gProgressWindow), 12);
    g_signal_connect(gProgressWindow, "delete-event", G_CALLBACK(on_progress_delete), nullptr);
    g_signal_connect(gProgressWindow, "key-press-event", G_CALLBACK(on_progress_key), nullptr);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_add(GTK_CONTAINER(gProgressWindow), box);
    const char* captions[2] = {"Replicates", "Time in this replicate"};
    for (int i = 0; i < 2; ++i) {
        gtk_box_pack_start(GTK_BOX(box), Caption(captions[i]), FALSE, FALSE, 0);
        gProgressBars[i] = gtk_progress_bar_new();
        gtk_progress_bar_set_show_text(GTK_PROGRESS_BAR(gProgressBars[i]), TRUE);
        gtk_box_pack_start(GTK_BOX(box), gProgressBars[i], FALSE, FALSE, 0);
    }
    gLiveChart = gtk_drawing_area_new();
    gtk_widget_set_size_request(gLiveChart, 560, 260);
    g_signal_connect(gLiveChart, "draw", G_CALLBACK(on_live_chart_draw), nullptr);
    gtk_box_pack_start(GTK_BOX(box), gLiveChart, FALSE, FALSE, 6);
    gTimesLabel = gtk_label_new("");
    gtk_widget_set_halign(gTimesLabel, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(box), gTimesLabel, FALSE, FALSE, 0);
    gNoteLabel = gtk_label_new("Esc or the close button stops the run; the files keep what was recorded.");
    gtk_widget_set_halign(gNoteLabel, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(box), gNoteLabel, FALSE, FALSE, 0);
    // The theme writes a bar's text in faint grey; black and bold reads on the bar and beside it.
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "progressbar text { color: #000000; font-weight: bold; }", -1, nullptr);
    for (GtkWidget* bar : gProgressBars)
        gtk_style_context_add_provider(gtk_widget_get_style_context(bar), GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    gRunStartMs = NowMs();
    gCloseAsked = false;

    ResetLiveSeries();
    ShowBars(ReplicateBarValue(), TimeBarValue());
    gtk_widget_show_all(gProgressWindow);
    ResetLooks();
    gChartDirty = true;
    FlushProgressWindow();
    gLastChartMs = gLastEventsMs = gLastPumpMs;
    return true;
}

// Shows the current progress at once: bars when a shown value changed, the rest when a repaint is due.
void UpdateProgressWindow() {
    if (!gProgressWindow) return;
    if (SampleLiveSeries()) gChartDirty = true;
    int replicate = ReplicateBarValue();
    int time = TimeBarValue();
    ShowBars(replicate, time);
    long long now = NowMs();
    if (now - gLastPumpMs >= kPumpMs) Repaint(now);
}

// True when the step just taken is one the progress window looks at.
bool ProgressLookDue() {
    return gReplicateCounter != gLookReplicate || gMasterClockInt <= gLookStep || gMasterClockInt >= gNextLookStep;
}

// Looks at the run: the live chart's point when due, Escape and the close button, the repaint.
void LookAtRun() {
    if (!gProgressWindow) return;
    if (SampleLiveSeries()) gChartDirty = true;
    PlanNextLook();
    long long now = NowMs();
    if (now - gLastPumpMs >= kPumpMs)
        Repaint(now); // takes the waiting events too
    else if (now - gLastEventsMs >= kEventsMs)
        CheckKeyboard3();
}

// The headless loop's hook after every clock advance: a few compares, and a look every few milliseconds.
void ProgressStepHook(void*) {
    if (ProgressLookDue()) LookAtRun();
}

// Draws what was set, live chart included, now.
void FlushProgressWindow() {
    if (!gProgressWindow) return;
    PumpEvents(); // lays the window out first, so that the chart knows its size
    if (gChartDirty) RenderLiveChart();
    PumpEvents();
}

// Takes the progress window down (nothing happens when it is not open).
void CloseProgressWindow() {
    if (!gProgressWindow) return;
    gtk_widget_destroy(gProgressWindow);
    gProgressWindow = nullptr;
    if (gChartImage) cairo_surface_destroy(gChartImage);
    gChartImage = nullptr;
    gProgressBars[0] = gProgressBars[1] = nullptr;
    gLiveChart = nullptr;
    gTimesLabel = gNoteLabel = nullptr;
    gShownReplicate = gShownTime = -1;
    gShownTimes.clear();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// The fraction bar shows now, 0..1 (-1 when the window is not open).
double ProgressBarFraction(ProgressBar bar) {
    if (!gProgressWindow) return -1;
    return gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(gProgressBars[bar]));
}

// The text written on bar now ("" when the window is not open).
std::string ProgressBarText(ProgressBar bar) {
    if (!gProgressWindow) return "";
    const char* text = gtk_progress_bar_get_text(GTK_PROGRESS_BAR(gProgressBars[bar]));
    return text ? text : "";
}

// Number of points of the live chart's population curve for the replicate in progress.
int LiveChartPoints() { return LiveSeriesPoints(); }

// The headless run's Escape test: takes the progress window's waiting events, so that Escape
// pressed in it or its close button asks the run to stop.
void CheckKeyboard3() {
    if (!gProgressWindow) return;
    gLastEventsMs = NowMs();
    if (gtk_events_pending()) PumpEvents();
}

// Elapsed time and, once a little of the run is done, the estimated time left.
// NOTE: the estimate assumes the rest runs as fast as what is done; a growing population slows it.
std::string RunTimesText(double elapsedSeconds) {
    double reps = gReplicates > 0 ? gReplicates : 1;
    double inRep = gStopTime > 0 ? gMasterClock / gStopTime : 0;
    double done = ((gReplicateCounter - 1) + (inRep > 1 ? 1 : inRep)) / reps;
    std::string text = "Elapsed " + Clock(static_cast<long long>(elapsedSeconds));
    if (done >= 0.01 && done < 1 && elapsedSeconds >= 1)
        text += ", about " + Clock(static_cast<long long>(elapsedSeconds * (1 - done) / done + 0.5)) + " left";
    return text;
}

// Asks the window to close, as the window manager's close button does.
bool AskProgressWindowToClose() {
    if (!gProgressWindow) return false;
    gtk_window_close(GTK_WINDOW(gProgressWindow));
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    return true;
}

// The note under the bars now.
std::string ProgressNoteText() {
    if (!gNoteLabel) return "";
    return gtk_label_get_text(GTK_LABEL(gNoteLabel));
}

// Says where the files are (and whether the run was stopped), then keeps the window up for
// seconds or until it is closed; with 0 seconds the words are set but not painted.
void ShowRunEnd(double seconds) {
    if (!gProgressWindow) return;
    std::string note = std::string(RunStopped() ? "Run stopped; the files keep what was recorded" : "Run complete") +
                       ". Files: " + gFilePath + gFile + " ...";
    gtk_label_set_text(GTK_LABEL(gNoteLabel), note.c_str());
    ShowBars(RunStopped() ? ReplicateBarValue() : gReplicates, TimeBarValue());
    ShowTimes(NowMs());
    // With no time to be seen the end is not painted: the window goes at once.
    if (!(seconds > 0)) return;
    gCloseAsked = false;
    FlushProgressWindow();
    long long until = NowMs() + static_cast<long long>(seconds * 1000);
    while (NowMs() < until && !gCloseAsked) {
        PumpEvents();
        g_usleep(20000);
    }
}

// Runs the whole headless run with the progress window shown and Escape taken, then says
// where the files are for gProgressEndSeconds.
// NOTE: without a display the run still goes on, with no window and no Escape key.
void NoGraphicsWithProgress() {
    OpenProgressWindow();
    // Escape is tested at the looks, so the loop needs no test of its own after every step.
    HeadlessHooks hooks{ProgressStepHook, nullptr, nullptr};
    NoGraphics(hooks);
    ShowRunEnd(gProgressEndSeconds);
    CloseProgressWindow();
}

double gProgressEndSeconds = 2;
