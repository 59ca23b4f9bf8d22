// run.h: the run driver shared by the viewed and the headless run, and the run's state.
#pragma once

#include <string>

// ---------------------------------------------------------------------------
// The run's state (driver.cpp)
// ---------------------------------------------------------------------------

// Where a run stands: the value gExitFlag holds. Only the driver moves it from one to another.
enum RunState {
    kReplicateRunning = 0, // the current replicate takes steps
    kReplicateDue = 1,     // the next replicate is set up before the next step
    kRunOver = 2,          // no more steps: the last replicate ended, or the run was stopped
};

// Starts a run: replicate 1 is due. A stop asked for before this still stops the run.
void BeginRun();
// Where the run stands now.
RunState CurrentRunState();
// Asks the run to stop after the step in progress: the replicate in progress is abandoned (its
// survivors get no rows) and the files keep what was recorded. Safe in a signal handler.
void RequestStop();
// Makes a stop that was asked for take effect: the run is over. True when one was asked for.
// The loops call it after every step; nothing else ends a run early.
bool TakeStopRequest();
// True when the run, or the last one, ended because it was asked to stop.
bool RunStopped();

// ---------------------------------------------------------------------------
// Replicates and the step (driver.cpp)
// ---------------------------------------------------------------------------

// What the headless loop calls besides the simulation. Either hook may be null.
struct HeadlessHooks {
    void (*progress)(void* ctx);  // after every clock advance (progress display)
    void (*stopTest)(void* ctx);  // after every step; calls RequestStop to end the run
    void* ctx;                    // handed back to both hooks
};

struct Snapshot;

// Snapshots in the run; set by the programs before the run; per program.
extern const Snapshot* gStartSnapshot;  // every replicate begins with its population; null: founders
extern const Snapshot* gResumeSnapshot; // the next replicate set-up resumes it whole, then null
extern double gSnapshotTime;            // output time each replicate writes a snapshot at; < 0: none
extern bool gSnapshotAtEnd;             // each replicate writes a snapshot at its stop time

// Builds a fresh replicate: field, genome layout, blocks, resources, founders (or a snapshot's
// field and population), clock-0 row; or resumes gResumeSnapshot.
void StartReplicate();
// Writes "STEM Snapshot Rep N T.sqlite" of the current moment (T the clock, "%g": "100", "12.34");
// its path in *path when path is not null. False (reported, the run's files count as incomplete)
// when it cannot be written, with the reason in *error when error is not null.
bool WriteReplicateSnapshot(std::string* path, std::string* error = nullptr);
// Advances the clock one step and runs migration, bottleneck, behaviour and resupply.
void StepSimulation();
// At output times: statistics and the data row; at the stop time the end of the replicate.
// headless: the last replicate's survivors and lists are emptied here; the viewed run leaves
// them to its teardown.
void CheckOutputTime(bool headless);
// Runs every replicate back to back with no view; returns when the run is over.
void NoGraphics(const HeadlessHooks& hooks);
// One frame's share of the viewed run: sets up the replicate that is due, then, unless paused,
// takes up to steps steps (fewer when the replicate ends), each followed by the output check.
// True when it set up a replicate.
bool AdvanceViewedRun(bool paused, int steps = 1);

// ---------------------------------------------------------------------------
// Stop signals (stop_signals.cpp)
// ---------------------------------------------------------------------------

// From now on SIGINT, SIGTERM and SIGHUP ask the headless run to stop after its current step
// (every file is then completed); a second signal of the same kind ends the process at once.
// SIGPIPE is ignored, so that a closed pipe on stderr cannot end the process before its files
// are written.
void CatchStopSignals();
// After the run: SIGINT, SIGTERM and SIGHUP end the program at once again (a program waiting in
// its settings window has no run to complete); SIGPIPE stays ignored.
void ReleaseStopSignals();
// The signal that asked the run to stop (SIGINT, SIGTERM or SIGHUP), or 0. A program stopped by
// one exits with 128 + its number, as the shell reports a process ended by it.
int StopSignal();
// The name of a stop signal as the shell knows it ("SIGTERM").
const char* StopSignalName(int sig);
