// The system's file calls as the files the game keeps and reads use them, on every system: a
// temporary file of its own, the rename that replaces and the one that never does, a folder
// made twice, reading at an offset, the kinds of things a path names, and the lock.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder in the system's temporary folder, removed with what it holds; its path in
// the game's own form, with '/' between the parts.
class Folder {
  public:
    Folder() {
        const fs::path base = fs::temp_directory_path();
        for (int attempt = 0;; attempt++) {
            // The attempt number comes first, so a name already taken, for instance by a folder an
            // earlier run left behind, leads to another name on the next turn. The object's
            // address, cut to five digits at most, makes clashes between fixtures less likely.
            path_ = base / ("mirelock-fs-" + std::to_string(attempt) + "-" +
                            std::to_string((unsigned long)(std::uintptr_t)this % 100000));
            // False means the folder was already there, and the loop goes on. Any other failure
            // throws from this overload, so an unwritable temporary folder ends the test instead
            // of looping for ever.
            if (fs::create_directory(path_)) {
                break;
            }
        }
    }
    ~Folder() {
        std::error_code ignored;
        // The overload with an error code is needed here: an exception leaving a destructor would
        // end the whole test program.
        fs::remove_all(path_, ignored);
    }
    std::string path() const { return path_.generic_u8string(); }
    std::string file(const std::string& name) const {
        return path_.generic_u8string() + "/" + name;
    }

  private:
    fs::path path_;
};

void write(const std::string& path, const std::string& text) {
    // The path is taken as UTF-8, and binary mode keeps the bytes as given. The stream closes on
    // return, so the text is in the file before the caller's next check.
    std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string read(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    // A file that cannot be opened also gives "", so a test that must tell missing from empty has
    // to ask for existence as well.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(FileSystem, ATemporaryFileIsNewAndWrittenInBinary) {
    Folder folder;
    std::string first = folder.file("kept.ini.XXXXXX");
    std::string second = first;
    // The string is both input and output: the six X's at its end are replaced by the name chosen.
    // That is why two copies of one pattern are passed.
    const int one = FileSystem::createTemporary(first);
    const int two = FileSystem::createTemporary(second);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    EXPECT_NE(first, second) << "each temporary file has a name of its own";
    EXPECT_EQ(first.substr(0, first.size() - 6), folder.file("kept.ini."));
    FileSystem::close(two);
    // The bytes go to the disk as they are: no line end is translated.
    FILE* out = fdopen(one, "wb");
    // From here the stream owns the descriptor, and fclose below closes both. Only the second
    // descriptor is closed directly.
    ASSERT_NE(out, nullptr);
    ASSERT_GE(fputs("a\nb\r\n", out), 0);
    // The order matters: fflush first hands the stream's buffer to the descriptor, since
    // flushToDisk knows only the descriptor and would miss bytes still held by the stream.
    EXPECT_TRUE(fflush(out) == 0 && FileSystem::flushToDisk(fileno(out)));
    fclose(out);
    // Five bytes must come back. A text-mode descriptor on Windows would have put a '\r' before
    // each '\n' and made seven.
    EXPECT_EQ(read(first), "a\nb\r\n");
    std::string bad = folder.file("no pattern");
    EXPECT_LT(FileSystem::createTemporary(bad), 0);
}

TEST(FileSystem, ReplacingRenamesOverTheFileAndMovingNeverDoes) {
    Folder folder;
    const std::string file = folder.file("settings.ini");
    const std::string fresh = folder.file("settings.ini.new");
    write(file, "old");
    write(fresh, "new");
    ASSERT_TRUE(FileSystem::replace(fresh, file));
    EXPECT_EQ(read(file), "new");
    EXPECT_FALSE(FileSystem::exists(fresh));

    const std::string aside = folder.file("settings.ini.bad");
    write(aside, "kept before");
    // Cleared so that the EEXIST checked below cannot be left over from an earlier call.
    errno = 0;
    EXPECT_FALSE(FileSystem::moveToFreeName(file, aside));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read(aside), "kept before") << "a file kept aside is never overwritten";
    EXPECT_EQ(read(file), "new");
    // With a free target the same call succeeds, which shows that the refusal above came from the
    // taken name and not from the source file.
    EXPECT_TRUE(FileSystem::moveToFreeName(file, folder.file("settings.ini.bad.2")));
    EXPECT_FALSE(FileSystem::exists(file));
    EXPECT_EQ(read(folder.file("settings.ini.bad.2")), "new");

    EXPECT_TRUE(FileSystem::remove(aside));
    EXPECT_FALSE(FileSystem::remove(aside));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileSystem, FoldersAreMadeOnceAndTheirRealNameIsAbsolute) {
    Folder folder;
    const std::string made = folder.file("mirelock");
    EXPECT_TRUE(FileSystem::makeFolder(made));
    EXPECT_TRUE(FileSystem::isFolder(made));
    errno = 0;
    // The second call fails, but EEXIST lets a caller tell a folder that is already there from one
    // that could not be made.
    EXPECT_FALSE(FileSystem::makeFolder(made));
    EXPECT_EQ(errno, EEXIST);
    write(folder.file("plain"), "");
    EXPECT_FALSE(FileSystem::isFolder(folder.file("plain")));

    const std::string real = FileSystem::realFolder(made + "/../mirelock");
    EXPECT_EQ(real.find(".."), std::string::npos) << real;
    // Compared as places on the disk, not as text: the temporary folder may itself be reached
    // through a link, and then the two spellings differ.
    EXPECT_TRUE(fs::equivalent(fs::u8path(real), fs::u8path(made)));
    EXPECT_EQ(FileSystem::realFolder(folder.file("missing")), "");
}

TEST(FileSystem, AFileIsReadWholeOrAtAnOffsetAndFoldersAreNoFiles) {
    Folder folder;
    const std::string file = folder.file("sound.wav");
    // Twelve bytes: "RIFF" at offsets 0 to 3, "0123" at 4 to 7 and "WAVE" at 8 to 11.
    write(file, "RIFF0123WAVE");
    FileSystem::Kind kind;
    long long size = 0;
    ASSERT_TRUE(FileSystem::status(file, kind, size));
    EXPECT_EQ(kind, FileSystem::Kind::Regular);
    EXPECT_EQ(size, 12);
    const int fd = FileSystem::openForReading(file);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(FileSystem::status(fd, kind, size));
    EXPECT_EQ(kind, FileSystem::Kind::Regular);
    char bytes[16] = {};
    // The count comes before the offset: 4 bytes from offset 8.
    EXPECT_EQ(FileSystem::readAt(fd, bytes, 4, 8), 4);
    EXPECT_EQ(std::string(bytes, 4), "WAVE");
    // Offset 12 is just past the last byte. The end of the file is reported as 0, distinct from a
    // negative error.
    EXPECT_EQ(FileSystem::readAt(fd, bytes, 16, 12), 0) << "nothing beyond the end";
    // Puts the position at the start, so the plain read below does not depend on where the reads
    // at an offset left it.
    ASSERT_TRUE(FileSystem::rewind(fd));
    // Sixteen bytes are asked for and twelve exist; a short count is the normal result at the end
    // of a file.
    EXPECT_EQ(FileSystem::read(fd, bytes, sizeof bytes), 12);
    EXPECT_EQ(std::string(bytes, 12), "RIFF0123WAVE");
    FileSystem::close(fd);

    ASSERT_TRUE(FileSystem::status(folder.path(), kind, size));
    EXPECT_EQ(kind, FileSystem::Kind::Folder);
    errno = 0;
    EXPECT_FALSE(FileSystem::status(folder.file("missing"), kind, size));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_LT(FileSystem::openForReading(folder.file("missing")), 0);
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileSystem, NamesBeyondAsciiAreTheirOwnFiles) {
    Folder folder;
    const std::string file = folder.file("J\xC3\xBCrgen's records.ini");
    write(file, "kept");
    EXPECT_TRUE(FileSystem::exists(file));
    const int fd = FileSystem::openForReading(file);
    ASSERT_GE(fd, 0);
    char bytes[8] = {};
    EXPECT_EQ(FileSystem::read(fd, bytes, sizeof bytes), 4);
    FileSystem::close(fd);
    EXPECT_EQ(std::string(bytes, 4), "kept");
    // Looked up through the standard library too: a name garbled the same way by each FileSystem
    // call would pass the checks above.
    EXPECT_TRUE(fs::exists(fs::u8path(folder.file("J\xC3\xBCrgen's records.ini"))));
}

TEST(FileSystem, TheLockIsMadeWhenMissingAndHeldAloneUntilClosed) {
    Folder folder;
    const std::string lock = folder.file("records.lock");
    bool timedOut = false;
    const int held = FileSystem::lockExclusive(lock, 0.0, timedOut);
    ASSERT_GE(held, 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(FileSystem::exists(lock));
    // A short wait for a held lock ends without it, and says so.
    bool shortWaitTimedOut = false;
    // The same process already holds the lock through another descriptor, so the lock has to
    // exclude by open file. One owned by the process as a whole would be granted again here.
    EXPECT_LT(FileSystem::lockExclusive(lock, 0.05, shortWaitTimedOut), 0);
    EXPECT_TRUE(shortWaitTimedOut);
    // A long wait goes on until the holder lets go (a slow machine can only make this pass).
    std::atomic<bool> taken{false};
    std::thread other([&] {
        bool otherTimedOut = false;
        const int fd = FileSystem::lockExclusive(lock, 60.0, otherTimedOut);
        taken = fd >= 0 && !otherTimedOut;
        FileSystem::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(taken) << "the lock is exclusive";
    // This has to come before the join, or the main thread would wait for a thread that is itself
    // waiting for this lock.
    FileSystem::close(held);
    other.join();
    EXPECT_TRUE(taken) << "closing the file releases the lock";
    bool missingTimedOut = false;
    // The parent folder does not exist, so the lock file cannot be made. That is a failure of its
    // own and must not be reported as a timeout.
    EXPECT_LT(FileSystem::lockExclusive(folder.file("missing/records.lock"), 0.5, missingTimedOut),
              0);
    EXPECT_FALSE(missingTimedOut);
}

TEST(FileSystem, AFolderListsItsNamesAndARegularFileTellsItsAge) {
    Folder folder;
    write(folder.file("records.ini.Ab3dE9"), "half");
    write(folder.file("J\xC3\xBCrgen.ini"), "kept");
    fs::create_directory(fs::u8path(folder.file("replays")));
    std::vector<std::string> names;
    ASSERT_TRUE(FileSystem::listFolder(folder.path(), names));
    std::vector<std::string> real;
    for (const std::string& name : names) {
        if (name != "." && name != "..") {
            real.push_back(name);
        }
    }
    // A folder's listing has no promised order. Sorted by bytes, 'J' comes before 'r', and "rec"
    // before "rep".
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real,
              (std::vector<std::string>{"J\xC3\xBCrgen.ini", "records.ini.Ab3dE9", "replays"}));
    std::vector<std::string> none;
    EXPECT_FALSE(FileSystem::listFolder(folder.file("missing"), none));
    EXPECT_FALSE(FileSystem::listFolder("", none));

    // Written two hours ago, as a temporary left by a killed save.
    const std::string old = folder.file("records.ini.Ab3dE9");
    fs::last_write_time(fs::u8path(old), fs::file_time_type::clock::now() - std::chrono::hours(2));
    long long age = -1;
    ASSERT_TRUE(FileSystem::regularFileAge(old, age));
    // Two hours are 7200 seconds, so 7140 to 7260 passes; the minute either way allows for
    // rounding and a slow machine.
    EXPECT_GE(age, 2 * 3600 - 60);
    EXPECT_LE(age, 2 * 3600 + 60);
    // The variable still holds about 7200 from the check before, so the limit of 3600 also proves
    // that the call wrote a new value.
    ASSERT_TRUE(FileSystem::regularFileAge(folder.file("J\xC3\xBCrgen.ini"), age));
    EXPECT_LT(age, 3600);
    EXPECT_FALSE(FileSystem::regularFileAge(folder.file("replays"), age)) << "a folder";
    EXPECT_FALSE(FileSystem::regularFileAge(folder.file("missing"), age));

    // Neither a file nor a folder is a link or the null device.
    for (const std::string& name : {old, folder.file("replays")}) {
        EXPECT_FALSE(FileSystem::isLink(name)) << name;
        EXPECT_FALSE(FileSystem::isNullDevice(name)) << name;
    }
    EXPECT_FALSE(FileSystem::isLink(folder.file("missing")));
    const int fd = FileSystem::openForReading(old);
    ASSERT_GE(fd, 0);
    // The overload for an open descriptor has to agree with the one that takes a path.
    EXPECT_FALSE(FileSystem::isNullDevice(fd));
    FileSystem::close(fd);
}
