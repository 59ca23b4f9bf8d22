// graphics.cpp: the view window and its frame loop.
#include "view/view.h"

// Opens the view window and runs the viewed run.
void Graphics() {}
