// settings_files_test.cpp: the settings window's Load..., Save... and Defaults buttons and the
// last settings used, under X: files in and out, bad files, the file choosers, and start-up.
#include <gtest/gtest.h>

#include "dialogs/error_dialog.h"
#include "model/model.h"
#include "output/output.h"
#include "run/seed.h"
#include "settings/settings.h"
#include "settings/settings_window.h"
#include "tests/gui/gtk_test_helpers.h"
#include "tests/support/run_fixture.h"

#include <gtk/gtk.h>
#include <sys/stat.h> // mkdir

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Text(GtkWidget* window, const char* key) { return gtk_entry_get_text(GTK_ENTRY(GetData(window, key))); }
void SetText(GtkWidget* window, const char* key, const char* text) {
    gtk_entry_set_text(GTK_ENTRY(GetData(window, key)), text);
}
bool Active(GtkWidget* window, const char* key) {
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(GetData(window, key)));
}
void SetActive(GtkWidget* window, const char* key, bool on) {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(GetData(window, key)), on);
}

// Everything the window shows: its settings, the seed, and which widgets are greyed.
struct Shown {
    SettingsForm form;
    std::string seed;
    std::string greyed;
    bool operator==(const Shown& o) const {
        return form.text == o.form.text && form.active == o.form.active && seed == o.seed && greyed == o.greyed;
    }
};
// The first difference between two windows' contents, for failure messages.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    for (const auto& t : s.form.text) out << t.first << "=" << t.second << " ";
    for (const auto& a : s.form.active) out << a.first << "=" << a.second << " ";
    return out << "seed=" << s.seed << " greyed: " << s.greyed;
}
Shown WhatIsShown(GtkWidget* window) {
    Shown s{WindowForm(window), Text(window, "nSeed"), ""};
    for (int i = 0; i < gSettingRowCount; i++)
        if (!gtk_widget_is_sensitive(GetData(window, gSettingRows[i].key))) s.greyed += std::string(gSettingRows[i].key) + " ";
    return s;
}

// The settings file text of the current globals: what a run's "STEM Settings.txt" holds.
std::string CurrentSettings() { return SettingsFileText(false, 0); }

class SettingsFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The file chooser keeps its own settings; here they go nowhere.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no X display";
        setlocale(LC_NUMERIC, "C");
    }
    void SetUp() override {
        FreshRun();
        gGTKAnswer = 1;
        gSeedRequested = 0;
        watchdog_ = g_timeout_add(20000, [](gpointer) -> gboolean {
            fprintf(stderr, "settings files test: no answer after 20 s\n");
            std::_Exit(1);
        }, nullptr);
    }
    void TearDown() override { g_source_remove(watchdog_); }
    guint watchdog_ = 0;
    TempFolder dir_;
};

// Loading fills every entry and switch from the file, exactly as written (field sides where they
// belong, digits beyond the window's six decimals), greys what no longer applies, and fills the
// Seed entry from the file's seed. Run then stores what the file says.
TEST_F(SettingsFilesTest, LoadFillsTheWindow) {
    const std::string path = dir_.Path + "Class Settings.txt";
    Write(path, "# saved by hand\r\nsFilename=Class 3b\r\nnVizuraz=300\r\nnLength=3000\r\nnWidth=1000\r\n"
                "fEnergySensing=0.0000253\r\nbBlocksRandom=1\r\nnBlocksNumber=200\r\nbMigration=1\r\nbGraphics=0\r\n"
                "seed=99\r\n");
    GtkWidget* window = CreateOptionsWindow();
    SetText(window, "fSupplyRate", "50"); // not in the file: back to its default
    std::string error;
    ASSERT_TRUE(LoadSettingsInto(window, path, &error)) << error;
    EXPECT_EQ(Text(window, "sFilename"), "Class 3b");
    EXPECT_EQ(Text(window, "nVizuraz"), "300");
    EXPECT_EQ(Text(window, "nLength"), "3000");
    EXPECT_EQ(Text(window, "nWidth"), "1000");
    EXPECT_EQ(Text(window, "fEnergySensing"), "0.0000253");
    EXPECT_EQ(Text(window, "fSupplyRate"), "100");
    EXPECT_EQ(Text(window, "nSeed"), "99");
    EXPECT_TRUE(Active(window, "bBlocksRandom"));
    EXPECT_FALSE(Active(window, "bBlocksEven"));
    EXPECT_FALSE(Active(window, "bGraphics"));
    EXPECT_TRUE(gtk_widget_is_sensitive(GetData(window, "nMigrantNumber")));
    EXPECT_TRUE(gtk_widget_is_sensitive(GetData(window, "nBlocksNumber")));
    EXPECT_NE(StatusText(window).find(path), std::string::npos);

    // A file without a seed leaves the Seed entry alone.
    Write(path, "nVizuraz=40\n");
    ASSERT_TRUE(LoadSettingsInto(window, path, &error)) << error;
    EXPECT_EQ(Text(window, "nVizuraz"), "40");
    EXPECT_EQ(Text(window, "nLength"), "2000");
    EXPECT_EQ(Text(window, "nSeed"), "99");
    EXPECT_FALSE(gtk_widget_is_sensitive(GetData(window, "nMigrantNumber")));

    // A file of a run started from a snapshot loads its settings and says the snapshot is not used.
    Write(path, "nVizuraz=45\nstart_from=/data/burn-in.sqlite\n");
    ASSERT_TRUE(LoadSettingsInto(window, path, &error)) << error;
    EXPECT_EQ(Text(window, "nVizuraz"), "45");
    EXPECT_NE(StatusText(window).find("without its snapshot"), std::string::npos) << StatusText(window);
    EXPECT_NE(StatusText(window).find("/data/burn-in.sqlite"), std::string::npos) << StatusText(window);
    gtk_widget_destroy(window);

    // Run after Load stores exactly the file's values.
    Write(path, "nLength=3000\nnWidth=1000\nfEnergySensing=0.0000253\nseed=7\n");
    Later(50, [&] {
        GtkWidget* w = FindWindow("Vizuraz! Settings");
        ASSERT_NE(w, nullptr);
        std::string e;
        ASSERT_TRUE(LoadSettingsInto(w, path, &e)) << e;
        gtk_button_clicked(GTK_BUTTON(FindChild(w, GTK_TYPE_BUTTON, "Run Simulation")));
    });
    OptionsScreen();
    EXPECT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(gFieldX, 3000);
    EXPECT_EQ(gFieldY, 1000);
    EXPECT_EQ(gEnergyCostSensing, 0.0000253);
    EXPECT_EQ(gSeedRequested, 1);
    EXPECT_EQ(gRunSeed, 7u);
}

// A bad file is refused with a message naming the file, the line and the key at fault; the
// window, its seed and the settings stay exactly as they were.
TEST_F(SettingsFilesTest, BadFileChangesNothing) {
    const std::string path = dir_.Path + "bad.txt";
    const struct {
        const char* text; // null: no file at all
        const char* message;
    } cases[] = {
        {nullptr, "cannot read \"PATH\": No such file or directory"},
        {"# only a comment\n\n", "PATH: no settings in this file (KEY=VALUE lines)"},
        {"nVizuraz=300\nnVizuraz 40\n", "PATH:2: not a KEY=VALUE line: nVizuraz 40"},
        {"nVizuraz=300\nnColour=3\n", "PATH:2: unknown settings key: nColour"},
        {"seed=12x\n", "PATH:1: bad seed (0..4294967295): 12x"},
        {"\n\nnVizuraz=20x\n", "PATH:3: Invalid number for nVizuraz: \"20x\""},
        {"bGraphics=2\n", "PATH:1: bGraphics=2: a switch takes 1 or 0"},
        {"nVizuraz=300\nnVizuraz=5\n", "PATH:2: nVizuraz=5: Bad number of vibbets given (10-500)."},
        {"fSimEnd=10\nbMigration=1\n",
         "PATH: fMigrantTime=50 (the default): Invalid Migrant Time parameter (1-Simulation Stop Time)."},
        {"sFilename=a/b\n", "PATH:1: sFilename=a/b: Filename cannot contain '/'."},
    };
    GtkWidget* window = CreateOptionsWindow();
    SetText(window, "nVizuraz", "123");
    SetText(window, "nSeed", "5");
    SetActive(window, "bBottleneck", true);
    const Shown before = WhatIsShown(window);
    const std::string globals = CurrentSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        remove(path.c_str());
        if (c.text != nullptr) Write(path, c.text);
        std::string expected = c.message;
        for (size_t at; (at = expected.find("PATH")) != std::string::npos;) expected.replace(at, 4, path);
        std::string error;
        EXPECT_FALSE(LoadSettingsInto(window, path, &error));
        EXPECT_EQ(error, expected);
        EXPECT_TRUE(WhatIsShown(window) == before);
        EXPECT_EQ(CurrentSettings(), globals);
    }
    // A folder chosen by mistake is no settings file either.
    std::string error;
    EXPECT_FALSE(LoadSettingsInto(window, dir_.Path, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(WhatIsShown(window) == before);
    gtk_widget_destroy(window);
}

// Save writes the window's values as the settings file a run with them writes, byte for byte,
// with the seed when one is given; it changes no setting, and the file loads back the same.
TEST_F(SettingsFilesTest, SaveWritesWhatARunWrites) {
    GtkWidget* window = CreateOptionsWindow();
    SetText(window, "sFilename", "Saved");
    SetText(window, "nVizuraz", "250");
    SetText(window, "fMutationRate", "0.25");
    SetText(window, "fEnergyBasal", "0.0012345");
    SetActive(window, "bMateBlue", true);
    SetActive(window, "bGraphics", false);
    const std::string globals = CurrentSettings();
    for (const char* seed : {"", "4294967295"}) {
        SCOPED_TRACE(seed);
        SetText(window, "nSeed", seed);
        const std::string path = dir_.Path + "saved" + seed + ".txt";
        std::string error;
        ASSERT_TRUE(SaveSettingsFrom(window, path, &error)) << error;
        EXPECT_EQ(CurrentSettings(), globals) << "saving changed the settings";

        // What the run writes: the same values through the run's own path.
        SettingsForm form = WindowForm(window);
        const char* message = nullptr;
        ASSERT_TRUE(ValidateSettings(FormSource(form), &message)) << message;
        unsigned n = 0;
        const bool given = ParseSeedText(seed, &n);
        ASSERT_TRUE(OutputSettingsFile(n));
        std::string run = ReadAll(OutputFileName(" Settings.txt"));
        if (!given) run.erase(run.rfind("seed="));
        EXPECT_EQ(ReadAll(path), run);
        ReadData(); // the settings as they were before this case

        GtkWidget* other = CreateOptionsWindow();
        ASSERT_TRUE(LoadSettingsInto(other, path, &error)) << error;
        SettingsForm a = WindowForm(window), b = WindowForm(other);
        EXPECT_EQ(b.active, a.active);
        EXPECT_EQ(b.text["fEnergyBasal"], "0.0012345");
        EXPECT_EQ(b.text["fMutationRate"], "0.250000"); // shown as the window shows it
        EXPECT_EQ(Text(other, "nSeed"), given ? "4294967295" : "");
        gtk_widget_destroy(other);
    }
    // A file that cannot be written is reported and leaves no half file behind.
    std::string error;
    EXPECT_FALSE(SaveSettingsFrom(window, dir_.Path + "no such folder/s.txt", &error));
    EXPECT_NE(error.find("cannot write \"" + dir_.Path + "no such folder/s.txt\": No such file or directory"),
              std::string::npos)
        << error;
    gtk_widget_destroy(window);
}

// Save with a bad value shows the usual Invalid Input dialog and writes nothing.
TEST_F(SettingsFilesTest, SaveRefusesInvalidValues) {
    const struct {
        const char* key;
        const char* text;
        const char* message;
    } cases[] = {{"nVizuraz", "5", "Bad number of vibbets given (10-500)."},
                 {"nSeed", "4294967296", "Invalid Seed parameter (leave it empty, or 0-4294967295)."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        GtkWidget* window = CreateOptionsWindow();
        gtk_widget_show_all(window);
        SetText(window, c.key, c.text);
        bool shown = false;
        Later(100, [&] {
            GtkWidget* dialog = FindWindow("Invalid Input");
            ASSERT_NE(dialog, nullptr);
            shown = FindChild(dialog, GTK_TYPE_LABEL, c.message) != nullptr;
            gtk_button_clicked(GTK_BUTTON(FindChild(dialog, GTK_TYPE_BUTTON, "Ok")));
        });
        const std::string path = dir_.Path + "never.txt";
        std::string error;
        EXPECT_FALSE(SaveSettingsFrom(window, path, &error));
        EXPECT_TRUE(shown);
        EXPECT_EQ(error, "");
        EXPECT_FALSE(Exists(path));
        EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(window)), GetData(window, c.key));
        gtk_widget_destroy(window);
    }
}

// Defaults puts every entry and switch back as a new window shows them and empties the Seed.
TEST_F(SettingsFilesTest, DefaultsRestoresTheStartWindow) {
    GtkWidget* fresh = CreateOptionsWindow();
    const Shown start = WhatIsShown(fresh);
    gtk_widget_destroy(fresh);
    // Settings stored by an earlier Run must not leak into the defaults.
    gSetVizuraz = 400;
    gFieldX = 1000;
    GtkWidget* window = CreateOptionsWindow();
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        if (row.kind == kCheckBox) SetActive(window, row.key, !Active(window, row.key));
        else if (!IsSwitch(row.kind)) SetText(window, row.key, "7");
    }
    SetActive(window, "bBlocksRandom", true);
    SetText(window, "nSeed", "31");
    ASSERT_FALSE(WhatIsShown(window) == start);
    gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, "Defaults")));
    EXPECT_TRUE(WhatIsShown(window) == start);
    EXPECT_EQ(gSetVizuraz, 400) << "Defaults changed a stored setting";
    gtk_widget_destroy(window);
}

// Started from a snapshot, the settings it fixes keep the snapshot's values through Load and
// Defaults, greyed out.
TEST_F(SettingsFilesTest, SnapshotFixedSettingsStay) {
    const std::string path = dir_.Path + "s.txt";
    Write(path, "nVizuraz=300\nnLength=3000\nnReplicates=4\n");
    FixSnapshotSettings("burn-in.sqlite", {{"nVizuraz", "80"}, {"nLength", "1000"}});
    GtkWidget* window = CreateOptionsWindow();
    std::string error;
    ASSERT_TRUE(LoadSettingsInto(window, path, &error)) << error;
    EXPECT_EQ(Text(window, "nReplicates"), "4");
    gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, "Defaults")));
    EXPECT_EQ(Text(window, "nReplicates"), "1");
    ASSERT_TRUE(LoadSettingsInto(window, path, &error)) << error;
    for (const char* step : {"Load", "Defaults"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(Text(window, "nVizuraz"), "80");
        EXPECT_EQ(Text(window, "nLength"), "1000");
        EXPECT_FALSE(gtk_widget_is_sensitive(GetData(window, "nVizuraz")));
        gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, "Defaults")));
    }
    gtk_widget_destroy(window);
    FixSnapshotSettings("", {});
}

// The window opened again after Run (run again, or a folder that cannot take the files) shows
// the values as they were typed: the field's sides where they were, every digit kept.
TEST_F(SettingsFilesTest, WindowComesBackWithTheValuesRunWith) {
    Later(50, [] {
        GtkWidget* w = FindWindow("Vizuraz! Settings");
        ASSERT_NE(w, nullptr);
        SetText(w, "nLength", "3000");
        SetText(w, "nWidth", "1000");
        SetText(w, "fEnergySensing", "0.0000253");
        SetActive(w, "bMigration", true);
        gtk_button_clicked(GTK_BUTTON(FindChild(w, GTK_TYPE_BUTTON, "Run Simulation")));
    });
    OptionsScreen();
    ASSERT_EQ(gGTKAnswer, 1);
    EXPECT_EQ(gFieldX, 3000);
    Shown again;
    Later(50, [&] {
        GtkWidget* w = FindWindow("Vizuraz! Settings");
        ASSERT_NE(w, nullptr);
        again = WhatIsShown(w);
        gtk_button_clicked(GTK_BUTTON(FindChild(w, GTK_TYPE_BUTTON, "Run Simulation")));
    });
    OptionsScreen();
    EXPECT_EQ(again.form.text["nLength"], "3000");
    EXPECT_EQ(again.form.text["nWidth"], "1000");
    EXPECT_EQ(again.form.text["fEnergySensing"], "0.0000253");
    EXPECT_EQ(again.form.active["bMigration"], 1);
    EXPECT_EQ(again.greyed.find("nMigrantNumber"), std::string::npos);
    EXPECT_EQ(gFieldX, 3000) << "running again turned the field round";
    EXPECT_EQ(gFieldY, 1000);
    // A fresh start of the window's values for the tests after this one.
    Later(50, [] { gtk_button_clicked(GTK_BUTTON(FindChild(FindWindow("Vizuraz! Settings"), GTK_TYPE_BUTTON, " Exit Program "))); });
    OptionsScreen();
}

// The buttons' file choosers: Load... opens a chosen file (a bad one is named in a dialog),
// Save... writes where the user says.
TEST_F(SettingsFilesTest, FileChoosers) {
    const std::string good = dir_.Path + "Good Settings.txt", bad = dir_.Path + "Bad Settings.txt";
    Write(good, "nVizuraz=77\nseed=3\n");
    Write(bad, "nVizuraz=7\n");
    GtkWidget* window = CreateOptionsWindow();
    gtk_widget_show_all(window);
    // Picks path in the chooser titled title once it is open, and accepts it.
    // NOTE: a chooser selects a file some time after being told to; accepting before would only
    // open the folder.
    auto choose = [](const char* title, const std::string& path, bool save) {
        Later(200, [=] {
            GtkWidget* chooser = FindWindow(title);
            ASSERT_NE(chooser, nullptr) << title;
            GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
            if (save) {
                gtk_file_chooser_set_current_folder(fc, path.substr(0, path.rfind('/')).c_str());
                gtk_file_chooser_set_current_name(fc, path.substr(path.rfind('/') + 1).c_str());
            } else {
                gtk_file_chooser_set_filename(fc, path.c_str());
            }
            auto* target = new std::pair<GtkWidget*, std::string>(chooser, path);
            g_timeout_add(50, [](gpointer data) -> gboolean {
                auto* t = static_cast<std::pair<GtkWidget*, std::string>*>(data);
                gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(t->first));
                const bool ready = chosen != nullptr && t->second == chosen;
                g_free(chosen);
                if (!ready) return G_SOURCE_CONTINUE;
                gtk_dialog_response(GTK_DIALOG(t->first), GTK_RESPONSE_ACCEPT);
                delete t;
                return G_SOURCE_REMOVE;
            }, target);
        });
    };
    choose("Load Settings", good, false);
    gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, "Load\u2026")));
    EXPECT_EQ(Text(window, "nVizuraz"), "77");
    EXPECT_EQ(Text(window, "nSeed"), "3");

    std::string shown;
    choose("Load Settings", bad, false);
    Later(600, [&] {
        GtkWidget* dialog = FindWindow("Settings Not Loaded");
        ASSERT_NE(dialog, nullptr);
        shown = gtk_label_get_text(GTK_LABEL(FindChild(dialog, GTK_TYPE_LABEL, nullptr)));
        gtk_button_clicked(GTK_BUTTON(FindChild(dialog, GTK_TYPE_BUTTON, "Ok")));
    });
    gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, "Load\u2026")));
    EXPECT_NE(shown.find(bad + ":1: nVizuraz=7: Bad number of vibbets given (10-500)."), std::string::npos) << shown;
    EXPECT_EQ(Text(window, "nVizuraz"), "77");

    const std::string saved = dir_.Path + "Chosen.txt";
    choose("Save Settings", saved, true);
    gtk_button_clicked(GTK_BUTTON(FindChild(window, GTK_TYPE_BUTTON, "Save\u2026")));
    SettingsFileData data;
    std::string error;
    ASSERT_TRUE(ReadSettingsFile(saved, &data, &error)) << error;
    EXPECT_TRUE(data.hasSeed);
    EXPECT_EQ(data.seed, 3u);
    gtk_widget_destroy(window);
}

// The last settings used come back at the next start from $XDG_CONFIG_HOME/vizuraz, or from
// ~/.config/vizuraz when it is unset or empty; a seed given on the command line wins over the
// remembered one; a missing file gives the defaults silently, a bad one the defaults and a note.
TEST_F(SettingsFilesTest, LastSettingsComeBack) {
    TempFolder home, config;
    setenv("HOME", home.Path.c_str(), 1);
    for (const char* xdg : std::initializer_list<const char*>{"config", "", nullptr}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        if (xdg == nullptr) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", *xdg ? config.Path.c_str() : "", 1);
        const std::string file = (xdg != nullptr && *xdg ? config.Path : home.Path + ".config/") +
                                 "vizuraz/last-settings.txt";
        EXPECT_EQ(LastSettingsPath(), file);
        remove(file.c_str());

        // Nothing remembered yet: the defaults, without a word.
        ReadData();
        RecallLastSettings();
        GtkWidget* window = CreateOptionsWindow();
        const Shown defaults = WhatIsShown(window);
        EXPECT_EQ(StatusText(window), "\n");

        // A run starts: its settings and the seed the user chose are remembered.
        SetText(window, "nVizuraz", "321");
        SetText(window, "nLength", "3000");
        SetText(window, "nSeed", "2024");
        const Shown used = WhatIsShown(window);
        gtk_widget_destroy(window);
        SettingsForm form = used.form;
        const char* message = nullptr;
        ASSERT_TRUE(ValidateSettings(FormSource(form), &message)) << message;
        gRunSeed = 2024;
        gSeedRequested = 1;
        RememberLastSettings();
        EXPECT_EQ(ReadAll(file), SettingsFileText(true, 2024));

        // The next start shows them, seed included; the Seed entry is the clock's for a run
        // whose seed came from the clock.
        ReadData();
        gSeedRequested = 0;
        RecallLastSettings();
        window = CreateOptionsWindow();
        EXPECT_EQ(WhatIsShown(window), used);
        gtk_widget_destroy(window);
        // Only the first window after start-up: a window opened later shows the current settings.
        ReadData();
        gSeedRequested = 0;
        window = CreateOptionsWindow();
        EXPECT_TRUE(WhatIsShown(window) == defaults);
        gtk_widget_destroy(window);

        // --seed fills the Seed entry over the remembered one.
        gSeedRequested = 1;
        gRunSeed = 5;
        RecallLastSettings();
        window = CreateOptionsWindow();
        EXPECT_EQ(Text(window, "nSeed"), "5");
        EXPECT_EQ(Text(window, "nVizuraz"), "321");
        gtk_widget_destroy(window);
        gSeedRequested = 0;
    }

    // A clock seed is not remembered.
    setenv("XDG_CONFIG_HOME", config.Path.c_str(), 1);
    gSeedRequested = 0;
    gRunSeed = 77;
    RememberLastSettings();
    EXPECT_EQ(ReadAll(config.Path + "vizuraz/last-settings.txt").find("seed="), std::string::npos);

    // A bad or unreadable remembered file: the defaults and a note.
    const struct {
        const char* text;
        const char* note;
    } bad[] = {{"nVizuraz=300\nnVizuraz=1\n", ":2: nVizuraz=1: Bad number of vibbets"}, {nullptr, "not a regular file"}};
    for (const auto& b : bad) {
        const std::string file = config.Path + "vizuraz/last-settings.txt";
        remove(file.c_str());
        if (b.text != nullptr) Write(file, b.text);
        else mkdir(file.c_str(), 0700);
        ReadData();
        RecallLastSettings();
        GtkWidget* window = CreateOptionsWindow();
        EXPECT_EQ(Text(window, "nVizuraz"), "200");
        EXPECT_NE(StatusText(window).find(b.note), std::string::npos) << StatusText(window);
        EXPECT_EQ(StatusText(window).rfind("Defaults (last settings unusable)\nThe last settings used were not restored: ", 0), 0u)
            << StatusText(window);
        gtk_widget_destroy(window);
        rmdir(file.c_str());
    }

    // A configuration folder that cannot be made is reported, and nothing else happens.
    Write(config.Path + "plain", "");
    setenv("XDG_CONFIG_HOME", (config.Path + "plain").c_str(), 1);
    std::string error;
    EXPECT_FALSE(RememberSettings(false, 0, &error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
