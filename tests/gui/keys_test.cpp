// keys_test.cpp: held keys read from the X server, and the headless run's Escape test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib> // std::system
#include <string>

#include "model/model.h"
#include "platform/keys.h"

namespace {

// Presses (down) or releases a key in the X server the way a user's keyboard would.
void Xdotool(const char* action, const char* key) {
    std::string cmd = std::string("xdotool ") + action + " " + key;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenKeys()) << "no X display"; }
    // A key left down would stay down for every later program on this display.
    void TearDown() override {
        std::system("xdotool keyup Escape keyup space keyup Left");
        CloseKeys();
    }
};

TEST_F(KeysTest, HeldKeysAreSeenAndReleasedOnesAreNot) {
    struct Case {
        const char* name;
        KeySym sym;
    } cases[] = {{"Escape", XK_Escape}, {"space", XK_space}, {"Left", XK_Left}};
    for (const Case& c : cases) {
        EXPECT_FALSE(KeyHeld(c.sym)) << c.name;
        Xdotool("keydown", c.name);
        EXPECT_TRUE(KeyHeld(c.sym)) << c.name;
        // One read of the map answers for every key: only the held one is down.
        ASSERT_TRUE(ReadKeyMap());
        for (const Case& other : cases) EXPECT_EQ(KeyInMap(other.sym), other.sym == c.sym) << c.name << " held";
        Xdotool("keyup", c.name);
        EXPECT_FALSE(KeyHeld(c.sym)) << c.name;
    }
}

TEST_F(KeysTest, EscapeHeldEndsTheHeadlessRun) {
    gExitFlag = 0;
    for (int i = 0; i < 1000; ++i) CheckKeyboard3();
    EXPECT_EQ(gExitFlag, 0);
    Xdotool("keydown", "Escape");
    // The cached state is refreshed within a few milliseconds of steps.
    auto start = std::chrono::steady_clock::now();
    while (gExitFlag == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) CheckKeyboard3();
    EXPECT_EQ(gExitFlag, 2);
    Xdotool("keyup", "Escape");
}

TEST(KeysWithoutDisplay, NothingIsHeldAndNothingCrashes) {
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    CloseKeys();
    unsetenv("DISPLAY");
    EXPECT_FALSE(OpenKeys());
    EXPECT_FALSE(KeyHeld(XK_Escape));
    EXPECT_FALSE(KeyHeldCached(XK_Escape));
    gExitFlag = 0;
    CheckKeyboard3();
    EXPECT_EQ(gExitFlag, 0);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    CloseKeys();
}

} // namespace
