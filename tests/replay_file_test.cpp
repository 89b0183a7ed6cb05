#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <zlib.h>

#include "replay/ReplayFile.h"

namespace {

// The default view matches the starting view in sample(), so a frame made without a size stands
// for no change of view.
Replay::Frame frame(uint32_t units, uint16_t actions, uint16_t width = 1024,
                    uint16_t height = 768) {
    Replay::Frame f;
    f.dtUnits = units;
    f.actions = actions;
    f.viewWidth = width;
    f.viewHeight = height;
    return f;
}

// A short game that uses every kind of record: plain frames, a long frame, new actions, a
// new view, checkpoints and the end.
Replay sample() {
    Replay replay;
    replay.programVersion = "1.0.0";
    replay.seed = 4000000000u;
    replay.mobs = 50;
    replay.viewWidth = 1024;
    replay.viewHeight = 768;
    for (uint32_t i = 0; i < 130; i++) {
        const uint16_t actions = i < 40 ? 0 : i < 90 ? 0x0101 : 0x0010;
        const uint32_t units = i == 70 ? 3840 * 5 : 60 + i % 9; // a stall of five seconds
        replay.frames.push_back(i < 100 ? frame(units, actions) : frame(units, actions, 640, 480));
        // Fire aimed round about, now and then in the same direction for a few frames.
        if (i >= 110) {
            replay.frames.back().actions = Controls::FireAim | Controls::WalkLeft;
            replay.frames.back().aim = (uint16_t)(((i - 110) / 3) * 1500 % Controls::aimSteps);
        }
        if ((i + 1) % Replay::checkpointFrames == 0) {
            replay.checkpoints.push_back({i + 1, 0x0123456789abcdefull * (i + 1)});
        }
    }
    replay.outcome = Replay::Outcome::Won;
    replay.endHash = 0xfedcba9876543210ull;
    replay.endNotes = {"World 4000000000", "New record", ""};
    return replay;
}

void expectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.rules, b.rules);
    EXPECT_EQ(a.programVersion, b.programVersion);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.mobs, b.mobs);
    EXPECT_EQ(a.viewWidth, b.viewWidth);
    EXPECT_EQ(a.viewHeight, b.viewHeight);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); i++) {
        EXPECT_EQ(a.frames[i].dtUnits, b.frames[i].dtUnits) << i;
        EXPECT_EQ(a.frames[i].actions, b.frames[i].actions) << i;
        EXPECT_EQ(a.frames[i].aim, b.frames[i].aim) << i;
        EXPECT_EQ(a.frames[i].viewWidth, b.frames[i].viewWidth) << i;
        EXPECT_EQ(a.frames[i].viewHeight, b.frames[i].viewHeight) << i;
    }
    ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
    for (std::size_t i = 0; i < a.checkpoints.size(); i++) {
        EXPECT_EQ(a.checkpoints[i].frame, b.checkpoints[i].frame);
        EXPECT_EQ(a.checkpoints[i].hash, b.checkpoints[i].hash);
    }
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.endHash, b.endHash);
    EXPECT_EQ(a.endNotes, b.endNotes);
}

std::string decodeProblem(const std::string& bytes) {
    Replay replay;
    std::string problem;
    // EXPECT and not ASSERT, as ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(ReplayFile::decode(bytes, replay, problem));
    return problem;
}

} // namespace

TEST(ReplayFile, ReadsBackEveryRecordItWrote) {
    const Replay written = sample();
    Replay read;
    std::string problem;
    ASSERT_TRUE(ReplayFile::decode(ReplayFile::encode(written), read, problem)) << problem;
    expectSame(written, read);
}

TEST(ReplayFile, AFiveMinuteGameFitsIn64KB) {
    // 60 frames a second with a jittering clock, new actions every third of a second and a
    // new view once a minute.
    Replay replay;
    replay.mobs = 50;
    replay.viewWidth = 1920;
    replay.viewHeight = 1080;
    // 18000 frames in 65536 bytes leaves about 3.6 bytes a frame, checkpoints included. The width
    // drops by 100 every 3600 frames, from 1920 to 1520, and the action value changes every 20
    // frames.
    for (uint32_t i = 0; i < 5 * 60 * 60; i++) {
        const uint16_t width = (uint16_t)(1920 - (i / 3600) * 100);
        replay.frames.push_back(
            frame(58 + (i * 7919) % 13, (uint16_t)((i / 20) % 1024), width, 1080));
        if ((i + 1) % Replay::checkpointFrames == 0) {
            // The product wraps around in 64 bits, which is well defined for unsigned numbers and
            // gives hashes with no pattern worth compressing.
            replay.checkpoints.push_back({i + 1, i * 0x9e3779b97f4a7c15ull});
        }
    }
    const std::string bytes = ReplayFile::encode(replay);
    EXPECT_LE(bytes.size(), 64u * 1024) << bytes.size() << " bytes";
    Replay read;
    std::string problem;
    ASSERT_TRUE(ReplayFile::decode(bytes, read, problem)) << problem;
    expectSame(replay, read);
}

TEST(ReplayFile, EveryCutAndEveryChangedByteIsCaught) {
    const std::string bytes = ReplayFile::encode(sample());
    for (std::size_t length = 0; length < bytes.size(); length++) {
        const std::string problem = decodeProblem(bytes.substr(0, length));
        // The first eight bytes identify the file. A shorter piece cannot be told from a foreign
        // file, while from eight bytes on it is known to be a replay that ends too early.
        EXPECT_EQ(problem, length < 8 ? "not a Mirelock replay" : "cut short") << length;
    }
    for (std::size_t at = 0; at < bytes.size(); at++) {
        // Flips the lowest and the highest bit of each byte in turn. Which message comes back is
        // left open, as it depends on the field that was hit.
        for (int bit : {0, 7}) {
            std::string changed = bytes;
            changed[at] = (char)(changed[at] ^ (1 << bit));
            EXPECT_FALSE(decodeProblem(changed).empty()) << "byte " << at << ", bit " << bit;
        }
    }
    EXPECT_EQ(decodeProblem(bytes + "x"), "damaged (bytes after its end)");
}

TEST(ReplayFile, NamesWhatMakesAFileUnplayable) {
    Replay otherRules = sample();
    otherRules.rules = Replay::rulesVersion + 1;
    Replay noMobs = sample();
    noMobs.mobs = 0;
    std::string otherFormat = ReplayFile::encode(sample());
    otherFormat[8] = 3;
    const struct {
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"", "not a Mirelock replay"},
        {"\x89PNG\r\n\x1a\n and more", "not a Mirelock replay"},
        {otherFormat, "replay format 3, this game reads formats 1 to 2"},
        {ReplayFile::encode(otherRules),
         "made under rules version " + std::to_string(Replay::rulesVersion + 1) +
             ", this game plays rules version " + std::to_string(Replay::rulesVersion)},
        {ReplayFile::encode(noMobs), "damaged (a game this program cannot play)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeProblem(c.bytes), c.problem);
    }
}

// The bytes of a replay with a changed byte or record, with the checksum made right again.
std::string signedAgain(std::string bytes) {
    const std::size_t summed = bytes.size() - 4;
    const uint32_t crc =
        (uint32_t)crc32(crc32(0, nullptr, 0), (const Bytef*)bytes.data(), (uInt)summed);
    for (int i = 0; i < 4; i++) {
        bytes[summed + i] = (char)(crc >> (8 * i));
    }
    return bytes;
}

// A replay kept by the first format, without aims, is read as it was; aims in it are damage.
TEST(ReplayFile, TheFirstFormatIsReadAsItWas) {
    Replay keysOnly = sample();
    for (Replay::Frame& each : keysOnly.frames) {
        each.actions &= Controls::keysOnly;
        each.aim = 0;
    }
    std::string first = ReplayFile::encode(keysOnly);
    ASSERT_EQ(first[8], 2) << "written in the second format";
    first[8] = 1;
    Replay read;
    std::string problem;
    ASSERT_TRUE(ReplayFile::decode(signedAgain(first), read, problem)) << problem;
    expectSame(keysOnly, read);

    // An aim's record or bit in a file of the first format, and an aim beyond the directions.
    Replay aimed = keysOnly;
    aimed.frames[5].aim = 100;
    std::string aimedFirst = ReplayFile::encode(aimed);
    aimedFirst[8] = 1;
    EXPECT_EQ(decodeProblem(signedAgain(aimedFirst)), "damaged (an unknown record)");
    Replay aimBit = keysOnly;
    aimBit.frames[5].actions = Controls::FireAim;
    std::string aimBitFirst = ReplayFile::encode(aimBit);
    aimBitFirst[8] = 1;
    EXPECT_EQ(decodeProblem(signedAgain(aimBitFirst)), "damaged (a number out of range)");
    Replay beyond = sample();
    beyond.frames[120].aim = Controls::aimSteps;
    EXPECT_EQ(decodeProblem(ReplayFile::encode(beyond)), "damaged (a number out of range)");
}

// The aim is kept only in the frames where it changes: a frame of the same aim is one byte.
TEST(ReplayFile, AnAimIsWrittenWhereItChanges) {
    Replay steady = sample();
    Replay turning = sample();
    for (uint32_t i = 110; i < 130; i++) {
        steady.frames[i].aim = 700;
        turning.frames[i].aim = (uint16_t)(700 + i);
    }
    // Frames 111 to 129 each take three bytes more than one: the time step beside the tag, and
    // two bytes of aim.
    EXPECT_EQ(ReplayFile::encode(turning).size() - ReplayFile::encode(steady).size(), 19u * 3);
}

TEST(ReplayFile, SavedWholeAndLoadedBack) {
    // A writable array, because mkdtemp puts the name it chose in place of the X's.
    char folder[] = "/tmp/mirelock-replay-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/replays/last.replay";
    std::string problem;
    // The replays folder does not exist yet, so save has to create it.
    ASSERT_TRUE(ReplayFile::save(path, sample(), problem)) << problem;
    Replay read;
    ASSERT_TRUE(ReplayFile::load(path, read, problem)) << problem;
    expectSame(sample(), read);

    EXPECT_FALSE(ReplayFile::load(std::string(folder) + "/none.replay", read, problem));
    EXPECT_EQ(problem, "no such file");
    EXPECT_FALSE(ReplayFile::load(folder, read, problem)) << "a folder is no replay";
    EXPECT_EQ(problem, "not a regular file");
    // Innermost first, as remove deletes a folder only when it is empty. A stray file left behind
    // by save would keep both folders in place.
    std::remove(path.c_str());
    std::remove((std::string(folder) + "/replays").c_str());
    std::remove(folder);
}

// The games kept aimed by the mouse and by the right stick hold aims all round, not only the
// arrows' eight ways; ctest verifies that they play out as kept.
TEST(KeptReplays, TheAimedGamesHoldAimsAtManyAngles) {
    for (const char* name :
         {"tests/replays/mouse_aimed.replay", "tests/replays/stick_aimed.replay"}) {
        Replay replay;
        std::string problem;
        ASSERT_TRUE(ReplayFile::load(name, replay, problem)) << name << ": " << problem;
        std::vector<uint16_t> aims;
        bool offTheEightWays = false;
        for (const Replay::Frame& frame : replay.frames) {
            if ((frame.actions & Controls::FireAim) &&
                std::find(aims.begin(), aims.end(), frame.aim) == aims.end()) {
                aims.push_back(frame.aim);
                offTheEightWays = offTheEightWays || frame.aim % Controls::aimSide != 0;
            }
        }
        EXPECT_GE(aims.size(), 8u) << name;
        EXPECT_TRUE(offTheEightWays) << name;
    }
}

// No file costs more time or memory than the longest game the recorder keeps: a step longer
// than the recorder writes, a game longer than it keeps and more frames than it keeps are
// refused before a frame is played; the longest of each that it does write is read.
TEST(ReplayFile, RefusesWhatTheRecorderNeverWrites) {
    const auto withFrames = [](std::size_t count, uint32_t units) {
        Replay replay = sample();
        replay.frames.assign(count, frame(units, 0));
        replay.checkpoints.clear();
        return replay;
    };
    const struct {
        const char* name;
        Replay replay;
        std::string problem; // "" when it is read
    } cases[] = {
        {"20 steps of 2^32-1 units", withFrames(20, 0xFFFFFFFFu),
         "damaged (a time step longer than a day)"},
        {"a day and a unit", withFrames(1, Replay::longestStep + 1),
         "damaged (a time step longer than a day)"},
        {"a day", withFrames(1, Replay::longestStep), ""},
        {"two days", withFrames(2, Replay::longestStep), ""},
        {"100 one-day steps", withFrames(100, Replay::longestStep),
         "damaged (longer than the game keeps)"},
        {"more frames than a day of them", withFrames(Replay::mostFrames + 1, 0),
         "damaged (longer than the game keeps)"},
        {"a day of frames", withFrames(Replay::mostFrames, 64), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = ReplayFile::encode(c.replay);
        EXPECT_LE((long)bytes.size(), ReplayFile::largestFile);
        Replay read;
        std::string problem;
        EXPECT_EQ(ReplayFile::decode(bytes, read, problem), c.problem.empty());
        EXPECT_EQ(problem, c.problem);
    }
    EXPECT_LE(ReplayFile::largestFile, 64L * 1024 * 1024);
}
