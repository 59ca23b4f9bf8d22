// progress_window_test.cpp: the headless run's progress window: bar values, bar display, live chart.
#include <gtest/gtest.h>

#include "dialogs/progress_window.h"
#include "model/model.h"
#include "output/output.h" // gFilePath
#include "run/run.h"       // BeginRun, TakeStopRequest
#include "tests/support/run_fixture.h" // FreshRun

#include <unistd.h> // usleep

#include <chrono>
#include <cstdlib> // std::system
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Puts the run state at the start of replicate rep of reps, stop time stop, as set-up leaves it.
void StartOf(int rep, int reps, double stop) {
    gReplicates = reps;
    gReplicateCounter = rep;
    gStopTime = stop;
    gMasterClockInt = 0;
    gMasterClock = 0;
}

// Advances the clock the way the headless step does and calls the progress update after it.
void Step() {
    ++gMasterClockInt;
    gMasterClock = gMasterClockInt * 0.01;
    UpdateProgressWindow();
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReadData();
        gNumberOfVizuraz = 0;
    }
    void TearDown() override { CloseProgressWindow(); }
};

TEST_F(ProgressWindowTest, BarValuesFollowReplicateAndClock) {
    struct Case {
        int rep, reps;
        double stop;
        int steps;
        int replicateBar, timeBar;
    } cases[] = {
        {2, 3, 100, 50, 1, 0},       // replicate 1 of 3 complete during replicate 2
        {1, 3, 100, 99, 0, 0},       // clock 0.99 of 100 is still 0 %
        {1, 3, 100, 100, 0, 1},      // clock 1.00 is 1 %
        {3, 3, 100, 10000, 2, 100},  // the last step of the last replicate: never 3 of 3
        {1, 1, 1, 37, 0, 37},        // stop time 1: one percent per step
        {1, 1, 110, 12100, 0, 110},  // a stop time the run never ends at: the value runs past 100
    };
    for (const Case& c : cases) {
        StartOf(c.rep, c.reps, c.stop);
        gMasterClockInt = c.steps;
        gMasterClock = c.steps * 0.01;
        EXPECT_EQ(ReplicateBarValue(), c.replicateBar) << "replicate " << c.rep << " of " << c.reps;
        EXPECT_EQ(TimeBarValue(), c.timeBar) << "step " << c.steps << " at stop time " << c.stop;
    }
}

TEST_F(ProgressWindowTest, WindowShowsTheValuesStepByStep) {
    StartOf(2, 3, 100);
    ASSERT_TRUE(OpenProgressWindow());
    for (int s = 1; s <= 99; ++s) {
        Step();
        ASSERT_EQ(ProgressBarText(kTimeBar), "0 %") << "step " << s;
    }
    EXPECT_DOUBLE_EQ(ProgressBarFraction(kTimeBar), 0.0);
    EXPECT_EQ(ProgressBarText(kReplicateBar), "1 of 3 complete");
    EXPECT_NEAR(ProgressBarFraction(kReplicateBar), 1.0 / 3, 1e-12);
    Step();
    EXPECT_EQ(ProgressBarText(kTimeBar), "1 %");
    EXPECT_NEAR(ProgressBarFraction(kTimeBar), 0.01, 1e-12);
    while (gMasterClockInt < 10000) Step();
    EXPECT_EQ(ProgressBarText(kTimeBar), "100 %");
    EXPECT_DOUBLE_EQ(ProgressBarFraction(kTimeBar), 1.0);

    // The next replicate starts the time bar again and counts one more replicate done.
    StartOf(3, 3, 100);
    Step();
    EXPECT_EQ(ProgressBarText(kTimeBar), "0 %");
    EXPECT_EQ(ProgressBarText(kReplicateBar), "2 of 3 complete");
}

TEST_F(ProgressWindowTest, TimeBarStaysFullWhenTheClockRunsPastTheStopTime) {
    StartOf(1, 1, 110);
    ASSERT_TRUE(OpenProgressWindow());
    while (gMasterClockInt < 12100) Step();
    EXPECT_EQ(ProgressBarText(kTimeBar), "110 %");
    EXPECT_DOUBLE_EQ(ProgressBarFraction(kTimeBar), 1.0);
}

TEST_F(ProgressWindowTest, LiveChartFollowsTheReplicateInProgress) {
    StartOf(1, 2, 2000);
    ASSERT_TRUE(OpenProgressWindow());
    gNumberOfVizuraz = 10;
    for (int s = 1; s <= 300; ++s) Step();
    EXPECT_EQ(LiveChartPoints(), 4); // the founders, then clock 1, 2 and 3

    // A long replicate keeps a bounded curve.
    while (gMasterClockInt < 200000) Step();
    EXPECT_GT(LiveChartPoints(), 100);
    EXPECT_LE(LiveChartPoints(), 300);

    StartOf(2, 2, 2000);
    Step();
    EXPECT_EQ(LiveChartPoints(), 1);
    FlushProgressWindow(); // draws the chart: must not fail on a one-point curve
}

TEST_F(ProgressWindowTest, TimesShowElapsedAndAnEstimateOfWhatIsLeft) {
    struct Case {
        int rep, reps;
        double stop;
        int steps;
        double elapsed;
        const char* text;
    } cases[] = {
        {1, 2, 100, 5000, 30, "Elapsed 0:30, about 1:30 left"},  // a quarter done
        {2, 2, 100, 0, 90, "Elapsed 1:30, about 1:30 left"},     // half done
        {1, 1, 100, 50, 5, "Elapsed 0:05"},                      // too little done to guess
        {1, 4, 1000, 50000, 3700, "Elapsed 1:01:40, about 7:11:40 left"}, // an eighth done,
        {1, 1, 110, 12100, 60, "Elapsed 1:00"},                  // past the stop time: no guess
    };
    for (const Case& c : cases) {
        StartOf(c.rep, c.reps, c.stop);
        gMasterClockInt = c.steps;
        gMasterClock = c.steps * 0.01;
        EXPECT_EQ(RunTimesText(c.elapsed), c.text);
    }
}

TEST_F(ProgressWindowTest, CloseButtonStopsTheRunAndTheEndSaysWhereTheFilesAre) {
    StartOf(1, 2, 100);
    std::strcpy(gFilePath, "/tmp/some folder/");
    std::strcpy(gFile, "Trial");
    BeginRun();
    ASSERT_TRUE(OpenProgressWindow());
    EXPECT_NE(ProgressNoteText().find("close button"), std::string::npos);
    EXPECT_FALSE(TakeStopRequest());
    // What a window manager's close button does: the window is asked to close.
    ASSERT_TRUE(AskProgressWindowToClose());
    EXPECT_TRUE(TakeStopRequest()) << "the close button did not stop the run";
    EXPECT_GE(ProgressBarFraction(kTimeBar), 0) << "the window went before the files were complete";
    ShowRunEnd(0);
    EXPECT_EQ(ProgressNoteText(), "Run stopped; the files keep what was recorded. Files: /tmp/some folder/Trial ...");
}

// A headless run with the window's own step hook, each step made to last at least StepDelayUs.
// Escape goes down at the first step after a settling time that follows a live-chart point (the
// step farthest from the next point); the run is cut off after a while if nothing stops it.
struct SlowRun {
    int StepDelayUs = 0;
    int Steps = 0;
    int StepsAfterPress = -1; // steps begun after the one Escape went down in; -1 before it did
    bool CutOff = false;      // nothing stopped the run
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now(), Pressed;
};

void SlowStep(void* ctx) {
    SlowRun& r = *static_cast<SlowRun*>(ctx);
    ++r.Steps;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.Start).count();
    if (r.StepsAfterPress >= 0) {
        ++r.StepsAfterPress;
    } else if (seconds > 0.3 && gMasterClockInt % 100 == 1) {
        r.StepsAfterPress = 0;
        r.Pressed = std::chrono::steady_clock::now();
        if (std::system("xdotool keydown Escape") != 0) ADD_FAILURE() << "xdotool failed";
    }
    if (seconds > 20 && !r.CutOff) {
        r.CutOff = true;
        RequestStop();
    }
    if (r.StepDelayUs > 0) usleep(r.StepDelayUs);
    ProgressStepHook(nullptr);
}

TEST_F(ProgressWindowTest, EscapeInTheWindowStopsALongRunPromptly) {
    // The window looks at the run only every few steps: that gap must follow the step time, or a
    // slow step (a large population) makes Escape wait for many of them.
    struct Case {
        const char* what;
        int stepDelayUs;
        int maxStepsAfter; // a tenth of a second of steps, and a margin for the key to arrive
    } cases[] = {
        {"steps as fast as the model goes", 0, 1 << 30},
        {"steps of 5 ms", 5000, 30},
    };
    for (const Case& c : cases) {
        FreshRun();
        SeedRandomGenerator(5);
        gFieldX = gFieldY = 1000;
        gSetVizuraz = 30;
        gStopTime = 100000; // far longer than the test
        gReplicates = 1;
        for (int& on : gFileOut) on = 0;
        ASSERT_TRUE(OpenProgressWindow());
        ASSERT_EQ(std::system("xdotool search --sync --onlyvisible --name '^Vizuraz: headless run$' windowfocus --sync"), 0);
        SlowRun run;
        run.StepDelayUs = c.stepDelayUs;
        HeadlessHooks hooks{SlowStep, nullptr, &run};
        NoGraphics(hooks);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.Pressed).count();
        std::system("xdotool keyup Escape");
        CloseProgressWindow();
        ASSERT_FALSE(run.CutOff) << c.what << ": Escape never stopped the run";
        ASSERT_GE(run.StepsAfterPress, 0) << c.what << ": the run ended before Escape, at step " << run.Steps;
        EXPECT_TRUE(RunStopped()) << c.what;
        EXPECT_LE(run.StepsAfterPress, c.maxStepsAfter) << c.what;
        // Generous for a loaded machine; a gap that never shrinks or grows without end takes seconds.
        EXPECT_LT(seconds, 1.0) << c.what << ": " << run.StepsAfterPress << " steps after Escape";
    }
}

// The window draws with cairo only: opening it must not load an OpenGL driver, which costs the
// first start on an X server about 30 ms.
TEST_F(ProgressWindowTest, OpeningTheWindowLoadsNoOpenGLDriver) {
    StartOf(1, 1, 100);
    ASSERT_TRUE(OpenProgressWindow());
    FlushProgressWindow();
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps) << "no /proc/self/maps";
    std::string line, driver;
    while (std::getline(maps, line))
        for (const char* name : {"libGLX_mesa", "libEGL_mesa", "_dri.so"})
            if (line.find(name) != std::string::npos && driver.find(name) == std::string::npos) driver += line + "\n";
    EXPECT_EQ(driver, "") << "the progress window loaded an OpenGL driver";
}

TEST_F(ProgressWindowTest, ClosedWindowReportsNothing) {
    EXPECT_EQ(ProgressBarFraction(kTimeBar), -1);
    EXPECT_EQ(ProgressBarText(kReplicateBar), "");
    UpdateProgressWindow(); // a no-op without the window
}

} // namespace
