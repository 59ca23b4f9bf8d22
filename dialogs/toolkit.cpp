// toolkit.cpp: starting GTK for the program's windows.
#include "dialogs/toolkit.h"

#include <gtk/gtk.h>

#include <clocale> // setlocale
#include <cstdlib> // getenv, setenv, unsetenv

bool StartToolkit(int* argc, char*** argv) {
    // GDK looks for OpenGL visuals at start-up, and to do so loads the whole OpenGL driver (a
    // software renderer here, tens of megabytes), which costs each start several milliseconds,
    // while none of our GTK windows draws with OpenGL: the 3-D view has its own OpenGL context.
    // A GDK_GL the user set is left alone.
    bool ours = std::getenv("GDK_GL") == nullptr;
    if (ours) setenv("GDK_GL", "disable", 1);
    bool started = gtk_init_check(argc, argv);
    // Programs started from ours get the environment we were given (GDK reads it only at start).
    if (ours) unsetenv("GDK_GL");
    if (!started) return false;
    // GTK takes the locale from the desktop; a German or French one would write "0,5" into the
    // data files and read "0.5" as 0. Numbers always use the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    return true;
}
