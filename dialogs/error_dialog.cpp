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

// Where a dialog of size w x h goes so that it does not cover near, a widget of parent: below it,
// or above it when there is no room below, within the monitor's work area.
static void PlaceBeside(GtkWidget* dialog, GtkWidget* parent, GtkWidget* near, int w, int h) {
    GdkWindow* top = gtk_widget_get_window(parent);
    int ox = 0, oy = 0, x = 0, y = 0;
    gdk_window_get_origin(top, &ox, &oy);
    gtk_widget_translate_coordinates(near, parent, 0, 0, &x, &y);
    const int left = ox + x, upper = oy + y, lower = upper + gtk_widget_get_allocated_height(near);
    GdkRectangle area;
    gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(gdk_window_get_display(top), top), &area);
    const int kTitleBar = 32, kGap = 8; // a window manager's title bar goes above the dialog
    int dy = lower + kGap + kTitleBar;
    if (dy + h > area.y + area.height) dy = upper - kGap - h;
    int dx = left;
    if (dx + w > area.x + area.width) dx = area.x + area.width - w;
    gtk_window_move(GTK_WINDOW(dialog), dx < area.x ? area.x : dx, dy < area.y + kTitleBar ? area.y + kTitleBar : dy);
}

// The dialog and the widget it must not cover, while its frame is awaited.
struct KeepOff {
    GtkWidget *dialog, *parent, *near;
    int waited; // ticks so far
    guint source;
};

// Once the dialog is on screen with its window manager's frame (known only then), moves it up or
// down when the frame still reaches over the widget; runs from the dialog's own loop.
static gboolean keep_off_tick(gpointer data) {
    auto* k = static_cast<KeepOff*>(data);
    if (!gtk_widget_get_mapped(k->dialog) || ++k->waited < 3) return G_SOURCE_CONTINUE;
    k->source = 0;
    GdkRectangle frame;
    gdk_window_get_frame_extents(gtk_widget_get_window(k->dialog), &frame);
    int ox = 0, oy = 0, x = 0, y = 0, dx = 0, dy = 0;
    gdk_window_get_origin(gtk_widget_get_window(k->parent), &ox, &oy);
    gtk_widget_translate_coordinates(k->near, k->parent, 0, 0, &x, &y);
    const int upper = oy + y, lower = upper + gtk_widget_get_allocated_height(k->near);
    if (frame.y + frame.height <= upper || frame.y >= lower) return G_SOURCE_REMOVE; // clear of it
    // NOTE: gtk_window_get_position answers in the terms gtk_window_move takes (frame or client).
    gtk_window_get_position(GTK_WINDOW(k->dialog), &dx, &dy);
    const int kGap = 8;
    if (frame.y < upper)
        gtk_window_move(GTK_WINDOW(k->dialog), dx, dy - (frame.y + frame.height - (upper - kGap)));
    else
        gtk_window_move(GTK_WINDOW(k->dialog), dx, dy + (lower + kGap - frame.y));
    return G_SOURCE_REMOVE;
}

// Builds the dialog, shows it (beside near when given) and runs its loop until it is dismissed.
static void RunDialog(const char* message, const char* title, bool modal, GtkWidget* parent, GtkWidget* near) {
    // An ordinary top-level window: a popup window gets no keyboard input without a window manager.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (modal) gtk_window_set_modal(GTK_WINDOW(window), TRUE);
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

    if (parent != nullptr) {
        // Kept above its window by window managers, and closed with it.
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(parent));
        gtk_window_set_destroy_with_parent(GTK_WINDOW(window), TRUE);
    }
    if (parent != nullptr && near != nullptr && gtk_widget_get_realized(near)) {
        // The message wraps, so its height follows the width the dialog takes.
        int minW = 0, w = 0, minH = 0, h = 0;
        gtk_widget_show_all(outer);
        gtk_widget_get_preferred_width(window, &minW, &w);
        gtk_widget_get_preferred_height_for_width(window, w, &minH, &h);
        PlaceBeside(window, parent, near, w, h);
    } else {
        gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_MOUSE);
    }

    // The grab needs the window on screen first.
    gtk_widget_show_all(window);
    KeepOff keep = {window, parent, near, 0, 0};
    if (parent != nullptr && near != nullptr && gtk_widget_get_realized(near))
        keep.source = g_timeout_add(20, keep_off_tick, &keep);
    if (modal) gtk_grab_add(window);
    gtk_main();
    if (keep.source != 0) g_source_remove(keep.source);
    if (modal) gtk_grab_remove(window);
    gtk_widget_destroy(window);
}

// Shows message in a dialog titled title at the mouse pointer and returns once it is dismissed.
void ErrorDialog(const char* message, const char* title, bool modal) {
    RunDialog(message, title, modal, nullptr, nullptr);
}

// Shows message in a modal dialog over parent, placed so that near stays in sight.
void ErrorDialogBeside(const char* message, const char* title, GtkWidget* parent, GtkWidget* near) {
    RunDialog(message, title, true, parent, near);
}
