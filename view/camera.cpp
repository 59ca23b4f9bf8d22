// camera.cpp: the camera's view transform, the polled keys, the crosshair and the looked-at marker.
#include <GL/gl.h>

#include <cmath> // std::isfinite

#include "model/model.h"
#include "platform/keys.h"
#include "run/run.h" // RequestStop
#include "view/view.h"
#include "view/view_gl.h"

namespace {

// Key caps of the camera keys, in the order of CameraKey.
const KeySym kCameraSyms[kCameraKeys] = {XK_l, XK_period, XK_k, XK_comma, XK_Left, XK_Right, XK_Up, XK_Down};
// Key caps of the keys that act once per press, in the order of ToggleKey; up to two keys each
// (+ is the = key, unshifted, on most keyboards, and the keypad has its own + and -).
const KeySym kToggleSyms[kToggleKeys][2] = {
    {XK_c}, {XK_w}, {XK_p}, {XK_t}, {XK_r}, {XK_o}, {XK_i}, {XK_a}, {XK_g},
    {XK_Home, XK_KP_Home}, {XK_plus, XK_KP_Add}, {XK_minus, XK_KP_Subtract}, {XK_h, XK_F1}, {XK_f}};

} // namespace

// Applies the toggle keys pressed since the last frame, from the keys CheckKeyboard2 read.
void CheckKeyboard1() {
    bool held[kToggleKeys] = {};
    for (int k = 0; k < kToggleKeys; k++)
        for (KeySym sym : kToggleSyms[k]) held[k] = held[k] || (sym != NoSymbol && KeyInMap(sym));
    PressToggleKeys(held);
}

// Reads Escape, the camera keys and the space bar, every frame; seconds is the time since the last frame.
void CheckKeyboard2(double seconds) {
    if (!ReadKeyMap()) return;
    if (KeyInMap(XK_Escape)) {
        RequestStop(); // the frame then shows the termination screen and closes the view
        return;
    }
    bool held[kCameraKeys];
    for (int k = 0; k < kCameraKeys; k++) held[k] = KeyInMap(kCameraSyms[k]);
    ApplyCameraKeys(held, seconds);
    if (KeyInMap(XK_space) && gTargetMode == 1) Target();
}

// Loads the camera's view transform.
void SetCamera2() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(float(gCameraTilt), 1.0f, 0.0f, 0.0f);
    glRotatef(float(gCameraOrientation), 0.0f, 0.0f, 1.0f);
    glTranslatef(float(-gCameraPosX), float(-gCameraPosY), float(-gCameraPosZ));
}

// Draws the crosshair on the ground and, when following, marks the first Vibbet under it.
void DrawCrosshair() {
    double gx, gy;
    GroundPoint(&gx, &gy);
    if (!std::isfinite(gx) || !std::isfinite(gy)) return; // looking level or up: no ground point
    glPushMatrix();
    glTranslated(gx, gy, 2.0);
    glCallList(kListCrosshair);
    glPopMatrix();
    if (gVibbetInfo != 1) return;
    for (Vibbet& v : gVizuraz) {
        if (UnderCrosshair(v.GridX, v.GridY, gx, gy)) {
            LookAt(v);
            return;
        }
    }
}

// Marks v with the target flag and copies its state for the overlay.
void LookAt(Vibbet& v) {
    glPushMatrix();
    glTranslatef(float(v.GridX), float(v.GridY), float(2 * v.SizeClass));
    glCallList(kListTarget);
    glPopMatrix();
    CopyLook(v);
}
