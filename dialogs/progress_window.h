// progress_window.h: the headless run with its progress window and the Escape key.
#pragma once

#include <string>

// Runs the whole headless run with the progress window shown and Escape polled, then says
// where the files are for gProgressEndSeconds.
void NoGraphicsWithProgress();
extern double gProgressEndSeconds; // how long the end note stays before the settings window comes back; 2 (the test tool sets 0)
// Says where the files are (and whether the run was stopped), then keeps the window up for
// seconds or until it is closed.
void ShowRunEnd(double seconds);
// Elapsed time and, once a little of the run is done, the estimated time left ("Elapsed 0:12,
// about 0:30 left").
std::string RunTimesText(double elapsedSeconds);
// Asks the window to close, as the window manager's close button does; false when it is not open.
bool AskProgressWindowToClose();
// The note under the bars now ("" when the window is not open).
std::string ProgressNoteText();
// The headless run's Escape test, after every step: asks the run to stop while Escape is held.
void CheckKeyboard3();

// The replicate bar's value: replicates completed before the current one (of gReplicates).
int ReplicateBarValue();
// The time bar's value: percent of the stop time the current replicate has reached, truncated.
int TimeBarValue();

// Creates and shows the progress window for gReplicates replicates; false when there is no display.
bool OpenProgressWindow();
// Shows the current progress: bars only when a shown value changed, the live chart a few times a second.
void UpdateProgressWindow();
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
