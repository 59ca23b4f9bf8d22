// view_gl.h: the view's textures, its display lists and the drawers of the field's objects.
#pragma once

#include <cstddef> // size_t
#include <cstdio>  // FILE

#include "model/model.h"

// ---------------------------------------------------------------------------
// Texture images (tga_file.cpp): reading TGA files, no GL here
// ---------------------------------------------------------------------------

// One image as read from a TGA file.
struct TextureImage {
    unsigned char* Pixels = nullptr; // RGB or RGBA bytes, rows in file order (first row is t = 0)
    unsigned int BitsPerPixel = 0;   // 24 or 32
    unsigned int Width = 0;          // pixels
    unsigned int Height = 0;         // pixels
    unsigned int TexName = 0;        // OpenGL texture name given to the uploaded image (1..13)
};

constexpr int kTGAHeaderBytes = 18;

// Checks an 18-byte header and fills Width, Height and BitsPerPixel; 1 if it is a file we accept.
int ParseTGAHeader(const unsigned char* header, TextureImage* image);
// Reads a whole TGA file held in memory into image (pixels newly allocated, RGB(A) order); 1 if accepted.
int ParseTGA(const unsigned char* bytes, size_t size, TextureImage* image);
// Reads a TGA file from an open stream the same way; the stream stays open.
int ReadTGAStream(FILE* file, TextureImage* image);
// Reads the TGA file at path; 0 for a missing or malformed file, which leaves image without pixels.
int ReadTGAFile(const char* path, TextureImage* image);
// Releases the image's pixels.
void FreeTextureImage(TextureImage* image);

// ---------------------------------------------------------------------------
// Textures (textures.cpp)
// ---------------------------------------------------------------------------

// Texture numbers: the position of each file in the load order.
enum TextureNumber {
    kTexGround = 1,         // "texture1.tga": ground tiles
    kTexMaleBody = 2,       // "texture4.tga": male thorax and abdomen
    kTexEgg = 3,            // "texture5.tga"
    kTexBlockFirst = 4,     // "texture6.tga" .. "texture9.tga": four looks of obstacle blocks
    kTexBlockLast = 7,
    kTexMaleHead = 8,       // "texture11.tga"
    kTexSpare = 9,          // "texture12.tga": loaded, used by no model
    kTexFertileBody = 10,   // "texture23.tga"
    kTexUnfertileBody = 11, // "texture24.tga": unfertile females and juveniles
    kTexFemaleHead = 12,    // "texture25.tga": females and juveniles
    kTexFont = 13,          // "texture301.tga": 16 x 16 glyph cells
    kTextureCount = 13
};

// File names in load order; entry k - 1 holds texture number k.
extern const char* const kTextureFiles[kTextureCount];

extern TextureImage texture; // the record reused by every load; per program

// Loads gTexFilePath + fileName as texture number texName; 1 when loaded and uploaded, 0 otherwise.
// NOTE: needs a current GL context. A refused file leaves the other textures untouched.
int LoadTGA(TextureImage* image, const char* fileName, unsigned int texName);
// Loads the thirteen texture files as texture numbers 1..13; files that fail are skipped.
void LoadGLTextures();

// ---------------------------------------------------------------------------
// Models and drawers (models.cpp)
// ---------------------------------------------------------------------------

// Display-list numbers of the models.
enum DisplayList {
    kListTarget = 1,        // target marker
    kListEgg = 2,
    kListStand = 4,         // resource stand
    kListLabelLNG = 5,
    kListLabelSHT = 6,
    kListLabelSTR = 7,
    kListBlock = 8,         // 100-unit cube
    kListTile = 9,          // 100 x 100 ground square
    kListCrosshair = 10,
    kListSignLNG = 21,      // 21..23 small, medium, large
    kListSignSHT = 24,      // 24..26
    kListSignSTR = 27,      // 27..29
    kListUnfertileBody = 30,
    kListFertileBody = 31,
    kListMaleBody = 32,
    kListJuvenileBody = 33,
    kListUnfertile = 40,    // 40 + size, size 1..10
    kListFertile = 50,      // 50 + size
    kListMale = 60,         // 60 + size
    kListJuvenile = 70      // 70 + size
};

// Creates the quadrics and compiles every model's display list; call once after LoadGLTextures.
void Draw_Init();
// Draws every ground tile and obstacle block.
void DrawBlocks();
// Draws every resource not yet eaten as its class's sign in its size.
void DrawResources();
// Draws every Vibbet: eggs as eggs, hatched ones by sex, stage and size.
void DrawVizuraz();
// Draws one hatched Vibbet standing on the ground, facing its heading, in its colour.
void DrawVibbet(Vibbet& v);
// Draws one egg on the ground in its colour.
void DrawEgg(Vibbet& v);
// The display list that shows v (0 when none fits, so nothing is drawn).
int VibbetList(const Vibbet& v);
// The display list of a resource sign (0 for an unknown class or size).
int ResourceList(const Resource& r);
