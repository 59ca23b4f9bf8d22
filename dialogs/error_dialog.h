// error_dialog.h: the modal message dialog that reports a rejected setting, and the shared answer.
#pragma once

#include <gtk/gtk.h>

// Answer of the settings window and its dialogs: 1 run (or Ok), 2 exit; set to 1 before the window opens.
extern int gGTKAnswer;

// The dialog's icon: a white disc with a red exclamation mark, 40 x 40 pixels, 14 colours.
extern const char* const error_xpm[];

// Shows message in a small dialog titled title at the mouse pointer and returns once it is dismissed.
// When modal, the program's other windows take no input meanwhile.
void ErrorDialog(const char* message, const char* title, bool modal);

// Shows message in a modal dialog that stays above parent, placed beside the widget near (below
// it, or above when the screen has no room below) so that the value it names stays in sight.
void ErrorDialogBeside(const char* message, const char* title, GtkWidget* parent, GtkWidget* near);

// The Ok button: sets the answer that answer points to to 1 and closes the dialog.
void ok_click(GtkWidget* widget, void* answer);
