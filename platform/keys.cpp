// keys.cpp: held-key polling on a private X11 connection, counted only while one of the program's own
// windows has the input focus.
#include "platform/keys.h"

#include <X11/Xlib.h> // XOpenDisplay, XQueryKeymap, XGetInputFocus, XQueryTree
#include <time.h>     // clock_gettime

#include <algorithm> // std::find
#include <cstring>
#include <vector>

namespace {
Display* gKeyDisplay = nullptr; // our own connection, so GTK's and GLUT's event queues are untouched
bool gKeyTried = false;         // an open failed once: do not retry on every poll
char gKeyMap[32];               // held state of keycodes 0..255, one bit each, from the last read
long long gKeyReadAtMs = -1000000; // monotonic time of the last read
bool gFocusOurs = false;        // one of our windows had the focus at the last read

std::vector<Window> gOurWindows; // windows registered by the view and the progress window
// Our windows with their window-manager frames above them and any child windows below: the focus
// or the pointer may rest on any of them. Rebuilt when the focus moves to a window not seen before.
std::vector<Window> gOurFamily;
Window gLastFocus = None;      // focus (or window under the pointer) at the last read
bool gFamilyStale = true;      // registrations changed since gOurFamily was built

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

// Adds w and every window below it to gOurFamily.
void AddWithChildren(Window w) {
    gOurFamily.push_back(w);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(gKeyDisplay, w, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; i++) AddWithChildren(children[i]);
    if (children) XFree(children);
}

// Rebuilds gOurFamily from our registered windows.
// NOTE: only our own windows are queried: asking about another program's window that has just
// gone away would raise an X error, which ends the process.
void BuildFamily() {
    gOurFamily.clear();
    for (Window w : gOurWindows) {
        AddWithChildren(w);
        Window at = w;
        for (int depth = 0; depth < 16; depth++) { // frames of a window manager, up to the root
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(gKeyDisplay, at, &root, &parent, &children, &count)) break;
            if (children) XFree(children);
            if (parent == None || parent == root) break;
            gOurFamily.push_back(parent);
            at = parent;
        }
    }
    gFamilyStale = false;
}

// True when keys typed now go to one of our windows.
// NOTE: with no window manager the focus is often "pointer root": keys then go to the window
// under the pointer.
bool FocusIsOurs() {
    if (gOurWindows.empty()) return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(gKeyDisplay, &focus, &revert);
    if (focus == PointerRoot || focus == None) {
        Window root, child = None;
        int rx, ry, wx, wy;
        unsigned mask;
        XQueryPointer(gKeyDisplay, DefaultRootWindow(gKeyDisplay), &root, &child, &rx, &ry, &wx, &wy, &mask);
        focus = child;
        if (focus == None) return false;
    }
    if (gFamilyStale || focus != gLastFocus) BuildFamily();
    gLastFocus = focus;
    return std::find(gOurFamily.begin(), gOurFamily.end(), focus) != gOurFamily.end();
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

// Closes the key-polling connection and forgets the held keys and the registered windows.
void CloseKeys() {
    if (gKeyDisplay) XCloseDisplay(gKeyDisplay);
    gKeyDisplay = nullptr;
    gKnownKeys.clear();
    gOurWindows.clear();
    gOurFamily.clear();
    gFamilyStale = true;
    gLastFocus = None;
    gFocusOurs = false;
    gKeyTried = false;
    gKeyReadAtMs = -1000000;
    std::memset(gKeyMap, 0, sizeof gKeyMap);
}

// Counts keys typed into window from now on.
void AddOurWindow(Window window) {
    if (window == None) return;
    if (std::find(gOurWindows.begin(), gOurWindows.end(), window) == gOurWindows.end()) gOurWindows.push_back(window);
    gFamilyStale = true;
}

// Stops counting keys typed into window.
void RemoveOurWindow(Window window) {
    gOurWindows.erase(std::remove(gOurWindows.begin(), gOurWindows.end(), window), gOurWindows.end());
    gFamilyStale = true;
}

// Reads which keys are held now, and whether one of our windows has the focus.
bool ReadKeyMap() {
    if (!OpenKeys()) return false;
    XQueryKeymap(gKeyDisplay, gKeyMap);
    gFocusOurs = FocusIsOurs();
    if (!gFocusOurs) std::memset(gKeyMap, 0, sizeof gKeyMap); // typed into another program
    gKeyReadAtMs = NowMs();
    return true;
}

// Says whether one of our windows had the input focus at the last ReadKeyMap.
bool OurWindowFocused() { return gFocusOurs; }

// Says whether sym was held at the last ReadKeyMap.
bool KeyInMap(KeySym sym) {
    if (!gKeyDisplay) return false;
    KeyCode code = CodeOf(sym);
    if (code == 0) return false; // no key on this keyboard makes sym
    return (gKeyMap[code / 8] >> (code % 8)) & 1;
}

// Says whether sym is held right now; costs two round trips to the X server.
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
