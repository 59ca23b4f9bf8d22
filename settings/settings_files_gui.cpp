// settings_files_gui.cpp: the settings window's Load..., Save... and Defaults buttons, and the
// last settings used, shown again when the program next starts.
#include "settings/settings_window.h"

#include "dialogs/error_dialog.h" // ErrorDialogBeside
#include "output/output.h"        // gFilePath
#include "run/seed.h"             // gRunSeed, gSeedRequested

#include <cstdio>
#include <string>

namespace {

// What the next window opens with: the last settings used found by RecallLastSettings, or the
// values of the run just started (KeepRunValues).
SettingsForm sStartForm;
bool sStartFound = false;   // sStartForm holds them
bool sStartPending = false; // the next window has yet to show them
bool sStartRemembered = false; // they come from the remembered file, not from this process
std::string sStartNote;     // why the remembered file was not used, or ""

// Folder the file choosers open in: the output folder at first, then the last one used.
std::string sChooserFolder;

// Sets the window's status line to a short text; the whole story is in its tooltip.
void SetStatus(GtkWidget* window, const std::string& text, const std::string& whole) {
    GtkWidget* status = GetData(window, "status");
    gtk_label_set_text(GTK_LABEL(status), text.c_str());
    gtk_widget_set_tooltip_text(status, whole.empty() ? nullptr : whole.c_str());
}

// The file name of path without its folder.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Checks the window's values as Run would, showing the Invalid Input dialog for a bad one; the
// settings file of them when they pass.
bool WindowSettingsText(GtkWidget* window, std::string* text) {
    SettingsForm form = WindowForm(window);
    const char* message = nullptr;
    const char* key = nullptr;
    if (!FormSettingsText(form, false, 0, nullptr, &message, &key)) {
        ShowInvalid(window, message, key);
        return false;
    }
    bool given = false;
    unsigned seed = 0;
    if (!ReadSeedEntry(window, &given, &seed)) return false;
    return FormSettingsText(form, given, seed, text, &message, &key);
}

// Asks for a settings file to open or to save into; "" when the user cancels.
std::string ChooseFile(GtkWidget* window, bool save) {
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        save ? "Save Settings" : "Load Settings", GTK_WINDOW(window),
        save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_local_only(fc, TRUE);
    if (sChooserFolder.empty()) sChooserFolder = gFilePath;
    gtk_file_chooser_set_current_folder(fc, sChooserFolder.c_str());
    if (save) {
        gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
        const std::string stem = gtk_entry_get_text(GTK_ENTRY(GetData(window, "sFilename")));
        gtk_file_chooser_set_current_name(fc, ((stem.empty() ? "Vizuraz" : stem) + " Settings.txt").c_str());
    } else {
        GtkFileFilter* settings = gtk_file_filter_new();
        gtk_file_filter_set_name(settings, "Settings files (*Settings.txt)");
        gtk_file_filter_add_pattern(settings, "*Settings.txt");
        gtk_file_filter_add_pattern(settings, "*.txt");
        gtk_file_chooser_add_filter(fc, settings);
        GtkFileFilter* all = gtk_file_filter_new();
        gtk_file_filter_set_name(all, "All files");
        gtk_file_filter_add_pattern(all, "*");
        gtk_file_chooser_add_filter(fc, all);
    }
    std::string path;
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        gchar* name = gtk_file_chooser_get_filename(fc);
        if (name != nullptr) path = name;
        g_free(name);
        gchar* folder = gtk_file_chooser_get_current_folder(fc);
        if (folder != nullptr) sChooserFolder = folder;
        g_free(folder);
    }
    gtk_widget_destroy(chooser);
    return path;
}

void load_clicked(GtkWidget* button, gpointer window) {
    GtkWidget* w = static_cast<GtkWidget*>(window);
    const std::string path = ChooseFile(w, false);
    if (path.empty()) return;
    std::string error;
    if (!LoadSettingsInto(w, path, &error)) ErrorDialogBeside(error.c_str(), "Settings Not Loaded", w, button);
}

// NOTE: the values are checked before the file is chosen, so that a bad one is mended first.
void save_clicked(GtkWidget* button, gpointer window) {
    GtkWidget* w = static_cast<GtkWidget*>(window);
    std::string text;
    if (!WindowSettingsText(w, &text)) return;
    const std::string path = ChooseFile(w, true);
    if (path.empty()) return;
    std::string error;
    if (!SaveSettingsFrom(w, path, &error) && !error.empty())
        ErrorDialogBeside(error.c_str(), "Settings Not Saved", w, button);
}

void defaults_clicked(GtkWidget* /*button*/, gpointer window) { ShowDefaults(static_cast<GtkWidget*>(window)); }

// A button of the row with its tooltip and handler.
GtkWidget* AddButton(GtkWidget* row, GtkWidget* window, const char* label, const char* tip, GCallback handler) {
    GtkWidget* button = gtk_button_new_with_label(label);
    gtk_widget_set_tooltip_text(button, tip);
    g_signal_connect(button, "clicked", handler, window);
    gtk_box_pack_start(GTK_BOX(row), button, FALSE, FALSE, 0);
    return button;
}

} // namespace

// Adds the Load..., Save... and Defaults buttons and the status line to the button row.
void AddFileButtons(GtkWidget* window, GtkWidget* buttonRow) {
    AddButton(buttonRow, window, "Load\u2026",
              "Fill in the settings (and the seed, when it has one) from a settings file: the \"Settings.txt\" "
              "file every run writes beside its data, or one saved here.",
              G_CALLBACK(load_clicked));
    AddButton(buttonRow, window, "Save\u2026",
              "Save these settings (and the seed, when one is given) in a settings file, to load here later or "
              "to repeat with vizuraz-batch --settings FILE.",
              G_CALLBACK(save_clicked));
    AddButton(buttonRow, window, "Defaults", "Put every setting back to its default and empty the Seed.",
              G_CALLBACK(defaults_clicked));
    // The status line takes what room the row has left and never widens the window.
    GtkWidget* status = gtk_label_new("");
    gtk_label_set_ellipsize(GTK_LABEL(status), PANGO_ELLIPSIZE_END);
    gtk_label_set_width_chars(GTK_LABEL(status), 8);
    gtk_label_set_max_width_chars(GTK_LABEL(status), 8);
    gtk_label_set_xalign(GTK_LABEL(status), 0.0f);
    gtk_widget_set_hexpand(status, TRUE);
    gtk_box_pack_start(GTK_BOX(buttonRow), status, TRUE, TRUE, 6);
    g_object_set_data(G_OBJECT(window), "status", status);
}

// Fills the window from a settings file; the window stays as it was when the file is bad.
bool LoadSettingsInto(GtkWidget* window, const std::string& path, std::string* error) {
    SettingsForm form;
    SettingsFileData data;
    if (!ReadSettingsForm(path, &form, &data, error)) return false;
    ShowForm(window, form);
    // A file without a seed leaves the Seed entry as the user set it.
    if (data.hasSeed)
        gtk_entry_set_text(GTK_ENTRY(GetData(window, "nSeed")), std::to_string(data.seed).c_str());
    if (data.hasStartFrom)
        // The snapshot is chosen when the program starts, not in the window: say so, or the user
        // would take the run for a repeat of the file's.
        SetStatus(window, "Loaded " + BaseName(path) + " without its snapshot",
                  "Loaded " + path + ". Its run started from the snapshot \"" + data.startFrom +
                      "\", which this window does not use: start vizuraz --start-from FILE for that.");
    else
        SetStatus(window, "Loaded " + BaseName(path), "Loaded " + path);
    return true;
}

// Writes the window's values, checked as Run checks them, to path.
bool SaveSettingsFrom(GtkWidget* window, const std::string& path, std::string* error) {
    error->clear();
    std::string text;
    if (!WindowSettingsText(window, &text)) return false;
    if (!WriteFileWhole(path, text, error)) return false;
    SetStatus(window, "Saved " + BaseName(path), "Saved " + path);
    return true;
}

// Every entry and switch back to its default; the Seed entry empty.
void ShowDefaults(GtkWidget* window) {
    SettingsForm form = DefaultForm();
    ShowForm(window, form);
    gtk_entry_set_text(GTK_ENTRY(GetData(window, "nSeed")), "");
    SetStatus(window, "Default settings", "Every setting at its default");
}

std::string StatusText(GtkWidget* window) {
    GtkWidget* status = GetData(window, "status");
    gchar* whole = gtk_widget_get_tooltip_text(status);
    std::string text = std::string(gtk_label_get_text(GTK_LABEL(status))) + "\n" + (whole != nullptr ? whole : "");
    g_free(whole);
    return text;
}

// Start-up: finds the last settings used for the first window.
void RecallLastSettings() {
    SettingsFileData data;
    sStartFound = RecallSettings(&sStartForm, &data, &sStartNote);
    sStartPending = true;
    sStartRemembered = true;
    if (!sStartNote.empty()) fprintf(stderr, "Vizuraz: %s\n", sStartNote.c_str());
    // NOTE: a seed given on the command line wins over the remembered one.
    if (sStartFound && data.hasSeed && !gSeedRequested) {
        gRunSeed = data.seed;
        gSeedRequested = 1;
    }
}

// Shows what RecallLastSettings found in the first window built after it.
void ShowStartSettings(GtkWidget* window) {
    if (!sStartPending) return;
    sStartPending = false;
    if (sStartFound) {
        ShowForm(window, sStartForm);
        if (sStartRemembered)
            SetStatus(window, "Last settings used", "The settings of the last run, from " + LastSettingsPath());
    } else if (!sStartNote.empty()) {
        SetStatus(window, "Defaults (last settings unusable)", sStartNote);
    }
}

// A run starts: its settings become the last used; the seed only when the user chose it.
void RememberLastSettings() {
    std::string error;
    if (!RememberSettings(gSeedRequested != 0, gRunSeed, &error))
        fprintf(stderr, "Vizuraz: the settings of this run will not be offered next time: %s\n", error.c_str());
}

// Run accepted the window's values: the window opened next in this process shows them as typed.
// NOTE: built from the stored settings instead, the Length entry would show the width and the
// Width entry the length, and running again would turn the field round.
void KeepRunValues(GtkWidget* window) {
    sStartForm = WindowForm(window);
    sStartFound = true;
    sStartPending = true;
    sStartRemembered = false;
    sStartNote.clear();
}
