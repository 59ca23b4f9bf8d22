// replace_dialog.cpp: the Replace / Cancel question before a run overwrites an earlier run's files.
#include "dialogs/replace_dialog.h"

namespace {
// Names listed in the dialog; a run of eight replicates has a dozen files.
const size_t kListedFiles = 8;
} // namespace

// Asks whether the files of the run stem in folder may be overwritten; true for Replace.
// NOTE: Cancel is the default, so that Return pressed out of habit loses nothing.
bool AskReplaceFiles(GtkWidget* parent, const std::string& stem, const std::string& folder,
                     const std::vector<std::string>& files) {
    GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(parent), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                               "Files of run \"%s\" are already in %s", stem.c_str(), folder.c_str());
    std::string list;
    for (size_t i = 0; i < files.size() && i < kListedFiles; i++) list += "    " + files[i] + "\n";
    if (files.size() > kListedFiles) list += "    and " + std::to_string(files.size() - kListedFiles) + " more\n";
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog),
                                             "%s\nReplace overwrites them with the files of this run. Cancel goes "
                                             "back to the settings, where another file name or folder keeps them.",
                                             list.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Replace Files?");
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_Replace", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    const bool replace = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
    return replace;
}
