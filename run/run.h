// run.h: the run driver shared by the viewed and the headless run.
#pragma once

// What the headless loop calls besides the simulation. Either hook may be null.
struct HeadlessHooks {
    void (*progress)(void* ctx);  // after every clock advance (progress display)
    void (*stopTest)(void* ctx);  // after every step; sets gExitFlag to 2 to end the run
    void* ctx;                    // handed back to both hooks
};

// Builds a fresh replicate: field, genome layout, blocks, resources, founders, clock-0 row.
void StartReplicate();
// Advances the clock one step and runs migration, bottleneck, behaviour and resupply.
void StepSimulation();
// At output times: statistics and the data row; at the stop time the end of the replicate.
// headless: the last replicate's survivors and lists are emptied here; the viewed run leaves
// them to its teardown.
void CheckOutputTime(bool headless);
// Runs every replicate back to back with no view; returns when the run is over.
void NoGraphics(const HeadlessHooks& hooks);
