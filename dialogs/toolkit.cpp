// toolkit.cpp: starting GTK for the program's windows.
#include "dialogs/toolkit.h"

#include <gtk/gtk.h>

#include <clocale> // setlocale
#include <cstdlib> // getenv, setenv, unsetenv

bool StartToolkit(int* argc, char*** argv) {
    // Once started, the toolkit's threads may read the environment: it is not touched again.
    static bool started = false;
    if (started) return true;
    // GDK chooses OpenGL-capable visuals at start-up: the first start on an X server loads the
    // whole OpenGL driver for it (a software renderer with its compiler: about 30 ms here) and
    // leaves the choice on the server for later starts. None of our GTK windows draws with
    // OpenGL (the 3-D view has its own OpenGL context), so the probe is skipped.
    // A GDK_GL the user set is left alone.
    bool ours = std::getenv("GDK_GL") == nullptr;
    if (ours) setenv("GDK_GL", "disable", 1);
    started = gtk_init_check(argc, argv);
    // Programs started from ours get the environment we were given (GDK reads it only at start).
    if (ours) unsetenv("GDK_GL");
    if (!started) return false;
    // GTK takes the locale from the desktop; a German or French one would write "0,5" into the
    // data files and read "0.5" as 0. Numbers always use the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    return true;
}
