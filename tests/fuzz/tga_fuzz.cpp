// tga_fuzz.cpp: libFuzzer target feeding arbitrary bytes to the TGA reader, from memory and from a stream.
//
// Build and run with tests/fuzz/run_tga_fuzz.sh; crash inputs are kept in tests/fuzz/tga_regressions/.
#include <cstdint> // uint8_t
#include <cstdio>  // fmemopen
#include <cstdlib> // std::abort
#include <cstring> // std::memcmp

#include "view/view_gl.h"

// Checks that both readers agree and that an accepted image is exactly the file's pixels, swapped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextureImage fromMemory, fromStream;
    int okMemory = ParseTGA(data, size, &fromMemory);
    int okStream = 0;
    if (size > 0) {
        FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (f != nullptr) {
            okStream = ReadTGAStream(f, &fromStream);
            std::fclose(f);
        }
    }
    if (size > 0 && okMemory != okStream) std::abort();
    if (okMemory) {
        size_t step = fromMemory.BitsPerPixel / 8;
        size_t n = step * fromMemory.Width * fromMemory.Height;
        if (fromMemory.Width == 0 || fromMemory.Height == 0 || (step != 3 && step != 4)) std::abort();
        if (size < 18 + n) std::abort();
        for (size_t i = 0; i < n; i += step) {
            const uint8_t* in = data + 18 + i;
            const unsigned char* out = fromMemory.Pixels + i;
            if (out[0] != in[2] || out[1] != in[1] || out[2] != in[0]) std::abort();
        }
        if (okStream && std::memcmp(fromMemory.Pixels, fromStream.Pixels, n) != 0) std::abort();
    } else if (fromMemory.Pixels != nullptr) {
        std::abort();
    }
    FreeTextureImage(&fromMemory);
    FreeTextureImage(&fromStream);
    return 0;
}
