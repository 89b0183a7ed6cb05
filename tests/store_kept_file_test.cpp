// The rules every kept file is read by: what counts as a whole file, where a write through a
// symbolic link goes, and the names a damaged file is kept aside under.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "store/KeptFile.h"

namespace fs = std::filesystem;

namespace {

TEST(KeptFile, OnlyTheTextItWritesFromItsFirstToItsEndLineIsWhole) {
    const std::string first = KeptFile::firstLine;
    const std::string end = KeptFile::endLine;
    const std::string firstCrLf = first.substr(0, first.size() - 1) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool whole;
        const char* problem; // a part of the reason when not whole
    } cases[] = {
        {"the first and the end line alone", first + end, true, ""},
        {"sections between them", first + "[sound]\nvolume=30\n" + end, true, ""},
        {"tabs and spaces", first + "[keys]\n\twalk_up = 23 \n" + end, true, ""},
        {"CR LF line ends", firstCrLf + "[sound]\r\nvolume=30\r\n# end\r\n", true, ""},
        // Files the game wrote before it marked them: read as they stand, with no end to
        // check; their next write marks them.
        {"a file from before the marks", "[sound]\nvolume=30\n", true, ""},
        {"one from before, ending without a line end", "[sound]\nvolume=30", true, ""},
        {"empty", "", false, "cut short"},
        {"only the beginning of the first line", first.substr(0, 10), false, "cut short"},
        {"the first line alone", first, false, "cut short"},
        {"no end line", first + "[sound]\nvolume=30\n", false, "cut short"},
        {"the end line cut", first + "[sound]\nvolume=30\n# en", false, "cut short"},
        {"the end line without its line end", first + "[sound]\n# end", false, "cut short"},
        {"a line after the end", first + "[sound]\n" + end + "volume=30\n", false, "cut short"},
        {"the end inside a line", first + "[sound]\nvolume=30 # end\n", false, "cut short"},
        {"a NUL", first + "[sound]\n" + std::string(1, '\0') + "volume=30\n" + end, false, "0x00"},
        {"a lone CR", first + "[sound]\rvolume=30\n" + end, false, "0x0D"},
        {"a CR at the very end", first + "[sound]\n" + end + "\r", false, "0x0D"},
        {"beyond Unicode", first + "[ke\xf4\x90\x80\x80ys]\n" + end, false, "0xF4"},
        {"beyond Unicode in a file from before", "[ke\xf4\x90\x80\x80ys]\n", false, "0xF4"},
        {"UTF-8 text", first + "[sound]\nvolume=\xc3\xa9\n" + end, false, "0xC3"},
        {"DEL", first + "[sound]\x7f\n" + end, false, "0x7F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_EQ(KeptFile::wholeText(c.bytes, problem), c.whole);
        if (!c.whole) {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
}

class KeptFileFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureAllegro();
        char name[] = "/tmp/mirelock-kept-file-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = fs::canonical(name);
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path root;
};

// A link is followed to the file it names, relative or absolute, through a chain, and to a
// target that does not exist yet; a plain file is itself.
TEST_F(KeptFileFolder, AWriteGoesToTheFileALinkNames) {
    write(root / "dotfiles" / "real.ini", "x");
    fs::create_directories(root / "config");
    fs::create_symlink("../dotfiles/real.ini", root / "config" / "relative.ini");
    fs::create_symlink(root / "config" / "relative.ini", root / "config" / "chain.ini");
    fs::create_symlink("../dotfiles/later.ini", root / "config" / "dangling.ini");
    EXPECT_EQ(KeptFile::target((root / "dotfiles" / "real.ini").string()),
              (root / "dotfiles" / "real.ini").string());
    EXPECT_EQ(KeptFile::target((root / "config" / "relative.ini").string()),
              (root / "dotfiles" / "real.ini").string());
    EXPECT_EQ(KeptFile::target((root / "config" / "chain.ini").string()),
              (root / "dotfiles" / "real.ini").string());
    EXPECT_EQ(KeptFile::target((root / "config" / "dangling.ini").string()),
              (root / "dotfiles" / "later.ini").string());

    ALLEGRO_CONFIG* config = al_create_config();
    al_set_config_value(config, "sound", "volume", "40");
    std::string problem;
    ASSERT_TRUE(KeptFile::write((root / "config" / "dangling.ini").string(), config, problem))
        << problem;
    al_destroy_config(config);
    EXPECT_TRUE(fs::is_symlink(root / "config" / "dangling.ini"));
    ALLEGRO_CONFIG* read = nullptr;
    ASSERT_EQ(KeptFile::read((root / "dotfiles" / "later.ini").string(), read, problem),
              KeptFile::Read)
        << problem;
    EXPECT_STREQ(al_get_config_value(read, "sound", "volume"), "40");
    al_destroy_config(read);
}

// The first free name, however many are taken, and never one taken in the meantime.
TEST_F(KeptFileFolder, ADamagedFileAlwaysGetsAFreeName) {
    const fs::path file = root / "records.ini";
    write(file.string() + ".bad", "1");
    for (int number = 2; number <= 150; number++) {
        write(file.string() + ".bad." + std::to_string(number), std::to_string(number));
    }
    write(file.string() + ".bad.152", "152");
    for (const char* expected : {".bad.151", ".bad.153"}) {
        write(file, expected);
        std::string problem;
        EXPECT_EQ(KeptFile::keepAside(file.string(), problem), file.string() + expected) << problem;
        EXPECT_FALSE(fs::exists(file));
    }
    std::ifstream kept(file.string() + ".bad.152");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "152") << "a kept file is never overwritten";
}

} // namespace

// A link to something that is no regular file: a character device of the test's own (made with
// mknod, the numbers of /dev/zero) or a FIFO is never renamed, replaced or kept aside, and says
// so; a link to /dev/null keeps nothing, read as no file and written to nowhere.
TEST_F(KeptFileFolder, ATargetThatIsNoRegularFileIsLeftAlone) {
    struct stat zero;
    ASSERT_EQ(stat("/dev/zero", &zero), 0);
    const fs::path device = root / "zero";
    if (mknod(device.c_str(), S_IFCHR | 0600, zero.st_rdev) != 0) {
        GTEST_SKIP() << "mknod needs root";
    }
    const fs::path fifo = root / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& target : {device, fifo}) {
        SCOPED_TRACE(target.string());
        const fs::path link = root / ("link-to-" + target.filename().string());
        fs::create_symlink(target, link);
        std::string problem;
        EXPECT_EQ(KeptFile::keepAside(link.string(), problem), "");
        EXPECT_NE(problem.find("left alone"), std::string::npos) << problem;
        problem.clear();
        EXPECT_FALSE(KeptFile::writeBytes(link.string(), "bytes", problem));
        EXPECT_NE(problem.find("left alone"), std::string::npos) << problem;
        struct stat after;
        ASSERT_EQ(lstat(target.c_str(), &after), 0);
        EXPECT_FALSE(S_ISREG(after.st_mode)) << "the target is still what it was";
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_FALSE(fs::exists(target.string() + ".bad"));
        for (const auto& entry : fs::directory_iterator(root)) {
            EXPECT_EQ(entry.path().string().find(target.string() + "."), std::string::npos)
                << "no temporary left: " << entry.path();
        }
    }

    const fs::path nothing = root / "last.replay";
    fs::create_symlink("/dev/null", nothing);
    std::string problem;
    EXPECT_TRUE(KeptFile::writeBytes(nothing.string(), "a game", problem)) << problem;
    ALLEGRO_CONFIG* config = nullptr;
    EXPECT_EQ(KeptFile::read(nothing.string(), config, problem), KeptFile::Missing);
    EXPECT_EQ(KeptFile::keepAside(nothing.string(), problem), "");
    struct stat null;
    ASSERT_EQ(stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode)) << "/dev/null is still the device";
    EXPECT_TRUE(fs::is_symlink(nothing));
}

// A save killed before its rename leaves its temporary; the next start removes it, and only
// it: a fresh one (a save of another game going on), other names and links stay.
TEST_F(KeptFileFolder, StaleTemporariesOfItsOwnFilesGoAtStartUp) {
    const fs::path file = root / "records.ini";
    write(file, "kept");
    const fs::path stale = root / "records.ini.Ab3xQ9";
    const fs::path fresh = root / "records.ini.Zz9kP1";
    const fs::path other = root / "notes.ini.Ab3xQ9";
    const fs::path longer = root / "records.ini.Ab3xQ9x";
    const fs::path replayStale = root / "replays" / "world-5-50.replay.k2LmN0";
    const fs::path replayOther = root / "replays" / "mine.txt.k2LmN0";
    for (const fs::path& each : {stale, fresh, other, longer, replayStale, replayOther}) {
        write(each, "half");
    }
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const fs::path& each : {stale, other, longer, replayStale, replayOther}) {
        fs::last_write_time(each, old);
    }
    KeptFile::removeStaleTemporaries(file.string());
    KeptFile::removeStaleTemporariesIn((root / "replays").string(), ".replay");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(replayStale));
    for (const fs::path& each : {file, fresh, other, longer, replayOther}) {
        EXPECT_TRUE(fs::exists(each)) << each;
    }
}
