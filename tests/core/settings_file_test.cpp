// settings_file_test.cpp: settings files: what is written reads back to the same settings, the
// reader's line ends, comments and errors, and the run's "STEM Settings.txt".
#include <gtest/gtest.h>

#include <cstring> // strcpy
#include <string>
#include <vector>

#include "model/model.h"
#include "output/output.h"
#include "settings/settings.h"
#include "tests/support/run_fixture.h"

namespace {

using Form = SettingsForm;

// Fresh defaults and the form the window shows for them.
Form FreshForm() {
    ReadData();
    return InitialForm();
}

// Enters one setting as the command-line runner does (the radio pair moves together).
void Enter(Form& f, const std::string& key, const std::string& value) {
    EXPECT_EQ(EnterSetting(f, key, value), "") << key << "=" << value;
}

// Validates the form; the message or "".
std::string Validate(Form& f) {
    SettingsSource src = FormSource(f);
    const char* message = nullptr;
    return ValidateSettings(src, &message) ? "" : message;
}

// Every value of the run parameters that validation stores, as one comparable text.
std::string StoredGlobals() {
    std::string s = std::string(gFile) + "|";
    for (int v : {gGraphics, gSetVizuraz, gBlocksSwitch, gRandomBlocks, gReplicates, gOutputPrint, gOutputStep,
                  gFileOut[0], gFileOut[1], gFileOut[2], gFileOut[3], gFitnessOutput, gMigrationSwitch,
                  gNumberOfMigrants, gFieldX, gFieldY, gMateColor1, gMateColor2, gMateColor3, gBottleneckSwitch,
                  gCrossoverEvents, gSetBlocks, gMutationFactor})
        s += std::to_string(v) + ",";
    for (int i = 0; i < 9; i++) s += std::to_string(gSetResources[i]) + ",";
    char buf[64];
    for (double v : {gStopTime, gMutationRate, gEnergyCostBasal, gEnergyCostSensing, gEnergyCostMovement,
                     gSupplyRate, gMigrantTime, gLifeSpan, gBottleneckTime, gBottleneckPercent}) {
        snprintf(buf, sizeof buf, "%a,", v); // exact, bit for bit
        s += buf;
    }
    return s;
}

struct RoundTripCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
};

// Settings entered, validated and written come back from the file as the same stored values.
TEST(SettingsFile, WrittenSettingsReadBackToTheSameValues) {
    const RoundTripCase cases[] = {
        {"the start values", {}},
        {"reals that need all their digits",
         {{"fMutationRate", "0.123456789012345678"}, {"fEnergySensing", "1e-7"}, {"fEnergyBasal", "0.3"},
          {"fMaxLifespan", "10.5"}, {"fSupplyRate", "33.333333333333336"}}},
        {"an oblong field, random blocks and the largest block count",
         {{"nLength", "3000"}, {"nWidth", "1000"}, {"bBlocksRandom", "1"}, {"nBlocksNumber", "210"}}},
        {"a file name with spaces, every switch turned",
         {{"sFilename", " My run 2 "}, {"bGraphics", "0"}, {"bBlocksSwitch", "0"}, {"bTrialPopData", "0"},
          {"bTrialPopDataCV", "0"}, {"bInfoFile", "0"}, {"bIndividualData", "0"}, {"bMateRed", "1"},
          {"bMateGreen", "1"}, {"bMateBlue", "1"}}},
        {"events off keep values their checks skipped",
         {{"bMigration", "0"}, {"nMigrantNumber", "0"}, {"fMigrantTime", "5000"}, {"bBottleneck", "0"},
          {"fBottleneckTime", "-3"}, {"fBottleneckPercent", "250"}}},
        {"events on, integers typed as reals, resources at their limit",
         {{"bMigration", "1"}, {"nMigrantNumber", "500"}, {"fMigrantTime", "90"}, {"fSimEnd", "90"},
          {"bBottleneck", "1"}, {"fBottleneckTime", "20"}, {"fBottleneckPercent", "1"}, {"nOutputPrint", "50.9"},
          {"nCrossoverEvents", "10"}, {"nOutputStep", "1"}, {"nReplicates", "8"}, {"nLNGSmall", "1000"},
          {"nLNGMedium", "0"}, {"nLNGLarge", "0"}, {"nSHTSmall", "0"}, {"nSHTMedium", "0"}, {"nSHTLarge", "0"},
          {"nSTRSmall", "0"}, {"nSTRMedium", "0"}, {"nSTRLarge", "0"}}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        Form entered = FreshForm();
        for (const auto& e : c.edits) Enter(entered, e.first, e.second);
        ASSERT_EQ(Validate(entered), "");
        const std::string stored = StoredGlobals();
        const std::string text = SettingsFileText(true, 4242);

        Form loaded = FreshForm(); // the start values again, then the file
        SettingsFileData data;
        std::string error;
        ASSERT_TRUE(ParseSettingsText(text, "run.txt", &data, &error)) << error;
        EXPECT_EQ(data.entries.size(), static_cast<size_t>(gSettingRowCount));
        for (const SettingsFileEntry& e : data.entries) Enter(loaded, e.key, e.value);
        ASSERT_EQ(Validate(loaded), "");
        EXPECT_EQ(StoredGlobals(), stored);
        EXPECT_EQ(SettingsFileText(true, 4242), text);
        EXPECT_TRUE(data.hasSeed);
        EXPECT_EQ(data.seed, 4242u);
    }
}

// The written file: one comment line, every key once in validation order, the seed last, "\n" ends.
TEST(SettingsFile, TextListsEveryKeyInOrderThenTheSeed) {
    ReadData();
    const std::string text = SettingsFileText(true, 4294967295u);
    std::vector<std::string> lines;
    size_t pos = 0, nl;
    while ((nl = text.find('\n', pos)) != std::string::npos) {
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    EXPECT_EQ(pos, text.size()) << "the last line ends with a line feed";
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ASSERT_EQ(lines.size(), static_cast<size_t>(gSettingRowCount) + 2);
    EXPECT_EQ(lines[0][0], '#');
    for (int i = 0; i < gSettingRowCount; i++)
        EXPECT_EQ(lines[i + 1].substr(0, lines[i + 1].find('=')), gSettingRows[i].key);
    EXPECT_EQ(lines.back(), "seed=4294967295");
    EXPECT_NE(text.find("\nnLength=2000\n"), std::string::npos);
    EXPECT_NE(text.find("\nfEnergySensing=2.5e-05\n"), std::string::npos);
    EXPECT_EQ(SettingsFileText(false, 1).find("seed="), std::string::npos);
}

// The reader: comments, blank lines, other systems' line ends, spaces, repeated keys.
TEST(SettingsFile, ReaderAcceptsCommentsBlankLinesAndForeignLineEnds) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"line feeds", "# a comment\n\nnVizuraz=50\nsFilename= Two words\nseed=7\n"},
        {"carriage return and line feed", "# a comment\r\n\r\nnVizuraz=50\r\nsFilename= Two words\r\nseed=7\r\n"},
        {"carriage returns", "# a comment\r\rnVizuraz=50\rsFilename= Two words\rseed=7"},
        {"spaces around keys and the seed", "  # a comment\n \t\n nVizuraz =50\nsFilename= Two words\n seed = 7 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFileData data;
        std::string error;
        ASSERT_TRUE(ParseSettingsText(c.text, "f", &data, &error)) << error;
        ASSERT_EQ(data.entries.size(), 2u);
        EXPECT_EQ(data.entries[0].key, "nVizuraz");
        EXPECT_EQ(data.entries[0].value, "50");
        EXPECT_EQ(data.entries[0].line, 3);
        EXPECT_EQ(data.entries[1].key, "sFilename");
        EXPECT_EQ(data.entries[1].value, " Two words") << "a value is kept as written";
        EXPECT_TRUE(data.hasSeed);
        EXPECT_EQ(data.seed, 7u);
    }
    SettingsFileData data;
    std::string error;
    ASSERT_TRUE(ParseSettingsText("nVizuraz=50\nnVizuraz=60\n", "f", &data, &error));
    ASSERT_EQ(data.entries.size(), 2u) << "a repeated key is kept in order; the later one wins when applied";
    EXPECT_EQ(data.entries[1].value, "60");
    EXPECT_FALSE(data.hasSeed);
    ASSERT_TRUE(ParseSettingsText("", "f", &data, &error));
    EXPECT_TRUE(data.entries.empty());
    EXPECT_FALSE(data.hasStartFrom);
    // A started run's file names its snapshot after the seed; the path is kept as written.
    ASSERT_TRUE(ParseSettingsText("nVizuraz=50\nseed=3\nstart_from=/runs/burn in.sqlite\n", "f", &data, &error))
        << error;
    EXPECT_EQ(data.entries.size(), 1u);
    EXPECT_TRUE(data.hasStartFrom);
    EXPECT_EQ(data.startFrom, "/runs/burn in.sqlite");
}

// Bad lines are refused with the file's name, the line number and what is wrong.
TEST(SettingsFile, ReaderRefusesBadLinesNamingFileAndLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"nVizuraz=50\nnoSuchKey=3\n", "my.txt:2: unknown settings key: noSuchKey"},
        {"# c\n\nnVizuraz 50\n", "my.txt:3: not a KEY=VALUE line: nVizuraz 50"},
        {"=5\n", "my.txt:1: unknown settings key: "},
        {"seed=12x\n", "my.txt:1: bad seed (0..4294967295): 12x"},
        {"seed=4294967296\n", "my.txt:1: bad seed"},
        {"seed=-1\n", "my.txt:1: bad seed"},
        {"seed=\n", "my.txt:1: bad seed"},
        {"seed=1\nseed=2\n", "my.txt:2: the seed is given twice"},
        {"Seed=1\n", "my.txt:1: unknown settings key: Seed"},
        {"start_from=a.sqlite\nstart_from=b.sqlite\n", "my.txt:2: the snapshot to start from is given twice"},
        {"start_from= \n", "my.txt:1: start_from names no snapshot file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        SettingsFileData data;
        std::string error;
        EXPECT_FALSE(ParseSettingsText(c.first, "my.txt", &data, &error));
        EXPECT_EQ(error.substr(0, c.second.size()), c.second) << error;
    }
}

// Written to disk and read again; a missing file or folder is an error, not an empty file.
TEST(SettingsFile, WriteAndReadFiles) {
    TempFolder dir;
    ReadData();
    gSetVizuraz = 77;
    std::string error;
    ASSERT_TRUE(WriteSettingsFile(dir.Path + "s.txt", true, 99, &error)) << error;
    SettingsFileData data;
    ASSERT_TRUE(ReadSettingsFile(dir.Path + "s.txt", &data, &error)) << error;
    EXPECT_EQ(data.seed, 99u);
    bool found = false;
    for (const SettingsFileEntry& e : data.entries) found = found || (e.key == "nVizuraz" && e.value == "77");
    EXPECT_TRUE(found);

    EXPECT_FALSE(ReadSettingsFile(dir.Path + "missing.txt", &data, &error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
    EXPECT_FALSE(WriteSettingsFile(dir.Path + "no/such/folder/s.txt", true, 1, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// Every run records its settings beside its data files, whatever the file switches say.
TEST(SettingsFile, RunWritesStemSettingsEvenWithEveryFileSwitchOff) {
    std::string dir = FreshRun();
    strcpy(gFile, "Quiet");
    for (int& on : gFileOut) on = 0;
    SetFiles();
    ASSERT_TRUE(OutputSettingsFile(123));
    CloseFiles();
    EXPECT_EQ(ReadAll(dir + "Quiet Settings.txt"), SettingsFileText(true, 123));
    EXPECT_FALSE(Exists(dir + "Quiet Info.txt"));
    // A run started from a snapshot adds it as the last line; the rest is the same.
    strcpy(gFile, "Started");
    SetFiles();
    ASSERT_TRUE(OutputSettingsFile(123, "/runs/burn.sqlite"));
    CloseFiles();
    EXPECT_EQ(ReadAll(dir + "Started Settings.txt"), SettingsFileText(true, 123) + "start_from=/runs/burn.sqlite\n");
}

} // namespace
