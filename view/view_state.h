// view_state.h: the view's plain settings that start-up resets (no GL here).
#pragma once

// Camera start position and the view's switches, set once at start-up.
void SetViewDefaults();
// The overlay font's advance widths, filled once at start-up.
void SetLetterWidths();
