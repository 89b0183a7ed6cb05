// Opening a data file: a regular file is read whole or in part; anything else (a named pipe,
// a folder, a device) is refused without ever being read, and nothing blocks.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "TestSupport.h"
#include "assets/AssetFile.h"

namespace {

TEST(AssetFile, ReadsARegularFileWholeOrItsStart) {
    ScratchFolder folder;
    const Bytes contents = {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 255};
    const std::string path = folder.write("file", contents);
    AssetFile file(path);
    ASSERT_TRUE(file.isOpen()) << file.failure();
    Bytes read;
    EXPECT_TRUE(file.readStart(5, read));
    EXPECT_EQ(read, Bytes(contents.begin(), contents.begin() + 5));
    EXPECT_TRUE(file.readStart(100, read));
    EXPECT_EQ(read, contents);
    EXPECT_TRUE(file.readAll(read));
    EXPECT_EQ(read, contents);
}

TEST(AssetFile, RefusesWhatIsNotARegularFileWithoutReadingIt) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.file("folder"));
    // Fed with a whole file: a reader that opened the pipe would get every byte.
    PipeInPlace pipe(folder.file("pipe"), {'d', 'a', 't', 'a'});
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder.file("pipe"), "a named pipe, not a regular file"},
        {folder.file("folder"), "a folder, not a regular file"},
        {"/dev/null", "a device, not a regular file"},
        {folder.file("missing"), "No such file or directory"},
        {folder.file("missing/below"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AssetFile file(c.path);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(file.failure(), c.reason);
        Bytes read = {1};
        EXPECT_FALSE(file.readAll(read));
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(file.release(), nullptr);
    }
}

TEST(AssetFile, ReadsNoFileLargerThanAnyDataFileWhole) {
    ScratchFolder folder;
    const std::string path = folder.write("large", {});
    // A sparse file: its size without writing its bytes.
    std::filesystem::resize_file(path, AssetFile::maxBytes + 1);
    AssetFile file(path);
    Bytes read;
    // Its start can be read, to see what it is, but not the whole.
    EXPECT_TRUE(file.readStart(4, read));
    EXPECT_EQ(read, Bytes(4, 0));
    EXPECT_FALSE(file.readAll(read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(file.failure(), "67108865 bytes, more than the 64 MiB a data file may have");

    std::filesystem::resize_file(path, AssetFile::maxBytes);
    AssetFile largest(path);
    EXPECT_TRUE(largest.readAll(read)) << largest.failure();
    EXPECT_EQ(read.size(), AssetFile::maxBytes);
}

TEST(AssetFile, HandsItsDescriptorToAllegroFromTheStart) {
    ensureAllegro();
    ScratchFolder folder;
    AssetFile file(folder.write("file", {'a', 'b', 'c'}));
    Bytes read;
    ASSERT_TRUE(file.readAll(read));
    ALLEGRO_FILE* handle = file.release();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(al_fgetc(handle), 'a');
    EXPECT_EQ(al_fsize(handle), 3);
    al_fclose(handle);
    // Once handed over, the file is no longer this one's to give or read.
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.release(), nullptr);
}

TEST(AssetFile, NamesTheFormatAFileTurnsOutToBe) {
    const struct {
        Bytes start;
        const char* reason;
    } cases[] = {
        {{}, "the file is empty"},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}, "not a PNG but a JPEG image"},
        {{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'}, "not a PNG but a WAV sound"},
        {{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P'}, "not a PNG but a WebP image"},
        {{'O', 'g', 'g', 'S', 0}, "not a PNG but an Ogg file"},
        {{0, 1, 0, 0, 0, 12}, "not a PNG but a TrueType font"},
        {{'R', 'I', 'F', 'F'}, "not a PNG"},
        {{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}, "not a PNG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetFile::wrongFormat("a PNG", c.start), c.reason);
    }
}

} // namespace
