// settings_window.h: the settings window, where the user sets up a run and starts it.
#pragma once

#include "settings/settings.h" // SettingsForm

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

// The output folder (gFilePath) as a user looks for it: absolute, without the closing "/".
std::string ShownOutputFolder();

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

// Shows message in the Invalid Input dialog beside the entry of key, which has the focus after.
void ShowInvalid(GtkWidget* window, const char* message, const char* key);
// Every entry's text and every switch's state as the window holds them.
SettingsForm WindowForm(GtkWidget* window);
// Shows form in the window's entries and switches.
void ShowForm(GtkWidget* window, SettingsForm& form);
// Reads the Seed entry: *given false when it is empty, else *seed; false, after showing its
// message, when it holds no seed.
bool ReadSeedEntry(GtkWidget* window, bool* given, unsigned* seed);

// ---------------------------------------------------------------------------
// Settings files in the window (settings_files_gui.cpp)
// ---------------------------------------------------------------------------

// Adds the Load..., Save... and Defaults buttons and the status line to the window's button row.
void AddFileButtons(GtkWidget* window, GtkWidget* buttonRow);
// Fills the window from the settings file at path (and its Seed entry from the file's seed);
// false with *error naming the file, line and key at fault, the window unchanged.
bool LoadSettingsInto(GtkWidget* window, const std::string& path, std::string* error);
// Writes the window's values, and its seed when one is given, to path as a settings file; false
// after showing the Invalid Input dialog for a bad value (*error empty), or with *error set when
// the file cannot be written.
bool SaveSettingsFrom(GtkWidget* window, const std::string& path, std::string* error);
// Every entry and switch back to its default; the Seed entry empty.
void ShowDefaults(GtkWidget* window);
// The window's status line, what the last Load, Save or start-up did: its short text, a new
// line, and the whole story from its tooltip; "\n" when it says nothing.
std::string StatusText(GtkWidget* window);

// Start-up: the next settings window opens with the last settings used, when they can be read;
// the remembered seed fills the Seed entry unless a seed was given on the command line. A
// remembered file that cannot be used leaves the defaults and a note in the status line.
void RecallLastSettings();
// Shows what RecallLastSettings found in a newly built window (once).
void ShowStartSettings(GtkWidget* window);
// Run accepted the window's values: the next window of this process shows them as they were typed.
void KeepRunValues(GtkWidget* window);
// A run starts: its settings, with its seed when the user chose one, become the last used;
// a failure is only noted on standard error, the run goes on.
void RememberLastSettings();
