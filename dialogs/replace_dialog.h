// replace_dialog.h: the question asked before a run would overwrite the files of an earlier one.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

// Asks whether the files (names in folder) of the run stem may be overwritten, above parent;
// true for Replace, false for Cancel, Escape or closing the dialog.
bool AskReplaceFiles(GtkWidget* parent, const std::string& stem, const std::string& folder,
                     const std::vector<std::string>& files);
