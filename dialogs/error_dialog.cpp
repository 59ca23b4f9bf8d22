// error_dialog.cpp: the modal message dialog with its icon, Ok button and nested event loop.
#include "dialogs/error_dialog.h"

int gGTKAnswer = 1; // per program: set to 1 before the settings window opens

// White disc shaded at its rim with light greys, red exclamation mark, transparent around.
const char* const error_xpm[] = {
    "40 40 14 1",
    "  c None",
    ".  c #FFFFFF",
    "a  c #F6F6F6",
    "b  c #EBEBEB",
    "c  c #DEDEDE",
    "d  c #CFCFCF",
    "e  c #BDBDBD",
    "f  c #A6A6A6",
    "g  c #8C8C8C",
    "r  c #B00000",
    "s  c #D40000",
    "t  c #E83030",
    "u  c #F07070",
    "v  c #F8B4B4",
    "                                        ",
    "               gffffffffg               ",
    "            gffeeebbbbeeeffg            ",
    "          gfeebbbbbbbbbbbbeefg          ",
    "        gfeebbbaaaaaaaaaabbbeefg        ",
    "       gfebbaaa..........aaabcefg       ",
    "      gfebbaa..............aaccefg      ",
    "     gfebaa......uuuuuu......aacefg     ",
    "    gfebaa......vttttttv......aacefg    ",
    "    febaa.......uttttttu.......bbcef    ",
    "   gebba........vttttttv........bcceg   ",
    "   feba..........ttttts..........bdef   ",
    "  gebaa..........ttttts..........bbdeg  ",
    "  feba...........tttttt...........bdef  ",
    "  fbba...........ttttst...........bddf  ",
    " geba............ttttst............bdeg ",
    " feba............utttsu............bdef ",
    " feba............uttssu............bdef ",
    " fbba............uttssu............bddf ",
    " fbba............vttssv............bddf ",
    " fbba............vttssv............bddf ",
    " fbba............vtsssv............bddf ",
    " feba.............tssr.............bdef ",
    " feba.............tssr.............bdef ",
    " geba.............tsst.............bdeg ",
    "  fbba............uuuu............bddf  ",
    "  feba............................bdef  ",
    "  gebaa...........vuuv...........bbdeg  ",
    "   feba..........vtsrtv..........bdef   ",
    "   gecca.........tsrrrt.........bddeg   ",
    "    fecaa........ssrrrr........bbdef    ",
    "    gfecab.......tsrrrt.......bbdefg    ",
    "     gfecbb......vtrrtv......bbdefg     ",
    "      gfeccbb.....vuuv.....bbddefg      ",
    "       gfecdbbb..........bbbddefg       ",
    "        gfeedddbbbbbbbbbbdddeefg        ",
    "          gfeeddddddddddddeefg          ",
    "            gffeeeddddeeeffg            ",
    "               gffffffffg               ",
    "                                        "
};

// The Ok button: sets the answer to 1 and ends the dialog's loop.
void ok_click(GtkWidget* /*widget*/, void* answer) {
    *static_cast<int*>(answer) = 1;
    gtk_main_quit();
}

// Closing the dialog from its frame: ends the loop like Ok but leaves the answer alone.
// NOTE: the window is not destroyed here; ErrorDialog destroys it once its loop has ended.
static gboolean dialog_deleted(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer /*data*/) {
    gtk_main_quit();
    return TRUE;
}

// Packs child into box; expand and fill as given, no padding.
static void Pack(GtkWidget* box, GtkWidget* child, bool expand) {
    gtk_box_pack_start(GTK_BOX(box), child, expand ? TRUE : FALSE, TRUE, 0);
}

// The row of the icon and the message.
static GtkWidget* MessageRow(const char* message) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_xpm_data(const_cast<const char**>(error_xpm));
    GtkWidget* icon = gtk_image_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
    Pack(row, icon, false);
    GtkWidget* label = gtk_label_new(message);
    // Long messages wrap so that the dialog stays small.
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 32);
    gtk_widget_set_margin_start(label, 10);
    gtk_widget_set_margin_end(label, 10);
    gtk_widget_set_margin_top(label, 10);
    gtk_widget_set_margin_bottom(label, 10);
    Pack(row, label, true);
    return row;
}

// The row of the Ok button, which Return activates.
static GtkWidget* ButtonRow(GtkWidget* window) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 5);
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    gtk_container_set_border_width(GTK_CONTAINER(row), 8);
    gtk_widget_set_size_request(row, 190, 50);
    GtkWidget* ok = gtk_button_new_with_label("Ok");
    Pack(row, ok, true);
    gtk_widget_set_can_default(ok, TRUE);
    gtk_widget_set_can_focus(ok, TRUE);
    gtk_window_set_default(GTK_WINDOW(window), ok);
    gtk_widget_grab_focus(ok);
    g_signal_connect(ok, "clicked", G_CALLBACK(ok_click), &gGTKAnswer);
    return row;
}

// Shows message in a dialog titled title and returns once the user has dismissed it.
void ErrorDialog(const char* message, const char* title, bool modal) {
    // An ordinary top-level window: a popup window gets no keyboard input without a window manager.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (modal) gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_MOUSE);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_container_set_border_width(GTK_CONTAINER(window), 5);
    gtk_window_set_default_size(GTK_WINDOW(window), 255, 110);
    gtk_widget_set_size_request(window, 255, 110);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    g_signal_connect(window, "delete-event", G_CALLBACK(dialog_deleted), nullptr);

    GtkWidget* outer = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    gtk_container_add(GTK_CONTAINER(window), outer);
    GtkWidget* inner = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
    Pack(outer, inner, true);
    Pack(inner, MessageRow(message), true);
    Pack(inner, gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), false);
    Pack(inner, ButtonRow(window), false);

    // The grab needs the window on screen first.
    gtk_widget_show_all(window);
    if (modal) gtk_grab_add(window);
    gtk_main();
    if (modal) gtk_grab_remove(window);
    gtk_widget_destroy(window);
}
