// keys_test.cpp: held keys read from the X server, counted only while one of our windows has the
// focus (another program's typing never counts).
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib> // std::system
#include <string>

#include "platform/keys.h"
#include "tests/gui/other_program.h"

namespace {

// Runs an xdotool command line the way a user's keyboard and window manager would act.
void Xdotool(const std::string& args) {
    std::string cmd = "xdotool " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

class KeysTest : public ::testing::Test {
protected:
    Display* dpy = nullptr; // the connection of "our" window, as GLUT or GTK would hold it
    Window ours = None;

    void SetUp() override {
        ASSERT_TRUE(OpenKeys()) << "no X display";
        dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        ours = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 200, 200, 0, 0, 0);
        XStoreName(dpy, ours, "our-window");
        XMapWindow(dpy, ours);
        XSync(dpy, False);
        AddOurWindow(ours);
        FocusOurs();
    }
    // A key left down would stay down for every later program on this display.
    void TearDown() override {
        std::system("xdotool keyup Escape keyup space keyup Left");
        CloseKeys();
        if (dpy) XCloseDisplay(dpy);
    }
    void FocusOurs() { Xdotool("windowfocus --sync " + std::to_string(ours)); }
};

TEST_F(KeysTest, HeldKeysAreSeenAndReleasedOnesAreNot) {
    struct Case {
        const char* name;
        KeySym sym;
    } cases[] = {{"Escape", XK_Escape}, {"space", XK_space}, {"Left", XK_Left}};
    for (const Case& c : cases) {
        EXPECT_FALSE(KeyHeld(c.sym)) << c.name;
        Xdotool(std::string("keydown ") + c.name);
        EXPECT_TRUE(KeyHeld(c.sym)) << c.name;
        // One read of the map answers for every key: only the held one is down.
        ASSERT_TRUE(ReadKeyMap());
        for (const Case& other : cases) EXPECT_EQ(KeyInMap(other.sym), other.sym == c.sym) << c.name << " held";
        Xdotool(std::string("keyup ") + c.name);
        EXPECT_FALSE(KeyHeld(c.sym)) << c.name;
    }
}

TEST_F(KeysTest, KeysTypedIntoAnotherProgramDoNotCount) {
    OtherProgram xterm;
    ASSERT_TRUE(xterm.Focus());
    Xdotool("keydown Escape");
    EXPECT_FALSE(KeyHeld(XK_Escape));
    EXPECT_FALSE(OurWindowFocused());
    // The same key, still held, counts as soon as our window has the focus again.
    FocusOurs();
    EXPECT_TRUE(KeyHeld(XK_Escape));
    EXPECT_TRUE(OurWindowFocused());
    Xdotool("keyup Escape");

    // With no focused window keys go to the window under the pointer: ours counts, the other does not.
    XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    struct Case {
        const char* where;
        const char* move;
        bool counts;
    } cases[] = {{"over our window", "mousemove 100 100", true},
                 {"over the xterm", "mousemove --window $(xdotool search --name '^other-program$') 20 20", false},
                 {"over the bare screen", "mousemove 700 700", false}};
    for (const Case& c : cases) {
        Xdotool(c.move);
        Xdotool("keydown space");
        EXPECT_EQ(KeyHeld(XK_space), c.counts) << c.where;
        Xdotool("keyup space");
    }
    // Once our window is gone, nothing counts.
    FocusOurs();
    RemoveOurWindow(ours);
    Xdotool("keydown space");
    EXPECT_FALSE(KeyHeld(XK_space));
    Xdotool("keyup space");
}

TEST(KeysWithoutDisplay, NothingIsHeldAndNothingCrashes) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    CloseKeys();
    unsetenv("DISPLAY");
    EXPECT_FALSE(OpenKeys());
    EXPECT_FALSE(KeyHeld(XK_Escape));
    EXPECT_FALSE(KeyHeldCached(XK_Escape));
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    CloseKeys();
}

} // namespace
