// settings_window.cpp: the settings window: nine framed sections of entries and switches, Run and Exit.
#include "settings/settings_window.h"

#include "dialogs/error_dialog.h" // ErrorDialog, gGTKAnswer
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib> // strtol, strtod, abort
#include <cstring> // strncmp
#include <string>

namespace {

// What sits in a cell of the window's grid.
enum CellKind {
    kTitle,  // section title, near the left of its cell
    kLabel,  // field label, right-aligned
    kPlain,  // plain label with the default alignment
    kEntry,  // entry of the key's kind (text, integer, fine or coarse real)
    kCheck,  // check box with its text
    kRadios  // the Even / Random pair of block placement
};

// One cell of the window: its place, its widget, and the tooltip of an input widget.
struct Cell {
    int row, col;
    CellKind kind;
    const char* text;    // label or check box text
    const char* key;     // widget key of an input widget, else null
    const char* tooltip; // null for titles and labels
};

const char* const kResourceTip = "Make sure that the total number of resources entered in this section is less than 1000.";
const char* const kMateTip =
    "Select this option to turn on mate choice for vibbets that are more %s than the average living vibbet "
    "while the model runs. Turning on all three mate choice colors will result in males looking for darker "
    "females than average, but males may be so picky that the population crashes.";
const char* const kEvenTip = "This setting places the blocks evenly across the field. The number of blocks is "
                             "determined automatically by the size of the field.";
const char* const kRandomTip = "This setting places the blocks randomly across the field. Enter the number of "
                               "blocks to place below.";

// Every cell of the window but the frames and buttons, row by row.
const Cell kCells[] = {
    {0, 0, kTitle, "General", nullptr, nullptr},
    {0, 1, kCheck, "Graphics Enabled", "bGraphics", "Uncheck this box to turn graphics off for quicker results."},
    {0, 2, kTitle, "Resources", nullptr, nullptr},
    {0, 4, kTitle, "Output Files", nullptr, nullptr},
    {1, 0, kLabel, "Filename", nullptr, nullptr},
    {1, 1, kEntry, nullptr, "sFilename",
     "Change the filename for each set of runs, so you will not overwrite previously collected data. Use a "
     "filename of no more than 12 characters."},
    {1, 2, kLabel, "LNG Small", nullptr, nullptr},
    {1, 3, kEntry, nullptr, "nLNGSmall", kResourceTip},
    {1, 4, kCheck, "Information File on Run", "bInfoFile",
     "This is a basic simulation information file that details the settings you used for the run(s). The "
     "Filename above names this file and every other data file of the run, so change it for each set of runs "
     "to keep the data you collected earlier."},
    {2, 0, kLabel, "Number of Vizuraz", nullptr, nullptr},
    {2, 1, kEntry, nullptr, "nVizuraz", "Set the number of initial vibbets (10-500)."},
    {2, 2, kLabel, "LNG Medium", nullptr, nullptr},
    {2, 3, kEntry, nullptr, "nLNGMedium", kResourceTip},
    {2, 4, kCheck, "Trial Population Data", "bTrialPopData",
     "This is the population data file, which details the population-level metrics and population allele "
     "frequencies for the traits. The text file is delimited for use with any spreadsheet program."},
    {3, 0, kLabel, "Simulation End", nullptr, nullptr},
    {3, 1, kEntry, nullptr, "fSimEnd",
     "Limit entry in the range [10-2000]. Use a multiple of 10 for the Stop Time. Note that each replicate run "
     "will take this amount of time to complete, so plan your simulation time for the time available to run "
     "the model."},
    {3, 2, kLabel, "LNG Large", nullptr, nullptr},
    {3, 3, kEntry, nullptr, "nLNGLarge", kResourceTip},
    {3, 4, kCheck, "Trial Population Data (CV)", "bTrialPopDataCV",
     "This file provides a measure of variation called the Coefficient of Variation (CV) in the metrics "
     "reported in the Trial Population Data file."},
    {4, 0, kLabel, "Mutation Rate", nullptr, nullptr},
    {4, 1, kEntry, nullptr, "fMutationRate",
     "This is the approximate number of mutations per gamete at the time of meiosis (gamete formation). For "
     "example, an entry of 0.5 = approx. 1 mutation in 2 gametes, an entry of 2 = approx. 2 mutations per "
     "gamete, an entry of 0.01 = approx. 1 mutation per 100 gametes. Limit entry to range [0-5]."},
    {4, 2, kLabel, "SHT Small", nullptr, nullptr},
    {4, 3, kEntry, nullptr, "nSHTSmall", kResourceTip},
    {4, 4, kCheck, "Individual Data", "bIndividualData",
     "This file details individual vibbets that lived during the simulation run(s). One file is generated for "
     "each replicate run. A wealth of data on the individuals is here for analysis."},
    {5, 0, kLabel, "Number of Replicates", nullptr, nullptr},
    {5, 1, kEntry, nullptr, "nReplicates",
     "The model can be run between 1 and 8 times. Data from multiple runs is formatted for analysis in the "
     "output files."},
    {5, 2, kLabel, "SHT Medium", nullptr, nullptr},
    {5, 3, kEntry, nullptr, "nSHTMedium", kResourceTip},
    {5, 4, kTitle, "Field Size", nullptr, nullptr},
    {6, 0, kLabel, "Output Step", nullptr, nullptr},
    {6, 1, kEntry, nullptr, "nOutputStep",
     "This is the time increment for writing to the data files. Limit entry to the range [1-100] in multiples "
     "of 10. For example, a Simulation End of 500 with an Output Step of 20 writes the data 500/20 = 25 times. "
     "Make sure the number of outputs is less than 250, since most spreadsheet programs will choke on datasets "
     "with over 250 columns of data. Low values give more detail but slow the model down; high values run "
     "faster with less detail."},
    {6, 2, kLabel, "SHT Large", nullptr, nullptr},
    {6, 3, kEntry, nullptr, "nSHTLarge", kResourceTip},
    {6, 4, kPlain, "Width", nullptr, nullptr},
    {7, 0, kLabel, "Supply Rate (%)", nullptr, nullptr},
    {7, 1, kEntry, nullptr, "fSupplyRate",
     "This is the percentage chance that the field will be resupplied with resources each clock tick. For "
     "example, if set to 100, the field is reset every clock tick. If set to 25, it will be reset approximately "
     "every 4th clock tick. Limit entry to the range [1-100]."},
    {7, 2, kLabel, "STR Small", nullptr, nullptr},
    {7, 3, kEntry, nullptr, "nSTRSmall", kResourceTip},
    {7, 4, kEntry, nullptr, "nWidth", "This is the width of the field. Use 1000, 2000, or 3000."},
    {8, 0, kLabel, "Individual Fitness Cutoff", nullptr, nullptr},
    {8, 1, kEntry, nullptr, "nFitnessCutoff",
     "For the Individual Data file(s) that detail individual vibbets from the simulations, you can set a "
     "cutoff to control which vibbets are written to the file. The cutoff is the number of offspring a vibbet "
     "had, for males and females alike: 0 writes every vibbet, 2 writes only those with 2 or more offspring."},
    {8, 2, kLabel, "STR Medium", nullptr, nullptr},
    {8, 3, kEntry, nullptr, "nSTRMedium", kResourceTip},
    {8, 4, kPlain, "Length", nullptr, nullptr},
    {9, 0, kLabel, "Maximum Lifespan", nullptr, nullptr},
    {9, 1, kEntry, nullptr, "fMaxLifespan",
     "This sets an upper limit on the lifetime of a vibbet. Any vibbets that reach this age simply die of old "
     "age. Set to a value between 10 and 2000. To turn this feature off, simply set it to the Simulation Stop "
     "Time above."},
    {9, 2, kLabel, "STR Large", nullptr, nullptr},
    {9, 3, kEntry, nullptr, "nSTRLarge", kResourceTip},
    {9, 4, kEntry, nullptr, "nLength", "This is the length of the field. Use 1000, 2000, or 3000."},
    {10, 0, kLabel, "Crossover Events", nullptr, nullptr},
    {10, 1, kEntry, nullptr, "nCrossoverEvents",
     "This parameter sets the approximate number of crossover events per gamete formed. Set to 0 (zero) for no "
     "crossover during meiosis. Limit entry to 0-10."},
    {10, 2, kTitle, "Migration", nullptr, nullptr},
    {10, 3, kCheck, "Migration Enabled", "bMigration",
     "Enable this feature to trigger a migration event. Migrants will be randomly generated and enter the "
     "model."},
    {11, 0, kLabel, "Output Print Interval", nullptr, nullptr},
    {11, 1, kEntry, nullptr, "nOutputPrint",
     "This parameter sets the output print interval if the graphics are turned off. It has no bearing on the "
     "simulations - it only sets how frequently the model indicates how far along the simulation(s) have run. "
     "Set to 1, 5, 10, 50, or 100."},
    {11, 2, kLabel, "Number of Migrants", nullptr, nullptr},
    {11, 3, kEntry, nullptr, "nMigrantNumber", "This is the number of migrants that will be introduced."},
    {12, 0, kTitle, "Blocks", nullptr, nullptr},
    {12, 1, kCheck, "Blocks Enabled", "bBlocksSwitch",
     "This box enables/disables blocks on the field. Vizuraz cannot see through nor move through blocks in "
     "their world."},
    {12, 2, kLabel, "Migrant Time", nullptr, nullptr},
    {12, 3, kEntry, nullptr, "fMigrantTime",
     "This is the time when the migration event will occur (10-2000). Make sure you select a time that is "
     "before the Simulation Stop Time."},
    {13, 0, kLabel, "Block Placement", nullptr, nullptr},
    {13, 1, kRadios, nullptr, "bBlocksEven", nullptr},
    {13, 2, kTitle, "Mate Choice", nullptr, nullptr},
    {14, 0, kLabel, "Number of Blocks", nullptr, nullptr},
    {14, 1, kEntry, nullptr, "nBlocksNumber",
     "If random block placement is chosen, you may enter the number of blocks here. Limit entry to values from "
     "1 through 70% of the total available space, which can be calculated with this formula: Maximum Random "
     "Blocks = 0.00007 * Field size (length) * Field size (width)."},
    // The mate choice boxes give the colour their shared tooltip names.
    {14, 2, kCheck, "Red", "bMateRed", "red"},
    {14, 3, kCheck, "Blue", "bMateBlue", "blue"},
    {15, 0, kTitle, "Energy Costs", nullptr, nullptr},
    {15, 2, kCheck, "Green", "bMateGreen", "green"},
    {16, 0, kLabel, "Energy Cost: Basal", nullptr, nullptr},
    {16, 1, kEntry, nullptr, "fEnergyBasal",
     "This is the basal metabolic energy use of a vibbet in SHT energy units per turn."},
    {16, 2, kTitle, "Bottleneck", nullptr, nullptr},
    {16, 3, kCheck, "Bottleneck Enabled", "bBottleneck",
     "Enable this feature to trigger a bottleneck event during the simulation(s). When the bottleneck event "
     "occurs (entered below), some portion (entered below) will be randomly killed."},
    {17, 0, kLabel, "Energy Cost: Sensing", nullptr, nullptr},
    {17, 1, kEntry, nullptr, "fEnergySensing",
     "This energy use parameter is the amount of SHT energy units used per pixel of sight distance per turn for "
     "vibbets. The further vibbets can see, the more energy they burn. To turn this type of energy use off, set "
     "the value to 0 (zero)."},
    {17, 2, kLabel, "Bottleneck Time", nullptr, nullptr},
    {17, 3, kEntry, nullptr, "fBottleneckTime",
     "This is the bottleneck time (10-2000). Make sure it occurs before the Simulation Stop Time."},
    {18, 0, kLabel, "Energy Cost: Movement", nullptr, nullptr},
    {18, 1, kEntry, nullptr, "fEnergyMovement",
     "This is the amount of SHT energy units used per turn per speed class of the vibbet. Faster vibbets burn "
     "more energy when they move than slow vibbets."},
    {18, 2, kLabel, "Bottleneck Percent", nullptr, nullptr},
    {18, 3, kEntry, nullptr, "fBottleneckPercent",
     "This is the percent of the population that will be killed at the bottleneck event time. Set to 1-99."},
};

// A framed section: its first and last column and row.
struct Section {
    int col0, col1, row0, row1;
};
const Section kSections[] = {
    {0, 1, 0, 11}, {0, 1, 12, 14}, {0, 1, 15, 18}, {2, 3, 0, 9},  {2, 3, 10, 12},
    {2, 3, 13, 15}, {2, 3, 16, 18}, {4, 4, 0, 4},  {4, 4, 5, 9},
};

// Places widget in the grid from (col, row), spanning cols x rows cells, filling them.
void table_add(int col, int row, GtkWidget* table, GtkWidget* widget, int cols, int rows, int xpad, int ypad) {
    const GtkAttachOptions fill = static_cast<GtkAttachOptions>(GTK_EXPAND | GTK_FILL);
    gtk_table_attach(GTK_TABLE(table), widget, col, col + cols, row, row + rows, fill, fill, xpad, ypad);
}

// Field label: text right-aligned in its cell.
GtkWidget* CreateLabel(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_misc_set_alignment(GTK_MISC(label), 1.0f, 0.5f);
    return label;
}

// Section title: text near the left of its cell.
GtkWidget* CreateLabel2(const char* text) {
    GtkWidget* label = gtk_label_new(text);
    gtk_misc_set_alignment(GTK_MISC(label), 0.1f, 0.5f);
    return label;
}

// Editable entry showing text.
GtkWidget* CreateTextEntry(const char* text) {
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), text);
    return entry;
}

// Integer entry: keeps a leading integer as the user types.
GtkWidget* CreateIntegerEntry(const char* text) {
    GtkWidget* entry = CreateTextEntry(text);
    g_signal_connect(entry, "changed", G_CALLBACK(integer_entry_changed), nullptr);
    return entry;
}

// Real entry showing a fine value ("%.6lf"): keeps a leading real number as the user types.
GtkWidget* CreateRealEntry1(const char* text) {
    GtkWidget* entry = CreateTextEntry(text);
    g_signal_connect(entry, "changed", G_CALLBACK(real_entry_changed), nullptr);
    return entry;
}

// Real entry showing a whole value ("%.0lf"): the same filter as the fine one.
GtkWidget* CreateRealEntry2(const char* text) { return CreateRealEntry1(text); }

// The entry of key, of the kind the settings table gives it, showing the current value.
GtkWidget* CreateEntryFor(const char* key) {
    std::string text = InitialText(key);
    switch (SettingKindOf(key)) {
    case kIntegerEntry: return CreateIntegerEntry(text.c_str());
    case kFineRealEntry: return CreateRealEntry1(text.c_str());
    case kCoarseRealEntry: return CreateRealEntry2(text.c_str());
    default: return CreateTextEntry(text.c_str());
    }
}

// Registers widget on window under key, with its tooltip.
void Register(GtkWidget* window, const char* key, GtkWidget* widget, const char* tooltip) {
    g_object_set_data(G_OBJECT(window), key, widget);
    if (tooltip != nullptr) gtk_widget_set_tooltip_text(widget, tooltip);
}

// The Even / Random pair side by side, one of them selected from the current setting.
GtkWidget* CreateBlockRadios(GtkWidget* window) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    GtkWidget* even = gtk_radio_button_new_with_label(nullptr, "Even");
    GtkWidget* random = gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(even), "Random");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(even), InitialActive("bBlocksEven"));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(random), InitialActive("bBlocksRandom"));
    gtk_box_pack_start(GTK_BOX(box), even, TRUE, TRUE, 5);
    gtk_box_pack_start(GTK_BOX(box), random, TRUE, TRUE, 5);
    Register(window, "bBlocksEven", even, kEvenTip);
    Register(window, "bBlocksRandom", random, kRandomTip);
    return box;
}

// The widget of one cell, registered on window when it is an input widget.
GtkWidget* CreateCell(GtkWidget* window, const Cell& c) {
    switch (c.kind) {
    case kTitle: return CreateLabel2(c.text);
    case kLabel: return CreateLabel(c.text);
    case kPlain: return gtk_label_new(c.text);
    case kRadios: return CreateBlockRadios(window);
    case kEntry: {
        GtkWidget* entry = CreateEntryFor(c.key);
        Register(window, c.key, entry, c.tooltip);
        return entry;
    }
    case kCheck: {
        GtkWidget* box = gtk_check_button_new_with_label(c.text);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box), InitialActive(c.key));
        if (strncmp(c.key, "bMate", 5) == 0) {
            // The three mate choice boxes share one text that names their colour.
            char tip[512];
            snprintf(tip, sizeof tip, kMateTip, c.tooltip);
            Register(window, c.key, box, tip);
        } else {
            Register(window, c.key, box, c.tooltip);
        }
        return box;
    }
    }
    return nullptr;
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

// Closing the window from its frame: the same as the Exit button.
// NOTE: the window is not destroyed here; OptionsScreen does that once its loop has ended.
gboolean window_deleted(GtkWidget* widget, GdkEvent* /*event*/, gpointer data) {
    exit_clicked(widget, data);
    return TRUE;
}

} // namespace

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
    SettingsSource source = {EntryText, SwitchActive, window};
    const char* message = nullptr;
    if (ValidateSettings(source, &message) == 0) {
        ErrorDialog(message, "Invalid Input", true);
        return 0;
    }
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

// Builds the settings window with every widget showing the current settings; not yet shown.
GtkWidget* CreateOptionsWindow() {
    // An ordinary top-level window: a popup window gets no keyboard input without a window manager.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Vizuraz! Settings");
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_container_set_border_width(GTK_CONTAINER(window), 2);

    GtkWidget* table = gtk_table_new(25, 26, FALSE);
    gtk_container_add(GTK_CONTAINER(window), table);
    for (const Cell& c : kCells) table_add(c.col, c.row, table, CreateCell(window, c), 1, 1, 4, 4);
    // NOTE: the table draws its children from the last attached to the first, so the frames go in
    // after the widgets to lie behind them (a theme that fills frames would hide them otherwise).
    for (const Section& s : kSections)
        table_add(s.col0, s.row0, table, gtk_frame_new(nullptr), s.col1 - s.col0 + 1, s.row1 - s.row0 + 1, 0, 0);

    GtkWidget* run = gtk_button_new_with_label("Run Simulation");
    GtkWidget* exit = gtk_button_new_with_label(" Exit Program ");
    table_add(4, 17, table, run, 1, 1, 4, 4);
    table_add(4, 18, table, exit, 1, 1, 4, 4);
    g_signal_connect(run, "clicked", G_CALLBACK(run_clicked), window);
    g_signal_connect(exit, "clicked", G_CALLBACK(exit_clicked), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(key_pressed3), window);
    g_signal_connect(window, "delete-event", G_CALLBACK(window_deleted), nullptr);

    // The file name is what a user changes for each set of runs: start there.
    gtk_widget_grab_focus(GetData(window, "sFilename"));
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
