// help_window.cpp: the Help window of the settings window: what the program models, what each
// setting means (from the settings table), the view's keys and where the files go.
#include "settings/settings_window.h"

#include "output/output.h" // gFilePath
#include "settings/settings.h"

#include <string>

namespace {

// The opening paragraph of the help text, placed before the list of settings.
const char* const kAbout =
    "Vizuraz simulates evolution in a small world. A population of Vizuraz (one is a Vibbet) lives on a "
    "field with obstacle blocks and three kinds of food: LNG (food for the long-term store), SHT (short-term "
    "energy, which pays for living, sensing and moving) and STR (structure, for body and eggs). Each Vibbet "
    "carries a diploid genome of 101 genes that set 23 traits: size, speed, sensing range, colour, gender, "
    "how much it puts into its eggs, which food it likes and more. They forage, grow, mate, lay eggs whose "
    "genomes come from meiosis with crossing over and mutation, and die of hunger, old age or too many "
    "matings. Watch the allele frequencies change as selection, drift, migration and bottlenecks act.\n";

// The list of the view's keys, placed after the settings and the note on the seed.
const char* const kKeys =
    "The view's keys (hold a key; no need to click the view):\n"
    "  Arrows: Up and Down move forward and back, Left and Right turn\n"
    "  K and , rise and sink; L and . tilt down and up; C slows the camera keys\n"
    "  P pauses and resumes; G hides the field; O hides the text; W wireframe; A the allele table\n"
    "  T target mode: Space kills the Vizuraz under the crosshair, R with it removes food there,\n"
    "    I follows a Vibbet and lists its state\n"
    "  F freezes the moment: \"NAME Snapshot Rep N T.sqlite\" (T the clock, such as 12.34) goes beside\n"
    "    the other files, to start new runs from (vizuraz --start-from FILE) or go on with this one\n"
    "    (vizuraz-batch --continue FILE)\n"
    "  H or F1 lists the keys and what the field shows\n"
    "  Escape ends the run; the files keep everything recorded so far.\n"
    "Without graphics a progress window shows the run; hold Escape to stop it.\n";

// The whole help text.
std::string HelpText() {
    std::string text = kAbout;
    text += "\nThe settings (hold the pointer over a setting for the same words):\n";
    // Settings are grouped by section: each section title is followed by the rows of gSettingRows
    // whose place.section equals that section, in table order, so a row whose section is outside 0
    // to kSectionCount - 1 is never listed.
    for (int s = 0; s < kSectionCount; s++) {
        text += std::string("\n") + gSettingSections[s].title + "\n";
        for (int i = 0; i < gSettingRowCount; i++) {
            const SettingRow& row = gSettingRows[i];
            // Each setting is one line "  label: tooltip", the same words the settings window
            // shows when the pointer rests on it.
            if (row.place.section == s) text += std::string("  ") + row.place.label + ": " + row.place.tooltip + "\n";
        }
    }
    text += "\nSeed: leave it empty for a new run each time; the same seed with the same settings gives the "
            "same files.\n\n";
    text += kKeys;
    text += "\nThe files: every run writes tab-delimited text files for spreadsheets, named by the Filename: "
            "\"NAME Info.txt\", \"NAME Population Data.txt\", \"NAME Population Data (CV).txt\", \"NAME "
            "Individuals Rep 1.txt\" and so on, and \"NAME Settings.txt\", with which vizuraz-batch --settings "
            "repeats the run. They go into the folder ";
    // gFilePath is read when the text is built, so the help names the output folder as it was when
    // the window opened; the text of an open window is never rebuilt.
    text += gFilePath;
    text += "\n";
    return text;
}

// At most one Help window at a time: non-null means it is open, and help_destroyed resets it so
// that the next click builds a new one.
GtkWidget* gHelp = nullptr; // the Help window while it is open

// Runs on "destroy" however the window goes: Close, the window manager, or the settings window
// taking it down with it.
void help_destroyed(GtkWidget*, gpointer) { gHelp = nullptr; }

} // namespace

// Opens the Help window beside the settings window, or brings it to the front when it is open.
void help_clicked(GtkWidget* /*button*/, gpointer window) {
    // A second click builds no second window; it raises the open one with its text and scroll
    // position as they were.
    if (gHelp != nullptr) {
        gtk_window_present(GTK_WINDOW(gHelp));
        return;
    }
    gHelp = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(gHelp), "Vizuraz Help");
    // Tied to the settings window and destroyed with it, so closing that window also closes the
    // help and clears gHelp through the destroy handler.
    gtk_window_set_transient_for(GTK_WINDOW(gHelp), GTK_WINDOW(window));
    gtk_window_set_destroy_with_parent(GTK_WINDOW(gHelp), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(gHelp), 620, 520);
    gtk_window_set_position(GTK_WINDOW(gHelp), GTK_WIN_POS_CENTER_ON_PARENT);
    g_signal_connect(gHelp, "destroy", G_CALLBACK(help_destroyed), nullptr);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_container_set_border_width(GTK_CONTAINER(box), 6);
    gtk_container_add(GTK_CONTAINER(gHelp), box);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    // No horizontal scrolling: with word wrap the lines fit the width, and a vertical bar appears
    // only when the text is taller than the window.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), 6);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), 6);
    const std::string text = HelpText();
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), -1);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
    GtkWidget* close = gtk_button_new_with_label("Close");
    // The swapped connection hands gHelp, not the button, to gtk_widget_destroy, so Close destroys
    // the whole window.
    g_signal_connect_swapped(close, "clicked", G_CALLBACK(gtk_widget_destroy), gHelp);
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    // Packed at the end, the button sits at the right of its row.
    gtk_box_pack_end(GTK_BOX(row), close, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
    gtk_widget_show_all(gHelp);
    // With the focus on Close, Enter or Space closes the window at once.
    gtk_widget_grab_focus(close);
}
