// random_state_test.cpp: the model's random stream draws what the C library's rand() draws for
// the same seed, stores its state in that library's buffer layout, and a copied state repeats
// the draws that followed it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib> // srand, rand, initstate, setstate: the reference the stream must match
#include <cstring>
#include <vector>

#include "model/model.h"

namespace {

std::vector<int> Draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; i++) out.push_back(Rand());
    return out;
}

// Compares n draws of ours with n of the C library's rand(), both seeded already; returns the
// first index where they differ, or -1.
long FirstDifference(long n) {
    for (long i = 0; i < n; i++)
        if (Rand() != rand()) return i;
    return -1;
}

TEST(RandomState, DrawsWhatTheCLibraryDrawsForTheSameSeed) {
    // Zero (taken as 1), the Lehmer step's edges and seeds above 2^31 (negative as its words).
    std::vector<unsigned> seeds = {0u, 1u, 2u, 7u, 127773u, 127774u, 2147483646u, 2147483647u,
                                   2147483648u, 2147483649u, 3000000000u, 4294967295u};
    for (unsigned k = 0; k < 300; k++) seeds.push_back(k * 2654435761u + 12345u);
    for (unsigned seed : seeds) {
        srand(seed);
        SeedRandomGenerator(seed);
        EXPECT_EQ(FirstDifference(20000), -1) << "seed " << seed;
    }
    // A long stretch, far past any table-sized pattern.
    for (unsigned seed : {7u, 1765432109u}) {
        srand(seed);
        SeedRandomGenerator(seed);
        EXPECT_EQ(FirstDifference(5000000), -1) << "seed " << seed;
    }
}

TEST(RandomState, TheStoredStateIsTheCLibrarysBufferAndGoesBothWays) {
    // The C library keeps using a buffer it is given, so these outlive the test.
    alignas(8) static char library[kRandomStateBytes];
    alignas(8) static char other[kRandomStateBytes];
    char* home = nullptr; // the library's own buffer, given back at the end
    for (unsigned seed : {3u, 99u, 4000000000u}) {
        for (int drawn : {0, 1, 27, 30, 31, 1234}) {
            // The C library's buffer after the same draws; setstate to another buffer writes the
            // position into its first word.
            char* previous = initstate(seed, library, kRandomStateBytes);
            if (home == nullptr) home = previous;
            for (int i = 0; i < drawn; i++) rand();
            initstate(1, other, kRandomStateBytes);
            SeedRandomGenerator(seed);
            Draws(drawn);
            unsigned char ours[kRandomStateBytes];
            CopyRandomState(ours);
            EXPECT_EQ(std::memcmp(ours, library, kRandomStateBytes), 0) << seed << " after " << drawn;
            ASSERT_TRUE(RandomStateValid(ours));

            // Its state put back into the library continues as ours does, and the other way.
            setstate(library);
            std::vector<int> next;
            for (int i = 0; i < 500; i++) next.push_back(rand());
            EXPECT_EQ(Draws(500), next) << seed << " after " << drawn;
            setstate(other); // writes the library's position after those 500 draws
            SeedRandomGenerator(5);
            RestoreRandomState(reinterpret_cast<unsigned char*>(library));
            setstate(library);
            EXPECT_EQ(FirstDifference(1000), -1) << seed << " after " << drawn;
        }
    }
    setstate(home);
}

TEST(RandomState, ACopiedStateRepeatsTheDrawsThatFollowedIt) {
    SeedRandomGenerator(99);
    Draws(1234); // somewhere in the middle of the table
    unsigned char state[kRandomStateBytes];
    CopyRandomState(state);
    ASSERT_TRUE(RandomStateValid(state));
    std::vector<int> after = Draws(3000);
    SeedRandomGenerator(5); // anything else in between
    Draws(17);
    RestoreRandomState(state);
    EXPECT_EQ(Draws(3000), after);
}

TEST(RandomState, StatesThatNoCopyMakesAreRefused) {
    SeedRandomGenerator(8);
    unsigned char good[kRandomStateBytes];
    CopyRandomState(good);
    unsigned char bad[kRandomStateBytes];
    int32_t words[] = {-1, 4 /* another degree */, 31 * 5 + 3 /* rear past the table */};
    for (int32_t w : words) {
        std::memcpy(bad, good, sizeof bad);
        std::memcpy(bad, &w, sizeof w);
        EXPECT_FALSE(RandomStateValid(bad)) << w;
    }
    std::memset(bad, 0, sizeof bad);
    int32_t type3 = 3;
    std::memcpy(bad, &type3, sizeof type3);
    EXPECT_FALSE(RandomStateValid(bad)) << "all zero";
}

} // namespace
