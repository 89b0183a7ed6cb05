// The seed of each game: the chosen one every time, or a fresh one for each game.

#include <set>

#include <gtest/gtest.h>

#include "store/WorldSeed.h"

TEST(WorldSeed, ChosenSeedBuildsEveryGame) {
    for (unsigned int chosen : {0u, 7u, 4294967295u}) {
        WorldSeed seeds;
        seeds.fix(chosen);
        EXPECT_TRUE(seeds.fixed());
        EXPECT_EQ(seeds.next(), chosen);
        EXPECT_EQ(seeds.next(), chosen);
    }
}

// Eight draws of 32 bits from the system's random source all differ but for odds of about
// one in 2^27.
TEST(WorldSeed, EachGameDrawsAFreshSeed) {
    WorldSeed seeds;
    EXPECT_FALSE(seeds.fixed());
    std::set<unsigned int> drawn;
    for (int game = 0; game < 8; game++) {
        drawn.insert(seeds.next());
    }
    EXPECT_EQ(drawn.size(), 8u);
}
