// progress_window.h: the headless run with its progress window and the Escape key.
#pragma once

// Runs the whole headless run with the progress window shown and Escape polled.
void NoGraphicsWithProgress();
