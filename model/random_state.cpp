// random_state.cpp: the model's random stream: seeding it, and its state copied out for a
// snapshot and put back.
#include <cstdint> // int32_t, int64_t
#include <cstring> // std::memcpy

#include "model/model.h"

RandomGenerator gRandom = {};
static_assert(4 + sizeof gRandom.Table == kRandomStateBytes, "the stored state is the position word and the table");

namespace {

// The stored state is the C library's 128-byte state buffer for this generator, so snapshots
// written while that library drew for us stay readable: a first word of rear * 5 + 3 (its
// count of generator types, and this generator's type), then the 31 words of the table.
constexpr int32_t kTypeOfDegree31 = 3;
constexpr int32_t kTypes = 5;

// A word of a stored state, native byte order.
int32_t StoredWord(const unsigned char* state, int i) {
    int32_t w;
    std::memcpy(&w, state + 4 * i, sizeof w);
    return w;
}

} // namespace

// Seeds the table by a Lehmer generator (16807 x mod 2^31-1) from seed, then throws away the
// first ten rounds of the table, as the C library's srand does.
void SeedRandomGenerator(unsigned seed) {
    if (seed == 0) seed = 1; // an all-zero table would draw 0 for ever
    int32_t word = static_cast<int32_t>(seed);
    gRandom.Table[0] = static_cast<unsigned>(word);
    for (int i = 1; i < kRandomDegree; i++) {
        // word * 16807 mod 2147483647 without overflow (Schrage); C division truncates, so a
        // seed above 2^31, negative here, is taken exactly as the C library takes it.
        int64_t hi = word / 127773, lo = word % 127773;
        int64_t next = 16807 * lo - 2836 * hi;
        if (next < 0) next += 2147483647;
        word = static_cast<int32_t>(next);
        gRandom.Table[i] = static_cast<unsigned>(word);
    }
    gRandom.Front = kRandomSeparation;
    gRandom.Rear = 0;
    for (int i = 0; i < 10 * kRandomDegree; i++) Rand();
}

// Copies the generator's whole state, its position included, into out.
void CopyRandomState(unsigned char out[kRandomStateBytes]) {
    int32_t first = gRandom.Rear * kTypes + kTypeOfDegree31;
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 4, gRandom.Table, sizeof gRandom.Table);
}

// True when state is one CopyRandomState can have made: degree 31 with its rear position in
// range, and not all zero (that generator would draw 0 for ever).
bool RandomStateValid(const unsigned char state[kRandomStateBytes]) {
    int32_t w = StoredWord(state, 0);
    if (w < 0 || w % kTypes != kTypeOfDegree31 || w / kTypes >= kRandomDegree) return false;
    for (int i = 4; i < kRandomStateBytes; i++)
        if (state[i] != 0) return true;
    return false;
}

// Makes state (checked with RandomStateValid) the generator's state: the next draws are those
// that followed when it was copied.
void RestoreRandomState(const unsigned char state[kRandomStateBytes]) {
    std::memcpy(gRandom.Table, state + 4, sizeof gRandom.Table);
    gRandom.Rear = StoredWord(state, 0) / kTypes;
    gRandom.Front = (gRandom.Rear + kRandomSeparation) % kRandomDegree;
}
