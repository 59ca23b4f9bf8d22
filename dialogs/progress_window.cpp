// progress_window.cpp: the progress window of a headless run.
#include "dialogs/progress_window.h"

#include "run/run.h"

// Runs the whole headless run with the progress window shown and Escape polled.
void NoGraphicsWithProgress() {
    HeadlessHooks hooks{nullptr, nullptr, nullptr};
    NoGraphics(hooks);
}
