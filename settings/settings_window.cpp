// settings_window.cpp: the settings window, built from the settings table: framed sections of entries
// and switches in three columns, and the buttons.
#include "settings/settings_window.h"

#include "dialogs/error_dialog.h" // ErrorDialog, gGTKAnswer
#include "dialogs/replace_dialog.h" // AskReplaceFiles
#include "output/output.h"         // gFilePath, ProbeOutputFolder, ExistingRunFiles
#include "run/seed.h"            // gRunSeed, gSeedRequested
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib> // strtol, strtod, abort
#include <cstring>
#include <string>
#include <vector>

std::string gRunNote;

namespace {

// Data name of the seed entry, which validation reads after the settings rows.
const char* const kSeedKey = "nSeed";
// Data name of the output folder's chooser button.
const char* const kFolderKey = "outputFolder";
const char* const kSeedMessage = "Invalid Seed parameter (leave it empty, or 0-4294967295).";

// The snapshot the coming run starts from and the settings it fixes; empty for an ordinary run.
std::string sSnapshotFile;
std::vector<std::pair<std::string, std::string>> sFixedSettings;

// The value the snapshot fixes key at, or null when key is not fixed.
const std::string* FixedValue(const char* key) {
    for (const auto& kv : sFixedSettings)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

// Width of numeric entries in characters: enough for "0.000025" and "4294967295".
const int kNumberChars = 10;

// Field label: text right-aligned in its cell.
GtkWidget* CreateLabel(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(label), 1.0f);
    return label;
}

// Editable entry showing text.
GtkWidget* CreateTextEntry(const char* text) {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), text);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), kNumberChars + 4);
    return entry;
}

// Integer entry: keeps a leading integer as the user types.
GtkWidget* CreateIntegerEntry(const char* text) {
    GtkWidget* entry = CreateTextEntry(text);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), kNumberChars);
    g_signal_connect(entry, "changed", G_CALLBACK(integer_entry_changed), nullptr);
    return entry;
}

// Real entry showing a fine value ("%.6lf"): keeps a leading real number as the user types.
GtkWidget* CreateRealEntry1(const char* text) {
    GtkWidget* entry = CreateTextEntry(text);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), kNumberChars);
    g_signal_connect(entry, "changed", G_CALLBACK(real_entry_changed), nullptr);
    return entry;
}

// Real entry showing a whole value ("%.0lf"): the same filter as the fine one.
GtkWidget* CreateRealEntry2(const char* text) { return CreateRealEntry1(text); }

// The entry of a row, of the row's kind, showing the current value.
GtkWidget* CreateEntryFor(const SettingRow& row) {
    std::string text = InitialText(row.key);
    switch (row.kind) {
    case kIntegerEntry: return CreateIntegerEntry(text.c_str());
    case kFineRealEntry: return CreateRealEntry1(text.c_str());
    case kCoarseRealEntry: return CreateRealEntry2(text.c_str());
    default: return CreateTextEntry(text.c_str());
    }
}

// The data name under which the window keeps the label of key.
std::string LabelName(const char* key) { return std::string("label:") + key; }

// Registers widget on window under key, with the row's tooltip on it and on its label.
void Register(GtkWidget* window, const SettingRow& row, GtkWidget* widget, GtkWidget* label) {
    g_object_set_data(G_OBJECT(window), row.key, widget);
    gtk_widget_set_tooltip_text(widget, row.place.tooltip);
    if (label != nullptr) {
        g_object_set_data(G_OBJECT(window), LabelName(row.key).c_str(), label);
        gtk_widget_set_tooltip_text(label, row.place.tooltip);
    }
}

// Places the widgets of one row in its section's grid.
// NOTE: the second radio button goes into the box its partner made, on the same line.
void AddRow(GtkWidget* window, GtkWidget* grid, const SettingRow& row, GtkWidget** radioBox) {
    const int line = row.place.line, col = 2 * row.place.pair;
    switch (row.kind) {
    case kCheckBox: {
        GtkWidget* box = gtk_check_button_new_with_label(row.place.label);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box), InitialActive(row.key));
        Register(window, row, box, nullptr);
        gtk_grid_attach(GTK_GRID(grid), box, col, line, 2, 1);
        return;
    }
    case kRadioEven: {
        GtkWidget* radio;
        if (*radioBox == nullptr) {
            *radioBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
            radio = gtk_radio_button_new_with_label(nullptr, row.place.label);
            GtkWidget* label = CreateLabel("Block Placement");
            gtk_grid_attach(GTK_GRID(grid), label, col, line, 1, 1);
            gtk_grid_attach(GTK_GRID(grid), *radioBox, col + 1, line, 1, 1);
            Register(window, row, radio, label);
        } else {
            GList* first = gtk_container_get_children(GTK_CONTAINER(*radioBox));
            radio = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(first->data), row.place.label);
            g_list_free(first);
            Register(window, row, radio, nullptr);
        }
        gtk_box_pack_start(GTK_BOX(*radioBox), radio, TRUE, TRUE, 5);
        return;
    }
    default: {
        GtkWidget* label = CreateLabel(row.place.label);
        GtkWidget* entry = CreateEntryFor(row);
        Register(window, row, entry, label);
        gtk_widget_set_hexpand(entry, TRUE);
        gtk_grid_attach(GTK_GRID(grid), label, col, line, 1, 1);
        gtk_grid_attach(GTK_GRID(grid), entry, col + 1, line, 1, 1);
        return;
    }
    }
}

// Radio buttons are set after both exist: setting one in a group clears the others.
void SetRadios(GtkWidget* window) {
    for (int i = 0; i < gSettingRowCount; i++)
        if (gSettingRows[i].kind == kRadioEven && InitialActive(gSettingRows[i].key))
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window, gSettingRows[i].key)), TRUE);
}

// Greys out the widgets (and their labels) whose switches are off, and those a snapshot fixes;
// their values stay and are still read and checked when the run starts.
void UpdateSensitivity(GtkWidget* window) {
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        bool on = FixedValue(row.key) == nullptr;
        for (const char* need : row.place.needs)
            if (need != nullptr && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(window, need)))) on = false;
        gtk_widget_set_sensitive(GetData(window, row.key), on);
        GtkWidget* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), LabelName(row.key).c_str()));
        if (label != nullptr) gtk_widget_set_sensitive(label, on);
    }
}

void switch_toggled(GtkToggleButton* /*button*/, gpointer window) { UpdateSensitivity(static_cast<GtkWidget*>(window)); }

// Shows the snapshot's values in the widgets of the settings it fixes.
// NOTE: a radio button set to 0 is skipped: its partner, set to 1, selects the pair.
void ShowFixedValues(GtkWidget* window) {
    for (const auto& kv : sFixedSettings) {
        GtkWidget* widget = GetData(window, kv.first.c_str());
        if (!GTK_IS_TOGGLE_BUTTON(widget))
            gtk_entry_set_text(GTK_ENTRY(widget), kv.second.c_str());
        else if (!GTK_IS_RADIO_BUTTON(widget) || kv.second == "1")
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), kv.second == "1");
    }
}

// Tells on the fixed settings' widgets and labels that the snapshot fixes them.
void MarkFixedSettings(GtkWidget* window) {
    const std::string tip = "Fixed by the snapshot \"" + sSnapshotFile +
                            "\": the run starts from its field, blocks, population and food.";
    for (const auto& kv : sFixedSettings) {
        const SettingRow* row = FindSetting(kv.first.c_str());
        const std::string text = tip + "\n" + (row != nullptr ? row->place.tooltip : "");
        gtk_widget_set_tooltip_text(GetData(window, kv.first.c_str()), text.c_str());
        auto* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), LabelName(kv.first.c_str()).c_str()));
        if (label != nullptr) gtk_widget_set_tooltip_text(label, text.c_str());
    }
}

// A framed section of the window titled title; *grid is the grid inside it for the rows.
GtkWidget* CreateSectionFrame(const char* title, GtkWidget** grid) {
    GtkWidget* frame = gtk_frame_new(title);
    gtk_frame_set_label_align(GTK_FRAME(frame), 0.05f, 0.5f);
    *grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(*grid), 2);
    gtk_grid_set_column_spacing(GTK_GRID(*grid), 6);
    gtk_container_set_border_width(GTK_CONTAINER(*grid), 4);
    gtk_container_add(GTK_CONTAINER(frame), *grid);
    return frame;
}

// A framed section of one labelled widget that fills the row, kept on window under key.
GtkWidget* CreateOneRowSection(GtkWidget* window, const char* title, const char* labelText, GtkWidget* widget,
                               const char* key, const char* tip) {
    GtkWidget* grid;
    GtkWidget* frame = CreateSectionFrame(title, &grid);
    GtkWidget* label = CreateLabel(labelText);
    gtk_widget_set_hexpand(widget, TRUE);
    gtk_widget_set_tooltip_text(widget, tip);
    gtk_widget_set_tooltip_text(label, tip);
    g_object_set_data(G_OBJECT(window), key, widget);
    gtk_grid_attach(GTK_GRID(grid), label, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), widget, 1, 0, 1, 1);
    return frame;
}

// The Seed section: empty takes a seed from the clock; a number repeats a run exactly.
// NOTE: the seed is no setting of the table: settings files record it on a line of its own.
GtkWidget* CreateSeedSection(GtkWidget* window) {
    GtkWidget* entry = CreateIntegerEntry(gSeedRequested ? std::to_string(gRunSeed).c_str() : "");
    gtk_entry_set_placeholder_text(GTK_ENTRY(entry), "from the clock");
    const char* tip = "Leave empty and every run gets a new seed from the clock. Give a number from 0 to "
                      "4294967295 to repeat a run: the same seed with the same settings gives the same files, "
                      "so a whole class can watch one run.";
    return CreateOneRowSection(window, "Random Numbers", "Seed", entry, kSeedKey, tip);
}

} // namespace

// The folder of the output files as a user looks for it: absolute, without the closing "/".
std::string ShownOutputFolder() {
    std::string folder = gFilePath;
    if (folder.empty() || folder[0] != '/') {
        char* cwd = g_get_current_dir();
        folder = std::string(cwd) + "/" + folder;
        g_free(cwd);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

namespace {

// The Output Folder section: where the run's files go, at first beside the program.
GtkWidget* CreateFolderSection(GtkWidget* window) {
    GtkWidget* chooser = gtk_file_chooser_button_new("Output Folder", GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    // NOTE: a folder that is gone leaves the button empty; the run then keeps the old path, and the
    // folder check says what is wrong with it.
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), ShownOutputFolder().c_str());
    const char* tip = "The folder that gets the run's files, at first the one beside the program. Files of "
                      "an earlier run with the same file name there are only replaced when you say so.";
    return CreateOneRowSection(window, "Output Folder", "Folder", chooser, kFolderKey, tip);
}

// The framed sections in their three columns, side by side; Tab visits a section's widgets top to
// bottom, then the next section below, then the next column.
GtkWidget* CreateSections(GtkWidget* window) {
    GtkWidget* columns = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(columns), 4);
    GtkWidget* column[3];
    for (GtkWidget*& c : column) {
        c = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
        gtk_box_pack_start(GTK_BOX(columns), c, TRUE, TRUE, 0);
    }
    for (int s = 0; s < kSectionCount; s++) {
        GtkWidget* grid;
        GtkWidget* frame = CreateSectionFrame(gSettingSections[s].title, &grid);
        gtk_box_pack_start(GTK_BOX(column[gSettingSections[s].column]), frame, FALSE, FALSE, 0);
        GtkWidget* radioBox = nullptr;
        for (int i = 0; i < gSettingRowCount; i++)
            if (gSettingRows[i].place.section == s) AddRow(window, grid, gSettingRows[i], &radioBox);
    }
    gtk_box_pack_start(GTK_BOX(column[2]), CreateSeedSection(window), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column[2]), CreateFolderSection(window), FALSE, FALSE, 0);
    SetRadios(window);
    ShowFixedValues(window);
    MarkFixedSettings(window);
    for (int i = 0; i < gSettingRowCount; i++)
        if (IsSwitch(gSettingRows[i].kind))
            g_signal_connect(GetData(window, gSettingRows[i].key), "toggled", G_CALLBACK(switch_toggled), window);
    UpdateSensitivity(window);
    return columns;
}

// Keeps only the numeric prefix of entry's text that the parse consumed; n == 0 clears it.
void CutToNumber(GtkEditable* entry, long n, bool moveCursor) {
    if (n == 0) {
        gtk_entry_set_text(GTK_ENTRY(entry), "");
    } else {
        // Limiting the length cuts the text; 0 lifts the limit again.
        gtk_entry_set_max_length(GTK_ENTRY(entry), static_cast<gint>(n));
        gtk_entry_set_max_length(GTK_ENTRY(entry), 0);
    }
    if (moveCursor) gtk_editable_set_position(entry, static_cast<gint>(n));
}

// Reads an entry's text through the settings table.
const char* EntryText(const char* key, void* window) {
    return gtk_entry_get_text(GTK_ENTRY(GetData(static_cast<GtkWidget*>(window), key)));
}

// Reads a check box or radio button through the settings table.
int SwitchActive(const char* key, void* window) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(static_cast<GtkWidget*>(window), key)));
}

// Scrolls the sections so that widget is in sight.
void ScrollIntoView(GtkWidget* window, GtkWidget* widget) {
    GtkWidget* scrolled = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), "sections"));
    GtkWidget* content = gtk_bin_get_child(GTK_BIN(gtk_bin_get_child(GTK_BIN(scrolled))));
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(widget, content, 0, 0, &x, &y)) return;
    const int h = gtk_widget_get_allocated_height(widget);
    GtkAdjustment* v = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled));
    const double top = gtk_adjustment_get_value(v), page = gtk_adjustment_get_page_size(v);
    if (y < top) gtk_adjustment_set_value(v, y - 8);
    else if (y + h > top + page) gtk_adjustment_set_value(v, y + h + 8 - page);
    while (gtk_events_pending()) gtk_main_iteration(); // let the dialog see where it now is
}

} // namespace

// Reports a rejected value: the entry of key is brought into sight, the message appears beside
// it, and afterwards the entry has the keyboard focus, ready for a new value.
// NOTE: a greyed-out entry that fails (a block count with even placement is still checked) is
// made editable again, or the user could not correct it; one a snapshot fixes stays as it is.
void ShowInvalid(GtkWidget* window, const char* message, const char* key) {
    GtkWidget* entry = GetData(window, key);
    if (!gtk_widget_is_sensitive(entry) && FixedValue(key) == nullptr) {
        gtk_widget_set_sensitive(entry, TRUE);
        auto* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), LabelName(key).c_str()));
        if (label != nullptr) gtk_widget_set_sensitive(label, TRUE);
    }
    ScrollIntoView(window, entry);
    ErrorDialogBeside(message, "Invalid Input", window, entry);
    gtk_widget_grab_focus(entry);
}

namespace {

// Takes the chosen output folder into gFilePath; false (with a message) when its path is too long.
bool TakeOutputFolder(GtkWidget* window) {
    GtkWidget* chooser = GetData(window, kFolderKey);
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    if (chosen == nullptr) return true; // nothing chosen: the folder as it was
    std::string folder = chosen;
    g_free(chosen);
    if (folder.empty() || folder.back() != '/') folder += "/";
    if (folder.size() >= sizeof gFilePath) {
        ErrorDialogBeside("The output folder's path is longer than 255 characters: choose another folder.",
                          "Output Folder", window, chooser);
        return false;
    }
    snprintf(gFilePath, sizeof gFilePath, "%s", folder.c_str());
    return true;
}

// True when the output folder can take files; otherwise says why.
// NOTE: checked before the run, so that a read-only or missing folder costs no run for nothing.
bool OutputFolderReady(GtkWidget* window) {
    std::string reason;
    if (ProbeOutputFolder(gFilePath, &reason)) return true;
    std::string message = std::string("Cannot write files in the output folder \"") + gFilePath + "\": " + reason + ".";
    fprintf(stderr, "Vizuraz: %s\n", message.c_str());
    ErrorDialogBeside(message.c_str(), "Output Folder", window, GetData(window, kFolderKey));
    return false;
}

// True when no file of an earlier run with this file name is in the output folder, or the user
// agrees to replace them.
bool ReplaceAllowed(GtkWidget* window) {
    const std::vector<std::string> files = ExistingRunFiles(gFilePath, gFile);
    return files.empty() || AskReplaceFiles(window, gFile, ShownOutputFolder(), files);
}

// Closing the window from its frame: the same as the Exit button.
// NOTE: the window is not destroyed here; OptionsScreen does that once its loop has ended.
gboolean window_deleted(GtkWidget* widget, GdkEvent* /*event*/, gpointer data) {
    exit_clicked(widget, data);
    return TRUE;
}

} // namespace

// Every entry's text and every switch's state as the window holds them.
SettingsForm WindowForm(GtkWidget* window) {
    SettingsForm form;
    for (int i = 0; i < gSettingRowCount; i++) {
        const char* key = gSettingRows[i].key;
        if (IsSwitch(gSettingRows[i].kind))
            form.active[key] = SwitchActive(key, window);
        else
            form.text[key] = EntryText(key, window);
    }
    return form;
}

// Shows form in the window: every entry and switch, and which entries apply.
void ShowForm(GtkWidget* window, SettingsForm& form) {
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        GtkWidget* widget = GetData(window, row.key);
        if (!IsSwitch(row.kind))
            gtk_entry_set_text(GTK_ENTRY(widget), form.text[row.key].c_str());
        else if (row.kind == kCheckBox || form.active[row.key]) // a radio button is set, never cleared
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), form.active[row.key]);
    }
    ShowFixedValues(window); // what a snapshot fixes stays as the snapshot has it
    UpdateSensitivity(window); // also greys an entry that ShowInvalid had made editable
}

// Reads the Seed entry: *given false when it is empty, else *seed; false, after its message,
// when it holds no seed.
bool ReadSeedEntry(GtkWidget* window, bool* given, unsigned* seed) {
    const std::string text = gtk_entry_get_text(GTK_ENTRY(GetData(window, kSeedKey)));
    *given = !text.empty();
    if (*given && !ParseSeedText(text, seed)) {
        ShowInvalid(window, kSeedMessage, kSeedKey);
        return false;
    }
    return true;
}

// Keeps only the leading integer of an entry's text as the user types.
void integer_entry_changed(GtkEditable* entry, gpointer data) {
    g_signal_handlers_block_by_func(entry, reinterpret_cast<gpointer>(integer_entry_changed), data);
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry));
    CutToNumber(entry, static_cast<long>(NumericPrefixLength(kIntegerEntry, text)), false);
    g_signal_handlers_unblock_by_func(entry, reinterpret_cast<gpointer>(integer_entry_changed), data);
}

// Keeps only the leading real number of an entry's text as the user types.
// NOTE: a lone "-" or "." is no number yet and is cleared, so values below 1 are typed as "0.5".
void real_entry_changed(GtkEditable* entry, gpointer data) {
    g_signal_handlers_block_by_func(entry, reinterpret_cast<gpointer>(real_entry_changed), data);
    const char* text = gtk_entry_get_text(GTK_ENTRY(entry));
    CutToNumber(entry, static_cast<long>(NumericPrefixLength(kFineRealEntry, text)), true);
    g_signal_handlers_unblock_by_func(entry, reinterpret_cast<gpointer>(real_entry_changed), data);
}

// Settings a snapshot fixes for the coming run, shown greyed out with their values.
void FixSnapshotSettings(const std::string& file, const std::vector<std::pair<std::string, std::string>>& values) {
    sSnapshotFile = file;
    sFixedSettings = values;
}

// The widget the settings window holds under key; an unknown key stops the program.
GtkWidget* GetData(GtkWidget* window, const char* key) {
    GtkWidget* widget = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), key));
    if (widget == nullptr) {
        fprintf(stderr, "No such data named ``%s''!\n", key);
        abort();
    }
    return widget;
}

// Reads and checks every setting; on the first failure shows its message and returns 0.
int actionOptions(GtkWidget* /*widget*/, GtkWidget* window) {
    ShowFixedValues(window); // a value put into a fixed setting meanwhile does not count
    SettingsSource source = {EntryText, SwitchActive, window};
    const char* message = nullptr;
    const char* key = nullptr;
    if (ValidateSettings(source, &message, &key) == 0) {
        ShowInvalid(window, message, key);
        return 0;
    }
    bool given = false;
    unsigned seed = 0;
    if (!ReadSeedEntry(window, &given, &seed)) return 0;
    gSeedRequested = given ? 1 : 0;
    if (given) gRunSeed = seed;
    // Cancel on the question leaves the window as it is, for another name or folder.
    if (!TakeOutputFolder(window) || !OutputFolderReady(window) || !ReplaceAllowed(window)) return 0;
    KeepRunValues(window);
    gtk_main_quit();
    return 1;
}

// The Run button: validates, then leaves the answer at 1.
void run_clicked(GtkWidget* widget, gpointer window) {
    actionOptions(widget, static_cast<GtkWidget*>(window));
    gGTKAnswer = 1;
}

// The Exit button and closing the window: ends the window's loop with answer 2.
void exit_clicked(GtkWidget* /*widget*/, gpointer /*data*/) {
    gtk_main_quit();
    gGTKAnswer = 2;
}

// Return anywhere in the window runs the validation; other keys go on to the focused widget.
gboolean key_pressed3(GtkWidget* widget, GdkEventKey* event, gpointer window) {
    if (event->keyval != GDK_KEY_Return) return FALSE;
    actionOptions(widget, static_cast<GtkWidget*>(window));
    return TRUE;
}

// Opens the window at its natural size, or smaller when the screen is: the sections then scroll.
static void FitToScreen(GtkWidget* window) {
    GtkRequisition natural;
    gtk_widget_get_preferred_size(window, nullptr, &natural);
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    const int kFrame = 40; // a window manager's title bar and borders
    const int w = natural.width < area.width - kFrame ? natural.width : area.width - kFrame;
    const int h = natural.height < area.height - kFrame ? natural.height : area.height - kFrame;
    gtk_window_set_default_size(GTK_WINDOW(window), w, h);
}

// Builds the settings window with every widget showing the current settings; not yet shown.
GtkWidget* CreateOptionsWindow() {
    // An ordinary top-level window: a popup window gets no keyboard input without a window manager.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Vizuraz! Settings");
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_container_set_border_width(GTK_CONTAINER(window), 2);

    GtkWidget* outer = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_container_add(GTK_CONTAINER(window), outer);
    // The sections scroll when the screen is too small for them; the buttons below always show.
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
    gtk_container_add(GTK_CONTAINER(scrolled), CreateSections(window));
    gtk_box_pack_start(GTK_BOX(outer), scrolled, TRUE, TRUE, 0);
    g_object_set_data(G_OBJECT(window), "sections", scrolled);

    // After a run: where its files went and its seed, selectable so that a path can be copied.
    if (!gRunNote.empty()) {
        GtkWidget* note = gtk_label_new(gRunNote.c_str());
        gtk_label_set_xalign(GTK_LABEL(note), 0.0f);
        gtk_label_set_selectable(GTK_LABEL(note), TRUE);
        // A long folder path wraps instead of widening the window beyond the screen.
        gtk_label_set_line_wrap(GTK_LABEL(note), TRUE);
        gtk_label_set_line_wrap_mode(GTK_LABEL(note), PANGO_WRAP_WORD_CHAR);
        gtk_label_set_max_width_chars(GTK_LABEL(note), 100);
        gtk_widget_set_margin_start(note, 6);
        gtk_box_pack_start(GTK_BOX(outer), note, FALSE, FALSE, 0);
        g_object_set_data(G_OBJECT(window), "runNote", note);
    }
    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(buttons), 4);
    gtk_box_pack_start(GTK_BOX(outer), buttons, FALSE, FALSE, 0);
    GtkWidget* run = gtk_button_new_with_label("Run Simulation");
    GtkWidget* exit = gtk_button_new_with_label(" Exit Program ");
    // Exit keeps the bottom-right corner it has always had; Run stands beside it.
    gtk_box_pack_end(GTK_BOX(buttons), exit, FALSE, FALSE, 0);
    gtk_box_pack_end(GTK_BOX(buttons), run, FALSE, FALSE, 0);
    GtkWidget* help = gtk_button_new_with_label("Help");
    gtk_box_pack_start(GTK_BOX(buttons), help, FALSE, FALSE, 0);
    AddFileButtons(window, buttons);
    g_signal_connect(help, "clicked", G_CALLBACK(help_clicked), window);
    g_signal_connect(run, "clicked", G_CALLBACK(run_clicked), window);
    g_signal_connect(exit, "clicked", G_CALLBACK(exit_clicked), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(key_pressed3), window);
    g_signal_connect(window, "delete-event", G_CALLBACK(window_deleted), nullptr);

    // The file name is what a user changes for each set of runs: start there.
    gtk_widget_grab_focus(GetData(window, "sFilename"));
    gtk_widget_show_all(outer); // hidden widgets take no room: show them before measuring
    FitToScreen(window);
    ShowStartSettings(window);
    return window;
}

// Shows the settings window until the user runs with valid settings or exits; the window is gone after.
int OptionsScreen() {
    GtkWidget* window = CreateOptionsWindow();
    gtk_widget_show_all(window);
    gtk_main();
    gtk_widget_destroy(window);
    while (gtk_events_pending()) gtk_main_iteration();
    return gGTKAnswer != 0;
}
