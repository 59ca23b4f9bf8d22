// view_state.cpp: the view's plain state, camera arithmetic and the overlay's layout; knows
// nothing of GL.
#include "view/view_state.h"

#include <algorithm> // std::min, std::max
#include <cmath>   // std::pow, std::sin, std::cos, std::atan, std::atan2, std::trunc, std::fmod, std::sqrt, NAN
#include <cstdarg> // va_list
#include <cstdio>  // vsnprintf

#include "model/model.h"
#include "run/run.h" // CurrentRunState, WriteReplicateSnapshot

#include <time.h> // clock_gettime

int gScreenWidth = 800;
int gScreenHeight = 600;
int gGraphLook = 0;
int gPolygonMode = 0;
int gOverlay = 1;
int gTargetMode = 0;
int gPauseAction = 0;
double gFPS = 0;
double gFPStimer = 0;
double gFPScounter = 0;

int gSlowCamera = 0;
int gStepsPerFrame = 1;
int gVibbetTarget = 1;
int gVibbetInfo = 0;
int gAlleleLook = 0;

double gCameraTargetX = 100, gCameraTargetY = 100, gCameraTargetZ = 500;
double gCameraTargetAngle = 135.5;
double gCameraTargetTilt = 45;
double gCameraTargetDist = 1;
double gCameraMovementSoftness = 2;
double gCameraPosXGoal = 100, gCameraPosYGoal = 100, gCameraPosZGoal = 500;
double gCameraPosX = 100, gCameraPosY = 100, gCameraPosZ = 500;
double gCameraTilt = 45;
double gCameraOrientation = 0;

double gLook[40];
int gLookSet = 0;
int gHelpLook = 0;
double gLetterWidth[127];
int gEndScreenSeconds = 7;
int gFreezeAsked = 0;

static std::string sNotice;         // the overlay's notice; per program
static double sNoticeUntil = -1;    // steady-clock seconds until which it shows

static bool gToggleWasHeld[kToggleKeys]; // toggle keys held at the last reading; per program

const char* const kKillMessage = "S I M U L A T I O N    T E R M I N A T E D";
const char* const kExitMessage = "S I M U L A T I O N    C O M P L E T E";

namespace {

constexpr double kDegToRad = 0.0174532925199432;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kGroundDegToRad = 0.01745; // the crosshair's shorter factor, kept as users know it
constexpr double kCrosshairReach = 27.0;

// Glyph widths of the font for codes 32..126, in the font's own units.
const double kGlyphWidth[95] = {
    2, 1.5, 21, 5.5, 5, 7.5, 6, 12, 2, 2, 3.5, 4.75, 1.5, 2.5, 1, 5.5,                    // 32-47
    5.25, 3.5, 5, 5, 5.5, 5, 5, 5, 5, 5, 1, 1.5, 4.5, 5, 4.5, 4.5,                         // 48-63
    6, 6, 5, 5.75, 5.75, 4.75, 4.5, 6, 5.5, 1.25, 4.5, 5.5, 4.5, 7.5, 6, 5.75,             // 64-79
    5.25, 6.25, 5.5, 5.5, 5, 5.5, 6, 8.25, 5.75, 5.75, 5.25, 2, 7, 2, 4.5, 17,             // 80-95
    18, 4, 4.25, 4, 4.5, 4, 3, 4, 4, 1, 1.5, 4, 1.25, 7, 4, 4.25,                          // 96-111
    4.5, 4.5, 3.25, 4, 3.75, 4, 4, 7, 4, 4, 3.5, 3, 1.25, 3, 4.5};                         // 112-126

} // namespace

static void MoveCameraTowardsGoal(double keep);

// Camera start position and the view's switches, as every program start shows them.
void SetViewDefaults() {
    ReturnCameraHome();
    gCameraTargetDist = 1;
    gCameraMovementSoftness = 2;
    gCameraPosXGoal = 100;
    gCameraPosYGoal = 100;
    gCameraPosZGoal = 500;
    gCameraPosX = 100;
    gCameraPosY = 100;
    gCameraPosZ = 500;
    gCameraTilt = 45;
    gPolygonMode = 0;
    gOverlay = 1;
    gTargetMode = 0;
    gPauseAction = 0;
    gSlowCamera = 0;
    gVibbetTarget = 1;
    gVibbetInfo = 0;
    gAlleleLook = 0;
    gStepsPerFrame = 1;
    gHelpLook = 0;
    gFreezeAsked = 0;
    sNotice.clear();
    for (bool& h : gToggleWasHeld) h = false;
    ForgetLook();
}

// The overlay font's advance widths: glyph width plus a gap, as a share of the glyph size.
void SetLetterWidths() {
    gLetterWidth[0] = 0;
    for (int ch = 1; ch < 127; ch++) {
        double w = ch < 32 ? 0.0 : kGlyphWidth[ch - 32];
        gLetterWidth[ch] = (w + 2.0) / 10.25;
    }
}

// The heading turned by delta degrees; stays within -360..360.
double TurnedAngle(double angle, double delta) {
    return std::fmod(angle + delta, 360.0);
}

// Moves the camera's target for the held camera keys over seconds of wall-clock time.
// NOTE: by time, not by frame: a key turns the view as fast in a busy scene as over empty ground.
void ApplyCameraKeys(const bool held[kCameraKeys], double seconds) {
    double t = gSlowCamera == 1 ? seconds / 10 : seconds;
    if (held[kKeyTiltDown]) gCameraTargetTilt = std::max(-90.0, gCameraTargetTilt - kTiltDegreesPerSecond * t);
    if (held[kKeyTiltUp]) gCameraTargetTilt = std::min(90.0, gCameraTargetTilt + kTiltDegreesPerSecond * t);
    double climb = (held[kKeyRise] ? 1 : 0) - (held[kKeySink] ? 1 : 0);
    if (climb != 0) {
        double z = std::min(kCameraMaxHeight, std::max(kCameraMinHeight, gCameraTargetZ + climb * kClimbPerSecond * t));
        gCameraPosZ += z - gCameraTargetZ;
        gCameraTargetZ = z;
    }
    if (held[kKeyTurnLeft]) gCameraTargetAngle = TurnedAngle(gCameraTargetAngle, kTurnDegreesPerSecond * t);
    if (held[kKeyTurnRight]) gCameraTargetAngle = TurnedAngle(gCameraTargetAngle, -kTurnDegreesPerSecond * t);
    double o = gCameraOrientation * kDegToRad;
    double d = (held[kKeyForward] ? kForwardPerSecond : 0) - (held[kKeyBack] ? kBackPerSecond : 0);
    gCameraTargetX += d * t * std::sin(o);
    gCameraTargetY += d * t * std::cos(o);
    KeepCameraInBounds();
}

// Keeps the camera target above the ground, below the ceiling and near the field.
void KeepCameraInBounds() {
    double m = kCameraFieldMargin;
    gCameraTargetX = std::min(gFieldX + m, std::max(-m, gCameraTargetX));
    gCameraTargetY = std::min(gFieldY + m, std::max(-m, gCameraTargetY));
    gCameraTargetZ = std::min(kCameraMaxHeight, std::max(kCameraMinHeight, gCameraTargetZ));
}

// Sends the camera back to where the view starts; it glides there.
void ReturnCameraHome() {
    gCameraTargetX = 100;
    gCameraTargetY = 100;
    gCameraTargetZ = 500;
    gCameraTargetAngle = 135.5;
    gCameraTargetTilt = 45;
}

// The next speed up (+1) or down (-1) from steps, within the choices.
int NextStepsPerFrame(int steps, int direction) {
    int i = 0;
    while (i < kStepChoiceCount - 1 && kStepChoices[i] < steps) i++;
    i = std::min(kStepChoiceCount - 1, std::max(0, i + direction));
    return kStepChoices[i];
}

// Applies the given toggle keys once, all of them, in table order.
void ApplyToggleKeys(const bool held[kToggleKeys]) {
    if (held[kKeySlow]) gSlowCamera = !gSlowCamera;
    if (held[kKeyWire]) gPolygonMode = !gPolygonMode;
    if (held[kKeyPause]) gPauseAction = !gPauseAction;
    if (held[kKeyTarget]) {
        gVibbetInfo = 0;
        gTargetMode = !gTargetMode;
    }
    if (held[kKeyAim]) {
        gVibbetInfo = 0;
        gVibbetTarget = !gVibbetTarget;
    }
    if (held[kKeyOverlay]) gOverlay = !gOverlay;
    if (held[kKeyInfo]) {
        if (gVibbetInfo == 0) {
            gTargetMode = 1;
            gVibbetTarget = 1;
        }
        gVibbetInfo = !gVibbetInfo;
    }
    if (held[kKeyAlleles]) gAlleleLook = !gAlleleLook;
    if (held[kKeyScene]) gGraphLook = !gGraphLook;
    if (held[kKeyHome]) ReturnCameraHome();
    if (held[kKeyFaster]) gStepsPerFrame = NextStepsPerFrame(gStepsPerFrame, +1);
    if (held[kKeySlower]) gStepsPerFrame = NextStepsPerFrame(gStepsPerFrame, -1);
    if (held[kKeyHelp]) gHelpLook = !gHelpLook;
    if (held[kKeyFreeze]) gFreezeAsked = 1;
}

namespace {

// Seconds of a steady clock.
double SteadySeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The last path component of path.
std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Shows text at the bottom of the overlay for kNoticeSeconds.
void ShowNotice(const std::string& text) {
    sNotice = text;
    sNoticeUntil = SteadySeconds() + kNoticeSeconds;
}

// The notice shown now, or "".
std::string CurrentNotice() { return SteadySeconds() < sNoticeUntil ? sNotice : ""; }

// Writes the snapshot F asked for, and says in the notice what became of it.
// NOTE: the file goes beside the run's other files; its folder is in the settings window's note
// and the Help window, so the notice names the file only, which fits the overlay.
void FreezeIfAsked() {
    if (gFreezeAsked == 0) return;
    gFreezeAsked = 0;
    if (CurrentRunState() != kReplicateRunning) {
        ShowNotice("No snapshot: the replicate has ended");
        return;
    }
    std::string path, error;
    if (WriteReplicateSnapshot(&path, &error)) {
        ShowNotice("Snapshot saved: " + BaseName(path));
        return;
    }
    // The reason names the file by its whole path; its name alone fits the overlay.
    const std::string name = BaseName(path);
    for (size_t at = error.find(path); !path.empty() && at != std::string::npos; at = error.find(path, at + name.size()))
        error.replace(at, path.size(), name);
    ShowNotice("Snapshot not written: " + error);
}

// Applies each toggle key once per press, on the reading where it goes from up to down.
// NOTE: a switch read while held would flip again and again; a user expects one flip per press.
void PressToggleKeys(const bool held[kToggleKeys]) {
    bool pressed[kToggleKeys];
    for (int k = 0; k < kToggleKeys; k++) {
        pressed[k] = held[k] && !gToggleWasHeld[k];
        gToggleWasHeld[k] = held[k];
    }
    ApplyToggleKeys(pressed);
}

// Moves the camera steps smoothing steps towards its goal and derives its tilt and orientation.
// NOTE: the goal lies one unit from the target, so the arc tangent of the height difference alone
// is the camera's elevation once it has arrived.
void DoCamera2(int steps) { MoveCameraTowardsGoal(std::pow(gCameraMovementSoftness / (gCameraMovementSoftness + 1), steps)); }

// Moves the camera towards its goal as five smoothing steps a sixtieth of a second would.
// NOTE: by time, so that the camera glides alike at any frame rate.
void EaseCamera(double seconds) {
    MoveCameraTowardsGoal(std::pow(gCameraMovementSoftness / (gCameraMovementSoftness + 1), 300 * seconds));
}

// Moves the camera to the goal but the share keep of the way left, then derives tilt and orientation.
static void MoveCameraTowardsGoal(double keep) {
    double d = gCameraTargetDist;
    gCameraPosXGoal = gCameraTargetX + d * std::sin((gCameraTargetAngle + 180) * kDegToRad);
    gCameraPosYGoal = gCameraTargetY - d * std::cos((gCameraTargetAngle + 180) * kDegToRad);
    gCameraPosZGoal = gCameraTargetZ + d * std::sin(gCameraTargetTilt * kDegToRad);
    gCameraPosX = gCameraPosXGoal + (gCameraPosX - gCameraPosXGoal) * keep;
    gCameraPosY = gCameraPosYGoal + (gCameraPosY - gCameraPosYGoal) * keep;
    gCameraPosZ = gCameraPosZGoal + (gCameraPosZ - gCameraPosZGoal) * keep;
    gCameraTilt = std::atan(gCameraPosZ - gCameraTargetZ) * kRadToDeg - 90;
    gCameraOrientation =
        std::atan2(gCameraPosY - gCameraTargetY, gCameraPosX - gCameraTargetX) * -kRadToDeg + 270;
    if (gCameraOrientation < 0) {
        while (gCameraOrientation < 0) gCameraOrientation += 360;
    } else {
        while (gCameraOrientation > 360) gCameraOrientation -= 360;
    }
}

// The ground point at the centre of the view.
// NOTE: looking level or up the line of sight never meets the ground; the formula would then
// give a point behind the camera, where the space bar would kill creatures the user cannot see.
void GroundPoint(double* gx, double* gy) {
    double e = (gCameraTilt + 90) * kGroundDegToRad;
    if (e <= 0) {
        *gx = *gy = NAN;
        return;
    }
    double d = gCameraPosZ / std::sin(e) * std::cos(e);
    *gx = d * std::sin(gCameraOrientation * kGroundDegToRad) + gCameraPosX;
    *gy = d * std::cos(gCameraOrientation * kGroundDegToRad) + gCameraPosY;
}

// True when (x, y) lies within the crosshair's reach of the ground point (never for a lost point).
bool UnderCrosshair(double x, double y, double gx, double gy) {
    double dx = x - gx, dy = y - gy;
    return std::sqrt(dx * dx + dy * dy) < kCrosshairReach;
}

// Forgets the looked-at Vibbet (a new replicate starts).
void ForgetLook() {
    for (double& v : gLook) v = 0;
    gLookSet = 0;
}

// Copies v's state into gLook, its grid position into entries 1 and 2.
void CopyLook(const Vibbet& v) {
    gLookSet = 1;
    for (int k = 0; k < kStateSlots; k++) gLook[k] = v.State[k];
    gLook[1] = v.GridX;
    gLook[2] = v.GridY;
}

// The space bar in target mode: kills every Vibbet under the crosshair, or marks the food there eaten.
// NOTE: after a kill the same index holds the next Vibbet, so neighbours die in the same call.
void Target() {
    double gx, gy;
    GroundPoint(&gx, &gy);
    if (gVibbetTarget == 1) {
        size_t i = 0;
        while (i < gVizuraz.size()) {
            Vibbet& v = gVizuraz[i];
            if (!UnderCrosshair(v.GridX, v.GridY, gx, gy)) {
                i++;
                continue;
            }
            v.State[CauseDth] = kCausePredator;
            KillVibbet(v, static_cast<int>(i));
        }
        return;
    }
    for (Resource& r : gResources)
        if (UnderCrosshair(r.X, r.Y, gx, gy)) r.Eaten = 1;
}

// Quads of one line of text: per printed character 4 vertices and 4 texture cells.
void LayOutText(int x, int y, const char* text, int size, std::vector<int>& vertices,
                std::vector<int>& texCoords) {
    vertices.clear();
    texCoords.clear();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; p++) {
        int ch = *p;
        if (ch >= 33 && ch <= 126) {
            int col = (ch - 33) % 16;
            int row = (ch - 33) / 16;
            vertices.insert(vertices.end(), {x, y, x, y + size, x + size, y + size, x + size, y});
            texCoords.insert(texCoords.end(),
                             {col, 14 - row, col, 13 - row, col + 1, 13 - row, col + 1, 14 - row});
        }
        double advance = ch < 127 ? gLetterWidth[ch] : 0.0;
        x += static_cast<int>(size * advance);
    }
}

// printf into a string (the overlay's line buffer).
std::string FormatLine(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// Width of text in overlay units when drawn at size (as LayOutText advances).
int TextWidth(const char* text, int size) {
    int w = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; p++)
        w += static_cast<int>(size * (*p < 127 ? gLetterWidth[*p] : 0.0));
    return w;
}

namespace {

// Every key of the view, as the help panel lists them.
const char* const kHelpLines[] = {
    "KEYS",
    "Up, Down: move forward, back",
    "Left, Right: turn",
    "K and , : rise, sink",
    "L and . : tilt down, up",
    "Home: back to the start view",
    "C: slow camera",
    "+ and - : speed (steps a frame)",
    "P: pause   G: scene on, off",
    "O: text on, off   W: wireframe",
    "A: allele frequencies",
    "T: target mode (red crosshair)",
    "Space: kill Vizuraz, take food",
    "R: aim at Vizuraz or at food",
    "I: state of the aimed Vibbet",
    "F: freeze, save a snapshot file",
    "H or F1: this help",
    "Esc: end the run (files kept)",
};

// The legend: what the shapes and colours of the field are; texture 0 is a line without a sample.
// NOTE: no apostrophes: the font's is as wide as a capital W.
struct LegendRow {
    int Texture; // body texture shown beside the row
    const char* Text;
};
const LegendRow kLegendRows[] = {
    {0, "LEGEND"},
    {0, "Food: red signs on posts,"},
    {0, "  LNG, SHT, STR: the classes,"},
    {0, "  small, medium 5x, large 10x"},
    {0, "Vizuraz: fin in their colour"},
    {2, "male (fin)"},
    {10, "fertile female (fin)"},
    {11, "female, not fertile (fin)"},
    {11, "young (no fin)"},
    {3, "egg (ball on the ground)"},
    {0, "Flag: the Vibbet aimed at"},
};
constexpr int kHelpX = 395, kHelpY = 100, kHelpSize = 14, kHelpLineH = 16;

} // namespace

// The head-up display's lines for the current state, in drawing order.
std::vector<OverlayLine> OverlayLines() {
    std::vector<OverlayLine> lines = {
        {20, 14, 16, FormatLine("FPS %2.0f", gFPS)},
        {20, 28, 16, FormatLine("Time %.02f", gMasterClock)},
        {150, 28, 16, FormatLine("Speed x%d", gStepsPerFrame)},
        {20, 42, 16, FormatLine("Rep/Total %d/%d", gReplicateCounter, gReplicates)},
        {20, 56, 16, FormatLine("Total New %u", static_cast<unsigned>(gTotalNewVizuraz))},
        {20, 70, 16, FormatLine("#Vizuraz %d", gNumberOfVizuraz)},
        {20, 84, 16, FormatLine("Avg Fitness %2.2f", gIndex[kIndexFitness])},
        {20, 98, 16, FormatLine("Rep Rate %2.2f", gIndex[kIndexBirthRate])},
        {20, 112, 16, FormatLine("Death Rate %2.2f", gIndex[kIndexDeathRate])},
    };
    int y = 112;
    if (gSlowCamera == 1) {
        y = 126;
        lines.push_back({20, y, 16, "Camera Mode: SLOW"});
    }
    if (gTargetMode == 1) {
        y += 14;
        lines.push_back({20, y, 16, FormatLine("TARGET MODE - %s", gVibbetTarget == 1 ? "Vibbet" : "Resource")});
    }
    if (gVibbetInfo == 1 && gLookSet == 0) {
        // Nothing looked at yet: say how to select one instead of listing zeros.
        const char* how[] = {"No Vibbet selected.", "T shows the crosshair; aim it at a Vibbet",
                             "with the arrow keys; I then shows its state."};
        for (int k = 0; k < 3; k++) lines.push_back({20, y + 14 * (k + 1), 16, how[k]});
    } else if (gVibbetInfo == 1) {
        for (int k = 0; k < kStateSlots; k++) {
            std::string text = FormatLine("%.16s %g", gIndexName2[SlotColumn(k)], gLook[k]);
            if (k <= 25)
                lines.push_back({20, y + 14 * (k + 1), 16, text});
            else
                lines.push_back({223, y + 14 * (k - 25), 16, text, kPanelState});
        }
    }
    // The allele table keeps to the right edge, clear of the crosshair in the middle.
    if (gAlleleLook == 1) {
        lines.push_back({670, 32, 12, "Allele Frequencies", kPanelAlleles});
        for (int k = 0; k < gNumberOfTraits && k < 24; k++) {
            int ly = 32 + 14 * (k + 1);
            lines.push_back({660, ly, 12, FormatLine("%.16s", gIndexName[k]), kPanelAlleles});
            double cut = std::trunc(gAlleleFreq[k] * 100) / 100;
            lines.push_back({760, ly, 12, FormatLine("%g", cut), kPanelAlleles});
        }
    }
    if (gPauseAction == 1) lines.push_back({400 - TextWidth("PAUSED", 28) / 2, 20, 28, "PAUSED", kPanelPaused});
    if (gHelpLook == 1) {
        int ly = kHelpY;
        for (const char* text : kHelpLines) {
            lines.push_back({kHelpX, ly, kHelpSize, text, kPanelHelp});
            ly += kHelpLineH;
        }
        ly += 10;
        for (const LegendRow& row : kLegendRows) {
            lines.push_back({row.Texture != 0 ? kHelpX + 18 : kHelpX, ly, kHelpSize, row.Text, kPanelLegend});
            ly += kHelpLineH;
        }
    } else {
        lines.push_back({20, 580, 12, "H or F1: keys and legend", kPanelHint});
    }
    // A long notice (a long reason) is cut to the overlay's width.
    std::string notice = CurrentNotice();
    if (!notice.empty() && TextWidth(notice.c_str(), 14) > 760) {
        while (!notice.empty() && TextWidth((notice + "...").c_str(), 14) > 760) notice.pop_back();
        notice += "...";
    }
    if (!notice.empty()) lines.push_back({20, 556, 14, notice, kPanelNotice});
    return lines;
}

// The legend's texture samples (only while the help panel is shown).
std::vector<OverlaySwatch> OverlaySwatches() {
    std::vector<OverlaySwatch> swatches;
    if (gHelpLook != 1) return swatches;
    int ly = kHelpY + kHelpLineH * static_cast<int>(sizeof kHelpLines / sizeof kHelpLines[0]) + 10;
    for (const LegendRow& row : kLegendRows) {
        if (row.Texture != 0) swatches.push_back({kHelpX, ly, 13, row.Texture});
        ly += kHelpLineH;
    }
    return swatches;
}

// One backdrop per panel of lines: their bounding box with a margin.
std::vector<OverlayBackdrop> OverlayBackdrops(const std::vector<OverlayLine>& lines) {
    constexpr int kMargin = 5;
    std::vector<OverlayBackdrop> boxes;
    std::vector<int> panels;
    for (const OverlayLine& l : lines) {
        OverlayBackdrop b = {l.X - kMargin, l.Y - kMargin, l.X + TextWidth(l.Text.c_str(), l.Size) + kMargin,
                             l.Y + l.Size + kMargin};
        size_t i = 0;
        while (i < panels.size() && panels[i] != l.Panel) i++;
        if (i == panels.size()) {
            panels.push_back(l.Panel);
            boxes.push_back(b);
            continue;
        }
        OverlayBackdrop& u = boxes[i];
        u = {std::min(u.X0, b.X0), std::min(u.Y0, b.Y0), std::max(u.X1, b.X1), std::max(u.Y1, b.Y1)};
    }
    return boxes;
}
