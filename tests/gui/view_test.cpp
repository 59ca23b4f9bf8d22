// view_test.cpp: the live view in its own window: a run that ends by itself and writes what the
// command-line runner writes, held keys acting on a running view, its pictures and end screens.
#include <gtest/gtest.h>

#include "tests/support/run_fixture.h" // TempFolder, ReadFileOrMissing

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>      // PNG files of the screenshots
#include <signal.h>     // kill
#include <sys/stat.h>   // mkdir
#include <sys/wait.h>   // waitpid
#include <unistd.h>     // fork, readlink, usleep

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem> // remove_all
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "output/output.h"
#include "view/view.h"
#include "tests/gui/other_program.h"

namespace {

const char* const kShotDir = "/work/shots/";

// Settings of one viewed test run; the rest keep their start values.
struct RunSettings {
    double stopTime;
    int outputStep;
    int replicates;
    int founders;
    int field;
    unsigned seed;
};

// Folder of this test program (the build folder, which holds the textures and vizuraz-batch).
std::string ExeDir() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    std::string p(path);
    return p.substr(0, p.rfind('/'));
}

// The textures beside the test program, or those of the source tree (tests run from its root).
std::string TextureFolder() {
    struct stat st;
    std::string built = ExeDir() + "/resources/";
    if (stat(built.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return built;
    return "resources/";
}

// Starts viewed runs in a child process, one after another, as the desktop program does after
// its settings window: the files of run k have the stem "Simk". With a log path, the view writes
// its frame rate and speed there once a second.
pid_t StartViewedRun(const RunSettings& s, const std::string& dir, int runs = 1, const std::string& log = "") {
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (!log.empty()) {
        setenv("VIZURAZ_VIEW_LOG", "1", 1);
        if (!freopen(log.c_str(), "w", stderr)) _exit(4);
        setvbuf(stderr, nullptr, _IONBF, 0); // the child ends with _exit, which flushes nothing
    }
    InitGlobals();
    ReadData();
    SetViewDefaults();
    SetLetterWidths();
    gStopTime = s.stopTime;
    gOutputStep = s.outputStep;
    gReplicates = s.replicates;
    gSetVizuraz = s.founders;
    gFieldX = gFieldY = s.field;
    snprintf(gFilePath, sizeof gFilePath, "%s", dir.c_str());
    snprintf(gTexFilePath, sizeof gTexFilePath, "%s", TextureFolder().c_str());
    gEndScreenSeconds = 2; // long enough to photograph, short enough for a test
    bool incomplete = false;
    for (int run = 1; run <= runs; run++) {
        snprintf(gFile, sizeof gFile, "Sim%d", run);
        InitGlobals(); // the field grid, should the files of the run before have released it
        SetFiles();
        SeedRandomGenerator(s.seed);
        Graphics();
        // As the desktop program does after its run: the files are completed once the view is gone.
        CloseFiles();
        incomplete = incomplete || OutputFilesIncomplete();
    }
    _exit(incomplete ? 1 : 0);
}

// Waits up to seconds for the child; its wait status, or -1 after killing it.
int WaitFor(pid_t pid, double seconds, const std::function<void()>& meanwhile = nullptr) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (meanwhile) meanwhile();
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// The 800 x 600 view window as 0xRRGGBB pixels, read from the X server.
struct Shot {
    std::vector<unsigned> Px;
    unsigned At(int x, int y) const { return Px[y * 800 + x]; }
};

// A rectangle of the window, right and bottom exclusive.
struct Rect {
    int X0, Y0, X1, Y1;
};

Display* sDisplay = nullptr; // our connection for screenshots

Shot Grab() {
    Shot s;
    s.Px.assign(800 * 600, 0);
    if (sDisplay == nullptr) sDisplay = XOpenDisplay(nullptr);
    if (sDisplay == nullptr) return s;
    XImage* img = XGetImage(sDisplay, DefaultRootWindow(sDisplay), 0, 0, 800, 600, AllPlanes, ZPixmap);
    if (img == nullptr) return s;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) s.Px[y * 800 + x] = XGetPixel(img, x, y) & 0xFFFFFF;
    XDestroyImage(img);
    return s;
}

// Writes the shot as a PNG file under /work/shots/.
void Save(const Shot& s, const char* name) {
    mkdir(kShotDir, 0777);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) reinterpret_cast<unsigned*>(data + y * stride)[x] = s.At(x, y);
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, (std::string(kShotDir) + name).c_str());
    cairo_surface_destroy(surface);
}

int Red(unsigned p) { return (p >> 16) & 255; }
int Green(unsigned p) { return (p >> 8) & 255; }
int Blue(unsigned p) { return p & 255; }

// The frame's clear colour (0.4, 0.4, 0.9).
bool IsClear(unsigned p) {
    return std::abs(Red(p) - 102) <= 2 && std::abs(Green(p) - 102) <= 2 && std::abs(Blue(p) - 230) <= 2;
}
bool IsWhite(unsigned p) { return Red(p) > 225 && Green(p) > 225 && Blue(p) > 225; }
bool IsSignRed(unsigned p) { return Red(p) > 200 && Green(p) < 40 && Blue(p) < 40; }

// Pixels of r for which test holds.
int Count(const Shot& s, Rect r, bool (*test)(unsigned)) {
    int n = 0;
    for (int y = r.Y0; y < r.Y1; y++)
        for (int x = r.X0; x < r.X1; x++) n += test(s.At(x, y));
    return n;
}

bool SameIn(const Shot& a, const Shot& b, Rect r) {
    for (int y = r.Y0; y < r.Y1; y++)
        for (int x = r.X0; x < r.X1; x++)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

const Rect kWindow = {0, 0, 800, 600};
const Rect kTopLines = {20, 14, 220, 44};   // "FPS" and "Time" lines
const Rect kTimeLine = {20, 28, 220, 44};
const Rect kTargetLine = {20, 126, 260, 142};
const Rect kCentre = {370, 270, 430, 330};  // where the crosshair stands
const Rect kBelowOverlay = {0, 200, 800, 560}; // above the help hint at the bottom
const Rect kEndLine = {100, 280, 700, 308};

// Polls the window until ready holds, for up to seconds.
bool WaitUntil(const std::function<bool()>& ready, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) return true;
        usleep(30000);
    }
    return false;
}

void Xdotool(const std::string& args) {
    std::string cmd = "xdotool " + args;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Gives the view window the keyboard focus, as a click on it would.
void FocusView() { Xdotool("search --sync --onlyvisible --name '^Vizuraz!$' windowfocus --sync"); }

// Holds key for the given seconds, then lets go.
void Hold(const char* key, double seconds) {
    Xdotool(std::string("keydown ") + key);
    usleep(static_cast<useconds_t>(seconds * 1e6));
    Xdotool(std::string("keyup ") + key);
}

// Holds a toggle key until its effect shows, then lets go.
bool HoldUntil(const char* key, const std::function<bool()>& effect) {
    Xdotool(std::string("keydown ") + key);
    bool seen = WaitUntil(effect, 10.0); // generous: a loaded machine draws few frames a second
    Xdotool(std::string("keyup ") + key);
    return seen;
}

// True when the clock line does not change over a quarter of a second of frames.
bool ClockStands() {
    Shot a = Grab();
    usleep(250000);
    return SameIn(a, Grab(), kTimeLine);
}

// Asks the window titled "Vizuraz!" to close, as a window manager's close button does.
bool CloseViewWindow() {
    if (sDisplay == nullptr) sDisplay = XOpenDisplay(nullptr);
    if (sDisplay == nullptr) return false;
    Window root = DefaultRootWindow(sDisplay), parent, *children = nullptr;
    unsigned count = 0;
    bool sent = false;
    XQueryTree(sDisplay, root, &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !sent; i++) {
        char* name = nullptr;
        if (XFetchName(sDisplay, children[i], &name) && name && std::string(name) == "Vizuraz!") {
            XEvent e = {};
            e.xclient.type = ClientMessage;
            e.xclient.window = children[i];
            e.xclient.message_type = XInternAtom(sDisplay, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(XInternAtom(sDisplay, "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            sent = XSendEvent(sDisplay, children[i], False, NoEventMask, &e) != 0;
            XFlush(sDisplay);
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return sent;
}

class ViewTest : public ::testing::Test {
protected:
    // A key left down would stay down for every later program on this display.
    void TearDown() override {
        std::system("xdotool keyup p keyup t keyup g keyup o keyup a keyup w keyup plus keyup space keyup Up keyup Escape");
        if (sDisplay) XCloseDisplay(sDisplay);
        sDisplay = nullptr;
    }
};

// A second run in the same program opens its own window and writes what a fresh program writes.
TEST_F(ViewTest, RunsEndByThemselvesAndWriteWhatTheRunnerWrites) {
    RunSettings s = {1, 1, 2, 50, 1000, 4321};
    TempFolder folder;
    const std::string& dir = folder.Path;
    pid_t pid = StartViewedRun(s, dir, 2);
    auto start = std::chrono::steady_clock::now();
    bool tookFirst = false, sawComplete = false;
    int status = WaitFor(pid, 120, [&] {
        Shot shot = Grab();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // (the one frame that ends replicate 1 shows an empty field: wait for a drawn one)
        if (!tookFirst && seconds > 0.5 && Count(shot, kTopLines, IsWhite) > 100 &&
            Count(shot, kBelowOverlay, IsClear) < 100000) {
            // The first picture: field, blocks, food signs and bodies under readable head-up text.
            tookFirst = true;
            Save(shot, "view-start.png");
            EXPECT_GT(Count(shot, kTopLines, IsWhite), 100);
            EXPECT_GT(Count(shot, {0, 0, 800, 150}, IsClear), 10000);      // sky beyond the field
            EXPECT_LT(Count(shot, {100, 400, 700, 600}, IsClear), 100);    // the field fills the bottom
            EXPECT_GT(Count(shot, kWindow, IsSignRed), 20);                // labels of the food signs
            std::set<unsigned> colours(shot.Px.begin() + 800 * 200, shot.Px.end());
            EXPECT_GT(colours.size(), 500u); // textured ground and blocks, coloured bodies
        }
        // The completion screen: one white line on the cleared frame.
        if (!sawComplete && Count(shot, kEndLine, IsWhite) > 200 && Count(shot, kBelowOverlay, IsClear) > 250000) {
            sawComplete = true;
            Save(shot, "view-complete.png");
        }
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the views did not end by themselves";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(tookFirst);
    EXPECT_TRUE(sawComplete);

    TempFolder batchFolder;
    const std::string& batchDir = batchFolder.Path;
    std::string cmd = ExeDir() + "/vizuraz-batch --quiet --seed 4321 --out " + batchDir +
                      " fSimEnd=1 nOutputStep=1 nReplicates=2 nVizuraz=50 nLength=1000 nWidth=1000";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* stem : {"Sim1", "Sim2"}) {
        for (const char* suffix : {" Population Data.txt", " Population Data (CV).txt", " Individuals Rep 1.txt",
                                   " Individuals Rep 2.txt"}) {
            std::string viewed = ReadFileOrMissing(dir + stem + suffix);
            EXPECT_NE(viewed, "<missing>") << stem << suffix;
            EXPECT_TRUE(viewed == ReadFileOrMissing(batchDir + "Sim1" + suffix))
                << stem << suffix << " differs from the runner's";
        }
        EXPECT_NE(ReadFileOrMissing(dir + stem + " Individuals Rep 1.txt").find("End_of_Sim"), std::string::npos);
        EXPECT_NE(ReadFileOrMissing(dir + stem + " Info.txt").find("Stop Date and Time: "), std::string::npos);
    }
}

// Output files of a run by vizuraz-batch with the settings of a viewed test run.
std::string BatchRun(const RunSettings& s, const std::string& dir) {
    char args[256];
    snprintf(args, sizeof args, " --quiet --seed %u --out %s fSimEnd=%g nOutputStep=%d nReplicates=%d nVizuraz=%d "
             "nLength=%d nWidth=%d", s.seed, dir.c_str(), s.stopTime, s.outputStep, s.replicates, s.founders,
             s.field, s.field);
    return ExeDir() + "/vizuraz-batch" + args;
}

TEST_F(ViewTest, TenStepsAFrameWriteWhatTheRunnerWrites) {
    RunSettings s = {30, 1, 2, 50, 1000, 777};
    TempFolder folder;
    std::string log = folder.Path + "view.log";
    pid_t pid = StartViewedRun(s, folder.Path, 1, log);
    ASSERT_TRUE(WaitUntil([] { return Count(Grab(), kTopLines, IsWhite) > 100; }, 20)) << "no overlay";
    FocusView();
    for (int press = 0; press < 3; press++) { // 1 -> 2 -> 5 -> 10
        Hold("plus", 0.15);
        usleep(150000); // up for a few frames, or the next press is the same one
    }
    int status = WaitFor(pid, 120);
    ASSERT_TRUE(WIFEXITED(status)) << "the view did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string logText = ReadFileOrMissing(log);
    EXPECT_NE(logText.find("10 steps a frame, time"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("20 steps a frame"), std::string::npos) << logText;

    TempFolder batchFolder;
    std::string cmd = BatchRun(s, batchFolder.Path);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* name : {"Sim1 Population Data.txt", "Sim1 Population Data (CV).txt",
                             "Sim1 Individuals Rep 1.txt", "Sim1 Individuals Rep 2.txt"}) {
        std::string viewed = ReadFileOrMissing(folder.Path + name);
        EXPECT_NE(viewed, "<missing>") << name;
        EXPECT_TRUE(viewed == ReadFileOrMissing(batchFolder.Path + name)) << name << " differs from the runner's";
    }
}

TEST_F(ViewTest, HeldKeysPauseAimKillHideAndEnd) {
    RunSettings s = {2000, 10, 1, 300, 1000, 99};
    TempFolder folder;
    const std::string& dir = folder.Path;
    pid_t pid = StartViewedRun(s, dir);
    ASSERT_TRUE(WaitUntil([] { return Count(Grab(), kTopLines, IsWhite) > 100; }, 20)) << "no overlay";
    FocusView();
    usleep(500000);

    // P pauses: the clock line stops changing, and stays stopped after the key is let go.
    EXPECT_FALSE(ClockStands());
    EXPECT_TRUE(HoldUntil("p", ClockStands));
    usleep(1200000);
    EXPECT_TRUE(ClockStands());
    // The paused view says so at the top, and wireframe keeps the text readable.
    const Rect kPausedLine = {330, 15, 470, 50};
    EXPECT_GT(Count(Grab(), kPausedLine, IsWhite), 150);
    EXPECT_TRUE(HoldUntil("w", [&] { return Count(Grab(), kCentre, IsClear) > 100; })) << "no wireframe";
    Shot wire = Grab();
    EXPECT_GT(Count(wire, kTopLines, IsWhite), 100);
    EXPECT_GT(Count(wire, kPausedLine, IsWhite), 150);
    EXPECT_TRUE(HoldUntil("w", [&] { return Count(Grab(), kCentre, IsClear) == 0; }));

    // T shows the crosshair in the middle of the still view, and the target line.
    Shot before = Grab();
    EXPECT_TRUE(HoldUntil("t", [&] {
        Shot now = Grab();
        return !SameIn(before, now, kCentre) && !SameIn(before, now, kTargetLine);
    }));
    Save(Grab(), "view-target.png");

    // Running again, Space held while the target sweeps forward kills what the crosshair meets.
    EXPECT_TRUE(HoldUntil("p", [] { return !ClockStands(); }));
    Xdotool("keydown space keydown Up");
    usleep(4000000);
    Xdotool("keyup Up keyup space");

    // G hides the scene; O then hides the text too, leaving the cleared frame.
    EXPECT_TRUE(HoldUntil("g", [] { return Count(Grab(), kBelowOverlay, IsClear) == 800 * 360; }));
    EXPECT_TRUE(HoldUntil("o", [] { return Count(Grab(), kWindow, IsClear) == 800 * 600; }));

    // Escape ends the run with the termination screen, status 0 and completed files.
    Xdotool("keydown Escape");
    bool sawTerminated = false;
    int status = WaitFor(pid, 30, [&] {
        if (sawTerminated) return;
        Shot shot = Grab();
        if (Count(shot, kEndLine, IsWhite) > 200) {
            sawTerminated = true;
            Save(shot, "view-terminated.png");
        }
    });
    Xdotool("keyup Escape");
    ASSERT_TRUE(WIFEXITED(status)) << "Escape did not end the view";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sawTerminated);
    EXPECT_NE(ReadFileOrMissing(dir + "Sim1 Info.txt").find("Stop Date and Time: "), std::string::npos);
    EXPECT_NE(ReadFileOrMissing(dir + "Sim1 Population Data.txt"), "<missing>");
    EXPECT_NE(ReadFileOrMissing(dir + "Sim1 Individuals Rep 1.txt").find("Killed_By_Predator"), std::string::npos);
}

TEST_F(ViewTest, SwitchesActOncePerPressAndOnlyWhileTheViewHasTheFocus) {
    RunSettings s = {2000, 10, 1, 50, 1000, 17};
    TempFolder folder;
    pid_t pid = StartViewedRun(s, folder.Path);
    ASSERT_TRUE(WaitUntil([] { return Count(Grab(), kTopLines, IsWhite) > 100; }, 20)) << "no overlay";

    // Typed into another program, P does not pause and Escape does not end the run.
    {
        OtherProgram xterm;
        ASSERT_TRUE(xterm.Focus());
        Hold("p", 0.5);
        Hold("Escape", 0.5);
        EXPECT_FALSE(ClockStands()) << "P typed into the xterm paused the view";
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "Escape typed into the xterm ended the view";
    }

    // A long hold switches once: each 1.5 s hold of P flips the pause exactly once.
    FocusView();
    for (int press = 1; press <= 4; press++) {
        Hold("p", 1.5);
        usleep(300000);
        EXPECT_EQ(ClockStands(), press % 2 == 1) << "after hold " << press;
    }
    Xdotool("keydown Escape");
    int status = WaitFor(pid, 30);
    Xdotool("keyup Escape");
    ASSERT_TRUE(WIFEXITED(status)) << "Escape did not end the view";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ViewTest, ClosingTheWindowCompletesTheFiles) {
    RunSettings s = {2000, 10, 1, 50, 1000, 5};
    TempFolder folder;
    const std::string& dir = folder.Path;
    pid_t pid = StartViewedRun(s, dir);
    ASSERT_TRUE(WaitUntil([] { return Count(Grab(), kTopLines, IsWhite) > 100; }, 20)) << "no overlay";
    ASSERT_TRUE(CloseViewWindow());
    int status = WaitFor(pid, 20);
    ASSERT_TRUE(WIFEXITED(status)) << "closing the window did not end the view";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadFileOrMissing(dir + "Sim1 Info.txt").find("Stop Date and Time: "), std::string::npos);
    std::string population = ReadFileOrMissing(dir + "Sim1 Population Data.txt");
    EXPECT_NE(population.find("Time\t0\t"), std::string::npos) << population.substr(0, 80);
}

// The snapshot files in dir, by name.
std::vector<std::string> SnapshotFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.find(" Snapshot Rep ") != std::string::npos) names.push_back(name);
    }
    return names;
}

// F freezes the moment, once per press and only while the view has the focus: the snapshot is
// named for the clock, the overlay names it for a few seconds, and vizuraz-batch --continue takes
// the run up from it and ends it as the uninterrupted run ends.
TEST_F(ViewTest, FreezeKeyWritesASnapshotThatContinuesTheRun) {
    RunSettings s = {20, 10, 1, 60, 1000, 2024};
    TempFolder folder;
    const std::string& dir = folder.Path;
    pid_t pid = StartViewedRun(s, dir);
    ASSERT_TRUE(WaitUntil([] { return Count(Grab(), kTopLines, IsWhite) > 100; }, 20)) << "no overlay";
    {
        OtherProgram xterm;
        ASSERT_TRUE(xterm.Focus());
        Hold("f", 0.5);
        usleep(300000);
        EXPECT_TRUE(SnapshotFiles(dir).empty()) << "F typed into the xterm froze the view's run";
    }
    FocusView();
    const Rect kNoticeLine = {20, 556, 420, 572};
    const int before = Count(Grab(), kNoticeLine, IsWhite);
    // Held for a second while the clock runs on: one snapshot, and the notice.
    Xdotool("keydown f");
    const bool shown = WaitUntil([&] { return Count(Grab(), kNoticeLine, IsWhite) > before + 150; }, 5);
    Save(Grab(), "view-freeze.png");
    usleep(1000000);
    Xdotool("keyup f");
    EXPECT_TRUE(shown) << "no notice in the overlay";
    const std::vector<std::string> files = SnapshotFiles(dir);
    ASSERT_EQ(files.size(), 1u) << "a held F froze more than once";
    EXPECT_EQ(files[0].rfind("Sim1 Snapshot Rep 1 ", 0), 0u) << files[0];
    EXPECT_TRUE(WaitUntil([&] { return Count(Grab(), kNoticeLine, IsWhite) < before + 50; }, 8))
        << "the notice stays";
    Xdotool("keydown Escape");
    int status = WaitFor(pid, 30);
    Xdotool("keyup Escape");
    ASSERT_TRUE(WIFEXITED(status)) << "Escape did not end the view";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    TempFolder continued, whole;
    std::string cmd = ExeDir() + "/vizuraz-batch --quiet --continue '" + dir + files[0] + "' --out " + continued.Path;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    cmd = BatchRun(s, whole.Path);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* name : {"Sim1 Population Data.txt", "Sim1 Population Data (CV).txt", "Sim1 Individuals Rep 1.txt"}) {
        std::string resumed = ReadFileOrMissing(continued.Path + name);
        EXPECT_NE(resumed, "<missing>") << name;
        EXPECT_TRUE(resumed == ReadFileOrMissing(whole.Path + name)) << name << ": the continued run drifted";
    }
}

} // namespace
