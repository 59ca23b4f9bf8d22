// make_textures.cpp: paints the view's thirteen texture images and writes them as TGA files.
//
// Regenerate the committed images with:
//   cmake --build BUILD --target make_textures && BUILD/make_textures resources
// Every image comes from fixed seeds, so a rerun writes the same bytes.
#include <ft2build.h>
#include FT_FREETYPE_H // FT_Init_FreeType, FT_Load_Char, FT_Outline_Embolden
#include FT_OUTLINE_H

#include <algorithm> // std::clamp, std::min, std::max
#include <cmath>     // std::floor, std::sqrt, std::sin, std::cos, std::fabs, std::lround
#include <cstdint>   // uint32_t
#include <cstdio>    // std::fopen, std::fwrite
#include <filesystem> // std::filesystem::create_directories
#include <random>    // std::mt19937
#include <string>
#include <vector>

namespace {

// A colour with channels 0..1.
struct Rgb {
    float R, G, B;
};

// Blends from a (t = 0) to b (t = 1), t clamped.
Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// Darkens (k < 1) or lightens a colour.
Rgb Scale(Rgb a, float k) { return {a.R * k, a.G * k, a.B * k}; }

// A picture with its top row first; written to the file bottom row first.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<Rgb> Pixels;
    Picture(int w, int h) : Width(w), Height(h), Pixels(size_t(w) * h, Rgb{0, 0, 0}) {}
    Rgb& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }
};

// Writes an uncompressed 24-bit TGA whose stored first row is the picture's bottom row (t = 0).
bool WriteTGA(const Picture& pic, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    header[12] = pic.Width & 255;
    header[13] = pic.Width >> 8;
    header[14] = pic.Height & 255;
    header[15] = pic.Height >> 8;
    header[16] = 24;
    header[17] = 0; // origin bottom left: ordinary viewers show the picture upright too
    std::fwrite(header, 1, sizeof header, f);
    std::vector<unsigned char> row(size_t(pic.Width) * 3);
    for (int y = pic.Height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.Width; ++x) {
            const Rgb& c = pic.Pixels[size_t(y) * pic.Width + x];
            row[size_t(x) * 3 + 0] = (unsigned char)std::lround(std::clamp(c.B, 0.0f, 1.0f) * 255);
            row[size_t(x) * 3 + 1] = (unsigned char)std::lround(std::clamp(c.G, 0.0f, 1.0f) * 255);
            row[size_t(x) * 3 + 2] = (unsigned char)std::lround(std::clamp(c.R, 0.0f, 1.0f) * 255);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

// Value noise that repeats every Period lattice cells, so tiles join without seams.
struct Noise {
    int Period;
    std::vector<float> Lattice;
    Noise(int period, uint32_t seed) : Period(period), Lattice(size_t(period) * period) {
        std::mt19937 gen(seed);
        for (float& v : Lattice) v = float(gen() >> 8) / float(1 << 24);
    }
    // The lattice value at (i, j), wrapped into the period.
    float Cell(int i, int j) const {
        i = ((i % Period) + Period) % Period;
        j = ((j % Period) + Period) % Period;
        return Lattice[size_t(j) * Period + i];
    }
    // Smoothly interpolated value at (u, v) in lattice units, 0..1.
    float At(float u, float v) const {
        int i = int(std::floor(u)), j = int(std::floor(v));
        float fu = u - i, fv = v - j;
        fu = fu * fu * (3 - 2 * fu);
        fv = fv * fv * (3 - 2 * fv);
        float a = Cell(i, j) + (Cell(i + 1, j) - Cell(i, j)) * fu;
        float b = Cell(i, j + 1) + (Cell(i + 1, j + 1) - Cell(i, j + 1)) * fu;
        return a + (b - a) * fv;
    }
};

// Fills a picture with fractal noise values, one per pixel.
std::vector<float> NoiseField(int size, uint32_t seed, int basePeriod, int octaves) {
    std::vector<float> field(size_t(size) * size);
    std::vector<Noise> layers;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o, period *= 2) layers.emplace_back(period, seed + 101 * o);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0, amp = 1, total = 0;
            for (const Noise& n : layers) {
                sum += amp * n.At(float(x) * n.Period / size, float(y) * n.Period / size);
                total += amp;
                amp *= 0.5f;
            }
            field[size_t(y) * size + x] = sum / total;
        }
    return field;
}

constexpr int kSize = 256; // every image but the font is 256 x 256

// Ground: grass with patches of bare soil and small blades, joining seamlessly with its neighbours.
Picture Ground() {
    Picture pic(kSize, kSize);
    std::vector<float> patches = NoiseField(kSize, 11, 4, 4);
    std::vector<float> blades = NoiseField(kSize, 12, 64, 2);
    const Rgb grass = {0.33f, 0.52f, 0.20f}, lush = {0.22f, 0.42f, 0.13f}, soil = {0.50f, 0.40f, 0.25f};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float p = patches[size_t(y) * kSize + x], b = blades[size_t(y) * kSize + x];
            Rgb c = Mix(lush, grass, (p - 0.3f) * 2.5f);
            // Only faint bare patches: a strong mark would show the tiles repeating.
            c = Mix(c, soil, (p - 0.6f) * 2.5f);
            c = Scale(c, 0.82f + 0.36f * b);
            pic.At(x, y) = c;
        }
    return pic;
}

// Darkens a band along the picture's edges so the cube's edges read as edges.
void Rim(Picture& pic, int width, float depth) {
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            int d = std::min(std::min(x, y), std::min(pic.Width - 1 - x, pic.Height - 1 - y));
            if (d < width) pic.At(x, y) = Scale(pic.At(x, y), 1.0f - depth * (1.0f - float(d) / width));
        }
}

// Obstacle look 1: grey cobblestones in dark mortar.
Picture Cobbles() {
    Picture pic(kSize, kSize);
    std::mt19937 gen(21);
    const int cells = 6;
    std::vector<float> cx(cells * cells), cy(cells * cells), shade(cells * cells);
    for (int i = 0; i < cells * cells; ++i) {
        cx[i] = (i % cells + 0.2f + 0.6f * float(gen() >> 8) / (1 << 24)) * kSize / cells;
        cy[i] = (i / cells + 0.2f + 0.6f * float(gen() >> 8) / (1 << 24)) * kSize / cells;
        shade[i] = 0.8f + 0.3f * float(gen() >> 8) / (1 << 24);
    }
    std::vector<float> grain = NoiseField(kSize, 22, 16, 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float d1 = 1e9f, d2 = 1e9f;
            int best = 0;
            for (int i = 0; i < cells * cells; ++i) {
                float dx = x - cx[i], dy = y - cy[i], d = std::sqrt(dx * dx + dy * dy);
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                    best = i;
                } else if (d < d2) {
                    d2 = d;
                }
            }
            float edge = d2 - d1; // distance from the joint between two stones
            float g = grain[size_t(y) * kSize + x];
            Rgb stone = Scale({0.62f, 0.61f, 0.58f}, shade[best] * (0.8f + 0.4f * g));
            // Rounded stones: lighter toward their middles.
            stone = Scale(stone, 0.85f + 0.15f * std::min(1.0f, edge / 14.0f));
            Rgb mortar = {0.22f, 0.21f, 0.20f};
            pic.At(x, y) = Mix(mortar, stone, (edge - 2.0f) / 3.0f);
        }
    Rim(pic, 6, 0.45f);
    return pic;
}

// Obstacle look 2: red bricks in courses with pale mortar.
Picture Bricks() {
    Picture pic(kSize, kSize);
    std::vector<float> grain = NoiseField(kSize, 31, 32, 3);
    std::mt19937 gen(32);
    const int rows = 8, perRow = 4, brickH = kSize / rows, brickW = kSize / perRow;
    std::vector<float> shade(rows * (perRow + 1));
    for (float& s : shade) s = 0.78f + 0.3f * float(gen() >> 8) / (1 << 24);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int r = y / brickH;
            int shift = (r % 2) * brickW / 2;
            int bx = (x + shift) % kSize;
            int col = (x + shift) / brickW;
            int inX = bx % brickW, inY = y % brickH;
            int d = std::min(std::min(inX, brickW - 1 - inX), std::min(inY, brickH - 1 - inY));
            float g = grain[size_t(y) * kSize + x];
            Rgb brick = Scale({0.66f, 0.27f, 0.18f}, shade[r * (perRow + 1) + col] * (0.8f + 0.4f * g));
            Rgb mortar = Scale({0.78f, 0.75f, 0.68f}, 0.85f + 0.2f * g);
            pic.At(x, y) = d < 2 ? mortar : Mix(Scale(brick, 0.8f), brick, (d - 2) / 3.0f);
        }
    Rim(pic, 5, 0.35f);
    return pic;
}

// Obstacle look 3: large dressed grey-green stones with moss in their joints.
Picture MossyStone() {
    Picture pic(kSize, kSize);
    std::vector<float> grain = NoiseField(kSize, 41, 16, 4);
    std::vector<float> moss = NoiseField(kSize, 42, 4, 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int r = y / 64;
            int shift = (r % 2) * 64;
            int inX = (x + shift) % 128, inY = y % 64;
            int d = std::min(std::min(inX, 127 - inX), std::min(inY, 63 - inY));
            float g = grain[size_t(y) * kSize + x], m = moss[size_t(y) * kSize + x];
            Rgb stone = Scale({0.55f, 0.57f, 0.52f}, 0.75f + 0.45f * g);
            stone = Scale(stone, 0.8f + 0.2f * std::min(1.0f, d / 10.0f));
            float mossy = (m - 0.5f) * 5.0f + (d < 8 ? (8 - d) / 8.0f : 0.0f) * 0.8f;
            Rgb c = Mix(stone, Scale({0.25f, 0.42f, 0.14f}, 0.8f + 0.4f * g), mossy);
            pic.At(x, y) = d < 2 ? Scale(c, 0.45f) : c;
        }
    Rim(pic, 6, 0.4f);
    return pic;
}

// Obstacle look 4: sandstone in wavy layers of ochre and cream.
Picture Sandstone() {
    Picture pic(kSize, kSize);
    std::vector<float> warp = NoiseField(kSize, 51, 4, 3);
    std::vector<float> grain = NoiseField(kSize, 52, 64, 2);
    const Rgb cream = {0.86f, 0.74f, 0.52f}, ochre = {0.74f, 0.49f, 0.27f}, rust = {0.58f, 0.33f, 0.19f};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float w = warp[size_t(y) * kSize + x], g = grain[size_t(y) * kSize + x];
            float layer = float(y) / kSize * 9.0f + w * 3.0f;
            float band = 0.5f + 0.5f * std::sin(layer * 6.2831853f);
            Rgb c = Mix(ochre, cream, band);
            c = Mix(c, rust, (0.5f - band) * 2.0f * (w - 0.4f) * 3.0f);
            pic.At(x, y) = Scale(c, 0.86f + 0.22f * g);
        }
    Rim(pic, 6, 0.4f);
    return pic;
}

// NOTE: bodies, heads and eggs are drawn in "blend" mode, where a texel's brightness darkens the
// creature's own colour: black keeps the colour, white turns it black. These images are
// therefore masks of dark markings on a black ground, not pictures of the creature.

// Paints a soft round mark of the given strength centred at (cx, cy), wrapping across the sides.
void Spot(Picture& pic, float cx, float cy, float radius, float strength) {
    int r = int(radius) + 2;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            float d = std::sqrt(float(dx * dx + dy * dy));
            float a = std::clamp(radius + 0.5f - d, 0.0f, 1.0f) * strength;
            if (a <= 0) continue;
            int x = ((int(cx) + dx) % pic.Width + pic.Width) % pic.Width;
            int y = int(cy) + dy;
            if (y < 0 || y >= pic.Height) continue;
            Rgb& p = pic.At(x, y);
            p.R = p.G = p.B = std::max(p.R, a);
        }
}

// A faint mottling that keeps the creature's colour alive without hiding it.
Picture Mottle(uint32_t seed, float depth) {
    Picture pic(kSize, kSize);
    std::vector<float> n = NoiseField(kSize, seed, 8, 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float v = depth * n[size_t(y) * kSize + x];
            pic.At(x, y) = {v, v, v};
        }
    return pic;
}

// Male body: bold dark bands around the body, wavy like a wasp's.
Picture MaleBody() {
    Picture pic = Mottle(61, 0.12f);
    std::vector<float> warp = NoiseField(kSize, 62, 4, 2);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float band = std::sin((float(x) / kSize * 8.0f + warp[size_t(y) * kSize + x] * 0.8f) * 6.2831853f);
            float a = std::clamp(band * 3.0f - 0.6f, 0.0f, 1.0f) * 0.85f;
            Rgb& p = pic.At(x, y);
            p.R = p.G = p.B = std::max(p.R, a);
        }
    return pic;
}

// Male head: a dark mask across the face with two large eyes.
Picture MaleHead() {
    Picture pic = Mottle(71, 0.1f);
    // The face looks along +x, which a quadric sphere maps to s = 0.75 around its equator.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A soft-edged band over the eyes, darkest at the front of the face.
            float t = 1.0f - float(y) / kSize;
            float front = 0.5f + 0.5f * std::cos((float(x) / kSize - 0.75f) * 6.2831853f);
            float a = std::clamp((0.07f - std::fabs(t - 0.64f)) * 30.0f, 0.0f, 1.0f) * (0.3f + 0.4f * front);
            Rgb& p = pic.At(x, y);
            p.R = p.G = p.B = std::max(p.R, a);
        }
    Spot(pic, 0.75f * kSize - 22, kSize * 0.35f, 14, 0.95f);
    Spot(pic, 0.75f * kSize + 22, kSize * 0.35f, 14, 0.95f);
    return pic;
}

// Female and juvenile head: two eyes with bright highlights and a faint crown.
Picture FemaleHead() {
    Picture pic = Mottle(81, 0.08f);
    Spot(pic, 0.75f * kSize - 20, kSize * 0.36f, 10, 0.95f);
    Spot(pic, 0.75f * kSize + 20, kSize * 0.36f, 10, 0.95f);
    // Highlights keep a glint of the creature's colour inside each eye.
    for (int side = -1; side <= 1; side += 2) {
        float cx = 0.75f * kSize + side * 20 + 3, cy = kSize * 0.36f - 3;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (dx * dx + dy * dy <= 6) pic.At(int(cx) + dx, int(cy) + dy) = {0, 0, 0};
    }
    for (int x = 0; x < kSize; x += 16) Spot(pic, float(x), kSize * 0.08f, 5, 0.35f);
    return pic;
}

// Fertile female body: a bold pattern of dark rosettes, easy to spot from above.
Picture FertileBody() {
    Picture pic = Mottle(91, 0.08f);
    std::mt19937 gen(92);
    for (int i = 0; i < 28; ++i) {
        // Two in three on the upper half, which is what a viewer above the field sees.
        float x = float(gen() % kSize), y = float(i % 3 != 0 ? 12 + gen() % 120 : 16 + gen() % (kSize - 32));
        Spot(pic, x, y, 14, 0.85f);
        // A hollow centre makes each spot a ring.
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (dx * dx + dy * dy <= 30) {
                    int px = ((int(x) + dx) % kSize + kSize) % kSize, py = int(y) + dy;
                    if (py >= 0 && py < kSize) pic.At(px, py) = {0.1f, 0.1f, 0.1f};
                }
    }
    return pic;
}

// Unfertile female and juvenile body: plain, with a few small freckles.
Picture UnfertileBody() {
    Picture pic = Mottle(101, 0.15f);
    std::mt19937 gen(102);
    for (int i = 0; i < 40; ++i) Spot(pic, float(gen() % kSize), float(8 + gen() % (kSize - 16)), 4, 0.5f);
    return pic;
}

// Egg: a speckled shell.
Picture Egg() {
    Picture pic = Mottle(111, 0.1f);
    std::mt19937 gen(112);
    for (int i = 0; i < 160; ++i) {
        float r = 2.0f + float(gen() % 5);
        Spot(pic, float(gen() % kSize), float(gen() % kSize), r, 0.45f + float(gen() % 40) / 100.0f);
    }
    return pic;
}

// The spare image no model uses: a fine net of scales.
Picture Scales() {
    Picture pic(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int row = y / 16;
            float fx = float((x + (row % 2) * 8) % 16) - 8, fy = float(y % 16);
            float d = std::sqrt(fx * fx + fy * fy);
            float v = std::fabs(d - 10.0f) < 1.2f ? 0.6f : 0.05f;
            pic.At(x, y) = {v, v, v};
        }
    return pic;
}

// Advance widths of the overlay's proportional font in tenths of a glyph cell, codes 32..126.
const float kLetterW[95] = {
    2,    1.5, 21,   5.5, 5,    7.5,  6,   12,   2,    2,    3.5,  4.75, 1.5,  2.5,  1,    5.5,
    5.25, 3.5, 5,    5,   5.5,  5,    5,   5,    5,    5,    1,    1.5,  4.5,  5,    4.5,  4.5,
    6,    6,   5,    5.75, 5.75, 4.75, 4.5, 6,    5.5,  1.25, 4.5,  5.5,  4.5,  7.5,  6,    5.75,
    5.25, 6.25, 5.5, 5.5, 5,    5.5,  6,   8.25, 5.75, 5.75, 5.25, 2,    7,    2,    4.5,  17,
    18,   4,   4.25, 4,   4.5,  4,    3,   4,    4,    1,    1.5,  4,    1.25, 7,    4,    4.25,
    4.5,  4.5, 3.25, 4,   3.75, 4,    4,   7,    4,    4,    3.5,  3,    1.25, 3,    4.5};

// Font: white glyphs of DejaVu Sans on black in a 16 x 16 grid; code ch (33..126) sits in column
// (ch - 33) mod 16 and, counted from the picture's top, row (ch - 33) div 16 + 2, at the left of
// its cell and no wider than its advance, so that text set with the advance table reads evenly.
bool Font(const char* fontFile, Picture& pic) {
    const int cell = pic.Width / 16;
    const float unit = cell / 10.25f; // one tenth-step of the advance table in pixels
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0) return false;
    if (FT_New_Face(lib, fontFile, 0, &face) != 0) {
        std::fprintf(stderr, "make_textures: cannot read the font %s\n", fontFile);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(cell * 0.8f));
    const int baseline = int(cell * 0.78f);
    for (int ch = 33; ch <= 126; ++ch) {
        if (FT_Load_Char(face, FT_ULong(ch), FT_LOAD_TARGET_LIGHT) != 0) continue;
        // Slightly heavier strokes survive the shrinking to overlay size.
        FT_Outline_Embolden(&face->glyph->outline, cell * 2);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        if (bm.width == 0 || bm.rows == 0) continue;
        int col = (ch - 33) % 16, row = (ch - 33) / 16 + 2;
        int x0 = col * cell + int(unit + 0.5f);
        int room = cell - int(unit + 0.5f) - 1; // keep a dark column between neighbouring cells
        int box = std::min(room, std::max(1, int(kLetterW[ch - 32] * unit + 1.0f)));
        int w = std::min(int(bm.width), box); // squeeze a glyph wider than its advance
        int top = row * cell + baseline - face->glyph->bitmap_top;
        for (int y = 0; y < int(bm.rows); ++y) {
            int py = top + y;
            if (py <= row * cell || py >= (row + 1) * cell - 1) continue;
            for (int x = 0; x < w; ++x) {
                // Area-average the source columns that fall into target column x.
                float s0 = float(x) * bm.width / w, s1 = float(x + 1) * bm.width / w, sum = 0;
                for (int s = int(s0); s < int(std::ceil(s1)) && s < int(bm.width); ++s) {
                    float cover = std::min(s1, float(s + 1)) - std::max(s0, float(s));
                    sum += cover * bm.buffer[y * bm.pitch + s] / 255.0f;
                }
                float v = std::min(1.0f, sum / (s1 - s0));
                Rgb& p = pic.At(x0 + x, py);
                p.R = p.G = p.B = std::max(p.R, v);
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

} // namespace

// Writes the thirteen texture files into the folder given (default "resources").
int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "resources";
    const char* fontFile = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    struct Output {
        const char* File;
        Picture (*Paint)();
    } outputs[] = {{"texture1.tga", Ground},       {"texture4.tga", MaleBody},   {"texture5.tga", Egg},
                   {"texture6.tga", Cobbles},      {"texture7.tga", Bricks},     {"texture8.tga", MossyStone},
                   {"texture9.tga", Sandstone},    {"texture11.tga", MaleHead},  {"texture12.tga", Scales},
                   {"texture23.tga", FertileBody}, {"texture24.tga", UnfertileBody},
                   {"texture25.tga", FemaleHead}};
    std::error_code ignored; // a folder that cannot be made shows as files that cannot be written
    std::filesystem::create_directories(dir, ignored);
    int status = 0;
    for (const Output& o : outputs) {
        if (!WriteTGA(o.Paint(), dir + "/" + o.File)) {
            std::fprintf(stderr, "make_textures: cannot write %s/%s\n", dir.c_str(), o.File);
            status = 1;
        }
    }
    Picture font(512, 512);
    if (!Font(fontFile, font) || !WriteTGA(font, dir + "/texture301.tga")) {
        std::fprintf(stderr, "make_textures: cannot make %s/texture301.tga\n", dir.c_str());
        status = 1;
    }
    return status;
}
