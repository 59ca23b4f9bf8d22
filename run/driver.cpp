// driver.cpp: replicates and the step, shared by the viewed and the headless run.
#include "run/run.h"

#include "model/model.h"
#include "output/output.h"

#include <cmath>   // std::trunc
#include <cstdlib> // rand

// Hooks of the headless run in progress; null in a viewed run.
static const HeadlessHooks* sHeadlessHooks = nullptr;

// True when a population data or CV file is wanted.
static bool PopulationFileOn() { return gFileOut[0] != 0 || gFileOut[1] != 0; }

// Builds a fresh replicate: field, genome layout, blocks, resources, founders, clock-0 row.
// NOTE: the order matters: blocks overwrite ground tiles, and resources and founders go
// only on open ground.
void StartReplicate() {
    gExitFlag = 0;
    ClearWorld();
    SetGenes();
    TileWorld();
    if (gBlocksSwitch != 0) SetBlocks();
    SetResources();
    SetVizuraz(gSetVizuraz);
    if (PopulationFileOn()) WriteFirstPopulation();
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
        int r = rand() % 100 + 1;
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
        gExitFlag = 2;
    } else {
        gReplicateCounter++;
        gExitFlag = 1;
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
    }
    if (gMasterClock == gStopTime) EndReplicate(headless);
}

// Runs every replicate back to back with no view; returns when the run is over.
void NoGraphics(const HeadlessHooks& hooks) {
    sHeadlessHooks = &hooks;
    do {
        StartReplicate();
        do {
            StepSimulation();
            CheckOutputTime(true);
            if (hooks.stopTest != nullptr) hooks.stopTest(hooks.ctx);
        } while (gExitFlag <= 0);
    } while (gExitFlag != 2);
    sHeadlessHooks = nullptr;
}
