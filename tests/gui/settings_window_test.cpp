// settings_window_test.cpp: the real settings window under X: widgets by key, number filters,
// the Invalid Input dialog, Run by Return, Exit and closing.
#include <gtest/gtest.h>

#include "dialogs/error_dialog.h"
#include "model/model.h"
#include "settings/settings.h"
#include "settings/settings_window.h"
#include "tests/gui/gtk_test_helpers.h"
#include "output/output.h"
#include "run/seed.h"
#include "tests/support/temp_folder.h"

#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Sends window the event a user's key or close request would: through GTK's own dispatch.
void SendEvent(GtkWidget* window, GdkEventType type, guint keyval) {
    GdkEvent* ev = gdk_event_new(type);
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    if (type == GDK_KEY_PRESS) {
        ev->key.window = GDK_WINDOW(g_object_ref(gdkWindow));
        ev->key.keyval = keyval;
        ev->key.time = GDK_CURRENT_TIME;
        gdk_event_set_device(ev, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    } else {
        ev->any.window = GDK_WINDOW(g_object_ref(gdkWindow));
    }
    gtk_main_do_event(ev);
    gdk_event_free(ev);
}

// Types text at the end of the entry of key, as a keystroke would insert it.
void TypeAtEnd(GtkWidget* window, const char* key, const char* text) {
    GtkEditable* entry = GTK_EDITABLE(GetData(window, key));
    gint pos = gtk_entry_get_text_length(GTK_ENTRY(entry));
    gtk_editable_insert_text(entry, text, -1, &pos);
}

// Replaces the text of the entry of key.
void SetText(GtkWidget* window, const char* key, const char* text) {
    gtk_entry_set_text(GTK_ENTRY(GetData(window, key)), text);
}

class SettingsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display";
        setlocale(LC_NUMERIC, "C");
    }
    void SetUp() override {
        ReadData();
        gGTKAnswer = 1;
        // A window that never closes would hang the suite: give up loudly instead.
        watchdog_ = g_timeout_add(20000, [](gpointer) -> gboolean {
            fprintf(stderr, "settings window test: no answer after 20 s\n");
            std::_Exit(1);
        }, nullptr);
    }
    void TearDown() override { g_source_remove(watchdog_); }
    guint watchdog_ = 0;
};

// Each setting's widget is found by its key and shows the start-up value in its format.
TEST_F(SettingsWindowTest, WidgetsByKeyShowStartValues) {
    GtkWidget* window = CreateOptionsWindow();
    const struct {
        const char* key;
        const char* text;
    } entries[] = {
        {"sFilename", "Sim1"},      {"nVizuraz", "200"},           {"fSimEnd", "100"},
        {"fMutationRate", "0.100000"}, {"nReplicates", "1"},       {"nOutputPrint", "10"},
        {"fEnergyBasal", "0.001000"}, {"fEnergySensing", "0.000025"}, {"fEnergyMovement", "0.040000"},
        {"nOutputStep", "10"},       {"fSupplyRate", "100"},       {"nFitnessCutoff", "0"},
        {"nLNGSmall", "20"},         {"nLNGMedium", "10"},         {"nLNGLarge", "5"},
        {"nSHTSmall", "50"},         {"nSHTMedium", "40"},         {"nSHTLarge", "30"},
        {"nSTRSmall", "50"},         {"nSTRMedium", "40"},         {"nSTRLarge", "30"},
        {"nMigrantNumber", "30"},    {"fMigrantTime", "50"},       {"nLength", "2000"},
        {"nWidth", "2000"},          {"fMaxLifespan", "100"},      {"fBottleneckTime", "50"},
        {"fBottleneckPercent", "70"}, {"nCrossoverEvents", "3"},   {"nBlocksNumber", "25"},
    };
    for (const auto& e : entries)
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(GetData(window, e.key))), e.text) << e.key;

    const struct {
        const char* key;
        bool on;
    } switches[] = {
        {"bGraphics", true},   {"bBlocksSwitch", true},  {"bBlocksEven", true},   {"bBlocksRandom", false},
        {"bTrialPopData", true}, {"bTrialPopDataCV", true}, {"bInfoFile", true},  {"bIndividualData", true},
        {"bMigration", false}, {"bMateRed", false},      {"bMateGreen", false},   {"bMateBlue", false},
        {"bBottleneck", false},
    };
    for (const auto& s : switches)
        EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(window, s.key))) != 0, s.on) << s.key;

    // Every key the validation reads has a widget, and every input widget explains itself, on the
    // widget and on its label alike.
    for (int i = 0; i < gSettingRowCount; i++) {
        const char* key = gSettingRows[i].key;
        gchar* tip = gtk_widget_get_tooltip_text(GetData(window, key));
        EXPECT_NE(tip, nullptr) << key;
        GtkWidget* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), (std::string("label:") + key).c_str()));
        if (label != nullptr) {
            gchar* labelTip = gtk_widget_get_tooltip_text(label);
            EXPECT_STREQ(labelTip, tip) << key;
            g_free(labelTip);
        } else {
            EXPECT_TRUE(IsSwitch(gSettingRows[i].kind)) << key << " has no label";
        }
        g_free(tip);
    }
    gchar* greenTip = gtk_widget_get_tooltip_text(GetData(window, "bMateGreen"));
    EXPECT_NE(std::string(greenTip).find("as green as the average"), std::string::npos);
    g_free(greenTip);
    gtk_widget_destroy(window);
}

// The section frames lie behind the widgets: even a theme that fills frames hides no widget.
TEST_F(SettingsWindowTest, FramesLieBehindTheirWidgets) {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "frame, frame > border { background-color: #ff00ff; }", -1, nullptr);
    GdkScreen* screen = gdk_screen_get_default();
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_USER);
    GtkWidget* window = CreateOptionsWindow();
    gtk_widget_show_all(window);
    for (int i = 0; i < 1000 && !gtk_widget_get_mapped(window); i++) gtk_main_iteration_do(FALSE);
    while (gtk_events_pending()) gtk_main_iteration();

    const int w = gtk_widget_get_allocated_width(window), h = gtk_widget_get_allocated_height(window);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(image);
    gtk_widget_draw(window, cr);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    // An entry (opaque) of each section that has one, looked at a little inside its left edge.
    for (const char* key : {"nVizuraz", "nBlocksNumber", "fEnergyBasal", "nLNGSmall", "nMigrantNumber",
                            "fBottleneckTime", "nWidth"}) {
        GtkWidget* widget = GetData(window, key);
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(widget, window, 6, gtk_widget_get_allocated_height(widget) / 2, &x, &y);
        ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << key;
        const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
        EXPECT_NE(pixel, 0xFF00FFu) << key << " is hidden behind its section's frame";
    }
    cairo_surface_destroy(image);
    gtk_widget_destroy(window);
    gtk_style_context_remove_provider_for_screen(screen, GTK_STYLE_PROVIDER(css));
    g_object_unref(css);
}

// Asking for a widget the window does not hold is a programming error that stops the program.
TEST_F(SettingsWindowTest, UnknownKeyAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GtkWidget* window = CreateOptionsWindow();
    EXPECT_DEATH(GetData(window, "nNoSuch"), "No such data named ``nNoSuch''!");
    gtk_widget_destroy(window);
}

// Numeric entries keep only the number the text starts with, as the user types.
TEST_F(SettingsWindowTest, EntriesKeepTheirLeadingNumber) {
    GtkWidget* window = CreateOptionsWindow();
    const struct {
        const char* key;
        const char* before;
        const char* typed;
        const char* after;
    } cases[] = {
        {"nVizuraz", "12", "a", "12"},  {"nVizuraz", "", "a", ""},      {"nVizuraz", "", "-", ""},
        {"nVizuraz", "-5", "0", "-50"},   {"nVizuraz", "12", ".", "12"},  {"fSimEnd", "12", ".", "12."},
        {"fMutationRate", "0.5", "x", "0.5"}, {"fMutationRate", "", ".", ""}, {"fMutationRate", "1", "e", "1"},
        {"fSimEnd", "", "a", ""},       {"sFilename", "Run", "a", "Runa"},
    };
    for (const auto& c : cases) {
        SetText(window, c.key, c.before);
        TypeAtEnd(window, c.key, c.typed);
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(GetData(window, c.key))), c.after)
            << c.key << ": \"" << c.before << "\" + \"" << c.typed << "\"";
    }
    gtk_widget_destroy(window);
}

// A rejected value shows its message in the modal Invalid Input dialog; the window stays open.
// Ok sets the answer to 1; closing the dialog leaves it as it was.
TEST_F(SettingsWindowTest, InvalidValueShowsDialogAndWindowStays) {
    const struct {
        const char* key;
        const char* text;
        bool byReturn;    // Return key, else the Run button
        bool closeDialog; // close the dialog from its frame, else Ok
        const char* message;
    } cases[] = {
        {"nVizuraz", "5", true, false, "Bad number of vibbets given (10-500)."},
        {"fSimEnd", "105", false, false,
         "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000)."},
        {"sFilename", "", true, true, "No filename given!"},
        {"nBlocksNumber", "280", false, true,
         "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)]."},
        {"nSeed", "4294967296", true, false, "Invalid Seed parameter (leave it empty, or 0-4294967295)."},
    };
    for (const auto& c : cases) {
        ReadData();
        std::string title, shown, left;
        bool modal = false, windowStayed = false;
        int answerAfterDialog = -1;
        Later(50, [&] {
            GtkWidget* window = FindWindow("Vizuraz! Settings");
            ASSERT_NE(window, nullptr);
            SetText(window, c.key, c.text);
            Later(100, [&] {
                GtkWidget* dialog = FindWindow("Invalid Input");
                ASSERT_NE(dialog, nullptr);
                title = gtk_window_get_title(GTK_WINDOW(dialog));
                modal = gtk_window_get_modal(GTK_WINDOW(dialog));
                GtkWidget* message = FindChild(dialog, GTK_TYPE_LABEL, c.message);
                shown = message != nullptr ? gtk_label_get_text(GTK_LABEL(message)) : "";
                gGTKAnswer = 0;
                if (c.closeDialog)
                    SendEvent(dialog, GDK_DELETE, 0);
                else
                    gtk_button_clicked(GTK_BUTTON(FindChild(dialog, GTK_TYPE_BUTTON, "Ok")));
            });
            if (c.byReturn)
                SendEvent(window, GDK_KEY_PRESS, GDK_KEY_Return);
            else
                gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, "Run Simulation")));
            // Back from the dialog: it is gone, the window and the typed text remain.
            answerAfterDialog = gGTKAnswer; // the Run button sets 1 itself afterwards
            windowStayed = FindWindow("Vizuraz! Settings") == window && FindWindow("Invalid Input") == nullptr;
            left = gtk_entry_get_text(GTK_ENTRY(GetData(window, c.key)));
            gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, " Exit Program ")));
        });
        OptionsScreen();
        EXPECT_EQ(title, "Invalid Input") << c.key;
        EXPECT_TRUE(modal) << c.key;
        EXPECT_EQ(shown, c.message) << c.key;
        EXPECT_TRUE(windowStayed) << c.key;
        EXPECT_EQ(left, c.text) << c.key;
        if (c.byReturn) {
            EXPECT_EQ(answerAfterDialog, c.closeDialog ? 0 : 1) << c.key;
        }
        EXPECT_EQ(gGTKAnswer, 2) << c.key;
        EXPECT_EQ(FindWindow("Vizuraz! Settings"), nullptr);
    }
}

// Return with valid values stores them all and ends the window with answer 1.
TEST_F(SettingsWindowTest, ReturnWithValidValuesRuns) {
    Later(50, [] {
        GtkWidget* window = FindWindow("Vizuraz! Settings");
        ASSERT_NE(window, nullptr);
        SetText(window, "sFilename", "Trial 7");
        SetText(window, "nVizuraz", "300");
        SetText(window, "fMutationRate", "0.5");
        SetText(window, "nLength", "3000");
        SetText(window, "nWidth", "1000");
        SetText(window, "nBlocksNumber", "210");
        SetText(window, "nCrossoverEvents", "4");
        SetText(window, "nSeed", "4294967295");
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window, "bGraphics")), FALSE);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window, "bBlocksRandom")), TRUE);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window, "bMateGreen")), TRUE);
        SendEvent(window, GDK_KEY_PRESS, GDK_KEY_Return);
    });
    OptionsScreen();
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(FindWindow("Vizuraz! Settings"), nullptr);
    EXPECT_STREQ(gFile, "Trial 7");
    EXPECT_EQ(gSetVizuraz, 300);
    EXPECT_DOUBLE_EQ(gMutationRate, 0.5);
    EXPECT_EQ(gFieldX, 3000); // Length
    EXPECT_EQ(gFieldY, 1000); // Width
    EXPECT_EQ(gSetBlocks, 210);
    EXPECT_EQ(gCrossoverEvents, 4);
    EXPECT_EQ(gGraphics, 0);
    EXPECT_EQ(gRandomBlocks, 1);
    EXPECT_EQ(gMateColor2, 1);
    EXPECT_EQ(gSeedRequested, 1);
    EXPECT_EQ(gRunSeed, 4294967295u);
}

// An empty seed leaves the seed to the clock; a seed given on the command line shows in the entry.
TEST_F(SettingsWindowTest, SeedEntry) {
    gSeedRequested = 1;
    gRunSeed = 12;
    GtkWidget* window = CreateOptionsWindow();
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(GetData(window, "nSeed"))), "12");
    gtk_widget_destroy(window);
    gSeedRequested = 0;
    Later(50, [] {
        GtkWidget* window = FindWindow("Vizuraz! Settings");
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(GetData(window, "nSeed"))), "");
        SendEvent(window, GDK_KEY_PRESS, GDK_KEY_Return);
    });
    OptionsScreen();
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(gSeedRequested, 0);
}

// After a run the window says where its files are and with which seed; a folder path of any
// length wraps rather than pushing the window wider than a 1024-pixel screen.
TEST_F(SettingsWindowTest, RunNoteShowsWhereTheFilesAre) {
    const std::string longFolder = "/home/teacher/" + std::string(300, 'f');
    for (const std::string& folder : {std::string("/home/teacher/runs"), longFolder}) {
        gRunNote = "Files of run Sim1 are in " + folder + "; seed 42";
        GtkWidget* window = CreateOptionsWindow();
        gtk_widget_show_all(window);
        while (gtk_events_pending()) gtk_main_iteration();
        GtkWidget* note = FindChild(window, GTK_TYPE_LABEL, gRunNote.c_str());
        ASSERT_NE(note, nullptr) << folder.size();
        EXPECT_TRUE(gtk_widget_is_visible(note));
        GtkRequisition natural;
        gtk_widget_get_preferred_size(window, nullptr, &natural);
        EXPECT_LE(natural.width, 1000) << "path of " << folder.size() << " characters";
        gtk_widget_destroy(window);
    }
    gRunNote.clear();
}

// The output folder chooser starts at the current output folder; the run takes the chosen one, once
// it is checked: a folder that cannot take files is refused with the folder's message, and files
// of the same name are only replaced when the user says so (Cancel keeps the window as it was).
TEST_F(SettingsWindowTest, OutputFolderIsChosenCheckedAndNotOverwrittenUnasked) {
    TempFolder t;
    const std::string start = t.Path + "start", chosen = t.Path + "chosen", gone = t.Path + "gone";
    for (const std::string& d : {start, chosen, gone}) std::filesystem::create_directory(d);
    snprintf(gFilePath, sizeof gFilePath, "%s/", start.c_str());
    {
        FILE* old = fopen((chosen + "/Sim1 Info.txt").c_str(), "w");
        ASSERT_NE(old, nullptr);
        fputs("an earlier run", old);
        fclose(old);
    }
    // What a dialog showed, and the button pressed on it.
    struct Step {
        const char* title;  // dialog expected after Return
        const char* button; // pressed on it
    };
    const struct {
        std::string folder;
        std::vector<Step> steps; // Return is pressed once for each
        int answer;
        std::string filePath;
    } cases[] = {
        {start, {}, 1, start + "/"},
        {gone, {{"Output Folder", "Ok"}}, 2, gone + "/"},
        {chosen, {{"Replace Files?", "_Cancel"}, {"Replace Files?", "_Replace"}}, 1, chosen + "/"},
    };
    std::filesystem::remove(gone); // chosen while it was there, gone by the time of the run
    for (const auto& c : cases) {
        ReadData();
        gGTKAnswer = 1;
        snprintf(gFilePath, sizeof gFilePath, "%s/", start.c_str());
        std::string shownAtStart;
        std::vector<std::string> seen; // dialog titles, then whether the window and file stayed
        Later(50, [&] {
            GtkWidget* window = FindWindow("Vizuraz! Settings");
            ASSERT_NE(window, nullptr);
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(GetData(window, "outputFolder"));
            gchar* f = gtk_file_chooser_get_filename(chooser);
            shownAtStart = f != nullptr ? f : "";
            g_free(f);
            if (c.folder == gone) {
                // The chooser only takes a folder that is there.
                std::filesystem::create_directory(gone);
                gtk_file_chooser_set_filename(chooser, gone.c_str());
                std::filesystem::remove(gone);
            } else {
                gtk_file_chooser_set_filename(chooser, c.folder.c_str());
            }
            for (const Step& step : c.steps) {
                Later(100, [&] {
                    GtkWidget* dialog = FindWindow(step.title);
                    seen.push_back(dialog != nullptr ? step.title : "no dialog");
                    ASSERT_NE(dialog, nullptr);
                    if (std::string(step.title) == "Replace Files?") {
                        // The question names the file that would be replaced.
                        GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
                        GList* labels = gtk_container_get_children(GTK_CONTAINER(area));
                        std::string text;
                        for (GList* l = labels; l != nullptr; l = l->next) text += gtk_label_get_text(GTK_LABEL(l->data));
                        g_list_free(labels);
                        EXPECT_NE(text.find("Sim1 Info.txt"), std::string::npos) << text;
                    }
                    gtk_button_clicked(GTK_BUTTON(FindChild(dialog, GTK_TYPE_BUTTON, step.button)));
                });
                SendEvent(window, GDK_KEY_PRESS, GDK_KEY_Return);
                if (FindWindow("Vizuraz! Settings") == window) seen.push_back("window stayed");
            }
            if (c.steps.empty()) {
                SendEvent(window, GDK_KEY_PRESS, GDK_KEY_Return);
            } else if (std::string(c.steps.back().button) != "_Replace") {
                gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, " Exit Program ")));
            }
        });
        OptionsScreen();
        EXPECT_EQ(shownAtStart, start) << c.folder;
        EXPECT_EQ(gGTKAnswer, c.answer) << c.folder;
        EXPECT_EQ(std::string(gFilePath), c.filePath) << c.folder;
        std::vector<std::string> expected;
        for (const Step& step : c.steps) {
            expected.push_back(step.title);
            expected.push_back("window stayed");
        }
        EXPECT_EQ(seen, expected) << c.folder;
    }
    // Cancel and the question itself leave the earlier run's file as it was.
    FILE* old = fopen((chosen + "/Sim1 Info.txt").c_str(), "r");
    ASSERT_NE(old, nullptr);
    char text[32] = "";
    EXPECT_NE(fgets(text, sizeof text, old), nullptr);
    fclose(old);
    EXPECT_STREQ(text, "an earlier run");
    gFilePath[0] = '\0';
}

// Exit and closing the window end it with answer 2 and store nothing.
TEST_F(SettingsWindowTest, ExitAndCloseAnswerTwo) {
    for (bool close : {false, true}) {
        ReadData();
        gGTKAnswer = 1;
        Later(50, [close] {
            GtkWidget* window = FindWindow("Vizuraz! Settings");
            ASSERT_NE(window, nullptr);
            SetText(window, "nVizuraz", "300");
            if (close)
                SendEvent(window, GDK_DELETE, 0);
            else
                gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, " Exit Program ")));
        });
        OptionsScreen();
        EXPECT_EQ(gGTKAnswer, 2) << (close ? "close" : "exit");
        EXPECT_EQ(gSetVizuraz, 200) << (close ? "close" : "exit");
        EXPECT_EQ(FindWindow("Vizuraz! Settings"), nullptr);
    }
}

} // namespace

namespace {

bool Sensitive(GtkWidget* window, const char* key) { return gtk_widget_is_sensitive(GetData(window, key)); }

void SetSwitch(GtkWidget* window, const char* key, bool on) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window, key)), on);
}

// Entries that do not apply with the current switches are greyed out, labels too, and come back
// when their switch is set again.
TEST_F(SettingsWindowTest, EntriesThatDoNotApplyAreGreyed) {
    GtkWidget* window = CreateOptionsWindow();
    const struct {
        const char* what;
        std::vector<std::pair<const char*, bool>> switches;
        std::vector<std::pair<const char*, bool>> sensitive;
    } cases[] = {
        {"defaults",
         {},
         {{"nMigrantNumber", false}, {"fMigrantTime", false}, {"fBottleneckTime", false},
          {"fBottleneckPercent", false}, {"nBlocksNumber", false}, {"bBlocksEven", true}, {"nVizuraz", true}}},
        {"migration and bottleneck on",
         {{"bMigration", true}, {"bBottleneck", true}},
         {{"nMigrantNumber", true}, {"fMigrantTime", true}, {"fBottleneckTime", true}, {"fBottleneckPercent", true}}},
        {"random blocks", {{"bBlocksRandom", true}}, {{"nBlocksNumber", true}, {"bBlocksRandom", true}}},
        {"blocks off", {{"bBlocksSwitch", false}},
         {{"nBlocksNumber", false}, {"bBlocksEven", false}, {"bBlocksRandom", false}}},
        {"blocks on again, switches off again",
         {{"bBlocksSwitch", true}, {"bMigration", false}, {"bBottleneck", false}},
         {{"nBlocksNumber", true}, {"nMigrantNumber", false}, {"fBottleneckPercent", false}}},
    };
    for (const auto& c : cases) {
        for (const auto& s : c.switches) SetSwitch(window, s.first, s.second);
        for (const auto& e : c.sensitive) {
            EXPECT_EQ(Sensitive(window, e.first), e.second) << c.what << ": " << e.first;
            auto* label = static_cast<GtkWidget*>(
                g_object_get_data(G_OBJECT(window), (std::string("label:") + e.first).c_str()));
            if (label != nullptr) {
                EXPECT_EQ(gtk_widget_is_sensitive(label) != 0, e.second) << c.what << ": label of " << e.first;
            }
        }
    }
    gtk_widget_destroy(window);
}

// Greyed values are still read and checked as before: a greyed block count that is too large
// still stops the run, and greyed migration values are stored.
TEST_F(SettingsWindowTest, GreyedValuesAreStillReadAndChecked) {
    GtkWidget* window = CreateOptionsWindow();
    SetText(window, "nMigrantNumber", "0");
    SetText(window, "fMigrantTime", "5000");
    SetText(window, "nBlocksNumber", "280");
    ASSERT_FALSE(Sensitive(window, "nBlocksNumber"));
    SettingsForm form;
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        if (IsSwitch(row.kind))
            form.active[row.key] = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(window, row.key)));
        else
            form.text[row.key] = gtk_entry_get_text(GTK_ENTRY(GetData(window, row.key)));
    }
    const char* message = nullptr;
    EXPECT_EQ(ValidateSettings(FormSource(form), &message), 0);
    EXPECT_STREQ(message, "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)].");
    EXPECT_EQ(gNumberOfMigrants, 0);
    EXPECT_EQ(gMigrantTime, 5000.0);
    gtk_widget_destroy(window);
}

} // namespace

namespace {

// What a snapshot made on a 1000 x 1000 field with random blocks fixes.
const std::vector<std::pair<std::string, std::string>> kFixedBySnapshot = {
    {"nVizuraz", "80"},     {"bBlocksSwitch", "1"}, {"bBlocksEven", "0"},  {"bBlocksRandom", "1"},
    {"nBlocksNumber", "20"}, {"nLength", "1000"},   {"nWidth", "1000"},    {"nLNGSmall", "30"},
    {"nLNGMedium", "10"},   {"nLNGLarge", "5"},     {"nSHTSmall", "50"},   {"nSHTMedium", "40"},
    {"nSHTLarge", "30"},    {"nSTRSmall", "50"},    {"nSTRMedium", "40"},  {"nSTRLarge", "30"}};

std::string TooltipOf(GtkWidget* widget) {
    gchar* tip = gtk_widget_get_tooltip_text(widget);
    std::string text = tip != nullptr ? tip : "";
    g_free(tip);
    return text;
}

// Started from a snapshot, the window shows the settings it fixes with the snapshot's values,
// greyed out (labels too) with a tooltip naming the file, also after a switch is toggled; the
// run takes those values even when others were put into the fields meanwhile (as loading a
// settings file would); the rest stays editable. Without a snapshot nothing is greyed for it.
TEST_F(SettingsWindowTest, SettingsASnapshotFixesAreGreyedWithItsValues) {
    const std::string file = "/tmp/burn in/Burn Snapshot Rep 1 500.sqlite";
    FixSnapshotSettings(file, kFixedBySnapshot);
    Later(50, [&] {
        GtkWidget* window = FindWindow("Vizuraz! Settings");
        ASSERT_NE(window, nullptr);
        SetSwitch(window, "bMigration", true); // the greying is worked out again
        for (const auto& kv : kFixedBySnapshot) {
            const char* key = kv.first.c_str();
            GtkWidget* widget = GetData(window, key);
            EXPECT_FALSE(gtk_widget_is_sensitive(widget)) << key;
            EXPECT_NE(TooltipOf(widget).find(file), std::string::npos) << key << ": " << TooltipOf(widget);
            auto* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), ("label:" + kv.first).c_str()));
            if (label != nullptr) {
                EXPECT_FALSE(gtk_widget_is_sensitive(label)) << "label of " << key;
                EXPECT_NE(TooltipOf(label).find(file), std::string::npos) << "label of " << key;
            }
            if (GTK_IS_TOGGLE_BUTTON(widget))
                EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) != 0, kv.second == "1") << key;
            else
                EXPECT_EQ(gtk_entry_get_text(GTK_ENTRY(widget)), kv.second) << key;
        }
        for (const char* key : {"sFilename", "fSimEnd", "fMutationRate", "nMigrantNumber", "bMateRed"})
            EXPECT_TRUE(Sensitive(window, key)) << key;
        // Values entered into fixed settings behind the window's back do not reach the run.
        SetText(window, "nVizuraz", "300");
        SetText(window, "nLength", "3000");
        SetSwitch(window, "bBlocksEven", true);
        SetText(window, "fMutationRate", "0.5");
        SendEvent(window, GDK_KEY_PRESS, GDK_KEY_Return);
    });
    OptionsScreen();
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(gSetVizuraz, 80);
    EXPECT_EQ(gFieldX, 1000);
    EXPECT_EQ(gRandomBlocks, 1);
    EXPECT_EQ(gSetBlocks, 20);
    EXPECT_EQ(gSetResources[0], 30); // LNG small
    EXPECT_DOUBLE_EQ(gMutationRate, 0.5);

    FixSnapshotSettings("", {});
    ReadData();
    GtkWidget* window = CreateOptionsWindow();
    EXPECT_TRUE(Sensitive(window, "nVizuraz"));
    EXPECT_TRUE(Sensitive(window, "nLength"));
    EXPECT_EQ(TooltipOf(GetData(window, "nVizuraz")).find("snapshot"), std::string::npos);
    gtk_widget_destroy(window);
}

} // namespace
