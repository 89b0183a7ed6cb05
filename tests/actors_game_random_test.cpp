#include <cstdlib>

#include <gtest/gtest.h>

#include "actors/GameRandom.h"

// The game's stream gives the C library's numbers for the same seed, so that every seed names
// the world it named before the game had a stream of its own.
TEST(GameRandom, GivesTheCLibrarysNumbersForEverySeed) {
    const unsigned int seeds[] = {0, 1, 2, 3, 42, 12345, 2147483647u, 2147483648u, 4294967295u};
    for (unsigned int seed : seeds) {
        srand(seed);
        GameRandom random(seed);
        for (int draw = 0; draw < 20000; draw++) {
            ASSERT_EQ(random.next(), rand()) << "seed " << seed << ", draw " << draw;
        }
    }
}

TEST(GameRandom, ItsStateHashFollowsTheDrawsAndNothingElse) {
    GameRandom first(7);
    GameRandom second(7);
    EXPECT_EQ(first.stateHash(), second.stateHash());
    first.next();
    EXPECT_NE(first.stateHash(), second.stateHash()) << "a draw changes the state";
    second.next();
    EXPECT_EQ(first.stateHash(), second.stateHash());
    EXPECT_NE(GameRandom(8).stateHash(), GameRandom(7).stateHash());
}
