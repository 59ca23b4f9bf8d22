// settings_screen_test.cpp: the settings window on a 1024 x 768 screen with a window manager,
// driven with real keys (xdotool through XTEST): it fits, Tab goes down each section, and a
// rejected value's dialog stays off its entry, which has the focus afterwards.
#include <gtest/gtest.h>

#include "dialogs/error_dialog.h"
#include "model/model.h"
#include "settings/settings.h"
#include "settings/settings_window.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

#include <clocale>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

GPid gWindowManager = 0; // the openbox this test started, or 0

// True when a window manager runs on the display.
bool WindowManagerRunning() {
    GdkScreen* screen = gdk_screen_get_default();
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

// Turns the main loop until done() or about seconds have passed; done()'s last answer.
template <typename F> bool SpinUntil(F done, double seconds = 10) {
    for (int i = 0; i < seconds * 200; i++) {
        while (gtk_events_pending()) gtk_main_iteration();
        if (done()) return true;
        g_usleep(5000);
    }
    return done();
}

// Presses keys with xdotool (XTEST), as a user's keyboard would, waiting until it has sent them.
void PressKeys(const std::vector<std::string>& keys) {
    std::vector<char*> argv = {const_cast<char*>("xdotool"), const_cast<char*>("key"),
                               const_cast<char*>("--delay"), const_cast<char*>("40")};
    for (const std::string& k : keys) argv.push_back(const_cast<char*>(k.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    GPid pid = 0;
    ASSERT_TRUE(g_spawn_async(nullptr, argv.data(), nullptr,
                              static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                              nullptr, &pid, &error))
        << (error ? error->message : "");
    bool finished = false;
    g_child_watch_add(pid, [](GPid p, gint, gpointer done) {
        *static_cast<bool*>(done) = true;
        g_spawn_close_pid(p);
    }, &finished);
    // NOTE: the loop keeps turning meanwhile, so the keys reach the window as they are pressed.
    ASSERT_TRUE(SpinUntil([&] { return finished; }));
    while (gtk_events_pending()) gtk_main_iteration();
}

// A rectangle on the screen.
struct Box {
    int x, y, w, h;
    bool Inside(const Box& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
    bool Overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// Where widget lies on the screen.
Box ScreenBox(GtkWidget* widget) {
    int ox = 0, oy = 0, x = 0, y = 0;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    return {ox + x, oy + y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
}

// Where a top-level window lies with its window manager's frame.
Box FrameBox(GtkWidget* window) {
    GdkRectangle r;
    gdk_window_get_frame_extents(gtk_widget_get_window(window), &r);
    return {r.x, r.y, r.width, r.height};
}

// The whole screen.
Box ScreenArea() {
    GdkRectangle r;
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &r);
    return {r.x, r.y, r.width, r.height};
}

// The shown top-level window titled title, or null.
GtkWidget* FindWindow(const char* title) {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
        if (t != nullptr && std::string(t) == title && gtk_widget_get_mapped(GTK_WIDGET(l->data))) found = GTK_WIDGET(l->data);
    }
    g_list_free(all);
    return found;
}

// The first button under root labelled text, or null.
GtkWidget* FindButton(GtkWidget* root, const char* text) {
    if (GTK_IS_BUTTON(root) && gtk_button_get_label(GTK_BUTTON(root)) != nullptr &&
        std::string(gtk_button_get_label(GTK_BUTTON(root))) == text)
        return root;
    if (!GTK_IS_CONTAINER(root)) return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    for (GList* l = children; l != nullptr && found == nullptr; l = l->next) found = FindButton(GTK_WIDGET(l->data), text);
    g_list_free(children);
    return found;
}

class SettingsScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display";
        setlocale(LC_NUMERIC, "C");
        if (!WindowManagerRunning()) {
            char* argv[] = {const_cast<char*>("openbox"), nullptr};
            ASSERT_TRUE(g_spawn_async(nullptr, argv, nullptr,
                                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                               G_SPAWN_STDERR_TO_DEV_NULL),
                                      nullptr, nullptr, &gWindowManager, nullptr))
                << "openbox is needed for this test";
            ASSERT_TRUE(SpinUntil(WindowManagerRunning)) << "openbox did not start";
        }
    }
    static void TearDownTestSuite() {
        if (gWindowManager != 0) kill(gWindowManager, SIGTERM);
    }
    // Opens the settings window at its place on the screen, framed and focused.
    void SetUp() override {
        ReadData();
        gGTKAnswer = 1;
        window_ = CreateOptionsWindow();
        gtk_widget_show_all(window_);
        gtk_window_present(GTK_WINDOW(window_));
        ASSERT_TRUE(SpinUntil([&] { return gtk_window_is_active(GTK_WINDOW(window_)) != 0; }))
            << "the settings window never got the keyboard";
    }
    void TearDown() override { gtk_widget_destroy(window_); }
    GtkWidget* Focus() const { return gtk_window_get_focus(GTK_WINDOW(window_)); }
    GtkWidget* window_ = nullptr;
};

// On a 1024 x 768 screen with a title bar the whole window lies on the screen, its buttons too,
// and the user may resize it.
TEST_F(SettingsScreenTest, WholeWindowWithButtonsOnScreen) {
    const Box screen = ScreenArea();
    EXPECT_TRUE(FrameBox(window_).Inside(screen))
        << "frame " << FrameBox(window_).x << "," << FrameBox(window_).y << " " << FrameBox(window_).w << "x"
        << FrameBox(window_).h;
    EXPECT_GT(FrameBox(window_).h, gtk_widget_get_allocated_height(window_)) << "no title bar: no window manager?";
    for (const char* label : {"Run Simulation", " Exit Program ", "Help", "Load\u2026", "Save\u2026", "Defaults"}) {
        GtkWidget* button = FindButton(window_, label);
        ASSERT_NE(button, nullptr) << label;
        EXPECT_TRUE(ScreenBox(button).Inside(screen)) << label;
    }
    EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(window_)));
}

// Tab goes down a section's entries, then into the next section below, then the next column;
// greyed-out entries are passed over.
TEST_F(SettingsScreenTest, TabGoesDownEachSectionThenTheNext) {
    const std::vector<const char*> order = {
        "sFilename", "nVizuraz", "fSimEnd", "fMutationRate", "nReplicates", "nOutputStep", "fSupplyRate",
        "nFitnessCutoff", "fMaxLifespan", "nCrossoverEvents", "nOutputPrint",        // General
        "bBlocksSwitch", "bBlocksEven",                                               // Blocks (count greyed)
        "nLNGSmall", "nLNGMedium", "nLNGLarge", "nSHTSmall", "nSHTMedium", "nSHTLarge", "nSTRSmall",
        "nSTRMedium", "nSTRLarge",                                                    // Resources
        "fEnergyBasal", "fEnergySensing", "fEnergyMovement", "bMateRed", "bMateGreen", "bMateBlue",
        "bMigration", "bBottleneck", "nLength", "nWidth", "bInfoFile",                // third column
    };
    gtk_widget_grab_focus(GetData(window_, order[0]));
    for (size_t i = 1; i < order.size(); i++) {
        PressKeys({"Tab"});
        ASSERT_TRUE(SpinUntil([&] { return Focus() == GetData(window_, order[i]); }, 2))
            << "Tab after " << order[i - 1] << " should reach " << order[i];
    }
}

// Return with a bad value: the Invalid Input dialog stays above the settings window without
// covering the entry at fault; after Ok the entry has the focus, even one that was greyed out.
TEST_F(SettingsScreenTest, DialogLeavesTheEntryInSightAndFocusesIt) {
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"sFilename", ""}, {"nVizuraz", "5"}, {"nWidth", "7"}, {"nBlocksNumber", "999"},
                 {"nSeed", "4294967296"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ReadData();
        const std::string before = gtk_entry_get_text(GTK_ENTRY(GetData(window_, c.key)));
        gtk_entry_set_text(GTK_ENTRY(GetData(window_, c.key)), c.text);
        GtkWidget* entry = GetData(window_, c.key);
        gtk_widget_grab_focus(GetData(window_, "nCrossoverEvents"));
        bool seen = false, transient = false, apart = false;
        int polls = 0;
        // The dialog runs its own loop inside the Return key's handler: look at it from there.
        std::function<bool()> look = [&] {
            GtkWidget* dialog = FindWindow("Invalid Input");
            if (dialog == nullptr || !gtk_window_is_active(GTK_WINDOW(dialog))) return false;
            if (++polls < 8) return false; // as a user sees it: once it has settled on the screen
            seen = true;
            transient = gtk_window_get_transient_for(GTK_WINDOW(dialog)) == GTK_WINDOW(window_);
            const Box d = FrameBox(dialog), e = ScreenBox(entry);
            apart = !d.Overlaps(e) && d.Inside(ScreenArea());
            if (!apart)
                ADD_FAILURE() << "dialog " << d.x << "," << d.y << " " << d.w << "x" << d.h << "; entry " << e.x << ","
                              << e.y << " " << e.w << "x" << e.h;
            PressKeys({"Return"}); // Ok has the focus
            // A key lost on a busy machine must not hang the test: Ok by hand after a while.
            g_timeout_add(3000, [](gpointer) -> gboolean {
                if (GtkWidget* d = FindWindow("Invalid Input")) gtk_button_clicked(GTK_BUTTON(FindButton(d, "Ok")));
                return G_SOURCE_REMOVE;
            }, nullptr);
            return true;
        };
        g_timeout_add(50, [](gpointer data) -> gboolean {
            return (*static_cast<std::function<bool()>*>(data))() ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
        }, &look);
        // The window manager gives the keyboard back to the settings window a moment after the
        // last dialog closed; a key pressed before that would go nowhere.
        ASSERT_TRUE(SpinUntil([&] { return gtk_window_is_active(GTK_WINDOW(window_)) != 0; }));
        PressKeys({"Return"});
        ASSERT_TRUE(SpinUntil([&] { return seen && FindWindow("Invalid Input") == nullptr; }));
        EXPECT_TRUE(transient);
        EXPECT_TRUE(apart) << "the dialog covers the entry at fault";
        EXPECT_TRUE(SpinUntil([&] { return Focus() == entry; }, 2)) << "the entry at fault has no focus";
        EXPECT_EQ(gGTKAnswer, 1);
        gtk_entry_set_text(GTK_ENTRY(entry), before.c_str()); // the next case fails on its own key only
    }
}

} // namespace

namespace {

// The Help button opens one Help window on the screen that explains every setting and the
// view's keys; a second click brings the same window back instead of a new one.
TEST_F(SettingsScreenTest, HelpWindow) {
    GtkWidget* help = FindButton(window_, "Help");
    ASSERT_NE(help, nullptr);
    gtk_button_clicked(GTK_BUTTON(help));
    ASSERT_TRUE(SpinUntil([] { return FindWindow("Vizuraz Help") != nullptr; }));
    GtkWidget* shown = FindWindow("Vizuraz Help");
    ASSERT_TRUE(SpinUntil([&] { return gtk_widget_get_mapped(shown) != 0; }));
    SpinUntil([] { return false; }, 0.3); // let the window manager place it
    EXPECT_TRUE(FrameBox(shown).Inside(ScreenArea()));
    GtkTextView* view = nullptr;
    std::vector<GtkWidget*> stack = {shown};
    while (!stack.empty() && view == nullptr) {
        GtkWidget* w = stack.back();
        stack.pop_back();
        if (GTK_IS_TEXT_VIEW(w)) view = GTK_TEXT_VIEW(w);
        if (GTK_IS_CONTAINER(w)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(w));
            for (GList* l = children; l != nullptr; l = l->next) stack.push_back(GTK_WIDGET(l->data));
            g_list_free(children);
        }
    }
    ASSERT_NE(view, nullptr);
    GtkTextIter a, b;
    gtk_text_buffer_get_bounds(gtk_text_view_get_buffer(view), &a, &b);
    gchar* text = gtk_text_buffer_get_text(gtk_text_view_get_buffer(view), &a, &b, FALSE);
    const std::string help_text = text;
    g_free(text);
    for (int i = 0; i < gSettingRowCount; i++)
        EXPECT_NE(help_text.find(gSettingRows[i].place.tooltip), std::string::npos) << gSettingRows[i].key;
    for (const char* words : {"LNG (food for the long-term store)", "Escape ends the run", "F freezes the moment",
                              "Settings.txt"})
        EXPECT_NE(help_text.find(words), std::string::npos) << words;
    gtk_button_clicked(GTK_BUTTON(help));
    SpinUntil([] { return false; }, 0.2);
    int count = 0;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next)
        if (gtk_widget_get_visible(GTK_WIDGET(l->data)) && gtk_window_get_title(GTK_WINDOW(l->data)) != nullptr &&
            std::string(gtk_window_get_title(GTK_WINDOW(l->data))) == "Vizuraz Help")
            count++;
    g_list_free(all);
    EXPECT_EQ(count, 1);
    gtk_widget_destroy(shown);
}

} // namespace

namespace {

// The text of the first label under root that holds part, or "".
std::string LabelHolding(GtkWidget* root, const std::string& part) {
    if (GTK_IS_LABEL(root)) {
        const std::string text = gtk_label_get_text(GTK_LABEL(root));
        return text.find(part) != std::string::npos ? text : "";
    }
    if (!GTK_IS_CONTAINER(root)) return "";
    std::string found;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    for (GList* l = children; l != nullptr && found.empty(); l = l->next) found = LabelHolding(GTK_WIDGET(l->data), part);
    g_list_free(children);
    return found;
}

// The text of a shown tooltip that holds part, or "".
std::string ShownTooltip(const std::string& part) {
    std::string found;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr && found.empty(); l = l->next)
        if (gtk_window_get_window_type(GTK_WINDOW(l->data)) == GTK_WINDOW_POPUP && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
            found = LabelHolding(GTK_WIDGET(l->data), part);
    g_list_free(all);
    return found;
}

// Started from a snapshot, the pointer resting on a greyed-out setting the snapshot fixes shows a
// tooltip that names the snapshot file.
TEST_F(SettingsScreenTest, FixedSettingTellsItsSnapshotUnderThePointer) {
    const std::string file = "burn-in.sqlite";
    FixSnapshotSettings(file, {{"nVizuraz", "80"}, {"nLength", "1000"}, {"nWidth", "1000"}});
    gtk_widget_destroy(window_);
    window_ = CreateOptionsWindow();
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    ASSERT_TRUE(SpinUntil([&] { return gtk_window_is_active(GTK_WINDOW(window_)) != 0; }));
    GtkWidget* entry = GetData(window_, "nVizuraz");
    EXPECT_FALSE(gtk_widget_is_sensitive(entry));
    const Box b = ScreenBox(entry);
    const std::string x = std::to_string(b.x + b.w / 2), y = std::to_string(b.y + b.h / 2);
    char* argv[] = {const_cast<char*>("xdotool"), const_cast<char*>("mousemove"), const_cast<char*>(x.c_str()),
                    const_cast<char*>(y.c_str()), nullptr};
    ASSERT_TRUE(g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr));
    EXPECT_TRUE(SpinUntil([&] { return !ShownTooltip(file).empty(); }, 5)) << "no tooltip naming the snapshot";
    EXPECT_NE(ShownTooltip(file).find("Fixed by the snapshot"), std::string::npos);
    FixSnapshotSettings("", {});
}

// Runs xdotool with args (XTEST, as a user's mouse and keyboard), turning the loop meanwhile.
void Xdotool(std::vector<std::string> args) {
    std::vector<char*> argv = {const_cast<char*>("xdotool")};
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    GPid pid = 0;
    ASSERT_TRUE(g_spawn_async(nullptr, argv.data(), nullptr,
                              static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                              nullptr, &pid, nullptr));
    bool finished = false;
    g_child_watch_add(pid, [](GPid p, gint, gpointer done) {
        *static_cast<bool*>(done) = true;
        g_spawn_close_pid(p);
    }, &finished);
    ASSERT_TRUE(SpinUntil([&] { return finished; }));
}

// A click on Defaults with the mouse puts back every value the user changed and empties the Seed.
TEST_F(SettingsScreenTest, DefaultsButtonByClick) {
    const std::string start = gtk_entry_get_text(GTK_ENTRY(GetData(window_, "fMutationRate")));
    gtk_entry_set_text(GTK_ENTRY(GetData(window_, "nVizuraz")), "333");
    gtk_entry_set_text(GTK_ENTRY(GetData(window_, "fMutationRate")), "0.7");
    gtk_entry_set_text(GTK_ENTRY(GetData(window_, "nSeed")), "9");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window_, "bMigration")), TRUE);
    GtkWidget* button = FindButton(window_, "Defaults");
    ASSERT_NE(button, nullptr);
    const Box b = ScreenBox(button);
    ASSERT_TRUE(b.Inside(ScreenArea()));
    Xdotool({"mousemove", "--sync", std::to_string(b.x + b.w / 2), std::to_string(b.y + b.h / 2), "click", "1"});
    EXPECT_TRUE(SpinUntil([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(GetData(window_, "nVizuraz")))) == "200"; }, 3));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(GetData(window_, "fMutationRate"))), start.c_str());
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(GetData(window_, "nSeed"))), "");
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(window_, "bMigration"))));
    EXPECT_FALSE(gtk_widget_is_sensitive(GetData(window_, "nMigrantNumber")));
}

} // namespace
