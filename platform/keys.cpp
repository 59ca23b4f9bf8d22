// keys.cpp: held-key polling on a private X11 connection, and the headless run's Escape test.
#include "platform/keys.h"

#include <X11/Xlib.h> // XOpenDisplay, XQueryKeymap, XKeysymToKeycode
#include <time.h>     // clock_gettime

#include <cstring>
#include <vector>

#include "model/model.h"

namespace {
Display* gKeyDisplay = nullptr; // our own connection, so GTK's and GLUT's event queues are untouched
bool gKeyTried = false;         // an open failed once: do not retry on every poll
char gKeyMap[32];               // held state of keycodes 0..255, one bit each, from the last read
long long gKeyReadAtMs = -1000000; // monotonic time of the last read
// Keycodes already looked up: XKeysymToKeycode searches the whole keyboard map, far too slow
// for a test after every simulation step.
struct KnownKey {
    KeySym sym;
    KeyCode code;
};
std::vector<KnownKey> gKnownKeys; // per connection

// The keycode that makes sym on our display (0 when no key does), looked up once.
KeyCode CodeOf(KeySym sym) {
    for (const KnownKey& k : gKnownKeys)
        if (k.sym == sym) return k.code;
    KeyCode code = XKeysymToKeycode(gKeyDisplay, sym);
    gKnownKeys.push_back({sym, code});
    return code;
}

// Milliseconds of a monotonic clock that costs no system call.
long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace

// Opens the key-polling connection to the X display if it is not open yet; false without one.
bool OpenKeys() {
    if (gKeyDisplay) return true;
    if (gKeyTried) return false;
    gKeyTried = true;
    gKeyDisplay = XOpenDisplay(nullptr);
    std::memset(gKeyMap, 0, sizeof gKeyMap);
    return gKeyDisplay != nullptr;
}

// Closes the key-polling connection and forgets the held keys.
void CloseKeys() {
    if (gKeyDisplay) XCloseDisplay(gKeyDisplay);
    gKeyDisplay = nullptr;
    gKnownKeys.clear();
    gKeyTried = false;
    gKeyReadAtMs = -1000000;
    std::memset(gKeyMap, 0, sizeof gKeyMap);
}

// Reads which keys are held now from the X server (one round trip); false without a display.
bool ReadKeyMap() {
    if (!OpenKeys()) return false;
    XQueryKeymap(gKeyDisplay, gKeyMap);
    gKeyReadAtMs = NowMs();
    return true;
}

// Says whether sym was held at the last ReadKeyMap.
bool KeyInMap(KeySym sym) {
    if (!gKeyDisplay) return false;
    KeyCode code = CodeOf(sym);
    if (code == 0) return false; // no key on this keyboard makes sym
    return (gKeyMap[code / 8] >> (code % 8)) & 1;
}

// Says whether sym is held right now; costs a round trip to the X server.
bool KeyHeld(KeySym sym) {
    return ReadKeyMap() && KeyInMap(sym);
}

// Says whether sym is held, reading the server at most once every kKeyRefreshMs milliseconds.
bool KeyHeldCached(KeySym sym) {
    if (!gKeyDisplay && !OpenKeys()) return false;
    long long now = NowMs();
    if (now - gKeyReadAtMs >= kKeyRefreshMs || now < gKeyReadAtMs) ReadKeyMap();
    return KeyInMap(sym);
}

// Headless run: ends the run (gExitFlag = 2) when Escape is held.
void CheckKeyboard3() {
    if (KeyHeldCached(XK_Escape)) gExitFlag = 2;
}
