#include <cstdlib>

#include <gtest/gtest.h>

#include "GlibcRandom.h"
#include "actors/GameRandom.h"

namespace {

const unsigned int seeds[] = {0, 1, 2, 3, 42, 12345, 2147483647u, 2147483648u, 4294967295u};

} // namespace

// The game's stream gives the GNU C library's numbers for the same seed, so that every seed
// names the world it named before the game had a stream of its own, on every system.
TEST(GameRandom, GivesTheGnuCLibrarysNumbersForEverySeed) {
    for (unsigned int seed : seeds) {
        GlibcRandom reference(seed);
        GameRandom random(seed);
        for (int draw = 0; draw < 20000; draw++) {
            ASSERT_EQ(random.next(), reference.rand()) << "seed " << seed << ", draw " << draw;
        }
    }
}

// The reference is glibc's rand(): the first numbers glibc 2.36 gave for some seeds, kept
// here, and on glibc rand() itself.
TEST(GameRandom, TheReferenceIsTheGnuCLibrarysRand) {
    struct Kept {
        unsigned int seed;
        int first[3];
    } kept[] = {
        {1, {1804289383, 846930886, 1681692777}},
        {0, {1804289383, 846930886, 1681692777}},
        {42, {71876166, 708592740, 1483128881}},
        {2147483648u, {1336741213, 1210407648, 1447044896}},
        {4294967295u, {254925627, 1205188300, 366127624}},
    };
    for (const Kept& k : kept) {
        GlibcRandom reference(k.seed);
        for (int draw = 0; draw < 3; draw++) {
            EXPECT_EQ(reference.rand(), k.first[draw]) << "seed " << k.seed << ", draw " << draw;
        }
    }
#ifdef __GLIBC__
    for (unsigned int seed : seeds) {
        srand(seed);
        GlibcRandom reference(seed);
        for (int draw = 0; draw < 20000; draw++) {
            ASSERT_EQ(reference.rand(), rand()) << "seed " << seed << ", draw " << draw;
        }
    }
#endif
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
