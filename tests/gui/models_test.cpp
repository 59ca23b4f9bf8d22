// models_test.cpp: the field's models drawn under Mesa and checked pixel by pixel.
#include <gtest/gtest.h>

#include <GL/glu.h>

#include <vector>

#include "tests/gui/gl_test_window.h"
#include "view/view_gl.h"

namespace {

const Pixel kSky = {102, 102, 230}; // the clear colour: nothing drawn here

// Gives texture number k a single texel of grey level g (0 black .. 255 white).
void SolidTexture(unsigned k, unsigned char g) {
    unsigned char texel[3] = {g, g, g};
    glBindTexture(GL_TEXTURE_2D, k);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
}

// Gives texture number k four texels: file row 0 red, green; file row 1 blue, white.
void QuadrantTexture(unsigned k) {
    const unsigned char texels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, k);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
}
const Pixel kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kWhite = {255, 255, 255};
const Pixel kBlack = {0, 0, 0};

class Models : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OpenTestWindow()) return;
        // Textures whose effect on a model is known exactly: in blend mode black keeps the
        // model's colour, white turns it black and grey halves it.
        QuadrantTexture(kTexGround);
        QuadrantTexture(kTexBlockFirst);
        SolidTexture(kTexEgg, 0);
        SolidTexture(kTexMaleHead, 255);
        SolidTexture(kTexMaleBody, 128);
        SolidTexture(kTexFemaleHead, 0);
        SolidTexture(kTexFertileBody, 255);
        SolidTexture(kTexUnfertileBody, 0);
        Draw_Init();
    }
    void SetUp() override {
        if (!OpenTestWindow()) GTEST_SKIP() << "no X display";
        gBlocks.clear();
        gResources.clear();
        gVizuraz.clear();
        ResetView();
    }
    // Clears the window and sets the view's fixed state.
    static void ResetView() {
        // The view's fixed state: unlit, flat, culled back faces, textured, depth-tested.
        glViewport(0, 0, kTestWindowSize, kTestWindowSize);
        glShadeModel(GL_FLAT);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.4f, 0.4f, 0.9f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }
    // Looks straight down: window pixel (x, y) shows field point (x, y).
    static void FromAbove() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kTestWindowSize, 0, kTestWindowSize, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // Looks along +y from in front: window pixel (x, y) shows field x and height z = y.
    static void FromTheFront() {
        FromAbove();
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    }
    // True when some pixel of the box [x0, x1] x [y0, y1] has colour c.
    static bool Somewhere(int x0, int y0, int x1, int y1, const Pixel& c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Near(ReadPixel(x, y), c, 8)) return true;
        return false;
    }
    // The highest window row in columns x0..x1 holding colour c (-1 when none).
    static int TopRow(int x0, int x1, const Pixel& c) {
        std::vector<unsigned char> rgba(size_t(kTestWindowSize) * kTestWindowSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kTestWindowSize, kTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = kTestWindowSize - 1; y >= 0; --y)
            for (int x = x0; x <= x1; ++x) {
                const unsigned char* p = &rgba[(size_t(y) * kTestWindowSize + x) * 4];
                if (Near({p[0], p[1], p[2]}, c, 8)) return y;
            }
        return -1;
    }
};

// A Vibbet at (x, y) in orange with the given sex, fertility state, size and heading.
Vibbet MakeVibbet(int x, int y, double gender, double fert, int size, double adult, double dir) {
    Vibbet v;
    v.GridX = x;
    v.GridY = y;
    v.SizeClass = size;
    v.State[Age] = size == 0 ? 0.0 : 1.0;
    v.State[Gender] = gender;
    v.State[FertFlag] = fert;
    v.State[AdultSize] = adult;
    v.State[Dir] = dir;
    v.State[Color1] = 1.0;
    v.State[Color2] = 0.5;
    v.State[Color3] = 0.0;
    return v;
}
const Pixel kOrange = {255, 128, 0}; // the colour MakeVibbet gives

TEST_F(Models, AnEggIsASphereOfRadiusEightOnItsCellInItsColour) {
    FromAbove();
    gVizuraz.push_back(MakeVibbet(100, 60, 2.0, 1.0, 0, 5.0, 90.0));
    DrawVizuraz();
    EXPECT_TRUE(Near(ReadPixel(100, 60), kOrange));
    EXPECT_TRUE(Near(ReadPixel(105, 61), kOrange));
    EXPECT_TRUE(Near(ReadPixel(109, 60), kSky));
    EXPECT_TRUE(Near(ReadPixel(100, 69), kSky));
    // Seen from the front the egg is centred on the ground: it reaches 8 up and 8 down.
    ResetView();
    FromTheFront();
    glTranslatef(0, 0, 100); // lift the ground into the window
    DrawVizuraz();
    EXPECT_TRUE(Near(ReadPixel(100, 106), kOrange));
    EXPECT_TRUE(Near(ReadPixel(100, 94), kOrange));
    EXPECT_TRUE(Near(ReadPixel(100, 110), kSky));
    EXPECT_TRUE(Near(ReadPixel(100, 90), kSky));
}

TEST_F(Models, TilesLieFlatAndBlocksAreTexturedCubes) {
    gBlocks.push_back({0, 0, kTexGround, 0});
    gBlocks.push_back({100, 0, kTexBlockFirst, 1});
    FromAbove();
    DrawBlocks();
    // The tile shows the first file row at small y; the block's top shows it at large y.
    struct Case {
        int x, y;
        Pixel expect;
    } above[] = {{25, 25, kRed},   {75, 25, kGreen}, {25, 75, kBlue},   {75, 75, kWhite},
                 {125, 25, kBlue}, {175, 25, kWhite}, {125, 75, kRed}, {175, 75, kGreen},
                 {50, 150, kSky},  {150, 150, kSky}};
    for (const Case& c : above) EXPECT_TRUE(Near(ReadPixel(c.x, c.y), c.expect)) << c.x << "," << c.y;
    // From the front the tile is a line on the ground and the block a 100-unit wall.
    ResetView();
    FromTheFront();
    glTranslatef(0, 0, 20);
    DrawBlocks();
    EXPECT_TRUE(Near(ReadPixel(50, 60), kSky));
    EXPECT_FALSE(Near(ReadPixel(150, 30), kSky));
    EXPECT_FALSE(Near(ReadPixel(150, 118), kSky));
    EXPECT_TRUE(Near(ReadPixel(150, 122), kSky));
}

TEST_F(Models, OnlyUneatenResourcesAreDrawnAsSignsOfTheirSize) {
    FromTheFront();
    glTranslatef(0, 0, 10);
    // Small, medium and large LNG signs, and a large one already eaten.
    gResources.push_back({30, 0, 0, 1, 1});
    gResources.push_back({80, 0, 0, 1, 2});
    gResources.push_back({160, 0, 0, 1, 3});
    gResources.push_back({230, 0, 1, 1, 3});
    DrawResources();
    // The red label stands at heights 10-12 times the size's scale.
    EXPECT_NEAR(TopRow(20, 40, kRed), 10 + 12, 1);
    EXPECT_NEAR(TopRow(55, 105, kRed), 10 + 60, 1);
    EXPECT_NEAR(TopRow(115, 205, kRed), 10 + 120, 1);
    EXPECT_EQ(TopRow(215, 255, kRed), -1);
    EXPECT_FALSE(Somewhere(226, 0, 234, 140, kBlack)) << "an eaten sign's stand";
    EXPECT_TRUE(Somewhere(158, 30, 162, 90, kBlack)) << "a sign's post";
}

TEST_F(Models, ResourceListsFollowClassAndSize) {
    struct Case {
        int cls, size, list;
    } cases[] = {{1, 1, 21}, {1, 3, 23}, {2, 1, 24}, {2, 2, 25}, {3, 1, 27}, {3, 3, 29},
                 {0, 1, 0},  {4, 1, 0},  {1, 0, 0},  {2, 4, 0}};
    for (const Case& c : cases) {
        Resource r = {0, 0, 0, c.cls, c.size};
        EXPECT_EQ(ResourceList(r), c.list) << c.cls << "/" << c.size;
    }
}

TEST_F(Models, VizurazAreDrawnBySexStageAndSize) {
    struct Case {
        const char* name;
        double gender, fert;
        int size;
        double adult;
        int list;
    } cases[] = {
        {"growing male", 1, 0, 5, 8.0, 75},      {"male reaching adult size", 1, 0, 8, 8.0, 68},
        {"male of size 10", 1, 0, 10, 10.0, 70}, {"male below a fractional adult size", 1, 0, 7, 7.5, 77},
        {"young female", 2, 1, 3, 6.0, 73},      {"waiting female", 2, 2, 6, 6.0, 46},
        {"ready female", 2, 3, 6, 6.0, 56},      {"female of unknown state", 2, 0, 6, 6.0, 0},
        {"unknown sex", 3, 0, 6, 6.0, 0},        {"size 11", 1, 0, 11, 10.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VibbetList(MakeVibbet(0, 0, c.gender, c.fert, c.size, c.adult, 90)), c.list) << c.name;
}

TEST_F(Models, BodiesShowTheirHeadBodyAndFinFromTheSide) {
    // Seen from the front with heading 90 (facing +x) a size-8 body lies along x:
    // head centred at x, thorax at x - 16, and the fin rising behind the thorax.
    struct Case {
        const char* name;
        double gender, fert, adult;
        Pixel head, thorax;
        bool fin;
    } cases[] = {
        {"adult male", 1, 0, 8.0, kBlack, {128, 64, 0}, true},
        {"growing male", 1, 0, 9.0, kOrange, kOrange, false},
        {"young female", 2, 1, 8.0, kOrange, kOrange, false},
        {"waiting female", 2, 2, 8.0, kOrange, kOrange, true},
        {"ready female", 2, 3, 8.0, kOrange, kBlack, true},
    };
    for (const Case& c : cases) {
        ResetView();
        FromTheFront();
        gVizuraz.assign(1, MakeVibbet(150, 0, c.gender, c.fert, 8, c.adult, 90));
        DrawVizuraz();
        // The body list puts the feet on the ground (row 0) and the body's centre 16 above.
        EXPECT_TRUE(Near(ReadPixel(150, 16), c.head, 3)) << c.name;
        EXPECT_TRUE(Near(ReadPixel(134, 19), c.thorax, 3)) << c.name;
        Pixel fin = ReadPixel(127, 28);
        EXPECT_EQ(Near(fin, kOrange, 3), c.fin) << c.name;
        if (!c.fin) {
            EXPECT_TRUE(Near(fin, kSky)) << c.name;
        }
        EXPECT_TRUE(Somewhere(140, 0, 160, 2, kBlack)) << c.name << ": feet on the ground";
    }
}

TEST_F(Models, HeadingsTurnTheBody) {
    // Seen from above, a size-5 body's abdomen lies 20 behind its head.
    struct Case {
        double dir;
        int dx, dy;
    } cases[] = {{90, -20, 0}, {0, 0, 20}, {180, 0, -20}, {270, 20, 0}};
    for (const Case& c : cases) {
        ResetView();
        FromAbove();
        gVizuraz.assign(1, MakeVibbet(128, 128, 2, 2, 5, 5.0, c.dir));
        DrawVizuraz();
        EXPECT_TRUE(Near(ReadPixel(128 + c.dx, 128 + c.dy), kOrange)) << c.dir;
        EXPECT_TRUE(Near(ReadPixel(128 - c.dx, 128 - c.dy), kSky)) << c.dir;
    }
}

TEST_F(Models, TargetMarkerAndCrosshairKeepTheirColours) {
    FromTheFront();
    glTranslatef(100, 0, 50);
    glCallList(kListTarget);
    // Seen from the front, the blue flag faces the viewer above the post; both sides show.
    EXPECT_TRUE(Near(ReadPixel(110, 80), kBlue));
    EXPECT_TRUE(Somewhere(99, 55, 101, 65, kBlack));
    ResetView();
    FromTheFront();
    glTranslatef(100, 0, 50);
    glRotatef(180, 0, 0, 1);
    glCallList(kListTarget);
    EXPECT_TRUE(Near(ReadPixel(110, 80), kBlue)) << "back of the flag";
    ResetView();
    FromAbove();
    glTranslatef(128, 128, 0);
    glCallList(kListCrosshair);
    EXPECT_TRUE(Near(ReadPixel(128 + 6, 128 + 2), kRed));
    EXPECT_TRUE(Near(ReadPixel(128 + 17, 128 + 2), kWhite));
    EXPECT_TRUE(Near(ReadPixel(128 + 26, 128 + 2), kRed));
    EXPECT_TRUE(Near(ReadPixel(128 + 33, 128 + 2), kSky));
    GLboolean textured = GL_FALSE;
    glGetBooleanv(GL_TEXTURE_2D, &textured);
    EXPECT_TRUE(textured) << "texturing is switched back on";
}

} // namespace
