// The records file: what each state of the file on disk shows and what is kept there, and
// which results are records.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include "store/KeptFile.h"
#include "store/Records.h"
#include "store/RecordsText.h"
#include "world/GameTime.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file as the game leaves it: its text between the first and the end line.
std::string whole(const std::string& text) {
    return KeptFile::firstLine + text + KeptFile::endLine;
}

std::string worldText(unsigned int seed, int mobs, const std::string& values) {
    return "[world " + std::to_string(seed) + " " + std::to_string(mobs) + "]\n" + values;
}

Records::Result victory(unsigned int seed, int mobs, double seconds) {
    return {seed, mobs, true, seconds, mobs};
}

Records::Result loss(unsigned int seed, int mobs, int kills) {
    return {seed, mobs, false, 0, kills};
}

class RecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/mirelock-records-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        file = root / "mirelock" / "records.ini";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    fs::path file;
};

TEST(RecordsPath, FollowsTheDataHomeRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        std::string path;
    } cases[] = {
        {"/data", "/home/p", "/data/mirelock/records.ini"},
        {nullptr, "/home/p", "/home/p/.local/share/mirelock/records.ini"},
        {"", "/home/p", "/home/p/.local/share/mirelock/records.ini"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"data", "/home/p", "/home/p/.local/share/mirelock/records.ini"},
        {"data", nullptr, ""},
        {nullptr, nullptr, ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Records::defaultPath(c.xdgDataHome, c.home), c.path)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// Each state of the file: the line shown on loading, the worlds read, whether records are
// kept, and what lies on disk afterwards (the damaged file kept aside, byte for byte).
TEST_F(RecordsTest, EachStateOfTheFile) {
    const std::string valid =
        whole("[overall]\nfastest_victory = 80.50\nfastest_victory_world = 7 50\n" +
              worldText(7, 50, "fastest_victory = 80.50\nplayed = 3\n") +
              worldText(9, 3, "most_kills = 2\nplayed = 4\n"));
    const std::string badValue = whole(worldText(7, 50, "fastest_victory = fast\nplayed = 1\n"));
    const std::string unknownKey = whole(worldText(7, 50, "speed = 3\nplayed = 1\n"));
    const std::string tooManyKills = whole(worldText(7, 3, "most_kills = 4\nplayed = 1\n"));
    // The library would read these as fewer lines, as one comment, or loop for ever on them.
    const std::string nulBeforeLine = whole(worldText(
        7, 50, "fastest_victory=20.10\n" + std::string(2, '\0') + "most_kills=4\nplayed = 1\n"));
    const std::string beyondUnicode =
        whole(worldText(7, 50, "played = 1\n[ke\xf4\x90\x80\x80ys]\n"));
    std::string crOnly = valid;
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    const std::string cutAtLine = valid.substr(0, valid.find("[world 9 3]"));
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 17);
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> prepare;
        const char* shown; // a part of the line shown; "" for none
        std::size_t worlds;
        bool kept;
        // What is on disk after loading: the file itself and the one set aside ("-": none).
        std::string fileAfter;
        std::string asideAfter;
    } cases[] = {
        {"missing", [](const fs::path&) {}, "", 0, true, "-", "-"},
        {"valid", [&](const fs::path& f) { writeFile(f, valid); }, "", 2, true, valid, "-"},
        {"empty", [&](const fs::path& f) { writeFile(f, ""); }, "records.ini.bad", 0, true, "-",
         ""},
        {"NUL before a line", [&](const fs::path& f) { writeFile(f, nulBeforeLine); }, "0x00", 0,
         true, "-", nulBeforeLine},
        {"name beyond Unicode", [&](const fs::path& f) { writeFile(f, beyondUnicode); }, "0xF4", 0,
         true, "-", beyondUnicode},
        {"CR-only line ends", [&](const fs::path& f) { writeFile(f, crOnly); }, "0x0D", 0, true,
         "-", crOnly},
        {"cut at a line", [&](const fs::path& f) { writeFile(f, cutAtLine); }, "cut short", 0, true,
         "-", cutAtLine},
        {"bad value", [&](const fs::path& f) { writeFile(f, badValue); }, "records.ini.bad", 0,
         true, "-", badValue},
        {"unknown key", [&](const fs::path& f) { writeFile(f, unknownKey); }, "records.ini.bad", 0,
         true, "-", unknownKey},
        {"kills beyond the mobs", [&](const fs::path& f) { writeFile(f, tooManyKills); },
         "records.ini.bad", 0, true, "-", tooManyKills},
        {"binary", [&](const fs::path& f) { writeFile(f, binary); }, "records.ini.bad", 0, true,
         "-", binary},
        {"too large",
         [&](const fs::path& f) { writeFile(f, std::string(Records::largestFile + 1, '#')); },
         "records.ini.bad", 0, true, "-", std::string(Records::largestFile + 1, '#')},
        // A folder where the file should be cannot be read as one: it is moved aside too.
        {"unreadable",
         [](const fs::path& f) {
             fs::create_directories(f);
             writeFile(f / "inside", "x");
         },
         "records.ini.bad", 0, true, "-", "(folder)"},
        // A file where the folder should be: nothing can be written.
        {"unwritable",
         [](const fs::path& f) { writeFile(f.parent_path().parent_path() / "mirelock", "mine"); },
         "records not saved", 0, false, "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        c.prepare(file);
        Records records(file.string());
        const std::string line = records.load();
        if (std::string(c.shown).empty()) {
            EXPECT_EQ(line, "");
        } else {
            EXPECT_NE(line.find(c.shown), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        }
        EXPECT_EQ(records.worlds().size(), c.worlds);
        EXPECT_EQ(records.kept(), c.kept);
        if (c.name == std::string("unwritable")) {
            EXPECT_EQ(readFile(root / "mirelock"), "mine") << "the file in the way is untouched";
            continue;
        }
        EXPECT_EQ(fs::exists(file), c.fileAfter != "-");
        if (c.fileAfter != "-") {
            EXPECT_EQ(readFile(file), c.fileAfter);
        }
        const fs::path aside = file.string() + ".bad";
        EXPECT_EQ(fs::exists(aside), c.asideAfter != "-");
        if (c.asideAfter == "(folder)") {
            EXPECT_EQ(readFile(aside / "inside"), "x");
        } else if (c.asideAfter != "-") {
            EXPECT_EQ(readFile(aside), c.asideAfter);
        }
    }
}

TEST_F(RecordsTest, ValidFileIsReadWithItsValues) {
    writeFile(file, whole("[overall]\nmost_kills = 12\nmost_kills_world = 4000000000 50\n" +
                          worldText(4000000000u, 50, "most_kills = 12\nplayed = 2\n") +
                          worldText(7, 1, "fastest_victory = 3.25\nmost_kills = 0\nplayed = 5\n")));
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    const Records::World* seven = records.world(7, 1);
    ASSERT_NE(seven, nullptr);
    EXPECT_TRUE(seven->hasVictory);
    EXPECT_DOUBLE_EQ(seven->fastestVictory, 3.25);
    // An earlier version kept a loss without a kill; it is no record.
    EXPECT_FALSE(seven->hasLoss);
    ASSERT_NE(records.mostKills(), nullptr);
    EXPECT_EQ(records.mostKills()->seed, 4000000000u);
    EXPECT_EQ(records.mostKills()->mostKills, 12);
    EXPECT_EQ(records.fastestVictory(), nullptr);
    EXPECT_EQ(records.world(7, 50), nullptr) << "worlds are told apart by their mobs";
}

// A damaged file never overwrites one kept aside before.
TEST_F(RecordsTest, SecondDamagedFileGetsAFreeName) {
    writeFile(file.string() + ".bad", "older");
    writeFile(file, "[world x]\n");
    Records records(file.string());
    const std::string line = records.load();
    EXPECT_NE(line.find("records.ini.bad.2"), std::string::npos) << line;
    EXPECT_EQ(readFile(file.string() + ".bad"), "older");
    EXPECT_EQ(readFile(file.string() + ".bad.2"), "[world x]\n");
}

TEST_F(RecordsTest, ResultsSurviveARestartAndFreshFileReplacesDamagedOne) {
    writeFile(file, "garbage without sections\n");
    {
        Records records(file.string());
        EXPECT_NE(records.load(), "");
        Records::Standing standing;
        EXPECT_EQ(records.add(victory(42, 5, 61.27), standing), "");
        EXPECT_TRUE(standing.newRecord);
    }
    Records again(file.string());
    ASSERT_EQ(again.load(), "");
    const Records::World* world = again.world(42, 5);
    ASSERT_NE(world, nullptr);
    EXPECT_NEAR(world->fastestVictory, 61.27, 0.005);
    ASSERT_NE(again.fastestVictory(), nullptr);
    EXPECT_EQ(again.fastestVictory()->seed, 42u);
    EXPECT_EQ(readFile(file.string() + ".bad"), "garbage without sections\n");
}

TEST_F(RecordsTest, VictoriesThatBeatTheRecordAndOnesThatDoNot) {
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    struct Step {
        Records::Result result;
        bool newRecord;
        bool hasRecordToBeat;
        double recordSeconds;
        int recordKills;
    } steps[] = {
        {victory(7, 50, 80), true, false, 0, 0},  // the first victory in a world
        {victory(7, 50, 90), false, true, 80, 0}, // slower: 80 s is the one to beat
        {victory(7, 50, 80), false, true, 80, 0}, // equal does not beat it
        {victory(7, 50, 70), true, false, 0, 0},
        {victory(7, 3, 95), true, false, 0, 0}, // another number of mobs is another world
        {victory(8, 50, 95), true, false, 0, 0},
        {loss(7, 50, 0), false, false, 0, 0}, // a loss without a kill sets nothing
        {loss(7, 50, 0), false, false, 0, 0}, // and is no record of 0 kills to beat
        {loss(7, 50, 4), true, false, 0, 0},
        {loss(7, 50, 3), false, true, 0, 4},
        {loss(7, 50, 4), false, true, 0, 4},
        {loss(7, 50, 5), true, false, 0, 0},
        {loss(7, 50, 0), false, true, 0, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message()
                     << "seed " << step.result.seed << " mobs " << step.result.mobs
                     << (step.result.won ? " won in " : " lost with ")
                     << (step.result.won ? step.result.seconds : step.result.kills));
        EXPECT_EQ(records.standingOf(step.result).newRecord, step.newRecord);
        Records::Standing standing;
        EXPECT_EQ(records.add(step.result, standing), "");
        EXPECT_EQ(standing.newRecord, step.newRecord);
        EXPECT_EQ(standing.hasRecordToBeat, step.hasRecordToBeat);
        EXPECT_DOUBLE_EQ(standing.recordSeconds, step.recordSeconds);
        EXPECT_EQ(standing.recordKills, step.recordKills);
    }
    EXPECT_DOUBLE_EQ(records.world(7, 50)->fastestVictory, 70);
    EXPECT_EQ(records.world(7, 50)->mostKills, 5);
    EXPECT_DOUBLE_EQ(records.fastestVictory()->fastestVictory, 70);
    EXPECT_EQ(records.mostKills()->mostKills, 5);
}

// However many worlds are played the file keeps keptWorlds of them: the weakest leave, the
// one just played stays, and the best over all worlds is kept even when its world leaves.
TEST_F(RecordsTest, FullFileKeepsTheBestWorldsAndTheOneJustPlayed) {
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    Records::Standing standing;
    records.add(loss(1, 50, 40), standing);
    for (unsigned int seed = 100; seed < 100 + Records::keptWorlds + 20; seed++) {
        records.add(victory(seed, 50, seed), standing);
    }
    EXPECT_EQ((int)records.worlds().size(), Records::keptWorlds);
    EXPECT_EQ(records.world(1, 50), nullptr) << "a loss ranks below every victory of 50";
    EXPECT_EQ(records.world(100 + Records::keptWorlds + 18, 50), nullptr) << "a slow one left";
    EXPECT_NE(records.world(100 + Records::keptWorlds + 19, 50), nullptr)
        << "the slowest stays while it is the one just played";
    EXPECT_EQ(records.world(100 + Records::keptWorlds - 1, 50), nullptr);
    EXPECT_NE(records.world(100 + Records::keptWorlds - 2, 50), nullptr);
    EXPECT_NE(records.world(100, 50), nullptr);
    ASSERT_NE(records.mostKills(), nullptr);
    EXPECT_EQ(records.mostKills()->seed, 1u) << "the overall best outlives its world";

    // A weak result in a new world still stays, so it can be beaten next time.
    EXPECT_EQ(records.add(loss(5, 50, 1), standing), "");
    EXPECT_NE(records.world(5, 50), nullptr);
    EXPECT_EQ((int)records.worlds().size(), Records::keptWorlds);

    Records again(file.string());
    ASSERT_EQ(again.load(), "");
    EXPECT_EQ((int)again.worlds().size(), Records::keptWorlds);
    EXPECT_NE(again.world(5, 50), nullptr);
    EXPECT_LT(fs::file_size(file), 10000u) << "the file stays small";
}

// A file that cannot be written: the game goes on, says it once, keeps what it had, and the
// first game's end after the folder is back writes every result.
// Each world kept has its record's replay beside the records; a world that leaves them takes
// its replay along, and nothing else in the folder is touched.
TEST_F(RecordsTest, AWorldThatLeavesTheRecordsTakesItsReplayAlong) {
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    EXPECT_EQ(records.replays().folder(), (root / "mirelock" / "replays").string());
    EXPECT_EQ(records.replays().path(7, 50),
              (root / "mirelock" / "replays" / "world-7-50.replay").string());
    fs::create_directories(records.replays().folder());
    auto keep = [](const std::string& path) { std::ofstream(path) << "a replay"; };
    Records::Standing standing;
    for (unsigned int seed = 100; seed < 100 + Records::keptWorlds; seed++) {
        records.add(victory(seed, 50, seed), standing);
        keep(records.replays().path(seed, 50));
    }
    const std::string others[] = {records.replays().folder() + "/last.replay",
                                  records.replays().folder() + "/world-100-50.replay.bak",
                                  records.replays().folder() + "/world-x-50.replay"};
    for (const std::string& other : others) {
        keep(other);
    }
    // A faster world comes in: the slowest one leaves, with its replay.
    records.add(victory(5, 50, 1), standing);
    const unsigned int slowest = 100 + Records::keptWorlds - 1;
    EXPECT_EQ(records.world(slowest, 50), nullptr);
    EXPECT_FALSE(fs::exists(records.replays().path(slowest, 50))) << "its replay went with it";
    EXPECT_TRUE(fs::exists(records.replays().path(100, 50)));
    EXPECT_TRUE(fs::exists(records.replays().path(slowest - 1, 50)));
    for (const std::string& other : others) {
        EXPECT_TRUE(fs::exists(other)) << other;
    }
}

TEST_F(RecordsTest, WriteFailureIsToldOnceAndEveryGamesEndTriesAgain) {
    const std::string before = whole(worldText(7, 50, "most_kills = 3\nplayed = 1\n"));
    writeFile(file, before);
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    // The folder goes (its file kept elsewhere) and a file takes its place: nothing can be
    // written there for a while.
    const fs::path folder = file.parent_path();
    const fs::path moved = folder.string() + ".moved";
    fs::rename(folder, moved);
    writeFile(folder, "mine");
    Records::Standing standing;
    const std::string line = records.add(loss(7, 50, 9), standing);
    EXPECT_NE(line.find("records not saved"), std::string::npos) << line;
    EXPECT_TRUE(standing.newRecord) << "the game's end still shows the record";
    EXPECT_FALSE(records.kept());
    EXPECT_EQ(records.add(victory(8, 50, 70), standing), "") << "said once";
    EXPECT_EQ(readFile(folder), "mine");
    EXPECT_EQ(readFile(moved / "records.ini"), before);

    fs::remove(folder);
    fs::rename(moved, folder);
    EXPECT_EQ(records.add(loss(9, 50, 1), standing), "");
    EXPECT_TRUE(records.kept());
    Records again(file.string());
    ASSERT_EQ(again.load(), "");
    ASSERT_NE(again.world(7, 50), nullptr);
    EXPECT_EQ(again.world(7, 50)->mostKills, 9);
    EXPECT_NE(again.world(8, 50), nullptr) << "the result of the game that could not be saved";
    EXPECT_NE(again.world(9, 50), nullptr);
}

// A full disk (a file size limit of zero fails every write as ENOSPC does): said once, the old
// file left whole, and the next game's end after space is back saves every result.
TEST_F(RecordsTest, AFullDiskIsSaidOnceAndTheNextGamesEndSavesEverything) {
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    Records::Standing standing;
    ASSERT_EQ(records.add(loss(1, 50, 2), standing), "");
    const std::string before = readFile(file);
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full = {0, limit.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const std::string first = records.add(loss(2, 50, 3), standing);
    const std::string second = records.add(loss(3, 50, 4), standing);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_NE(first.find("records not saved"), std::string::npos) << first;
    EXPECT_EQ(second, "") << "said once";
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(records.add(loss(4, 50, 5), standing), "");
    Records again(file.string());
    ASSERT_EQ(again.load(), "");
    for (unsigned int seed = 1; seed <= 4; seed++) {
        EXPECT_NE(again.world(seed, 50), nullptr) << seed;
    }
}

// With .bad to .bad.99 taken, a damaged file is kept as .bad.100 and a new one is written.
TEST_F(RecordsTest, AFullChainOfKeptFilesStillKeepsTheNextAndSaves) {
    writeFile(file.string() + ".bad", "kept");
    for (int number = 2; number <= 99; number++) {
        writeFile(file.string() + ".bad." + std::to_string(number), "kept");
    }
    writeFile(file, "[world x]\n");
    Records records(file.string());
    const std::string line = records.load();
    EXPECT_NE(line.find("records.ini.bad.100"), std::string::npos) << line;
    EXPECT_EQ(readFile(file.string() + ".bad.100"), "[world x]\n");
    EXPECT_TRUE(records.kept());
    Records::Standing standing;
    EXPECT_EQ(records.add(loss(7, 50, 3), standing), "");
    Records again(file.string());
    ASSERT_EQ(again.load(), "");
    EXPECT_NE(again.world(7, 50), nullptr);
}

// Two games sharing the file, each holding the records it read at its start: each game's end
// reads the file again, so both results are kept and the later game sees the earlier record.
TEST_F(RecordsTest, TwoGamesSharingTheFileKeepBothResults) {
    Records first(file.string());
    Records second(file.string());
    ASSERT_EQ(first.load(), "");
    ASSERT_EQ(second.load(), "");
    Records::Standing standing;
    ASSERT_EQ(first.add(victory(7, 50, 80), standing), "");
    ASSERT_EQ(second.add(victory(7, 50, 90), standing), "");
    EXPECT_FALSE(standing.newRecord);
    EXPECT_DOUBLE_EQ(standing.recordSeconds, 80) << "the other game's record is the one to beat";
    ASSERT_EQ(second.add(loss(8, 3, 2), standing), "");
    ASSERT_EQ(first.add(loss(9, 3, 1), standing), "");
    Records again(file.string());
    ASSERT_EQ(again.load(), "");
    ASSERT_NE(again.world(7, 50), nullptr);
    EXPECT_DOUBLE_EQ(again.world(7, 50)->fastestVictory, 80);
    EXPECT_NE(again.world(8, 3), nullptr);
    EXPECT_NE(again.world(9, 3), nullptr);
    ASSERT_NE(again.mostKills(), nullptr);
    EXPECT_EQ(again.mostKills()->seed, 8u);
}

TEST_F(RecordsTest, TextListsEveryRecord) {
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    EXPECT_NE(RecordsText::listing(records).find("No records yet"), std::string::npos);
    Records::Standing standing;
    records.add(victory(3817290451u, 50, 83.44), standing);
    records.add(loss(12, 1, 0), standing);
    const std::string text = RecordsText::listing(records);
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find("Fastest victory: 1:23.4 (world 3817290451, 50 mobs)"), std::string::npos)
        << text;
    // A loss without a kill sets no record: neither the world nor a best of 0 kills is listed.
    EXPECT_EQ(text.find("world 12,"), std::string::npos) << text;
    EXPECT_NE(text.find("Most kills in a lost game: none yet"), std::string::npos) << text;
    records.add(loss(12, 1, 1), standing);
    EXPECT_NE(RecordsText::listing(records).find(
                  "In world 12, 1 mob: fastest victory none, most kills in a lost game 1"),
              std::string::npos);
}

// A loss without a kill leaves the file as it was, and a file of an earlier version that kept
// one (alone in its world, or as the best of all) reads without it.
TEST_F(RecordsTest, LossWithoutAKillIsNoRecord) {
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    Records::Standing standing;
    ASSERT_EQ(records.add(loss(5, 50, 0), standing), "");
    EXPECT_FALSE(standing.newRecord);
    EXPECT_EQ(records.world(5, 50), nullptr);
    EXPECT_EQ(records.mostKills(), nullptr);
    EXPECT_FALSE(fs::exists(file)) << "nothing to write";

    writeFile(file, whole("[overall]\nmost_kills = 0\nmost_kills_world = 5 50\n" +
                          worldText(5, 50, "most_kills = 0\nplayed = 1\n") +
                          worldText(6, 50, "most_kills = 2\nplayed = 2\n")));
    Records old(file.string());
    ASSERT_EQ(old.load(), "") << "read, not set aside";
    EXPECT_EQ(old.world(5, 50), nullptr);
    EXPECT_EQ(old.mostKills(), nullptr);
    ASSERT_NE(old.world(6, 50), nullptr);
    EXPECT_EQ(RecordsText::listing(old).find("world 5,"), std::string::npos);
}

TEST(RecordsText, LinesOfTheGamesEnd) {
    Records::Standing fresh;
    fresh.newRecord = true;
    Records::Standing slower;
    slower.hasRecordToBeat = true;
    slower.recordSeconds = 83.44;
    Records::Standing fewer;
    fewer.hasRecordToBeat = true;
    fewer.recordKills = 1;
    EXPECT_EQ(RecordsText::standingLine(fresh, true), "New record");
    EXPECT_EQ(RecordsText::standingLine(fresh, false), "New record");
    EXPECT_EQ(RecordsText::standingLine(slower, true), "Record to beat: 1:23.4");
    EXPECT_EQ(RecordsText::standingLine(fewer, false), "Record to beat: 1 kill");
    fewer.recordKills = 12;
    EXPECT_EQ(RecordsText::standingLine(fewer, false), "Record to beat: 12 kills");
    EXPECT_EQ(RecordsText::standingLine(Records::Standing(), false), "");
    EXPECT_EQ(RecordsText::world(3817290451u), "World 3817290451");
}

TEST(RecordsTime, MinutesSecondsAndTenths) {
    EXPECT_EQ(GameTime::text(0), "0:00.0");
    EXPECT_EQ(GameTime::text(9.96), "0:10.0");
    EXPECT_EQ(GameTime::text(83.44), "1:23.4");
    EXPECT_EQ(GameTime::text(3600), "60:00.0");
}

} // namespace

namespace {

// The records' lock held by someone else (another open file of the lock, as another process
// would hold it) for as long as the object lives.
struct HeldLock {
    explicit HeldLock(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
        held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() { close(fd); }
    int fd;
    bool held;
};

Records::ReplayOf replayBytes(const std::string& bytes) {
    return [bytes](const Records::Standing&) { return bytes; };
}

} // namespace

// Two games of one world: the record's replay is decided under the lock against the file as it
// is then, so that a slower game ending after a faster one never takes its replay's place.
TEST_F(RecordsTest, TheRecordsReplayIsTheGameOfTheRecordWhicheverEndsLast) {
    Records fast(file.string());
    Records slow(file.string());
    ASSERT_EQ(fast.load(), "");
    ASSERT_EQ(slow.load(), "");
    Records::Standing standing;
    ASSERT_EQ(fast.add(victory(5, 50, 3.70), standing, replayBytes("fast game")), "");
    EXPECT_TRUE(standing.newRecord);
    ASSERT_EQ(slow.add(victory(5, 50, 8.75), standing, replayBytes("slow game")), "");
    EXPECT_FALSE(standing.newRecord) << "the file holds the faster victory by now";
    EXPECT_EQ(readFile(fast.replays().path(5, 50)), "fast game");
    // The world's record replay stays the record's game when a weaker one ends after it.
    ASSERT_EQ(slow.add(loss(6, 50, 2), standing, replayBytes("first of six")), "");
    EXPECT_EQ(readFile(slow.replays().path(6, 50)), "first of six");
    ASSERT_EQ(fast.add(loss(6, 50, 1), standing, replayBytes("second of six")), "");
    EXPECT_EQ(readFile(slow.replays().path(6, 50)), "first of six");
}

// Another game holding the lock for long: the game's end does not wait for it, keeps the
// result and its replay in memory, says so in one line, and the next save writes them, still
// checked against the file as it is then.
TEST_F(RecordsTest, AHeldLockIsWaitedForBrieflyAndTheResultIsWrittenAtTheNextSave) {
    Records records(file.string());
    ASSERT_EQ(records.load(), "");
    Records::Standing standing;
    std::string line;
    {
        HeldLock other(KeptFile::target(file.string()) + ".lock");
        ASSERT_TRUE(other.held);
        const auto start = std::chrono::steady_clock::now();
        line = records.add(victory(7, 50, 4.5), standing, replayBytes("kept game"));
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(waited, 5.0) << "no frame freezes behind the lock";
        EXPECT_NE(line.find("records not saved yet"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_TRUE(standing.newRecord) << "the ending still shows the record";
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(records.replays().path(7, 50)));
        EXPECT_TRUE(records.hasPending());
        EXPECT_NE(records.savePending().find("still holds"), std::string::npos);
    }
    EXPECT_EQ(records.savePending(), "");
    EXPECT_FALSE(records.hasPending());
    Records again(file.string());
    ASSERT_EQ(again.load(), "");
    ASSERT_NE(again.world(7, 50), nullptr);
    EXPECT_EQ(again.world(7, 50)->fastestVictory, 4.5);
    EXPECT_EQ(readFile(records.replays().path(7, 50)), "kept game");
    EXPECT_EQ(records.savePending(), "") << "nothing left to write";
}
