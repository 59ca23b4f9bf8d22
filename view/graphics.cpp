// graphics.cpp: the view window and its frame loop, where the viewed run takes its steps.
#include <GL/freeglut.h>
#include <GL/glx.h>   // glXGetCurrentDrawable: the X window behind the GLUT window
#include <GL/glu.h>   // gluPerspective
#include <sys/time.h> // gettimeofday
#include <time.h>     // clock_gettime


#include <cstdio>  // fprintf
#include <cstdlib> // getenv

#include "model/model.h"
#include "output/output.h" // gKeepRecordedRows
#include "platform/keys.h"
#include "run/run.h"
#include "view/view.h"
#include "view/view_gl.h"

namespace {
int sWindow = 0;          // the view's GLUT window; per run
Window sWindowXid = None; // the X window behind it, whose focus lets keys count; per run
bool sEnding = false;     // the window is going: no more frames; per run

// The desktop closed the window: the run stops there, and its files are completed as with Escape.
// NOTE: GLUT then leaves its loop; without that option it would end the process at once and the
// population files would be lost.
void OnWindowClosed() {
    if (sEnding) return;
    sEnding = true;
    RemoveOurWindow(sWindowXid);
    RequestStop();
}

// Closes the view window and leaves the frame loop, so that Graphics returns.
void CloseView() {
    sEnding = true;
    RemoveOurWindow(sWindowXid);
    glutDestroyWindow(sWindow);
    glutLeaveMainLoop();
}
// Seconds since the last call (0 at the first), at most a tenth of a second.
// NOTE: the cap keeps a long frame (a replicate's set-up) from throwing the camera far.
double FrameSeconds() {
    static double last = -1;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    double now = ts.tv_sec + ts.tv_nsec * 1e-9;
    double dt = last < 0 ? 0 : now - last;
    last = now;
    return dt < 0 ? 0 : dt > 0.1 ? 0.1 : dt;
}
} // namespace

// Opens the view window and runs the viewed run in it; returns when the run is over and the
// window is closed. The caller completes the files.
void Graphics() {
    static char programName[] = "Vizuraz";
    static char* argv[] = {programName, nullptr};
    int argc = 1;
    // NOTE: GLUT starts afresh after each loop, so a second run in one process opens its own window.
    if (glutGet(GLUT_INIT_STATE) == 0) glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(gScreenWidth, gScreenHeight);
    glutInitWindowPosition(0, 0);
    sWindow = glutCreateWindow("Vizuraz!");
    sEnding = false;
    // Keys count only while this window has the focus: typing into another program must not
    // steer, pause or end the run.
    OpenKeys();
    sWindowXid = glXGetCurrentDrawable();
    AddOurWindow(sWindowXid);
    // A run after another in this program starts with the camera, switches and frame rate of a
    // fresh one: a run stopped while paused must not leave the next one paused.
    SetViewDefaults();
    gFPS = gFPStimer = gFPScounter = 0;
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
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutCloseFunc(OnWindowClosed);
    Draw_Init();
    // F may freeze any moment of the run: the snapshot carries the individual rows written before
    // it, so they are kept (only rows the individual files get, some megabytes in a long run).
    const bool keptRows = gKeepRecordedRows;
    gKeepRecordedRows = true;
    BeginRun();
    gGraphLook = 1;
    glutMainLoop();
    TakeStopRequest(); // the window closed from outside, or a stop came in the last frame
    gKeepRecordedRows = keptRows;
}

// One frame: the simulation's step, then keys, camera, scene, overlay and the buffer swap.
// NOTE: the frame that ends the run, by itself or by a stop, shows its end screen, closes the
// window and draws nothing more.
void display() {
    if (sEnding) return; // the loop is being left: no frame without a window
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (AdvanceViewedRun(gPauseAction != 0, gStepsPerFrame))
        ForgetLook(); // the looked-at Vibbet belongs to the replicate before
    if (CurrentRunState() == kRunOver) {
        KillVibbetList();
        KillResourceList();
        KillBlockList();
        RenderExitOverlay();
        CloseView();
        return;
    }
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode == 1 ? GL_LINE : GL_FILL);
    double seconds = FrameSeconds();
    CheckKeyboard2(seconds);
    if (TakeStopRequest()) {
        RenderKillOverlay();
        CloseView();
        return;
    }
    CheckKeyboard1();
    FreezeIfAsked();
    if (gGraphLook == 1) {
        EaseCamera(seconds);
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
        // For benchmarks and tests: the frame rate as the overlay shows it, once a second.
        static const bool logFrames = getenv("VIZURAZ_VIEW_LOG") != nullptr;
        if (logFrames)
            fprintf(stderr, "view: %.0f fps, %d steps a frame, time %.2f, replicate %d\n", gFPS, gStepsPerFrame,
                    gMasterClock, gReplicateCounter);
    }
}
