// progress_window.h: the headless run with its progress window and the Escape key.
#pragma once

#include <string>

// Runs the whole headless run with the progress window shown and Escape taken, then says
// where the files are for gProgressEndSeconds.
void NoGraphicsWithProgress();
extern double gProgressEndSeconds; // how long the end note stays before the settings window comes back; 2 (the test tool sets 0)
// Says where the files are (and whether the run was stopped), then keeps the window up for
// seconds or until it is closed; with 0 seconds the words are set but not painted.
void ShowRunEnd(double seconds);
// Elapsed time and, once a little of the run is done, the estimated time left ("Elapsed 0:12,
// about 0:30 left").
std::string RunTimesText(double elapsedSeconds);
// Asks the window to close, as the window manager's close button does; false when it is not open.
bool AskProgressWindowToClose();
// The note under the bars now ("" when the window is not open).
std::string ProgressNoteText();
// The headless run's Escape test: takes the progress window's waiting events, so that Escape
// pressed in it or its close button asks the run to stop. LookAtRun calls it every 50 ms.
void CheckKeyboard3();

// The replicate bar's value: replicates completed before the current one (of gReplicates).
int ReplicateBarValue();
// The time bar's value: percent of the stop time the current replicate has reached, truncated.
int TimeBarValue();

// Creates and shows the progress window for gReplicates replicates; false when there is no display.
bool OpenProgressWindow();
// Shows the current progress at once: bars when a shown value changed, the rest when a repaint is due.
void UpdateProgressWindow();
// The headless loop's hook after every clock advance: ProgressLookDue, and LookAtRun when it is.
void ProgressStepHook(void*);
// True when the step just taken is one the progress window looks at: the first of a replicate,
// every step a live-chart point is due, and otherwise a step every few milliseconds of run time.
bool ProgressLookDue();
// Looks at the run: the live chart's point when due, Escape, the window's events (the close
// button), and five times a second the bars, the times and the chart.
void LookAtRun();
// Takes the progress window down (nothing happens when it is not open).
void CloseProgressWindow();

// Which bar ProgressBarFraction and ProgressBarText read.
enum ProgressBar { kReplicateBar = 0, kTimeBar = 1 };
// The fraction bar shows now, 0..1 (-1 when the window is not open).
double ProgressBarFraction(ProgressBar bar);
// The text written on bar now ("" when the window is not open).
std::string ProgressBarText(ProgressBar bar);
// Number of points of the live chart's population curve for the replicate in progress.
int LiveChartPoints();
// Draws what was set, live chart included, now.
void FlushProgressWindow();
