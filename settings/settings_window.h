// settings_window.h: the settings window, where the user sets up a run and starts it.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

// What the window says above its buttons about the run before: where its files are and its seed;
// empty before the first run of the program; per program.
extern std::string gRunNote;

// Settings a snapshot fixes for the coming run (KEY, VALUE): the window shows them with these
// values, greyed out, with a tooltip naming file, and puts the values back before it checks the
// settings, whatever was entered meanwhile. An empty list lifts it.
void FixSnapshotSettings(const std::string& file, const std::vector<std::pair<std::string, std::string>>& values);

// Builds the settings window with every widget showing the current settings; not yet shown.
GtkWidget* CreateOptionsWindow();
// Shows the settings window and waits until the user runs with valid settings (gGTKAnswer 1)
// or exits (gGTKAnswer 2); the window is gone when it returns. Returns gGTKAnswer != 0.
int OptionsScreen();

// The widget the settings window holds under key; an unknown key stops the program.
GtkWidget* GetData(GtkWidget* window, const char* key);

// Reads and checks every setting, storing each accepted value; on success ends the window's
// loop and returns 1, else shows the failed setting's message and returns 0.
int actionOptions(GtkWidget* widget, GtkWidget* window);

// Keeps only the leading integer of an entry's text as the user types.
void integer_entry_changed(GtkEditable* entry, gpointer data);
// Keeps only the leading real number of an entry's text as the user types.
void real_entry_changed(GtkEditable* entry, gpointer data);

// The Run button: validates, then leaves the answer at 1.
void run_clicked(GtkWidget* widget, gpointer window);
// The Help button: opens the Help window (or brings it to the front).
void help_clicked(GtkWidget* button, gpointer window);
// The Exit button and closing the window: ends the window's loop with answer 2.
void exit_clicked(GtkWidget* widget, gpointer data);
// Return anywhere in the window runs the validation; other keys go on to the focused widget.
gboolean key_pressed3(GtkWidget* widget, GdkEventKey* event, gpointer window);
