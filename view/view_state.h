// view_state.h: the view's plain state, camera arithmetic and the overlay's layout (no GL here).
#pragma once

#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Window, switches and frame-rate measure (per program unless said otherwise)
// ---------------------------------------------------------------------------

extern int gScreenWidth;  // 800: the window's first width and the overlay's width in its units
extern int gScreenHeight; // 600: the window's first height and the overlay's height
extern int gGraphLook;    // 1 draw the 3-D scene, 0 overlay only; Graphics sets 1
extern int gPolygonMode;  // 0 filled polygons, 1 wireframe
extern int gOverlay;      // 1 draw the head-up text
extern int gTargetMode;   // 1 crosshair shown and the space bar acts
extern int gPauseAction;  // 1 paused: frames take no simulation step
extern double gFPS;        // frames of the last measuring period of at least a second
extern double gFPStimer;   // wall-clock seconds at which the current period began
extern double gFPScounter; // frames counted in the current period

extern int gSlowCamera;      // 1 camera keys move at a tenth of their speed
extern int gStepsPerFrame;   // simulation steps a frame takes: 1, 2, 5, 10 or 20 (+ and - keys); per program
extern int gVibbetTarget;    // in target mode: 1 the space bar kills Vizuraz, 0 marks food eaten
extern int gVibbetInfo;      // 1 follow the Vibbet under the crosshair and show its state
extern int gAlleleLook;      // 1 show the allele-frequency table

// Camera (degrees for angles, field units for positions); kept across replicates.
extern double gCameraTargetX, gCameraTargetY, gCameraTargetZ; // point the keys move
extern double gCameraTargetAngle;      // heading around the target, whole degrees once turned
extern double gCameraTargetTilt;       // elevation of the goal above the target, -90..90
extern double gCameraTargetDist;       // horizontal distance of the goal from the target
extern double gCameraMovementSoftness; // weight of the current position against the goal
extern double gCameraPosXGoal, gCameraPosYGoal, gCameraPosZGoal; // goal; per drawn frame
extern double gCameraPosX, gCameraPosY, gCameraPosZ;             // current position
extern double gCameraTilt;        // rotation about x of the view transform; per drawn frame
extern double gCameraOrientation; // rotation about z of the view transform, 0..360; per drawn frame

extern double gLook[40]; // state of the last looked-at Vibbet (slots 1, 2 hold GridX, GridY); per replicate
extern int gLookSet;     // 1 once a Vibbet has been looked at in this replicate; per replicate
extern int gHelpLook;    // 1 show the help panel with every key and the legend (H or F1)

extern double gLetterWidth[127]; // advance of each character as a share of the glyph size; per program

extern int gEndScreenSeconds; // how long the end-of-run screens stay up; 7 (tests may shorten it)

extern int gFreezeAsked; // 1 when F was pressed and its snapshot is not yet written; per program

// ---------------------------------------------------------------------------
// Freezing the run, and the overlay's notice
// ---------------------------------------------------------------------------

// How long a notice stays in the overlay.
constexpr double kNoticeSeconds = 4;
// Shows text at the bottom of the overlay for kNoticeSeconds (replacing the one shown).
void ShowNotice(const std::string& text);
// The notice shown now, or "" when none is.
std::string CurrentNotice();
// Writes the snapshot F asked for, if any: "STEM Snapshot Rep N T.sqlite" of the moment, T the
// clock as the files name it ("12.34"); the notice then names the file, or says why it was not
// written. A replicate that has ended and the next not begun has no moment to freeze.
void FreezeIfAsked();

// Camera start position and the view's switches, set once at start-up.
void SetViewDefaults();
// The overlay font's advance widths, filled once at start-up.
void SetLetterWidths();

// ---------------------------------------------------------------------------
// Camera motion and keys (plain arithmetic, no drawing)
// ---------------------------------------------------------------------------

// Camera speeds while a key is held, per second of wall-clock time (a tenth with slow camera on).
constexpr double kTurnDegreesPerSecond = 60;
constexpr double kTiltDegreesPerSecond = 45;
constexpr double kClimbPerSecond = 300;   // field units up or down
constexpr double kForwardPerSecond = 300; // field units
constexpr double kBackPerSecond = 180;
// Where the camera may go: above the ground (the near plane would cut it) and not so far off the
// field that the view shows only the empty sky.
constexpr double kCameraMinHeight = 15;
constexpr double kCameraMaxHeight = 2000;
constexpr double kCameraFieldMargin = 300;
// The speeds + and - choose from.
constexpr int kStepChoices[] = {1, 2, 5, 10, 20};
constexpr int kStepChoiceCount = 5;

// Camera keys in the order they are tested.
enum CameraKey { kKeyTiltDown, kKeyTiltUp, kKeyRise, kKeySink, kKeyTurnLeft, kKeyTurnRight,
                 kKeyForward, kKeyBack, kCameraKeys };
// Keys that act once per press, in the order they are tested: C, W, P, T, R, O, I, A, G, then
// Home (start view), + and - (simulation speed), H or F1 (help), F (freeze: a snapshot).
enum ToggleKey { kKeySlow, kKeyWire, kKeyPause, kKeyTarget, kKeyAim, kKeyOverlay, kKeyInfo,
                 kKeyAlleles, kKeyScene, kKeyHome, kKeyFaster, kKeySlower, kKeyHelp, kKeyFreeze, kToggleKeys };

// Moves the camera's target for the held camera keys over seconds of wall-clock time (tilt,
// height, turn, forward and back), then keeps it within its bounds.
void ApplyCameraKeys(const bool held[kCameraKeys], double seconds);
// Keeps the camera target above the ground, below the ceiling and near the field.
void KeepCameraInBounds();
// Sends the camera back to where the view starts; it glides there.
void ReturnCameraHome();
// The next speed up (+1) or down (-1) from steps, within the choices.
int NextStepsPerFrame(int steps, int direction);
// Applies the given toggle keys once, all of them, in table order.
void ApplyToggleKeys(const bool pressed[kToggleKeys]);
// Applies each toggle key once per press, on the reading where it goes from up to down, however
// long it is then held; held is the state read this frame.
void PressToggleKeys(const bool held[kToggleKeys]);
// The heading turned by delta degrees; stays within -360..360.
double TurnedAngle(double angle, double delta);
// Moves the camera steps smoothing steps towards its goal and derives its tilt and orientation.
void DoCamera2(int steps);
// Moves the camera towards its goal as five smoothing steps a sixtieth of a second would.
void EaseCamera(double seconds);
// The ground point at the centre of the view (meaningless, non-finite, when looking level or up).
void GroundPoint(double* gx, double* gy);
// True when (x, y) lies within the crosshair's reach of the ground point.
bool UnderCrosshair(double x, double y, double gx, double gy);
// Forgets the looked-at Vibbet (a new replicate starts).
void ForgetLook();
// Copies v's state into gLook, its grid position into entries 1 and 2.
struct Vibbet;
void CopyLook(const Vibbet& v);
// The space bar in target mode: kills every Vibbet under the crosshair, or marks the food there eaten.
void Target();

// ---------------------------------------------------------------------------
// Overlay layout
// ---------------------------------------------------------------------------

// Panels of the overlay: each has a dark backdrop behind its lines.
enum OverlayPanel { kPanelStatus, kPanelState, kPanelAlleles, kPanelPaused, kPanelHint, kPanelHelp, kPanelLegend,
                    kPanelNotice };

// One line of overlay text with its top-left corner in the 800 x 600 overlay space.
struct OverlayLine {
    int X, Y, Size;
    std::string Text;
    int Panel = kPanelStatus; // the panel whose backdrop it stands on
};

// A square of a texture in the legend (a sample of a body's look), top-left corner and side.
struct OverlaySwatch {
    int X, Y, Side;
    int Texture;
};

// A translucent dark rectangle behind a panel's lines, right and bottom exclusive.
struct OverlayBackdrop {
    int X0, Y0, X1, Y1;
};

// Quads of one line of text: per printed character 4 vertices and 4 texture cells, two ints each.
// NOTE: characters outside the font (below 33 or above 126) print nothing.
void LayOutText(int x, int y, const char* text, int size, std::vector<int>& vertices,
                std::vector<int>& texCoords);
// The head-up display's lines for the current state, in drawing order.
std::vector<OverlayLine> OverlayLines();
// The legend's texture samples (only while the help panel is shown).
std::vector<OverlaySwatch> OverlaySwatches();
// One backdrop per panel of lines: their bounding box with a margin.
std::vector<OverlayBackdrop> OverlayBackdrops(const std::vector<OverlayLine>& lines);
// Width of text in overlay units when drawn at size.
int TextWidth(const char* text, int size);
// printf into a string (the overlay's line buffer).
std::string FormatLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

extern const char* const kKillMessage; // the termination screen's line
extern const char* const kExitMessage; // the completion screen's line
