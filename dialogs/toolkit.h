// toolkit.h: starting GTK for the program's windows.
#pragma once

// Starts GTK (with argc/argv, which may be null) for windows that draw without OpenGL and keeps
// numbers in the "C" locale; false when there is no display to show windows on.
bool StartToolkit(int* argc, char*** argv);
