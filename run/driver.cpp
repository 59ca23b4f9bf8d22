// driver.cpp: replicates and the step, shared by the viewed and the headless run.
#include "run/run.h"

// Runs every replicate back to back with no view.
void NoGraphics(const HeadlessHooks&) {}
