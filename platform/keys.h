// keys.h: held-key polling on a private X11 connection, counted only while one of the program's own
// windows has the input focus.
#pragma once

#include <X11/X.h>      // KeySym, Window
#include <X11/keysym.h> // XK_Escape, XK_space, XK_Left ...

// Opens the key-polling connection to the X display if it is not open yet; false without one.
bool OpenKeys();
// Closes the key-polling connection and forgets the held keys and the registered windows.
void CloseKeys();
// Counts keys typed into window (an X window id of this program) from now on.
void AddOurWindow(Window window);
// Stops counting keys typed into window (it is about to be destroyed).
void RemoveOurWindow(Window window);
// Reads which keys are held now, and whether one of our windows has the focus (two round trips
// to the X server); while another program has the focus no key counts as held. False without a display.
bool ReadKeyMap();
// Says whether one of our windows had the input focus at the last ReadKeyMap.
bool OurWindowFocused();
// Says whether sym was held at the last ReadKeyMap (the view tests many keys per read this way).
bool KeyInMap(KeySym sym);
// Says whether sym is held right now; costs two round trips to the X server.
bool KeyHeld(KeySym sym);
// Says whether sym is held, reading the server at most once every kKeyRefreshMs milliseconds.
// NOTE: cheap enough to call after every simulation step: a read is three round trips to the X server,
// which on a busy machine cost a millisecond; 50 ms still answers Escape within a tenth of a second.
bool KeyHeldCached(KeySym sym);
constexpr int kKeyRefreshMs = 50;
