// random_state_test.cpp: the generator's state on our buffer: the same draws as srand, and a
// copied state that repeats the draws that followed it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/model.h"

namespace {

std::vector<int> Draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; i++) out.push_back(rand());
    return out;
}

TEST(RandomState, SeedingOurBufferDrawsWhatSrandDraws) {
    for (unsigned seed : {0u, 1u, 7u, 1765432109u, 4294967295u}) {
        srand(seed);
        std::vector<int> expected = Draws(5000);
        SeedRandomGenerator(seed);
        EXPECT_EQ(Draws(5000), expected) << "seed " << seed;
    }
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
    // srand after a restore seeds the same buffer, as it would the default one.
    srand(3);
    std::vector<int> seeded = Draws(100);
    SeedRandomGenerator(3);
    EXPECT_EQ(Draws(100), seeded);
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
