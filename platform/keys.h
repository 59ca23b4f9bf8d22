// keys.h: held-key polling on a private X11 connection, and the headless run's Escape test.
#pragma once

#include <X11/X.h>      // KeySym
#include <X11/keysym.h> // XK_Escape, XK_space, XK_Left ...

// Opens the key-polling connection to the X display if it is not open yet; false without one.
bool OpenKeys();
// Closes the key-polling connection and forgets the held keys.
void CloseKeys();
// Reads which keys are held now from the X server (one round trip); false without a display.
bool ReadKeyMap();
// Says whether sym was held at the last ReadKeyMap (the view tests many keys per read this way).
bool KeyInMap(KeySym sym);
// Says whether sym is held right now; costs a round trip to the X server.
bool KeyHeld(KeySym sym);
// Says whether sym is held, reading the server at most once every kKeyRefreshMs milliseconds.
// NOTE: cheap enough to call after every simulation step; a tap shorter than the period may be missed.
bool KeyHeldCached(KeySym sym);
constexpr int kKeyRefreshMs = 10;

// Headless run: ends the run (gExitFlag = 2) when Escape is held.
void CheckKeyboard3();
