// textures_test.cpp: reading TGA files, refusing malformed ones, and uploading the view's textures.
#include <gtest/gtest.h>

#include <algorithm> // std::max, std::min
#include <cstdio>  // std::fopen, std::remove
#include <cstring> // std::strncpy
#include <string>
#include <vector>

#include "output/output.h" // gTexFilePath
#include "tests/gui/gl_test_window.h"
#include "tests/support/temp_folder.h"
#include "view/view_gl.h"
#include "view/view_state.h" // gLetterWidth

namespace {

using Bytes = std::vector<unsigned char>;

// A TGA file: the accepted header for the given size and depth, then the pixel bytes given.
Bytes MakeTGA(unsigned w, unsigned h, unsigned bpp, const Bytes& pixels) {
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    b.push_back(w & 255);
    b.push_back(w >> 8);
    b.push_back(h & 255);
    b.push_back(h >> 8);
    b.push_back(bpp);
    b.push_back(0x20); // descriptor bits are ignored
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A 24-bit image of w x h whose pixel bytes count up from 1.
Bytes Counting(unsigned w, unsigned h, unsigned bpp) {
    Bytes px(size_t(w) * h * bpp / 8);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)(i + 1);
    return MakeTGA(w, h, bpp, px);
}

// The same bytes with one changed.
Bytes With(Bytes b, size_t at, unsigned char value) {
    b[at] = value;
    return b;
}

// Writes the bytes as the file at path.
void WriteFile(const std::string& path, const Bytes& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Points the texture loader at dir.
void SetTexFolder(const std::string& dir) {
    std::strncpy(gTexFilePath, dir.c_str(), sizeof gTexFilePath - 1);
    gTexFilePath[sizeof gTexFilePath - 1] = 0;
}

TEST(TGAReader, TrueColourImagesBecomeRGBOrRGBAInFileRowOrder) {
    struct Case {
        const char* name;
        Bytes file;
        unsigned w, h, bpp;
        Bytes expect;
    } cases[] = {
        // Blue-green-red becomes red-green-blue; rows keep their file order.
        {"24-bit", MakeTGA(2, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 2, 2, 24,
         {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}},
        {"32-bit", MakeTGA(1, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8}), 1, 2, 32, {3, 2, 1, 4, 7, 6, 5, 8}},
        // Bytes after the pixels (a footer) are no concern of ours.
        {"trailing bytes", MakeTGA(1, 1, 24, {10, 20, 30, 99, 99}), 1, 1, 24, {30, 20, 10}},
        {"widths above 255", Counting(300, 1, 24), 300, 1, 24, {}},
    };
    TempFolder folder;
    const std::string& dir = folder.Path;
    for (const Case& c : cases) {
        TextureImage fromMemory, fromFile;
        ASSERT_EQ(ParseTGA(c.file.data(), c.file.size(), &fromMemory), 1) << c.name;
        WriteFile(dir + "case.tga", c.file);
        ASSERT_EQ(ReadTGAFile((dir + "case.tga").c_str(), &fromFile), 1) << c.name;
        for (const TextureImage* im : {&fromMemory, &fromFile}) {
            EXPECT_EQ(im->Width, c.w) << c.name;
            EXPECT_EQ(im->Height, c.h) << c.name;
            EXPECT_EQ(im->BitsPerPixel, c.bpp) << c.name;
            Bytes got(im->Pixels, im->Pixels + size_t(c.w) * c.h * c.bpp / 8);
            if (!c.expect.empty()) {
                EXPECT_EQ(got, c.expect) << c.name;
            }
        }
        EXPECT_EQ(Bytes(fromMemory.Pixels, fromMemory.Pixels + size_t(c.w) * c.h * c.bpp / 8),
                  Bytes(fromFile.Pixels, fromFile.Pixels + size_t(c.w) * c.h * c.bpp / 8))
            << c.name;
        FreeTextureImage(&fromMemory);
        FreeTextureImage(&fromFile);
    }
}

TEST(TGAReader, MalformedFilesAreRefusedWithoutPixels) {
    const Bytes good = Counting(2, 2, 24);
    Bytes shortByOne(good.begin(), good.end() - 1);
    Bytes headerOnly(good.begin(), good.begin() + 18);
    Bytes truncatedHeader(good.begin(), good.begin() + 15);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"header cut short", truncatedHeader},
        {"no pixels", headerOnly},
        {"pixels one byte short", shortByOne},
        {"image identification field", With(good, 0, 4)},
        {"colour map present", With(good, 1, 1)},
        {"colour-mapped image", With(good, 2, 1)},
        {"grey image", With(good, 2, 3)},
        {"run-length coded", With(good, 2, 10)},
        {"colour-map description set", With(good, 5, 24)},
        {"origin set", With(good, 8, 1)},
        {"zero width", MakeTGA(0, 2, 24, Bytes(12, 0))},
        {"zero height", MakeTGA(2, 0, 24, Bytes(12, 0))},
        {"16 bits", MakeTGA(2, 2, 16, Bytes(8, 0))},
        {"8 bits", MakeTGA(2, 2, 8, Bytes(4, 0))},
        {"33 bits", MakeTGA(1, 1, 33, Bytes(5, 0))},
        // A header announcing 17 GB over a few bytes is refused before any allocation.
        {"huge announced size", MakeTGA(65535, 65535, 32, Bytes(64, 7))},
    };
    TempFolder folder;
    const std::string& dir = folder.Path;
    for (const Case& c : cases) {
        TextureImage im;
        im.Pixels = reinterpret_cast<unsigned char*>(&im); // must not be mistaken for a result
        EXPECT_EQ(ParseTGA(c.file.data(), c.file.size(), &im), 0) << c.name;
        EXPECT_EQ(im.Pixels, nullptr) << c.name;
        WriteFile(dir + "bad.tga", c.file);
        EXPECT_EQ(ReadTGAFile((dir + "bad.tga").c_str(), &im), 0) << c.name;
        EXPECT_EQ(im.Pixels, nullptr) << c.name;
    }
    TextureImage im;
    EXPECT_EQ(ReadTGAFile((dir + "no such file.tga").c_str(), &im), 0);
    EXPECT_EQ(ReadTGAFile(dir.c_str(), &im), 0) << "a folder";
    EXPECT_EQ(im.Pixels, nullptr);
}

TEST(FontImage, EachGlyphSitsUprightInTheCellTheOverlayAddressesWithinItsAdvance) {
    SetLetterWidths();
    TextureImage font;
    ASSERT_EQ(ReadTGAFile("resources/texture301.tga", &font), 1);
    ASSERT_EQ(font.Width, font.Height);
    const int cell = int(font.Width) / 16, step = int(font.BitsPerPixel) / 8;
    // Ink of one cell: file rows from (cellRow * cell), t growing with the file row.
    struct Ink {
        int pixels = 0, right = -1;
        double meanRow = 0; // 0 at the cell's t-lowest row (the glyph's foot), 1 at its head
    };
    auto inkOf = [&](int cellCol, int cellRow) {
        Ink ink;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                size_t at = (size_t(cellRow * cell + y) * font.Width + size_t(cellCol * cell + x)) * step;
                if (font.Pixels[at] < 128) continue;
                ++ink.pixels;
                ink.right = std::max(ink.right, x);
                ink.meanRow += double(y) / cell;
            }
        if (ink.pixels > 0) ink.meanRow /= ink.pixels;
        return ink;
    };
    bool used[16][16] = {};
    for (int ch = 33; ch <= 126; ++ch) {
        // The overlay draws ch with t from (13 - row) / 16 at its foot to (14 - row) / 16 at its head.
        int col = (ch - 33) % 16, row = (ch - 33) / 16;
        used[13 - row][col] = true;
        Ink ink = inkOf(col, 13 - row);
        EXPECT_GT(ink.pixels, 0) << char(ch);
        // The glyph ends before the next character starts.
        EXPECT_LT(ink.right, std::min(1.0, gLetterWidth[ch]) * cell) << char(ch);
    }
    EXPECT_LT(inkOf((',' - 33) % 16, 13 - (',' - 33) / 16).meanRow, 0.5) << "a comma sits low";
    EXPECT_LT(inkOf(('_' - 33) % 16, 13 - ('_' - 33) / 16).meanRow, 0.3) << "an underscore sits lowest";
    EXPECT_GT(inkOf(('\'' - 33) % 16, 13 - ('\'' - 33) / 16).meanRow, 0.6) << "an apostrophe sits high";
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (!used[r][c]) {
                EXPECT_EQ(inkOf(c, r).pixels, 0) << "cell " << c << "," << r;
            }
    FreeTextureImage(&font);
}

class TextureUpload : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenTestWindow()) GTEST_SKIP() << "no X display";
    }
    // Width and internal format of texture number k's level 0 (width 0: no image).
    static void Level0(unsigned k, GLint* width, GLint* format) {
        glBindTexture(GL_TEXTURE_2D, k);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, format);
    }
};

TEST_F(TextureUpload, LoadedPixelsReachOpenGLUnderTheGivenNumber) {
    TempFolder folder;
    const std::string& dir = folder.Path;
    SetTexFolder(dir);
    // A width of 3 makes RGB rows of 9 bytes, which a 4-byte row alignment would misread.
    WriteFile(dir + "rgb.tga", MakeTGA(3, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    WriteFile(dir + "rgba.tga", MakeTGA(1, 1, 32, {40, 30, 20, 10}));
    struct Case {
        const char* file;
        unsigned number;
        GLenum format;
        Bytes expect;
    } cases[] = {{"rgb.tga", 20, GL_RGB, {3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16}},
                 {"rgba.tga", 21, GL_RGBA, {20, 30, 40, 10}}};
    for (const Case& c : cases) {
        TextureImage im;
        ASSERT_EQ(LoadTGA(&im, c.file, c.number), 1) << c.file;
        EXPECT_EQ(im.TexName, c.number);
        EXPECT_EQ(im.Pixels, nullptr) << "pixels are released once OpenGL holds them";
        GLint width = 0, format = 0, minFilter = 0, magFilter = 0;
        Level0(c.number, &width, &format);
        EXPECT_EQ(GLenum(format), c.format) << c.file;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        Bytes got(c.expect.size());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, c.format, GL_UNSIGNED_BYTE, got.data());
        EXPECT_EQ(got, c.expect) << c.file;
    }
    TextureImage im;
    EXPECT_EQ(LoadTGA(&im, "missing.tga", 22), 0);
    GLint width = -1, format = 0;
    Level0(22, &width, &format);
    EXPECT_EQ(width, 0);
}

TEST_F(TextureUpload, TheProgramsImagesAllLoadAsNumbersOneToThirteen) {
    SetTexFolder("resources/");
    LoadGLTextures();
    for (unsigned k = 1; k <= kTextureCount; ++k) {
        GLint width = 0, format = 0;
        Level0(k, &width, &format);
        EXPECT_GE(width, 64) << kTextureFiles[k - 1];
    }
    GLint fontWidth = 0, fontHeight = 0;
    glBindTexture(GL_TEXTURE_2D, kTexFont);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &fontWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &fontHeight);
    EXPECT_EQ(fontWidth, fontHeight) << "the glyph grid is square";
    EXPECT_EQ(fontWidth % 16, 0);
}

TEST_F(TextureUpload, AFileThatFailsLeavesEveryOtherNumberInPlace) {
    // Each file in its own size, so that a texture in the wrong place would show.
    TempFolder folder;
    const std::string& dir = folder.Path;
    SetTexFolder(dir);
    for (unsigned k = 1; k <= kTextureCount; ++k) WriteFile(dir + kTextureFiles[k - 1], Counting(k, 1, 24));
    std::remove((dir + "texture7.tga").c_str());             // number 5 missing
    WriteFile(dir + "texture12.tga", With(Counting(9, 1, 24), 2, 10)); // number 9 run-length coded
    // Earlier images under these numbers must not survive as if they had loaded.
    for (unsigned k = 1; k <= kTextureCount; ++k) {
        glBindTexture(GL_TEXTURE_2D, k);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    }
    LoadGLTextures();
    for (unsigned k = 1; k <= kTextureCount; ++k) {
        GLint width = -1, format = 0;
        Level0(k, &width, &format);
        EXPECT_EQ(width, (k == 5 || k == 9) ? 0 : GLint(k)) << kTextureFiles[k - 1];
    }
}

} // namespace
