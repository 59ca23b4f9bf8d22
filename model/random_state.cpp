// random_state.cpp: the model's one random generator, rand(), run on a state buffer of ours so
// that a snapshot can copy the state out and put it back.
#include <cstdint> // int32_t
#include <cstdlib> // initstate, setstate
#include <cstring> // std::memcpy

#include "model/model.h"

namespace {

// glibc keeps the generator's type and its rear position in the buffer's first word as
// rear * 5 + type; a 128-byte buffer is the additive generator of degree 31 (type 3), the same
// one srand and rand use by default, so seeding through it changes no draw.
constexpr int32_t kTypeOfDegree31 = 3;
constexpr int32_t kTypes = 5;
constexpr int32_t kDegree = 31;

alignas(8) char sState[kRandomStateBytes];   // the generator's state while ours is in use
alignas(8) char sParking[kRandomStateBytes]; // switched to while sState is rewritten
bool sOurs = false;                          // sState is the active state; per program

// The first word of a state buffer.
int32_t FirstWord(const void* state) {
    int32_t w;
    std::memcpy(&w, state, sizeof w);
    return w;
}

// Makes sState the active state, holding whatever state was active before.
// NOTE: setstate writes the position of the state it leaves into that state's first word, so a
// buffer is only rewritten while another one is active.
void AdoptActiveState() {
    char* previous = setstate(sParking);
    std::memcpy(sState, previous, kRandomStateBytes);
    setstate(sState);
    sOurs = true;
}

} // namespace

// Seeds rand() with seed on our state buffer: the same draws as srand(seed).
void SeedRandomGenerator(unsigned seed) {
    initstate(seed, sState, kRandomStateBytes);
    sOurs = true;
}

// Copies the generator's whole state, its position included, into out.
void CopyRandomState(unsigned char out[kRandomStateBytes]) {
    if (!sOurs) AdoptActiveState();
    setstate(sState); // writes the current position into the first word
    std::memcpy(out, sState, kRandomStateBytes);
}

// True when state is one CopyRandomState can have made: degree 31 with its rear position in
// range, and not all zero (that generator would draw 0 for ever).
bool RandomStateValid(const unsigned char state[kRandomStateBytes]) {
    int32_t w = FirstWord(state);
    if (w < 0 || w % kTypes != kTypeOfDegree31 || w / kTypes >= kDegree) return false;
    for (int i = 4; i < kRandomStateBytes; i++)
        if (state[i] != 0) return true;
    return false;
}

// Makes state (checked with RandomStateValid) the generator's state: the next draws are those
// that followed when it was copied.
void RestoreRandomState(const unsigned char state[kRandomStateBytes]) {
    setstate(sParking);
    std::memcpy(sState, state, kRandomStateBytes);
    setstate(sState);
    sOurs = true;
}
