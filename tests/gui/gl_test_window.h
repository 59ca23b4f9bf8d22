// gl_test_window.h: a small GLUT window giving the view's tests a GL context and pixels to read.
#pragma once

#include <GL/freeglut.h>

#include <array>
#include <cstdlib>  // std::getenv

constexpr int kTestWindowSize = 256;

// Opens the test window once per process (GLUT can be started only once); false without a display.
inline bool OpenTestWindow() {
    static int window = 0;
    if (window != 0) return true;
    if (std::getenv("DISPLAY") == nullptr) return false;
    int argc = 1;
    char name[] = "vizuraz-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(kTestWindowSize, kTestWindowSize);
    window = glutCreateWindow("vizuraz test");
    glutDisplayFunc([] {});
    for (int i = 0; i < 5; ++i) glutMainLoopEvent();
    glReadBuffer(GL_BACK);
    return window != 0;
}

using Pixel = std::array<int, 3>;

// The colour drawn at window pixel (x, y), counted from the bottom left.
inline Pixel ReadPixel(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// True when two colours differ by at most tolerance in every channel.
inline bool Near(const Pixel& a, const Pixel& b, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (a[i] - b[i] > tolerance || b[i] - a[i] > tolerance) return false;
    return true;
}
