// view_state.cpp: the view's plain state reset at start-up; knows nothing of GL.
#include "view/view_state.h"

// Camera start position and the view's switches.
void SetViewDefaults() {}

// The overlay font's advance widths.
void SetLetterWidths() {}
