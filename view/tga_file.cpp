// tga_file.cpp: reads uncompressed true-colour TGA images into RGB(A) pixels, refusing anything else.
#include <cstdint> // uint64_t
#include <cstdlib> // std::malloc, std::free
#include <cstring> // std::memcmp, std::memcpy

#include "view/view_gl.h"

namespace {

// No identification field, no colour map, image type 2 (uncompressed true colour), origin zero.
const unsigned char kSignature[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Bytes of pixel data the header announces.
uint64_t PixelBytes(const TextureImage* image) {
    return uint64_t(image->BitsPerPixel / 8) * image->Width * image->Height;
}

// Turns blue-green-red(-alpha) pixels into red-green-blue(-alpha).
void SwapToRGB(unsigned char* pixels, uint64_t bytes, unsigned int step) {
    for (uint64_t i = 0; i + step <= bytes; i += step) {
        unsigned char blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
    }
}

// Forgets a refused image's size so that nobody reads it as a loaded one.
int Refuse(TextureImage* image) {
    image->Pixels = nullptr;
    image->Width = image->Height = image->BitsPerPixel = 0;
    return 0;
}

} // namespace

// Checks an 18-byte header and fills Width, Height and BitsPerPixel; 1 if it is a file we accept.
int ParseTGAHeader(const unsigned char* header, TextureImage* image) {
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0) return Refuse(image);
    image->Width = header[12] + 256u * header[13];
    image->Height = header[14] + 256u * header[15];
    image->BitsPerPixel = header[16];
    // header[17], the image descriptor, is ignored: the first stored row is always t = 0.
    if (image->Width == 0 || image->Height == 0) return Refuse(image);
    if (image->BitsPerPixel != 24 && image->BitsPerPixel != 32) return Refuse(image);
    return 1;
}

// Reads a whole TGA file held in memory into image (pixels newly allocated, RGB(A) order); 1 if accepted.
int ParseTGA(const unsigned char* bytes, size_t size, TextureImage* image) {
    image->Pixels = nullptr;
    if (bytes == nullptr || size < size_t(kTGAHeaderBytes)) return Refuse(image);
    if (!ParseTGAHeader(bytes, image)) return 0;
    uint64_t n = PixelBytes(image);
    if (size - kTGAHeaderBytes < n) return Refuse(image); // short file
    unsigned char* pixels = static_cast<unsigned char*>(std::malloc(n));
    if (pixels == nullptr) return Refuse(image);
    std::memcpy(pixels, bytes + kTGAHeaderBytes, n);
    SwapToRGB(pixels, n, image->BitsPerPixel / 8);
    image->Pixels = pixels;
    return 1;
}

// Reads a TGA file from an open stream the same way; the stream stays open.
int ReadTGAStream(FILE* file, TextureImage* image) {
    image->Pixels = nullptr;
    unsigned char header[kTGAHeaderBytes];
    if (file == nullptr || std::fread(header, 1, sizeof header, file) != sizeof header) return Refuse(image);
    if (!ParseTGAHeader(header, image)) return 0;
    uint64_t n = PixelBytes(image);
    // NOTE: a lying header may announce up to 17 GB; ask the stream how much it holds before
    // allocating, so that a short file costs nothing.
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return Refuse(image);
    long end = std::ftell(file);
    if (end < here || std::fseek(file, here, SEEK_SET) != 0) return Refuse(image);
    if (uint64_t(end - here) < n) return Refuse(image);
    unsigned char* pixels = static_cast<unsigned char*>(std::malloc(n));
    if (pixels == nullptr) return Refuse(image);
    if (std::fread(pixels, 1, n, file) != n) {
        std::free(pixels);
        return Refuse(image);
    }
    SwapToRGB(pixels, n, image->BitsPerPixel / 8);
    image->Pixels = pixels;
    return 1;
}

// Reads the TGA file at path; 0 for a missing or malformed file, which leaves image without pixels.
int ReadTGAFile(const char* path, TextureImage* image) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return Refuse(image);
    int ok = ReadTGAStream(file, image);
    std::fclose(file);
    return ok;
}

// Releases the image's pixels.
void FreeTextureImage(TextureImage* image) {
    std::free(image->Pixels);
    image->Pixels = nullptr;
}
