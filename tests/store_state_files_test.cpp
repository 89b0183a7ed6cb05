// The game's state folder: where the XDG rules put it, and an earlier version's files carried
// over from beside the records once, with nothing lost.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "store/Records.h"
#include "store/StateFiles.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first because an ofstream does not create them. Binary mode keeps each
// "\n" as one byte, and an existing file is replaced, not appended to.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that is missing reads as an empty string, so comparing the result with non-empty text
// also proves that the file exists.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StateFiles, FollowTheStateHomeRules) {
    const struct {
        const char* xdgStateHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/state", "/home/p", "/state/mirelock"},
        {nullptr, "/home/p", "/home/p/.local/state/mirelock"},
        {"", "/home/p", "/home/p/.local/state/mirelock"},
        // A relative value is invalid and ignored.
        {"state", "/home/p", "/home/p/.local/state/mirelock"},
        {nullptr, nullptr, ""},
        {"relative", "also/relative", ""},
    };
    for (const auto& c : cases) {
        const StateFiles state = StateFiles::locate(c.xdgStateHome, c.home);
        // A null char pointer must not be streamed, so an unset variable is named in words.
        EXPECT_EQ(state.folder(), c.folder) << (c.xdgStateHome ? c.xdgStateHome : "(unset)");
        // With no folder the file paths must be empty too: plain joining would give
        // "/last.replay", at the root of the disk.
        EXPECT_EQ(state.lastReplay(), c.folder.empty() ? "" : c.folder + "/last.replay");
        EXPECT_EQ(state.recordsLock(), c.folder.empty() ? "" : c.folder + "/records.lock");
    }
}

class CarryOverTest : public ::testing::Test {
  protected:
    fs::path data() const { return fs::path(scratch.path) / "data" / "mirelock"; }
    fs::path records() const { return data() / "records.ini"; }
    fs::path oldReplay() const { return data() / "replays" / "last.replay"; }
    fs::path oldLock() const { return data() / "records.ini.lock"; }
    // Each call builds a new object over the same folder, so a second carryOver has to find out
    // from the disk what was already moved.
    StateFiles state() const { return StateFiles(scratch.path + "/state/mirelock"); }

    ScratchFolder scratch;
};

TEST_F(CarryOverTest, AnEarlierVersionsFilesMoveOnceAndTheRecordsStay) {
    writeFile(records(), "the records\n");
    writeFile(oldReplay(), "the last game\n");
    writeFile(data() / "replays" / "world-7-50.replay", "a record's game\n");
    // The old lock is empty, which is what lets it be removed; one with content stays.
    writeFile(oldLock(), "");
    EXPECT_EQ(state().carryOver(records().string()), "");
    EXPECT_EQ(readFile(state().lastReplay()), "the last game\n");
    EXPECT_FALSE(fs::exists(oldReplay()));
    EXPECT_FALSE(fs::exists(oldLock()));
    // The records and their replays are data and stay.
    EXPECT_EQ(readFile(records()), "the records\n");
    EXPECT_EQ(readFile(data() / "replays" / "world-7-50.replay"), "a record's game\n");

    // Once only: a later game's replay is never replaced by an old one left behind.
    writeFile(state().lastReplay(), "a newer game\n");
    // Both replays now exist, so the second call has to choose between them.
    writeFile(oldReplay(), "an old version's game, played since\n");
    EXPECT_EQ(state().carryOver(records().string()), "");
    EXPECT_EQ(readFile(state().lastReplay()), "a newer game\n");
    EXPECT_EQ(readFile(oldReplay()), "an old version's game, played since\n") << "nothing lost";
}

TEST_F(CarryOverTest, NothingToCarryMakesNoFolder) {
    // An empty string means no error; a failure comes back as a line of text.
    EXPECT_EQ(state().carryOver(records().string()), "");
    EXPECT_FALSE(fs::exists(state().folder()));
    EXPECT_EQ(StateFiles("").carryOver(records().string()), "");
    EXPECT_EQ(state().carryOver(""), "");
}

TEST_F(CarryOverTest, AFolderThatCannotBeMadeKeepsTheOldFileAndSaysSo) {
    writeFile(oldReplay(), "the last game\n");
    // A plain file named "state" blocks the making of "state/mirelock" below it, whatever rights
    // the user running the test has.
    writeFile(fs::path(scratch.path) / "state", "a file where the folder goes\n");
    const std::string line = state().carryOver(records().string());
    EXPECT_NE(line.find("cannot move"), std::string::npos) << line;
    EXPECT_NE(line.find(oldReplay().string()), std::string::npos) << line;
    // The message must stay a single line, with no newline even at its end.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(readFile(oldReplay()), "the last game\n");
}

TEST_F(CarryOverTest, ALockThatHoldsSomethingIsLeftAlone) {
    writeFile(oldLock(), "not ours\n");
    EXPECT_EQ(state().carryOver(records().string()), "");
    EXPECT_EQ(readFile(oldLock()), "not ours\n");
}

TEST_F(CarryOverTest, TheRecordsTakeTheirLockInTheStateFolder) {
    // The new variable already hides the fixture's method of the same name inside its own
    // initializer, hence "this->".
    Records records(this->records().string(), state().recordsLock());
    // No records file has been written here, so loading a missing one must count as success.
    ASSERT_EQ(records.load(), "");
    Records::Standing standing;
    EXPECT_EQ(records.add({7, 50, true, 12.5, 50}, standing), "");
    // The test itself never makes the state folder, so the lock can only be there if Records made
    // the folder as well.
    EXPECT_TRUE(fs::exists(state().recordsLock()));
    EXPECT_FALSE(fs::exists(oldLock()));
}

} // namespace
