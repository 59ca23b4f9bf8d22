// view_state_test.cpp: the view's camera arithmetic, keys, predator action, overlay layout and
// the viewed run's order of set-up, step and output check, all without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem> // remove_all
#include <fstream>
#include <sstream>
#include <string>

#include "model/model.h"
#include "output/output.h"
#include "run/run.h"
#include "snapshot/snapshot.h"
#include "tests/support/model_fixture.h"
#include "tests/support/run_fixture.h" // TempFolder, ReadFileOrMissing
#include "view/view_state.h"

namespace {

// The layout of one text line: x of each printed glyph.
std::vector<int> GlyphXs(const char* text, int size) {
    std::vector<int> v, t, xs;
    LayOutText(0, 0, text, size, v, t);
    for (size_t i = 0; i < v.size(); i += 8) xs.push_back(v[i]);
    return xs;
}

class ViewStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        ReadData();
        SetViewDefaults();
        SetLetterWidths();
    }
};

TEST_F(ViewStateTest, LettersAdvanceByTheirWidthsTruncatedPerCharacter) {
    EXPECT_DOUBLE_EQ(gLetterWidth[' '], 4 / 10.25);
    EXPECT_DOUBLE_EQ(gLetterWidth['W'], 1.0);
    EXPECT_EQ(gLetterWidth[0], 0.0);
    struct Case {
        const char* text;
        int size;
        std::vector<int> xs;
    } cases[] = {
        {"WW", 16, {0, 16}},
        {"ii", 16, {0, 4}},       // 4.68 truncated
        {"   W", 16, {18}},       // three spaces of 6 (6.24 each, truncated each time)
        {"A\x01\x7f" "B", 10, {0, 8}}, // characters outside the font print nothing
    };
    for (const Case& c : cases) EXPECT_EQ(GlyphXs(c.text, c.size), c.xs) << c.text;

    // Each glyph's quad takes its cell of the 16 x 16 font grid, drawn upright.
    std::vector<int> v, t;
    LayOutText(20, 14, "!B", 16, v, t);
    EXPECT_EQ(v, (std::vector<int>{20, 14, 20, 30, 36, 30, 36, 14, 25, 14, 25, 30, 41, 30, 41, 14}));
    EXPECT_EQ(t, (std::vector<int>{0, 14, 0, 13, 1, 13, 1, 14, 1, 12, 1, 11, 2, 11, 2, 12}));
}

TEST_F(ViewStateTest, CameraKeysMoveByTimeWhateverTheFrameRate) {
    // 1.5 s of a held key in frames of 250, 60 and 20 per second: the same way covered.
    struct Case {
        CameraKey key;
        double* value;
        double change; // over 1.5 s
    } cases[] = {{kKeyTurnLeft, &gCameraTargetAngle, 90}, {kKeyTurnRight, &gCameraTargetAngle, -90},
                 {kKeyTiltDown, &gCameraTargetTilt, -67.5}, {kKeyRise, &gCameraTargetZ, 450},
                 {kKeySink, &gCameraTargetZ, -450}};
    for (const Case& c : cases) {
        for (int fps : {250, 60, 20}) {
            SetViewDefaults();
            gCameraTargetZ = gCameraPosZ = 1000;
            double before = *c.value;
            bool held[kCameraKeys] = {};
            held[c.key] = true;
            for (int f = 0; f < fps * 3 / 2; f++) ApplyCameraKeys(held, 1.0 / fps);
            EXPECT_NEAR(*c.value - before, c.change, 1e-6) << c.key << " at " << fps << " fps";
        }
    }
    // Slow camera moves a tenth as far.
    SetViewDefaults();
    gSlowCamera = 1;
    bool left[kCameraKeys] = {};
    left[kKeyTurnLeft] = true;
    ApplyCameraKeys(left, 1.0);
    EXPECT_NEAR(gCameraTargetAngle, 135.5 + 6, 1e-9);
    // Whole turns wrap within -360..360.
    EXPECT_NEAR(TurnedAngle(350, 20), 10, 1e-9);
    EXPECT_NEAR(TurnedAngle(-350, -20), -10, 1e-9);
}

TEST_F(ViewStateTest, CameraStaysAboveTheGroundAndNearTheField) {
    gFieldX = gFieldY = 1000;
    struct Case {
        CameraKey key;
        double* value;
        double limit;
    } cases[] = {{kKeyTiltDown, &gCameraTargetTilt, -90}, {kKeyTiltUp, &gCameraTargetTilt, 90},
                 {kKeyRise, &gCameraTargetZ, kCameraMaxHeight}, {kKeySink, &gCameraTargetZ, kCameraMinHeight}};
    for (const Case& c : cases) {
        SetViewDefaults();
        bool held[kCameraKeys] = {};
        held[c.key] = true;
        for (int i = 0; i < 600; i++) ApplyCameraKeys(held, 0.05);
        EXPECT_EQ(*c.value, c.limit) << c.key;
        // Height keys move the camera with the target.
        EXPECT_EQ(gCameraTargetZ - gCameraPosZ, 0) << c.key;
    }
    // Flying forward for a minute in each of four directions ends at the field's margin.
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
        SetViewDefaults();
        gCameraTargetX = gCameraTargetY = 500;
        gCameraOrientation = angle;
        bool fwd[kCameraKeys] = {};
        fwd[kKeyForward] = true;
        for (int i = 0; i < 600; i++) ApplyCameraKeys(fwd, 0.1);
        EXPECT_GE(gCameraTargetX, -kCameraFieldMargin) << angle;
        EXPECT_LE(gCameraTargetX, 1000 + kCameraFieldMargin) << angle;
        EXPECT_GE(gCameraTargetY, -kCameraFieldMargin) << angle;
        EXPECT_LE(gCameraTargetY, 1000 + kCameraFieldMargin) << angle;
        EXPECT_NEAR(std::max(std::fabs(gCameraTargetX - 500), std::fabs(gCameraTargetY - 500)),
                    500 + kCameraFieldMargin, 1e-6) << angle;
    }
}

TEST_F(ViewStateTest, HomeGlidesBackToTheStartView) {
    gFieldX = gFieldY = 2000;
    bool held[kCameraKeys] = {};
    held[kKeyForward] = held[kKeyTurnLeft] = held[kKeyTiltDown] = held[kKeySink] = true;
    for (int i = 0; i < 100; i++) {
        ApplyCameraKeys(held, 0.02);
        EaseCamera(0.02);
    }
    EXPECT_GT(std::hypot(gCameraPosX - 100, gCameraPosY - 100), 100);
    bool home[kToggleKeys] = {};
    home[kKeyHome] = true;
    ApplyToggleKeys(home);
    for (int i = 0; i < 100; i++) EaseCamera(0.02);
    EXPECT_EQ(gCameraTargetAngle, 135.5);
    EXPECT_EQ(gCameraTargetTilt, 45);
    EXPECT_NEAR(gCameraPosZ, 500 + std::sin(M_PI / 4), 1e-6);
    EXPECT_NEAR(std::hypot(gCameraPosX - 100, gCameraPosY - 100), 1.0, 1e-6);
}

TEST_F(ViewStateTest, CameraEasesTowardsItsGoalAndLooksAtTheTarget) {
    DoCamera2(5);
    // Five smoothing steps cover all but (2/3)^5 of the way.
    double left = std::pow(2.0 / 3.0, 5);
    EXPECT_NEAR(gCameraPosZ - gCameraPosZGoal, (500 - gCameraPosZGoal) * left, 1e-9);
    EXPECT_NEAR(gCameraPosX - gCameraPosXGoal, (100 - gCameraPosXGoal) * left, 1e-9);
    // By time: a sixtieth of a second is five steps, whatever the frames it is cut into.
    SetViewDefaults();
    for (int i = 0; i < 4; i++) EaseCamera(1.0 / 240);
    EXPECT_NEAR(gCameraPosZ - gCameraPosZGoal, (500 - gCameraPosZGoal) * left, 1e-9);
    for (int i = 0; i < 40; i++) DoCamera2(5);
    // Arrived one unit behind the target and sin(45) above it.
    EXPECT_NEAR(std::hypot(gCameraPosX - gCameraTargetX, gCameraPosY - gCameraTargetY), 1.0, 1e-9);
    EXPECT_NEAR(gCameraTilt, std::atan(std::sin(M_PI / 4)) * 180 / M_PI - 90, 1e-9);
    EXPECT_GE(gCameraOrientation, 0);
    EXPECT_LE(gCameraOrientation, 360);

    // Forward moves the target away from the camera, back towards it.
    gFieldX = gFieldY = 2000;
    double dx = gCameraTargetX - gCameraPosX, dy = gCameraTargetY - gCameraPosY;
    double n = std::hypot(dx, dy);
    double tx = gCameraTargetX, ty = gCameraTargetY;
    bool held[kCameraKeys] = {};
    held[kKeyForward] = true;
    ApplyCameraKeys(held, 0.1);
    EXPECT_NEAR(gCameraTargetX - tx, kForwardPerSecond * 0.1 * dx / n, 1e-3);
    EXPECT_NEAR(gCameraTargetY - ty, kForwardPerSecond * 0.1 * dy / n, 1e-3);
    held[kKeyForward] = false;
    held[kKeyBack] = true;
    ApplyCameraKeys(held, 0.1);
    EXPECT_NEAR(gCameraTargetX - tx, (kForwardPerSecond - kBackPerSecond) * 0.1 * dx / n, 1e-3);

    // The view tilt runs from -135 (target tilt -90) to -45 (target tilt 90).
    for (double tilt : {-90.0, 90.0}) {
        gCameraTargetTilt = tilt;
        for (int i = 0; i < 40; i++) DoCamera2(5);
        EXPECT_NEAR(gCameraTilt, tilt < 0 ? -135 : -45, 1e-6);
    }
}

TEST_F(ViewStateTest, PlusAndMinusStepThroughTheSpeeds) {
    struct Case {
        int from, direction, to;
    } cases[] = {{1, +1, 2}, {2, +1, 5}, {5, +1, 10}, {10, +1, 20}, {20, +1, 20},
                 {20, -1, 10}, {5, -1, 2}, {1, -1, 1}, {3, +1, 10}};
    for (const Case& c : cases) EXPECT_EQ(NextStepsPerFrame(c.from, c.direction), c.to) << c.from << " " << c.direction;
}

TEST_F(ViewStateTest, ToggleKeysFollowTheirTable) {
    struct Step {
        ToggleKey key;
        int targetMode, vibbetTarget, vibbetInfo;
    } steps[] = {
        {kKeyInfo, 1, 1, 1},   // I turns following on, with target mode aimed at Vizuraz
        {kKeyAim, 1, 0, 0},    // R aims at food and stops following
        {kKeyInfo, 1, 1, 1},
        {kKeyInfo, 1, 1, 0},   // I again stops following, target mode stays
        {kKeyTarget, 0, 1, 0}, // T ends target mode
    };
    for (const Step& s : steps) {
        bool held[kToggleKeys] = {};
        held[s.key] = true;
        ApplyToggleKeys(held);
        EXPECT_EQ(gTargetMode, s.targetMode) << s.key;
        EXPECT_EQ(gVibbetTarget, s.vibbetTarget) << s.key;
        EXPECT_EQ(gVibbetInfo, s.vibbetInfo) << s.key;
    }
    // Several keys held act together; each toggles once per reading.
    bool all[kToggleKeys];
    for (bool& h : all) h = true;
    gGraphLook = 1;
    ApplyToggleKeys(all);
    EXPECT_EQ(gSlowCamera, 1);
    EXPECT_EQ(gPolygonMode, 1);
    EXPECT_EQ(gPauseAction, 1);
    EXPECT_EQ(gOverlay, 0);
    EXPECT_EQ(gAlleleLook, 1);
    EXPECT_EQ(gGraphLook, 0);
}

TEST_F(ViewStateTest, ASwitchFlipsOncePerPressHoweverLongItIsHeld) {
    // Readings of A, one per frame: a 90-frame hold, a gap, a one-frame tap, a hold while P is tapped.
    std::string frames = std::string(90, 'A') + "..." + "A" + "." + "AAAAA";
    std::string pFrames = std::string(90, '.') + "..." + "." + "." + ".P.P.";
    std::vector<int> allele, pause;
    for (size_t f = 0; f < frames.size(); f++) {
        bool held[kToggleKeys] = {};
        held[kKeyAlleles] = frames[f] == 'A';
        held[kKeyPause] = pFrames[f] == 'P';
        PressToggleKeys(held);
        allele.push_back(gAlleleLook);
        pause.push_back(gPauseAction);
    }
    EXPECT_EQ(allele[0], 1);
    EXPECT_EQ(allele[89], 1) << "a long hold flipped the switch again";
    EXPECT_EQ(allele[93], 0) << "a one-frame tap is a press";
    EXPECT_EQ(allele.back(), 1);
    // Another key pressed and released during a hold does not count as a new press of the held one.
    EXPECT_EQ(pause.back(), 0);
    EXPECT_EQ(pause[pause.size() - 4], 1);
}

// The lines of one panel of the overlay, in drawing order.
std::vector<OverlayLine> PanelLines(const std::vector<OverlayLine>& lines, int panel) {
    std::vector<OverlayLine> out;
    for (const OverlayLine& l : lines)
        if (l.Panel == panel) out.push_back(l);
    return out;
}

// The first line whose text starts with prefix, or a line with empty text.
OverlayLine Find(const std::vector<OverlayLine>& lines, const std::string& prefix) {
    for (const OverlayLine& l : lines)
        if (l.Text.compare(0, prefix.size(), prefix) == 0) return l;
    return {0, 0, 0, ""};
}

TEST_F(ViewStateTest, OverlayLinesStandAtTheirPlaces) {
    auto ys = [](const std::vector<OverlayLine>& lines) {
        std::vector<int> v;
        for (const OverlayLine& l : lines) v.push_back(l.Y);
        return v;
    };
    gMasterClock = 12.5;
    gReplicateCounter = 2;
    gReplicates = 3;
    gStepsPerFrame = 10;
    std::vector<OverlayLine> lines = PanelLines(OverlayLines(), kPanelStatus);
    gStepsPerFrame = 1;
    EXPECT_EQ(ys(lines), (std::vector<int>{14, 28, 28, 42, 56, 70, 84, 98, 112}));
    EXPECT_EQ(lines[1].Text, "Time 12.50");
    EXPECT_EQ(lines[2].Text, "Speed x10");
    EXPECT_EQ(lines[3].Text, "Rep/Total 2/3");

    gSlowCamera = 1;
    gTargetMode = 1;
    lines = PanelLines(OverlayLines(), kPanelStatus);
    EXPECT_EQ(lines.back().Y, 140);
    EXPECT_EQ(lines.back().Text, "TARGET MODE - Vibbet");

    gSlowCamera = 0;
    gVibbetInfo = 1;
    gLook[0] = 3.5;
    gLookSet = 1;
    std::vector<OverlayLine> all = OverlayLines();
    lines = PanelLines(all, kPanelStatus);
    std::vector<OverlayLine> second = PanelLines(all, kPanelState);
    ASSERT_EQ(lines.size(), 9u + 1 + 26);
    ASSERT_EQ(second.size(), 13u);
    EXPECT_EQ(lines[9].Y, 126);
    EXPECT_EQ(lines[10].Text, "Age 3.5");
    EXPECT_EQ(lines[10].Y, 140);
    EXPECT_EQ(second[0].X, 223); // "ResAttLNGMd" starts the second column
    EXPECT_EQ(second[0].Y, 140);
    EXPECT_EQ(second.back().Text, "CauseDth 0");
}

TEST_F(ViewStateTest, FollowedVibbetShowsItsGridPositionNotItsLastWrittenOne) {
    Vibbet v;
    v.State[Age] = 7;
    v.State[PosX] = 1; // filled only when a data row is written
    v.State[CauseDth] = 0;
    v.GridX = 640;
    v.GridY = 480;
    CopyLook(v);
    gTargetMode = gVibbetInfo = 1;
    std::vector<OverlayLine> lines = OverlayLines();
    EXPECT_EQ(Find(lines, "Age ").Text, "Age 7");
    EXPECT_EQ(Find(lines, "PosX ").Text, "PosX 640");
    EXPECT_EQ(Find(lines, "PosY ").Text, "PosY 480");
}

TEST_F(ViewStateTest, AlleleTableRunsFrom46To354WithFrequenciesCutToTwoDecimals) {
    gAlleleLook = 1;
    gAlleleFreq[0] = 0.456;
    gAlleleFreq[1] = 1;
    gAlleleFreq[2] = 0;
    std::vector<OverlayLine> lines = PanelLines(OverlayLines(), kPanelAlleles);
    ASSERT_EQ(lines.size(), 1u + 2 * 23);
    EXPECT_EQ(lines[0].Text, "Allele Frequencies");
    EXPECT_EQ(lines[0].X, 670);
    EXPECT_EQ(lines[1].Y, 46);
    EXPECT_EQ(lines[1].Text, "Egg Hatching");
    EXPECT_EQ(lines.back().Y, 354);
    EXPECT_EQ(lines.back().X, 760);
    EXPECT_EQ(lines[2].Text, "0.45");
    EXPECT_EQ(lines[4].Text, "1");
    EXPECT_EQ(lines[6].Text, "0");
    // The table keeps to the right edge: its backdrop stays clear of the view's middle third.
    std::vector<OverlayBackdrop> boxes = OverlayBackdrops(lines);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GT(boxes[0].X0, 533);
    EXPECT_LE(boxes[0].X1, 800);
}

TEST_F(ViewStateTest, OverlayExplainsItself) {
    // Every panel has one backdrop covering all its lines.
    gAlleleLook = gPauseAction = gTargetMode = gVibbetInfo = gHelpLook = 1;
    std::vector<OverlayLine> lines = OverlayLines();
    std::vector<OverlayBackdrop> boxes = OverlayBackdrops(lines);
    EXPECT_EQ(boxes.size(), 5u); // status (with the selection hint), alleles, paused, help, legend
    for (const OverlayLine& l : lines) {
        bool covered = false;
        for (const OverlayBackdrop& b : boxes)
            covered = covered || (b.X0 <= l.X && b.Y0 <= l.Y && b.X1 >= l.X + TextWidth(l.Text.c_str(), l.Size) &&
                                  b.Y1 >= l.Y + l.Size);
        EXPECT_TRUE(covered) << l.Text;
    }
    // Paused says so, in the middle at the top.
    OverlayLine paused = Find(lines, "PAUSED");
    EXPECT_EQ(paused.Panel, kPanelPaused);
    EXPECT_NEAR(paused.X + TextWidth("PAUSED", paused.Size) / 2.0, 400, 2);
    // I before anything was looked at says how to select, instead of listing zeros.
    EXPECT_EQ(Find(lines, "No Vibbet selected").Panel, kPanelStatus);
    EXPECT_EQ(Find(lines, "Age ").Text, "");
    // The help lists every key, and the legend every kind of food and body.
    std::string help, legend;
    for (const OverlayLine& l : lines) {
        if (l.Panel == kPanelHelp) help += l.Text + "\n";
        if (l.Panel == kPanelLegend) legend += l.Text + "\n";
    }
    for (const char* key : {"Up", "Down", "Left", "Right", "K and ,", "L and .", "Home", "C:", "+ and -", "P:", "G:",
                            "O:", "W:", "A:", "T:", "Space", "R:", "I:", "F:", "H or F1", "Esc"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
    for (const char* item : {"LNG", "SHT", "STR", "small", "medium", "large", "male", "fertile female",
                             "not fertile", "young", "egg", "Flag"})
        EXPECT_NE(legend.find(item), std::string::npos) << item;
    EXPECT_EQ(OverlaySwatches().size(), 5u); // a body sample beside each kind of Vibbet
    // Without help, one small line says where it is; nothing is paused, nothing says so.
    gPauseAction = gHelpLook = 0;
    lines = OverlayLines();
    EXPECT_EQ(Find(lines, "H or F1").Panel, kPanelHint);
    EXPECT_EQ(Find(lines, "PAUSED").Text, "");
    EXPECT_TRUE(OverlaySwatches().empty());
}

// A camera 300 high looking 45 degrees down along +y from (500, 200) sees the ground near (500, 500).
void AimAt500() {
    gCameraPosX = 500;
    gCameraPosY = 200;
    gCameraPosZ = 300;
    gCameraTilt = -45;
    gCameraOrientation = 0;
}

TEST_F(ViewStateTest, GroundPointLiesAheadAndIsLostWhenLookingLevelOrUp) {
    AimAt500();
    double gx, gy;
    GroundPoint(&gx, &gy);
    EXPECT_NEAR(gx, 500, 0.01);
    EXPECT_NEAR(gy, 500, 0.5);
    EXPECT_TRUE(UnderCrosshair(500, 520, gx, gy));
    EXPECT_FALSE(UnderCrosshair(530, 500, gx, gy));
    // Level or looking up the view meets no ground: nothing is in reach, neither ahead nor at
    // the point behind the camera where the line of sight, drawn backwards, meets the ground.
    struct Case {
        double tilt, aheadY, behindY;
    } cases[] = {{-90, 500, -100}, {-100, 500, 200 - 300 / std::tan(10 * 0.01745)}, {-135, 500, -100}};
    for (const Case& c : cases) {
        gCameraTilt = c.tilt;
        GroundPoint(&gx, &gy);
        EXPECT_FALSE(UnderCrosshair(500, c.aheadY, gx, gy)) << c.tilt;
        EXPECT_FALSE(UnderCrosshair(500, c.behindY, gx, gy)) << c.tilt;
    }
}

TEST_F(ViewStateTest, SpaceKillsEveryVibbetUnderTheCrosshairOrMarksFoodEaten) {
    TempFolder folder;
    const std::string& dir = folder.Path;
    ResetModel(1000, 3);
    snprintf(gFilePath, sizeof gFilePath, "%s", dir.c_str());
    gFileOut[0] = gFileOut[1] = gFileOut[2] = 0;
    gFileOut[3] = 1;
    gReplicates = 1;
    SetFiles();
    AimAt500();
    int kept1 = AddAdult(false, 300, 300);
    AddAdult(true, 500, 500);  // neighbours in the array, both in reach
    AddAdult(false, 510, 505);
    int kept2 = AddAdult(true, 540, 500);
    AddAdult(true, 495, 515);
    double keptCodes[] = {gVizuraz[kept1].State[CodeNum], gVizuraz[kept2].State[CodeNum]};
    gVibbetTarget = 1;
    Target();
    ASSERT_EQ(gVizuraz.size(), 2u);
    EXPECT_EQ(gVizuraz[0].State[CodeNum], keptCodes[0]);
    EXPECT_EQ(gVizuraz[1].State[CodeNum], keptCodes[1]);
    EXPECT_EQ(gNumberOfVizuraz, 2);
    EXPECT_TRUE(AlleleCountsMatchPopulation());

    gResources = {{500, 500, 0, 1, 1}, {520, 500, 1, 2, 2}, {560, 500, 0, 3, 3}};
    gVibbetTarget = 0;
    Target();
    EXPECT_EQ(gResources[0].Eaten, 1);
    EXPECT_EQ(gResources[1].Eaten, 1);
    EXPECT_EQ(gResources[2].Eaten, 0);
    EXPECT_EQ(gVizuraz.size(), 2u);
    CloseFiles();
    gVizuraz.clear();
    gResources.clear();

    std::string rows = ReadFileOrMissing(dir + "Sim1 Individuals Rep 1.txt");
    int kills = 0;
    for (size_t at = rows.find("Killed_By_Predator"); at != std::string::npos; at = rows.find("Killed_By_Predator", at + 1))
        kills++;
    EXPECT_EQ(kills, 3);
}

const char* const kRunFiles[] = {"Sim1 Population Data.txt", "Sim1 Population Data (CV).txt",
                                 "Sim1 Individuals Rep 1.txt", "Sim1 Individuals Rep 2.txt"};

// Output files of one small two-replicate run with seed 11, run by the headless loop or
// frame by frame in the view's order with pauses at set-up and at output times.
std::vector<std::string> RunAndCollect(bool viewed, int stepsPerFrame = 1) {
    TempFolder folder;
    const std::string& dir = folder.Path;
    InitGlobals();
    ReadData();
    gVizuraz.clear();
    gBlocks.clear();
    gResources.clear();
    snprintf(gFilePath, sizeof gFilePath, "%s", dir.c_str());
    gStopTime = 2;
    gOutputStep = 1;
    gReplicates = 2;
    gSetVizuraz = 60;
    gFileOut[2] = 0;
    // Migrants due just after the stop time never come, unless a frame steps past the replicate's end.
    gMigrationSwitch = 1;
    gMigrantTime = 202 * 0.01;
    gNumberOfMigrants = 5;
    SetFiles();
    SeedRandomGenerator(11);
    if (!viewed) {
        NoGraphics(HeadlessHooks{nullptr, nullptr, nullptr});
    } else {
        BeginRun();
        int pauseLeft = 0, lastPausedAt = -1;
        for (int frame = 0; frame < 100000; frame++) {
            // Pause for three frames at each set-up and whenever the clock stands on an output time.
            if (CurrentRunState() == kReplicateDue) {
                pauseLeft = 3;
                lastPausedAt = -1;
            } else if (pauseLeft == 0 && gMasterClockInt % 100 < stepsPerFrame && gMasterClockInt != lastPausedAt) {
                pauseLeft = 3;
                lastPausedAt = gMasterClockInt;
            }
            bool paused = pauseLeft > 0;
            // Three single steps first, so that later frames of several steps straddle output times.
            gStepsPerFrame = gMasterClockInt < 3 ? 1 : stepsPerFrame;
            if (pauseLeft > 0) pauseLeft--;
            AdvanceViewedRun(paused, gStepsPerFrame);
            if (CurrentRunState() == kRunOver) {
                KillVibbetList();
                KillResourceList();
                KillBlockList();
                break;
            }
        }
        EXPECT_EQ(CurrentRunState(), kRunOver);
    }
    CloseFiles();
    std::vector<std::string> files;
    for (const char* name : kRunFiles) files.push_back(ReadFileOrMissing(dir + name));
    return files;
}

// Where two texts first differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
    return "at byte " + std::to_string(i) + ": \"" + a.substr(i, 60) + "\" vs \"" + b.substr(i, 60) + "\"";
}

TEST(ViewedRunOrder, PausedViewedRunWritesWhatTheHeadlessRunWrites) {
    std::vector<std::string> headless = RunAndCollect(false);
    std::vector<std::string> viewed = RunAndCollect(true);
    for (size_t f = 0; f < headless.size(); f++) {
        EXPECT_NE(headless[f], "<missing>") << kRunFiles[f];
        EXPECT_TRUE(viewed[f] == headless[f]) << kRunFiles[f] << " " << FirstDifference(viewed[f], headless[f]);
    }
    // Frames of several steps check the output after each step and end at the replicate's end.
    for (int steps : {10, 20, 5}) {
        std::vector<std::string> fast = RunAndCollect(true, steps);
        for (size_t f = 0; f < headless.size(); f++)
            EXPECT_TRUE(fast[f] == headless[f]) << steps << " steps a frame: " << kRunFiles[f] << " "
                                                << FirstDifference(fast[f], headless[f]);
    }
    gStepsPerFrame = 1;
    // Survivors of each replicate are written, labelled with their own replicate.
    EXPECT_NE(viewed[2].find("\r1\t2\t"), std::string::npos);
    EXPECT_NE(viewed[2].find("End_of_Sim"), std::string::npos);
    EXPECT_EQ(viewed[2].find("\r2\t"), std::string::npos);
    EXPECT_NE(viewed[3].find("End_of_Sim"), std::string::npos);
}

} // namespace

namespace {

// The overlay's notice line, or a line with empty text.
OverlayLine NoticeLine() {
    for (const OverlayLine& l : OverlayLines())
        if (l.Panel == kPanelNotice) return l;
    return {0, 0, 0, ""};
}

// Presses F for one reading, then lets it go, as a frame reads the keys.
void PressF() {
    bool held[kToggleKeys] = {};
    held[kKeyFreeze] = true;
    PressToggleKeys(held);
    FreezeIfAsked();
    held[kKeyFreeze] = false;
    PressToggleKeys(held);
}

} // namespace

// F freezes the running replicate into a snapshot named for its clock, which reads back whole, and
// the overlay names the file for a few seconds; F held on writes nothing more. A folder that takes
// no file and the moment between two replicates are said in the notice instead.
TEST_F(ViewStateTest, FreezeWritesASnapshotOfTheMomentAndSaysSo) {
    const std::string dir = FreshRun();
    gSetVizuraz = 30;
    gFieldX = gFieldY = 1000;
    gStopTime = 10;
    snprintf(gFile, sizeof gFile, "Frz");
    SetFiles();
    BeginRun();
    for (int frame = 0; frame < 123; frame++) AdvanceViewedRun(false);
    ASSERT_EQ(gMasterClockInt, 123);

    bool held[kToggleKeys] = {};
    held[kKeyFreeze] = true;
    PressToggleKeys(held);
    FreezeIfAsked();
    const std::string name = "Frz Snapshot Rep 1 1.23.sqlite";
    Snapshot back;
    std::string error;
    ASSERT_TRUE(ReadSnapshotFile(dir + name, &back, &error)) << error;
    EXPECT_EQ(back.ClockSteps, 123);
    EXPECT_EQ(back.Vizuraz.size(), gVizuraz.size());
    EXPECT_EQ(CurrentNotice(), "Snapshot saved: " + name);
    EXPECT_EQ(NoticeLine().Text, "Snapshot saved: " + name);
    EXPECT_LT(NoticeLine().Y, 580); // above the help hint
    // Held over further frames while the run goes on, F asks for nothing more.
    for (int frame = 0; frame < 5; frame++) {
        AdvanceViewedRun(false);
        PressToggleKeys(held);
        FreezeIfAsked();
    }
    EXPECT_FALSE(Exists(dir + "Frz Snapshot Rep 1 1.24.sqlite"));
    held[kKeyFreeze] = false;
    PressToggleKeys(held);

    // A folder that is gone: the reason, naming the file without its long path, cut to the width.
    snprintf(gFilePath, sizeof gFilePath, "%sgone/%s/", dir.c_str(), std::string(120, 'x').c_str());
    PressF();
    const std::string notice = CurrentNotice();
    EXPECT_EQ(notice.rfind("Snapshot not written: cannot write snapshot \"Frz Snapshot Rep 1 1.28.sqlite\"", 0), 0u)
        << notice;
    EXPECT_EQ(notice.find("gone"), std::string::npos) << notice;
    EXPECT_LE(TextWidth(NoticeLine().Text.c_str(), NoticeLine().Size), 760);
    EXPECT_TRUE(OutputFilesIncomplete()) << "a snapshot that was not written passed for written";

    // Between replicates there is no moment to freeze.
    snprintf(gFilePath, sizeof gFilePath, "%s", dir.c_str());
    gExitFlag = kReplicateDue;
    PressF();
    EXPECT_EQ(CurrentNotice(), "No snapshot: the replicate has ended");
    EXPECT_FALSE(Exists(dir + "Frz Snapshot Rep 1 1.28.sqlite"));

    ShowNotice(""); // the notice would stand in the next test's overlay
    CloseFiles();
    InitGlobals();
}
