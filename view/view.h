// view.h: the live 3-D view of a run.
#pragma once

// Opens the view window and runs the viewed run; never returns (the process ends in a frame).
void Graphics();
