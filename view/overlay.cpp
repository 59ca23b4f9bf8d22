// overlay.cpp: the head-up text over the scene and the two end-of-run screens.
#include <GL/gl.h>
#include <unistd.h> // usleep

#include <ctime> // time
#include <vector>

#include "view/view.h"
#include "view/view_gl.h"

namespace {

// Switches to the 800 x 600 overlay space, y growing downwards, drawn over everything in white.
// NOTE: text is always filled: in wireframe its glyph quads would be outlines nobody can read.
void BeginOverlay() {
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, gScreenWidth, gScreenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Returns to the scene's projection and camera.
void EndOverlay() {
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Darkens the rectangles behind the panels, so that white text reads over bright blocks and sky.
void DrawBackdrops(const std::vector<OverlayBackdrop>& boxes) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.05f, 0.6f);
    glBegin(GL_QUADS);
    for (const OverlayBackdrop& b : boxes) {
        glVertex2i(b.X0, b.Y0);
        glVertex2i(b.X0, b.Y1);
        glVertex2i(b.X1, b.Y1);
        glVertex2i(b.X1, b.Y0);
    }
    glEnd();
    glPopAttrib();
}

// Draws the legend's samples of the bodies' textures.
void DrawSwatches(const std::vector<OverlaySwatch>& swatches) {
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glDisable(GL_CULL_FACE);
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const OverlaySwatch& w : swatches) {
        glBindTexture(GL_TEXTURE_2D, w.Texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(w.X, w.Y);
        glTexCoord2f(0, 1);
        glVertex2i(w.X, w.Y + w.Side);
        glTexCoord2f(1, 1);
        glVertex2i(w.X + w.Side, w.Y + w.Side);
        glTexCoord2f(1, 0);
        glVertex2i(w.X + w.Side, w.Y);
        glEnd();
    }
    glPopAttrib();
}

// Shows one end-of-run line over the cleared frame and holds it for gEndScreenSeconds.
// NOTE: nothing else runs during the hold; the process ends right after it.
void ShowEndScreen(int x, const char* message) {
    BeginOverlay();
    DrawText2(x, 280, message, 28);
    EndOverlay();
    glFlush();
    SwapBuffers();
    time_t until = time(nullptr) + gEndScreenSeconds;
    while (time(nullptr) < until) usleep(50000);
}

} // namespace

// Writes one line of text with its top-left corner at (x, y), each glyph size x size.
// NOTE: white font texels light the background up and black ones leave it unchanged.
void DrawText2(int x, int y, const char* text, int size) {
    static std::vector<int> vertices, texCoords;
    LayOutText(x, y, text, size, vertices, texCoords);
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, kTexFont);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glScalef(0.0625f, 0.0625f, 0.0625f);
    if (!vertices.empty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_INT, 0, vertices.data());
        glTexCoordPointer(2, GL_INT, 0, texCoords.data());
        glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size() / 2));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopAttrib();
    glPopAttrib();
}

// Draws the head-up display over the scene.
void RenderOverlay() {
    BeginOverlay();
    std::vector<OverlayLine> lines = OverlayLines();
    DrawBackdrops(OverlayBackdrops(lines));
    DrawSwatches(OverlaySwatches());
    for (const OverlayLine& line : lines) DrawText2(line.X, line.Y, line.Text.c_str(), line.Size);
    EndOverlay();
}

// Shows the termination screen for about seven seconds.
void RenderKillOverlay() { ShowEndScreen(105, kKillMessage); }

// Shows the completion screen for about seven seconds.
void RenderExitOverlay() { ShowEndScreen(115, kExitMessage); }
