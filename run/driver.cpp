// driver.cpp: the run's state, and the replicates and the step shared by the viewed and the
// headless run.
#include "run/run.h"

#include "model/model.h"
#include "output/output.h"
#include "run/seed.h"           // gRunSeed, kept in snapshots
#include "snapshot/snapshot.h"

#include <csignal> // sig_atomic_t
#include <cmath>   // std::trunc
#include <cstdio>  // snprintf

// Hooks of the headless run in progress; null in a viewed run.
static const HeadlessHooks* sHeadlessHooks = nullptr;

const Snapshot* gStartSnapshot = nullptr;
const Snapshot* gResumeSnapshot = nullptr;
double gSnapshotTime = -1;
bool gSnapshotAtEnd = false;

// A stop was asked for and has not yet taken effect; per program.
// NOTE: signal handlers ask too, so this is all a request may touch.
static volatile sig_atomic_t sStopRequested = 0;
// The run ended because it was asked to stop; per run.
static bool sStopped = false;

// Starts a run: replicate 1 is due, and nothing of an earlier run in this program is left to
// make it differ from the same run in a fresh program.
// NOTE: a request that came before the run (Ctrl-C while the files were being opened) is kept,
// so that it stops this run instead of being forgotten.
void BeginRun() {
    // A stopped run leaves its abandoned replicate behind; its survivors get no rows. The colour
    // averages go too: mate choice compares with the last pass, which was the other run's.
    ResetRun();
    gExitFlag = kReplicateDue;
    sStopped = false;
}

// Where the run stands now.
RunState CurrentRunState() { return static_cast<RunState>(gExitFlag); }

// Asks the run to stop after the step in progress.
void RequestStop() { sStopRequested = 1; }

// Makes a stop that was asked for take effect; true when one was asked for.
bool TakeStopRequest() {
    if (!sStopRequested) return false;
    sStopRequested = 0;
    if (gExitFlag != kRunOver) {
        gExitFlag = kRunOver;
        sStopped = true;
    }
    return true;
}

// True when the run, or the last one, ended because it was asked to stop.
bool RunStopped() { return sStopped; }

// True when a population data or CV file is wanted.
static bool PopulationFileOn() { return gFileOut[kPopulationFile] != 0 || gFileOut[kCVFile] != 0; }

// Builds a fresh replicate: field, genome layout, blocks, resources, founders, clock-0 row.
// NOTE: the order matters: blocks overwrite ground tiles, and resources and founders go
// only on open ground.
void StartReplicate() {
    if (gResumeSnapshot != nullptr) {
        ResumeFromSnapshot(*gResumeSnapshot);
        gResumeSnapshot = nullptr;
        return;
    }
    gExitFlag = kReplicateRunning;
    if (gStartSnapshot != nullptr) {
        StartReplicateFromSnapshot(*gStartSnapshot);
    } else {
        ResetReplicate();
        SetGenes();
        TileWorld();
        if (gBlocksSwitch != 0) SetBlocks();
        SetResources();
        SetVizuraz(gSetVizuraz);
    }
    if (PopulationFileOn()) WriteFirstPopulation();
    if (gSnapshotTime == 0) WriteReplicateSnapshot(nullptr);
}

// Writes "STEM Snapshot Rep N T.sqlite" of the current moment.
bool WriteReplicateSnapshot(std::string* path, std::string* reason) {
    char suffix[80];
    snprintf(suffix, sizeof suffix, " Snapshot Rep %d %g.sqlite", gReplicateCounter, gMasterClock);
    std::string name = OutputFileName(suffix);
    if (path != nullptr) *path = name;
    Snapshot s;
    CaptureSnapshot(gRunSeed, s);
    std::string error;
    if (WriteSnapshotFile(name, s, &error)) return true;
    ReportOutputMessage(name, error);
    if (reason != nullptr) *reason = error;
    return false;
}

// Advances the clock one step and runs migration, bottleneck, behaviour and resupply.
// NOTE: the clock is recomputed from the step count, never accumulated, so it is a whole
// number exactly at every hundredth step and events compare it for equality.
void StepSimulation() {
    gMasterClockInt++;
    gMasterClock = gMasterClockInt * 0.01;
    if (sHeadlessHooks != nullptr && sHeadlessHooks->progress != nullptr) sHeadlessHooks->progress(sHeadlessHooks->ctx);
    if (gMigrationSwitch != 0 && gMasterClock == gMigrantTime) SetVizuraz(gNumberOfMigrants);
    if (gBottleneckSwitch != 0 && gBottleneckTime == gMasterClock) BottleneckEvent();
    VibbetAction();
    if (gMasterClock == std::trunc(gMasterClock)) {
        int r = Rand() % 100 + 1;
        if (r <= gSupplyRate) ReplenishResources();
    }
}

// Ends the replicate: survivors are written and the lists emptied, then the next replicate is
// due or the run is over. The viewed run empties the lists of the last one in its teardown.
// NOTE: the survivors are written before the replicate number moves on in both runs, so that
// they land in their own replicate's file.
static void EndReplicate(bool headless) {
    const bool last = gReplicateCounter == gReplicates;
    if (headless || !last) {
        KillVibbetList();
        KillResourceList();
        KillBlockList();
    }
    if (last) {
        gExitFlag = kRunOver;
    } else {
        gReplicateCounter++;
        gExitFlag = kReplicateDue;
    }
}

// At output times: statistics and the data row; at the stop time the end of the replicate.
// NOTE: the stop time ends the replicate even when it is not an output time (stop 110 with
// output step 100), so every run ends; rows are still recorded at output times only.
void CheckOutputTime(bool headless) {
    double q = gMasterClock / gOutputStep;
    if (q == std::trunc(q)) {
        TotalStats();
        FinalStats();
        if (PopulationFileOn()) WriteData();
        SaveRecordedData();
        if (gMasterClock == gSnapshotTime) WriteReplicateSnapshot(nullptr);
    }
    if (gMasterClock == gStopTime) {
        if (gSnapshotAtEnd) WriteReplicateSnapshot(nullptr);
        EndReplicate(headless);
    }
}

// Runs every replicate back to back with no view; returns when the run is over.
void NoGraphics(const HeadlessHooks& hooks) {
    BeginRun();
    sHeadlessHooks = &hooks;
    do {
        bool resuming = gResumeSnapshot != nullptr;
        StartReplicate();
        // A replicate resumed at its stop time has no step left: it ends at once.
        if (resuming && gMasterClock >= gStopTime) EndReplicate(true);
        while (gExitFlag == kReplicateRunning) {
            StepSimulation();
            CheckOutputTime(true);
            if (hooks.stopTest != nullptr) hooks.stopTest(hooks.ctx);
            TakeStopRequest();
        }
    } while (gExitFlag != kRunOver);
    sHeadlessHooks = nullptr;
}

// One frame's share of the viewed run: the due replicate, then unless paused up to steps steps.
// NOTE: the output check follows only a step. A paused frame repeating it would record the
// same output time again with its rates zeroed; the set-up's own clock-0 row needs no check.
// Every step has its own check, as in the headless run, so that any speed writes the same files;
// the replicate's end stops the frame's steps.
bool AdvanceViewedRun(bool paused, int steps) {
    bool setUp = gExitFlag == kReplicateDue;
    if (setUp) StartReplicate();
    if (paused) return setUp;
    for (int i = 0; i < steps && gExitFlag == kReplicateRunning; i++) {
        StepSimulation();
        CheckOutputTime(false);
    }
    return setUp;
}
