// graphics.cpp: the view window and its frame loop, where the viewed run takes its steps.
#include <GL/freeglut.h>
#include <GL/glx.h>   // glXGetCurrentDrawable: the X window behind the GLUT window
#include <GL/glu.h>   // gluPerspective
#include <sys/time.h> // gettimeofday

#include <cstdlib> // exit

#include "model/model.h"
#include "output/output.h"
#include "platform/keys.h"
#include "view/view.h"
#include "view/view_gl.h"

namespace {
int sWindow = 0;      // the view's GLUT window; per program
Window sWindowXid = None; // the X window behind it, whose focus lets keys count
bool sEnding = false; // the view is closing its window itself

// The desktop closed the window: the run stops there, and its files are completed as with Escape.
// NOTE: without this GLUT would end the process at once and the population files would be lost.
void OnWindowClosed() {
    if (sEnding) return;
    sEnding = true;
    CloseFiles();
    exit(0);
}
} // namespace

// Opens the view window and runs the viewed run; never returns (the process ends in a frame).
void Graphics() {
    static char programName[] = "Vizuraz";
    static char* argv[] = {programName, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(gScreenWidth, gScreenHeight);
    glutInitWindowPosition(0, 0);
    sWindow = glutCreateWindow("Vizuraz!");
    // Keys count only while this window has the focus: typing into another program must not
    // steer, pause or end the run.
    OpenKeys();
    sWindowXid = glXGetCurrentDrawable();
    AddOurWindow(sWindowXid);
    LoadGLTextures();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glShadeModel(GL_FLAT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glViewport(0, 0, gScreenWidth, gScreenHeight);
    glFrontFace(GL_CCW);
    glClearColor(0.4f, 0.4f, 0.9f, 0.0f);
    glutDisplayFunc(display);
    glutIdleFunc(display);
    glutReshapeFunc(changeSize);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutCloseFunc(OnWindowClosed);
    Draw_Init();
    gExitFlag = 1;
    gGraphLook = 1;
    glutMainLoop();
    exit(0); // the loop only returns if the window was closed from outside
}

// One frame: the simulation's step, then keys, camera, scene, overlay and the buffer swap.
void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    AdvanceViewedRun();
    if (gExitFlag == 2) {
        KillVibbetList();
        KillResourceList();
        KillBlockList();
        RenderExitOverlay();
        EndViewedProcess();
    }
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode == 1 ? GL_LINE : GL_FILL);
    CheckKeyboard2();
    CheckKeyboard1();
    if (gGraphLook == 1) {
        DoCamera2(5);
        SetCamera2();
        DrawBlocks();
        DrawResources();
        DrawVizuraz();
        if (gTargetMode == 1) DrawCrosshair();
    }
    if (gOverlay == 1) RenderOverlay();
    glColor3f(1.0f, 1.0f, 1.0f);
    SwapBuffers();
}

// Keeps the 3-D projection fitted to a resized window (a zero height counts as one).
void changeSize(int w, int h) {
    if (h == 0) h = 1;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, w, h);
    gluPerspective(45.0, double(float(w) / float(h)), 10.0, 5500.0);
}

// Shows the drawn frame and counts it; once a second the count becomes the frame rate.
void SwapBuffers() {
    glutSwapBuffers();
    gFPScounter += 1;
    timeval tv;
    gettimeofday(&tv, nullptr);
    double t = tv.tv_sec + tv.tv_usec * 1e-6;
    if (t - gFPStimer >= 1.0) {
        gFPStimer = t;
        gFPS = gFPScounter;
        gFPScounter = 0;
    }
}

// Closes the view window, completes the output files and ends the process with status 0.
void EndViewedProcess() {
    sEnding = true;
    RemoveOurWindow(sWindowXid);
    glutDestroyWindow(sWindow);
    CloseFiles();
    exit(0);
}
