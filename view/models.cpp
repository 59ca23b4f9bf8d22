// models.cpp: the field's models compiled once into display lists, and the per-frame drawers.
#include <GL/gl.h>
#include <GL/glu.h>

#include "view/view_gl.h"

GLUquadricObj* glu_disk = nullptr;   // disks of the crosshair; per program
GLUquadricObj* glu_sphere = nullptr; // spheres of eggs and bodies; per program

namespace {

// A 2-D point of a model drawn in a plane.
struct Point2 {
    float A, B;
};

// Draws a connected strip of label strokes in the plane y = 0 (points are (x, z)).
void LabelStrip(const Point2* points, int count) {
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < count; ++i) glVertex3f(points[i].A, 0.0f, points[i].B);
    glEnd();
}

// Draws separate label strokes in the plane y = 0, two points per stroke.
void LabelPairs(const Point2* points, int count) {
    glBegin(GL_LINES);
    for (int i = 0; i < count; ++i) glVertex3f(points[i].A, 0.0f, points[i].B);
    glEnd();
}

const Point2 kLetterL[] = {{-2, 10}, {-4, 10}, {-4, 12}};
const Point2 kLetterN[] = {{-1, 10}, {-1, 12}, {1, 10}, {1, 12}};
const Point2 kLetterG[] = {{4, 12}, {2, 12}, {2, 10}, {4, 10}, {4, 11}, {3, 11}};
const Point2 kLetterS[] = {{-4, 10}, {-2, 10}, {-2, 11}, {-4, 11}, {-4, 12}, {-2, 12}};
const Point2 kLetterH[] = {{-1, 10}, {-1, 12}, {-1, 11}, {1, 11}, {1, 10}, {1, 12}};
const Point2 kLetterT3[] = {{2, 12}, {4, 12}, {3, 10}, {3, 12}};  // T in third place
const Point2 kLetterT2[] = {{-1, 12}, {1, 12}, {0, 10}, {0, 12}}; // T in second place
const Point2 kLetterR[] = {{2, 10}, {2, 12}, {4, 12}, {4, 11}, {2, 11}, {4, 10}};

// Number of points in a stroke table.
template <int N>
constexpr int Count(const Point2 (&)[N]) {
    return N;
}

// Compiles a label list: red strokes standing above the stand, drawn untextured.
void BeginLabel(int list) {
    glNewList(list, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 0.0f, 0.0f);
}

// Ends a label list begun with BeginLabel.
void EndLabel() {
    glEnable(GL_TEXTURE_2D);
    glEndList();
}

// Compiles the three sizes of one class's sign: the stand and the label, scaled by 1, 5 and 10.
void Draw_Signs(int firstList, int labelList) {
    const float scales[3] = {1.0f, 5.0f, 10.0f};
    for (int s = 0; s < 3; ++s) {
        glNewList(firstList + s, GL_COMPILE);
        glDisable(GL_TEXTURE_2D);
        glScalef(scales[s], scales[s], scales[s]);
        glCallList(kListStand);
        glCallList(labelList);
        glEnable(GL_TEXTURE_2D);
        glEndList();
    }
}

// Draws a square twice, once per winding, so that culling leaves both sides visible.
void TwoSidedQuad(const float (*corners)[3]) {
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) glVertex3fv(corners[i]);
    for (int i = 3; i >= 0; --i) glVertex3fv(corners[i]);
    glEnd();
}

// Compiles list 1: the target marker, a post with a blue and a green flag across each other.
void Draw_Target() {
    const float blue[4][3] = {{-20, 0, 20}, {20, 0, 20}, {20, 0, 40}, {-20, 0, 40}};
    const float green[4][3] = {{0, -20, 20}, {0, 20, 20}, {0, 20, 40}, {0, -20, 40}};
    glNewList(kListTarget, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, 20);
    glEnd();
    glColor3f(0.0f, 0.0f, 1.0f);
    TwoSidedQuad(blue);
    glColor3f(0.0f, 1.0f, 0.0f);
    TwoSidedQuad(green);
    glEnable(GL_TEXTURE_2D);
    glEndList();
}

// Compiles list 2: an egg, a coarse sphere of radius 8 whose texture darkens its colour.
void Draw_Egg() {
    glNewList(kListEgg, GL_COMPILE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    gluSphere(glu_sphere, 8.0, 4, 4);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEndList();
}

// Compiles list 4: the black stand of a resource sign, two crossed triangles and a post.
void Draw_Stand() {
    glNewList(kListStand, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(1, -1, 0);
    glVertex3f(-1, 1, 0);
    glVertex3f(0, 0, 1);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, -1, 0);
    glVertex3f(0, 0, 1);
    glEnd();
    glBegin(GL_LINES);
    glVertex3f(0, 0, 1);
    glVertex3f(0, 0, 9);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEndList();
}

// Compiles list 5 and the LNG signs 21..23.
void Draw_LNG() {
    BeginLabel(kListLabelLNG);
    LabelStrip(kLetterL, Count(kLetterL));
    LabelStrip(kLetterN, Count(kLetterN));
    LabelStrip(kLetterG, Count(kLetterG));
    EndLabel();
    Draw_Signs(kListSignLNG, kListLabelLNG);
}

// Compiles list 6 and the SHT signs 24..26.
void Draw_SHT() {
    BeginLabel(kListLabelSHT);
    LabelStrip(kLetterS, Count(kLetterS));
    LabelPairs(kLetterH, Count(kLetterH));
    LabelPairs(kLetterT3, Count(kLetterT3));
    EndLabel();
    Draw_Signs(kListSignSHT, kListLabelSHT);
}

// Compiles list 7 and the STR signs 27..29.
void Draw_STR() {
    BeginLabel(kListLabelSTR);
    LabelStrip(kLetterS, Count(kLetterS));
    LabelPairs(kLetterT2, Count(kLetterT2));
    LabelStrip(kLetterR, Count(kLetterR));
    EndLabel();
    Draw_Signs(kListSignSTR, kListLabelSTR);
}

// One corner of a cube face with the texture coordinate it shows.
struct FaceCorner {
    float S, T, X, Y, Z;
};

// Faces of the 100-unit block, each showing the whole texture; the bottom faces inward.
const FaceCorner kCubeFaces[6][4] = {
    {{0, 1, 0, 0, 100}, {1, 1, 100, 0, 100}, {1, 0, 100, 100, 100}, {0, 0, 0, 100, 100}}, // top
    {{0, 1, 0, 0, 0}, {1, 1, 100, 0, 0}, {1, 0, 100, 100, 0}, {0, 0, 0, 100, 0}},         // bottom
    {{0, 1, 100, 0, 0}, {1, 1, 100, 100, 0}, {1, 0, 100, 100, 100}, {0, 0, 100, 0, 100}}, // x = 100
    {{1, 1, 0, 0, 0}, {1, 0, 0, 0, 100}, {0, 0, 0, 100, 100}, {0, 1, 0, 100, 0}},         // x = 0
    {{0, 1, 0, 0, 0}, {1, 1, 100, 0, 0}, {1, 0, 100, 0, 100}, {0, 0, 0, 0, 100}},         // y = 0
    {{1, 1, 0, 100, 0}, {1, 0, 0, 100, 100}, {0, 0, 100, 100, 100}, {0, 1, 100, 100, 0}}, // y = 100
};

// Compiles list 8: the textured obstacle cube standing on [0,100] x [0,100].
void Draw_Block() {
    glNewList(kListBlock, GL_COMPILE);
    glBegin(GL_QUADS);
    for (const auto& face : kCubeFaces)
        for (const FaceCorner& c : face) {
            glTexCoord2f(c.S, c.T);
            glVertex3f(c.X, c.Y, c.Z);
        }
    glEnd();
    glEndList();
}

// Compiles list 9: one textured 100 x 100 ground square.
void Draw_Tile() {
    glNewList(kListTile, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, 0);
    glTexCoord2f(1, 0);
    glVertex3f(100, 0, 0);
    glTexCoord2f(1, 1);
    glVertex3f(100, 100, 0);
    glTexCoord2f(0, 1);
    glVertex3f(0, 100, 0);
    glEnd();
    glEndList();
}

// Compiles list 10: the crosshair, a red-white-red target with a black cross.
void Draw_Crosshair() {
    glNewList(kListCrosshair, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 0.0f, 0.0f);
    gluDisk(glu_disk, 22.0, 30.0, 20, 2);
    glColor3f(1.0f, 1.0f, 1.0f);
    gluDisk(glu_disk, 12.0, 22.0, 20, 2);
    glColor3f(1.0f, 0.0f, 0.0f);
    gluDisk(glu_disk, 0.0, 12.0, 20, 2);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(-21, 21, 1);
    glVertex3f(21, -21, 1);
    glVertex3f(-21, -21, 1);
    glVertex3f(21, 21, 1);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEndList();
}

// Compiles one body list: head, thorax and abdomen in the Vibbet's colour marked by their
// textures, an optional fin in the plain colour, and black legs.
void Draw_Body(int list, unsigned int headTexture, unsigned int bodyTexture, bool fin) {
    glNewList(list, GL_COMPILE);
    // Blend shows the current colour where the texture is dark and darkens it where it is bright.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, headTexture);
    gluSphere(glu_sphere, 1.0, 4, 4);
    glBindTexture(GL_TEXTURE_2D, bodyTexture);
    glPushMatrix();
    glTranslatef(-2.0f, 0.0f, 0.0f);
    gluSphere(glu_sphere, 1.0, 4, 4);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(-4.0f, 0.0f, 0.0f);
    glScalef(2.0f, 1.0f, 1.0f);
    gluSphere(glu_sphere, 1.0, 4, 4);
    glPopMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // NOTE: the fin and legs are drawn untextured, so that the fin shows exactly the colour
    // current when the list is called rather than that colour times a stray texel.
    glDisable(GL_TEXTURE_2D);
    if (fin) {
        glBegin(GL_TRIANGLES);
        glVertex3f(-1, 0, 0);
        glVertex3f(-3, 0, 0);
        glVertex3f(-3, 0, 2);
        glVertex3f(-3, 0, 2);
        glVertex3f(-3, 0, 0);
        glVertex3f(-1, 0, 0);
        glEnd();
    }
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    glVertex3f(-1, 0, 0);
    glVertex3f(-1, 1, -1);
    glVertex3f(0, 2, -2);
    glEnd();
    glBegin(GL_LINE_STRIP);
    glVertex3f(-1, 0, 0);
    glVertex3f(-1, -1, -1);
    glVertex3f(0, -2, -2);
    glEnd();
    glBegin(GL_LINES);
    const float hip[3] = {-2, 0, -1};
    const float feet[4][3] = {{-2, 2, -2}, {-2, -2, -2}, {-4, 2, -2}, {-4, -2, -2}};
    for (const auto& foot : feet) {
        glVertex3fv(hip);
        glVertex3fv(foot);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEndList();
}

// Compiles a body list and its ten pre-scaled sizes (sizedBase + 1 .. sizedBase + 10).
void Draw_BodyLegs(int bodyList, int sizedBase, unsigned int head, unsigned int body, bool fin) {
    Draw_Body(bodyList, head, body, fin);
    for (int k = 1; k <= 10; ++k) {
        glNewList(sizedBase + k, GL_COMPILE);
        glScalef(float(k), float(k), float(k));
        glCallList(bodyList);
        glEndList();
    }
}

// Compiles the unfertile female body (list 30) and its sizes 41..50.
void Draw_Unfertile_BodyLegs() {
    Draw_BodyLegs(kListUnfertileBody, kListUnfertile, kTexFemaleHead, kTexUnfertileBody, true);
}

// Compiles the fertile female body (list 31) and its sizes 51..60.
void Draw_Fertile_BodyLegs() {
    Draw_BodyLegs(kListFertileBody, kListFertile, kTexFemaleHead, kTexFertileBody, true);
}

// Compiles the male body (list 32) and its sizes 61..70.
void Draw_Male_BodyLegs() {
    Draw_BodyLegs(kListMaleBody, kListMale, kTexMaleHead, kTexMaleBody, true);
}

// Compiles the juvenile body (list 33, no fin) and its sizes 71..80.
void Draw_Juvenile_BodyLegs() {
    Draw_BodyLegs(kListJuvenileBody, kListJuvenile, kTexFemaleHead, kTexUnfertileBody, false);
}

} // namespace

// Creates the quadrics and compiles every model's display list; call once after LoadGLTextures.
void Draw_Init() {
    if (glu_disk == nullptr) {
        glu_disk = gluNewQuadric();
        gluQuadricNormals(glu_disk, GLU_SMOOTH);
        gluQuadricTexture(glu_disk, GL_TRUE);
    }
    if (glu_sphere == nullptr) {
        glu_sphere = gluNewQuadric();
        gluQuadricNormals(glu_sphere, GLU_SMOOTH);
        gluQuadricTexture(glu_sphere, GL_TRUE);
    }
    Draw_Target();
    Draw_Egg();
    Draw_Stand();
    Draw_LNG();
    Draw_SHT();
    Draw_STR();
    Draw_Block();
    Draw_Tile();
    Draw_Crosshair();
    Draw_Unfertile_BodyLegs();
    Draw_Fertile_BodyLegs();
    Draw_Male_BodyLegs();
    Draw_Juvenile_BodyLegs();
}

// Draws every ground tile and obstacle block, each modulating the current (white) colour.
void DrawBlocks() {
    for (const Block& b : gBlocks) {
        glBindTexture(GL_TEXTURE_2D, GLuint(b.Style));
        glPushMatrix();
        glTranslatef(float(b.X), float(b.Y), 0.0f);
        glCallList(b.Kind == 1 ? kListBlock : kListTile);
        glPopMatrix();
    }
}

// The display list of a resource sign (0 for an unknown class or size).
int ResourceList(const Resource& r) {
    if (r.Class < 1 || r.Class > 3 || r.Size < 1 || r.Size > 3) return 0;
    return kListSignLNG + 3 * (r.Class - 1) + (r.Size - 1);
}

// Draws every resource not yet eaten as its class's sign in its size.
void DrawResources() {
    for (const Resource& r : gResources) {
        if (r.Eaten != 0) continue;
        int list = ResourceList(r);
        if (list == 0) continue;
        glPushMatrix();
        glTranslatef(float(r.X), float(r.Y), 0.0f);
        glCallList(list);
        glPopMatrix();
    }
}

// The display list that shows v (0 when none fits, so nothing is drawn).
int VibbetList(const Vibbet& v) {
    int s = v.SizeClass;
    if (s < 1 || s > 10) return 0;
    double gender = v.State[Gender];
    if (gender == 1.0) return double(s) < v.State[AdultSize] ? kListJuvenile + s : kListMale + s;
    if (gender != 2.0) return 0;
    double fert = v.State[FertFlag];
    if (fert == 1.0) return kListJuvenile + s;
    if (fert == 2.0) return kListUnfertile + s;
    if (fert == 3.0) return kListFertile + s;
    return 0;
}

// Draws one hatched Vibbet standing on the ground, facing its heading, in its colour.
void DrawVibbet(Vibbet& v) {
    glPushMatrix();
    glTranslatef(float(v.GridX), float(v.GridY), float(2 * v.SizeClass));
    glColor3f(float(v.State[Color1]), float(v.State[Color2]), float(v.State[Color3]));
    glRotatef(float(v.State[Dir] - 90.0), 0.0f, 0.0f, 1.0f);
    int list = VibbetList(v);
    if (list != 0) glCallList(list);
    glPopMatrix();
}

// Draws one egg on the ground in its colour.
void DrawEgg(Vibbet& v) {
    glBindTexture(GL_TEXTURE_2D, kTexEgg);
    glColor3f(float(v.State[Color1]), float(v.State[Color2]), float(v.State[Color3]));
    glPushMatrix();
    glTranslatef(float(v.GridX), float(v.GridY), float(2 * v.SizeClass));
    glCallList(kListEgg);
    glPopMatrix();
}

// Draws every Vibbet: eggs as eggs, hatched ones by sex, stage and size.
void DrawVizuraz() {
    for (Vibbet& v : gVizuraz) {
        if (v.State[Age] == 0.0)
            DrawEgg(v);
        else
            DrawVibbet(v);
    }
}
