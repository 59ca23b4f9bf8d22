// settings_rows_test.cpp: validation of the settings rows: messages, boundaries, storing order,
// the entries' initial texts, and refusal of values that only look like numbers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/model.h"
#include "settings/settings.h"

namespace {

// The settings window as validation sees it: initial texts and states, then the user's edits.
// Reading a key the form does not hold is a fault: the window would have no widget for it.
struct Form {
    SettingsForm shown;
};

const char* FormText(const char* key, void* ctx) {
    auto& f = static_cast<Form*>(ctx)->shown;
    EXPECT_TRUE(f.text.count(key)) << "validation read an entry that is not shown: " << key;
    return f.text[key].c_str();
}

int FormActive(const char* key, void* ctx) {
    auto& f = static_cast<Form*>(ctx)->shown;
    EXPECT_TRUE(f.active.count(key)) << "validation read a switch that is not shown: " << key;
    return f.active[key];
}

// Fresh defaults, and the form filled from them as the window would show it.
Form FreshForm() {
    ReadData();
    return Form{InitialForm()};
}

// Applies edits "key=value" (switches "key=0/1") to the form and validates it; the message or "".
std::string Validate(const std::vector<std::string>& edits) {
    Form f = FreshForm();
    for (const std::string& e : edits) {
        size_t eq = e.find('=');
        std::string key = e.substr(0, eq), value = e.substr(eq + 1);
        if (key[0] == 'b')
            f.shown.active[key] = value == "1";
        else
            f.shown.text[key] = value;
    }
    SettingsSource src{FormText, FormActive, &f};
    const char* message = reinterpret_cast<const char*>(1);
    int ok = ValidateSettings(src, &message);
    EXPECT_EQ(ok == 1, message == nullptr);
    return message ? message : "";
}

const std::string kVibbets = "Bad number of vibbets given (10-500).";
const std::string kSimRange = "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10).";
const std::string kSimMultiple = "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000).";
const std::string kMutation = "Invalid Mutation Rate parameter (0-5).";
const std::string kReplicates = "Invalid Number of Replicates parameter (1-8).";
const std::string kPrint = "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100).";
const std::string kBasal = "Invalid Basal Energy Cost parameter (0-1).";
const std::string kSensing = "Invalid Sensing Energy Cost parameter (0-1).";
const std::string kMovement = "Invalid Movement Energy Cost parameter (0-1).";
const std::string kStep = "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10).";
const std::string kSupply = "Invalid Supply Rate parameter (1-100).";
const std::string kFitness = "Invalid Fitness Cutoff parameter (must be >= 0).";
const std::string kResource = "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000).";
const std::string kMigrants = "Invalid Migrant Number parameter (1-500).";
const std::string kMigrantTime = "Invalid Migrant Time parameter (1-Simulation Stop Time).";
const std::string kField = "Invalid Field Size parameter (1000, 2000, or 3000).";
const std::string kLifespan = "Invalid Max Lifespan parameter (10-2000).";
const std::string kBottleTime = "Invalid Bottleneck Time parameter (10-2000).";
const std::string kBottlePercent = "Invalid Bottleneck Percent parameter (1-99).";
const std::string kCrossover = "Invalid Crossover Events parameter (0-10).";
const std::string kBlocks = "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)].";

const std::string kControl = "Filename cannot contain control characters.";

struct Case {
    std::vector<std::string> edits;
    std::string message; // "" when the settings pass
};

TEST(SettingsRows, EveryMessageAndBoundary) {
    const std::string thirty(30, 'a');
    const std::vector<Case> cases = {
        {{}, ""},
        {{"sFilename="}, "No filename given!"},
        {{"sFilename=" + thirty}, ""},
        {{"sFilename=" + thirty + "a"}, "Filename too long - 30 character limit."},
        {{"sFilename=runs/a"}, "Filename cannot contain '/'."},
        {{"sFilename=a\nb"}, kControl}, {{"sFilename=a\tb"}, kControl}, {{"sFilename=end\r"}, kControl},
        {{"sFilename=\x7f"}, kControl}, {{"sFilename=Été 1 ~!"}, ""},
        {{"nVizuraz=9"}, kVibbets}, {{"nVizuraz=10"}, ""}, {{"nVizuraz=500"}, ""}, {{"nVizuraz=501"}, kVibbets},
        {{"nVizuraz="}, kVibbets}, {{"nVizuraz=abc"}, kVibbets}, {{"nVizuraz=12abc"}, ""},
        {{"fSimEnd=1"}, ""}, {{"fSimEnd=5"}, kSimRange}, {{"fSimEnd=105"}, kSimMultiple},
        {{"fSimEnd=2000"}, ""}, {{"fSimEnd=2010"}, kSimRange}, {{"fSimEnd=10.5"}, kSimMultiple},
        {{"fMutationRate=0"}, ""}, {{"fMutationRate=5"}, ""}, {{"fMutationRate=5.000001"}, kMutation},
        {{"fMutationRate=-0.1"}, kMutation},
        {{"nReplicates=0"}, kReplicates}, {{"nReplicates=8"}, ""}, {{"nReplicates=9"}, kReplicates},
        {{"nOutputPrint=5"}, ""}, {{"nOutputPrint=50.9"}, ""}, {{"nOutputPrint=20"}, kPrint},
        {{"fEnergyBasal=1.5"}, kBasal}, {{"fEnergySensing=-1"}, kSensing}, {{"fEnergyMovement=2"}, kMovement},
        {{"nOutputStep=1"}, ""}, {{"nOutputStep=100"}, ""}, {{"nOutputStep=15"}, kStep},
        {{"nOutputStep=5"}, kStep}, {{"nOutputStep=110"}, kStep},
        {{"fSupplyRate=0.5"}, kSupply}, {{"fSupplyRate=100"}, ""}, {{"fSupplyRate=101"}, kSupply},
        {{"nFitnessCutoff=-1"}, kFitness}, {{"nFitnessCutoff="}, ""},
        {{"nLNGSmall=1000", "nLNGMedium=0", "nLNGLarge=0", "nSHTSmall=0", "nSHTMedium=0", "nSHTLarge=0",
          "nSTRSmall=0", "nSTRMedium=0", "nSTRLarge=0"}, ""},
        {{"nLNGSmall=1001", "nLNGMedium=0", "nLNGLarge=0", "nSHTSmall=0", "nSHTMedium=0", "nSHTLarge=0",
          "nSTRSmall=0", "nSTRMedium=0", "nSTRLarge=0"}, kResource},
        {{"nSTRLarge=-1"}, kResource},
        {{"bMigration=1", "nMigrantNumber=0"}, kMigrants}, {{"bMigration=1", "nMigrantNumber=500"}, ""},
        {{"bMigration=1", "fMigrantTime=100"}, ""}, {{"bMigration=1", "fMigrantTime=101"}, kMigrantTime},
        {{"bMigration=1", "fMigrantTime=0.5"}, kMigrantTime},
        {{"bMigration=1", "fSimEnd=10", "fMigrantTime=50"}, kMigrantTime},
        {{"bMigration=0", "nMigrantNumber=0", "fMigrantTime=5000"}, ""},
        {{"nLength=1500"}, kField}, {{"nWidth=3000"}, ""}, {{"nWidth=0"}, kField},
        {{"fMaxLifespan=9.9"}, kLifespan}, {{"fMaxLifespan=2000"}, ""},
        {{"bBottleneck=1", "fBottleneckTime=9"}, kBottleTime}, {{"bBottleneck=0", "fBottleneckTime=9"}, ""},
        {{"bBottleneck=1", "fBottleneckPercent=99"}, ""}, {{"bBottleneck=1", "fBottleneckPercent=100"}, kBottlePercent},
        {{"nCrossoverEvents=10"}, ""}, {{"nCrossoverEvents=10.9"}, ""}, {{"nCrossoverEvents=11"}, kCrossover},
        {{"nBlocksNumber=0"}, kBlocks},
        // The block count is tested whatever the blocks switch and placement.
        {{"bBlocksSwitch=0", "nBlocksNumber=280"}, kBlocks},
        {{"bBlocksEven=1", "nBlocksNumber=1000"}, kBlocks},
        // The first failing row wins.
        {{"nVizuraz=5", "nReplicates=0"}, kVibbets},
    };
    for (const Case& c : cases) {
        std::string label;
        for (const std::string& e : c.edits) label += e + " ";
        EXPECT_EQ(Validate(c.edits), c.message) << label;
    }
}

TEST(SettingsRows, BlockLimitFollowsFieldSizeJustStored) {
    // Largest accepted counts by (Length -> gFieldX, Width -> gFieldY).
    const int sides[3] = {1000, 2000, 3000};
    const int limit[3][3] = {{69, 139, 209}, {139, 279, 419}, {210, 420, 630}};
    for (int x = 0; x < 3; x++)
        for (int y = 0; y < 3; y++) {
            std::string len = "nLength=" + std::to_string(sides[x]);
            std::string wid = "nWidth=" + std::to_string(sides[y]);
            std::string at = "nBlocksNumber=" + std::to_string(limit[x][y]);
            std::string over = "nBlocksNumber=" + std::to_string(limit[x][y] + 1);
            EXPECT_EQ(Validate({len, wid, at}), "") << len << " " << wid;
            EXPECT_EQ(gFieldX, sides[x]);
            EXPECT_EQ(gFieldY, sides[y]);
            EXPECT_EQ(Validate({len, wid, over}), kBlocks) << len << " " << wid;
        }
}

TEST(SettingsRows, NonFiniteAndOutOfRangeNumbersFailTheirRow) {
    const std::vector<Case> cases = {
        {{"fMutationRate=nan"}, kMutation}, {{"fMutationRate=inf"}, kMutation},
        {{"fEnergyBasal=NAN"}, kBasal}, {{"fSimEnd=nan"}, kSimRange}, {{"fSimEnd=infinity"}, kSimRange},
        {{"fMaxLifespan=nan"}, kLifespan}, {{"fSupplyRate=-inf"}, kSupply},
        {{"bMigration=1", "fMigrantTime=nan"}, kMigrantTime},
        // A value that is stored although its feature is off must still be a number.
        {{"bBottleneck=0", "fBottleneckPercent=nan"}, kBottlePercent},
        {{"nVizuraz=4294967496"}, kVibbets}, {{"nReplicates=4294967297"}, kReplicates},
        {{"nFitnessCutoff=2147483648"}, kFitness}, {{"nFitnessCutoff=2147483647"}, ""},
        {{"nBlocksNumber=4294967321"}, kBlocks}, {{"nVizuraz=99999999999999999999999"}, kVibbets},
        {{"nLNGSmall=2147483647", "nLNGMedium=2147483647"}, kResource},
        {{"nLNGSmall=4294967296", "nLNGMedium=0", "nLNGLarge=0", "nSHTSmall=0", "nSHTMedium=0",
          "nSHTLarge=0", "nSTRSmall=0", "nSTRMedium=0", "nSTRLarge=0"}, kResource},
    };
    for (const Case& c : cases) EXPECT_EQ(Validate(c.edits), c.message) << c.edits[0];
}

TEST(SettingsRows, ValuesAreStoredRowByRowAndKeptOnLaterFailure) {
    // Rows before the failing one keep their new values; the failing one and later rows do not.
    EXPECT_EQ(Validate({"nVizuraz=30", "fSimEnd=200", "nReplicates=9", "fSupplyRate=50"}), kReplicates);
    EXPECT_EQ(gSetVizuraz, 30);
    EXPECT_EQ(gStopTime, 200.0);
    EXPECT_EQ(gReplicates, 1);
    EXPECT_EQ(gSupplyRate, 100.0);

    // Feature-off rows are stored anyway; switches, radio and file switches land in their globals.
    EXPECT_EQ(Validate({"bMigration=0", "nMigrantNumber=0", "fMigrantTime=5000", "bBottleneck=0",
                        "fBottleneckTime=3", "fBottleneckPercent=0", "bBlocksEven=0", "bBlocksRandom=1",
                        "bInfoFile=0", "bMateGreen=1", "bGraphics=0", "sFilename=Trial 7",
                        "nLNGLarge=7", "nCrossoverEvents=4.8", "fMutationRate=1.01"}),
              "");
    EXPECT_EQ(gNumberOfMigrants, 0);
    EXPECT_EQ(gMigrantTime, 5000.0);
    EXPECT_EQ(gBottleneckTime, 3.0);
    EXPECT_EQ(gBottleneckPercent, 0.0);
    EXPECT_EQ(gRandomBlocks, 1);
    EXPECT_EQ(gFileOut[0] * 1000 + gFileOut[1] * 100 + gFileOut[2] * 10 + gFileOut[3], 1101);
    EXPECT_EQ(gMateColor1 * 100 + gMateColor2 * 10 + gMateColor3, 10);
    EXPECT_EQ(gGraphics, 0);
    EXPECT_STREQ(gFile, "Trial 7");
    EXPECT_EQ(gSetResources[2], 7);
    EXPECT_EQ(gCrossoverEvents, 4);
    // The mutation factor follows the rate just stored: 1.01 / 101 genes in ten-thousandths.
    EXPECT_EQ(gMutationFactor, 100);
}

TEST(SettingsRows, InitialTextsFollowTheGlobals) {
    FreshForm();
    EXPECT_EQ(InitialText("sFilename"), "Sim1");
    EXPECT_EQ(InitialText("nVizuraz"), "200");
    EXPECT_EQ(InitialText("fSimEnd"), "100");
    EXPECT_EQ(InitialText("fMutationRate"), "0.100000");
    EXPECT_EQ(InitialText("fEnergySensing"), "0.000025");
    EXPECT_EQ(InitialText("nOutputPrint"), "10");
    EXPECT_EQ(InitialText("nSTRLarge"), "30");
    EXPECT_EQ(InitialText("nCrossoverEvents"), "3");
    EXPECT_EQ(InitialActive("bGraphics"), 1);
    EXPECT_EQ(InitialActive("bMigration"), 0);
    EXPECT_EQ(InitialActive("bBlocksEven"), 1);
    EXPECT_EQ(InitialActive("bBlocksRandom"), 0);
    // The Width entry shows gFieldX and the Length entry gFieldY.
    gFieldX = 3000;
    gFieldY = 1000;
    EXPECT_EQ(InitialText("nWidth"), "3000");
    EXPECT_EQ(InitialText("nLength"), "1000");
    EXPECT_EQ(gSettingRowCount, 43); // 42 settings, plus the second radio button
    EXPECT_EQ(read_n("  12a"), 12);
    EXPECT_EQ(read_d("0.5x"), 0.5);
    EXPECT_EQ(read_d(""), 0.0);
}

// What the window's live filter keeps: a value from a command line or a file is taken only when
// the filter would keep it whole, so the two cannot disagree.
TEST(SettingsRows, EntryKeepsOnlyWholeNumbersOfItsKind) {
    struct Text {
        const char* key;
        const char* text;
        bool kept;
    };
    const Text cases[] = {
        // Integer entries read what strtol reads.
        {"nVizuraz", "200", true}, {"nVizuraz", "-3", true}, {"nVizuraz", " 12", true},
        {"nVizuraz", "", true}, // empty reads as 0; its row's range decides
        {"nVizuraz", "200x", false}, {"nVizuraz", "abc", false}, {"nVizuraz", "12 ", false},
        {"nVizuraz", "12.5", false}, {"nVizuraz", "1e3", false}, {"nVizuraz", "-", false},
        {"nVizuraz", " ", false}, {"nVizuraz", "0x10", false},
        {"nVizuraz", "99999999999999999999", true}, // a number, refused later by its range
        {"nSTRLarge", "3 0", false},
        // Real entries read what strtod reads, the rows read as integers included.
        {"fMutationRate", "0.1", true}, {"fMutationRate", "1e-05", true}, {"fMutationRate", ".5", true},
        {"fMutationRate", "abc", false}, {"fMutationRate", "0.1.2", false}, {"fMutationRate", "0,5", false},
        {"fMutationRate", ".", false}, {"fMutationRate", "nan", true}, {"fSimEnd", "inf", true},
        {"fSimEnd", "100s", false}, {"fSimEnd", "", true},
        {"nOutputPrint", "10.0", true}, {"nCrossoverEvents", "3.5", true}, {"nCrossoverEvents", "3x", false},
        // Text entries and switches are not numbers.
        {"sFilename", "200x", true}, {"bGraphics", "yes", true},
    };
    for (const Text& c : cases) EXPECT_EQ(EntryKeepsText(c.key, c.text), c.kept) << c.key << "=\"" << c.text << "\"";
    // The window cuts to the same prefix.
    EXPECT_EQ(NumericPrefixLength(kIntegerEntry, " 12.5x"), 3u);
    EXPECT_EQ(NumericPrefixLength(kFineRealEntry, " 12.5x"), 5u);
    EXPECT_EQ(NumericPrefixLength(kCoarseRealEntry, "a1"), 0u);
}

TEST(SettingsRowsDeath, UnknownKeyIsAnInternalError) {
    EXPECT_DEATH(InitialText("nNoSuchThing"), "No such data named ``nNoSuchThing''!");
}

} // namespace

namespace {

// A new row must not take another row's place in the window, must explain itself, and may only
// depend on switches; its key's letter must tell how validation reads it.
TEST(SettingsTable, RowsAreConsistent) {
    std::map<std::string, std::string> places;
    for (int i = 0; i < gSettingRowCount; i++) {
        const SettingRow& row = gSettingRows[i];
        SCOPED_TRACE(row.key);
        EXPECT_NE(row.place.label, nullptr);
        EXPECT_NE(row.place.tooltip, nullptr);
        if (row.kind != kRadioEven) {
            std::string place = std::to_string(row.place.section) + "/" + std::to_string(row.place.line) + "/" +
                                std::to_string(row.place.pair);
            EXPECT_TRUE(places.emplace(place, row.key).second) << "same place as " << places[place];
        }
        const char letter = row.key[0];
        switch (row.kind) {
        case kTextEntry: EXPECT_EQ(letter, 's'); break;
        case kCheckBox:
        case kRadioEven: EXPECT_EQ(letter, 'b'); break;
        case kIntegerEntry: EXPECT_EQ(letter, 'n'); break;
        default: EXPECT_TRUE(letter == 'f' || (letter == 'n' && row.intGlobal != nullptr)); break;
        }
        for (const char* need : row.place.needs) {
            if (need != nullptr) {
                EXPECT_TRUE(FindSetting(need) && IsSwitch(FindSetting(need)->kind)) << need;
            }
        }
        if (row.info.line > 0) {
            EXPECT_TRUE(row.intGlobal != nullptr || row.realGlobal != nullptr);
        }
    }
}

} // namespace
