// view.h: the live 3-D view of a run: window and frame loop, camera and keys, overlay text.
#pragma once

#include "view/view_state.h"

struct Vibbet;

// ---------------------------------------------------------------------------
// Window and frame loop (graphics.cpp)
// ---------------------------------------------------------------------------

// Opens the view window and runs the viewed run in it; returns when the run is over and the
// window is closed. The caller completes the files.
void Graphics();
// One frame: the simulation's step, then keys, camera, scene, overlay and the buffer swap.
void display();
// Keeps the 3-D projection fitted to a resized window.
void changeSize(int w, int h);
// Shows the drawn frame and counts it towards the frame rate.
void SwapBuffers();

// ---------------------------------------------------------------------------
// Camera, target mode and keys (camera.cpp)
// ---------------------------------------------------------------------------

// Applies the keys that act once per press (C, W, P, T, R, O, I, A, G, Home, +, -, H, F) pressed since the last frame, once per press,
// from the keys CheckKeyboard2 read.
void CheckKeyboard1();
// Reads the keys (only those typed into our window count), then acts on Escape (which asks the
// run to stop), the camera keys and the space bar; every frame, seconds after the last one.
void CheckKeyboard2(double seconds);
// Loads the camera's view transform.
void SetCamera2();
// Draws the crosshair on the ground and, when following, marks the Vibbet under it.
void DrawCrosshair();
// Marks v with the target flag and copies its state for the overlay.
void LookAt(Vibbet& v);

// ---------------------------------------------------------------------------
// Overlay text (overlay.cpp)
// ---------------------------------------------------------------------------

// Writes one line of text with its top-left corner at (x, y), each glyph size x size.
void DrawText2(int x, int y, const char* text, int size);
// Draws the head-up display over the scene.
void RenderOverlay();
// Shows the termination screen for about seven seconds.
void RenderKillOverlay();
// Shows the completion screen for about seven seconds.
void RenderExitOverlay();
