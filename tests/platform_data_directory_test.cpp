// Finding the game's data folder: the order of the places, what counts as the data, and the
// failure that names every place.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/DataDirectory.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder tree under /tmp, removed with everything in it.
class DataDirectoryTest : public testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/mirelock-data-XXXXXX";
        root = mkdtemp(name);
    }
    void TearDown() override { fs::remove_all(root); }

    // Gives folder an assets folder with textures and fonts; returns folder.
    std::string withData(const std::string& folder) {
        fs::create_directories(root + "/" + folder + "/assets/textures");
        fs::create_directories(root + "/" + folder + "/assets/fonts");
        return root + "/" + folder;
    }
    std::string folder(const std::string& name) {
        fs::create_directories(root + "/" + name);
        return root + "/" + name;
    }

    std::string root;
};

TEST_F(DataDirectoryTest, EachPlaceIsFoundAndEarlierPlacesWin) {
    // The tree: an installed program in prefix/bin with its data in prefix/share/mirelock,
    // and a build tree with the program in tree/build and the data in tree.
    const struct {
        const char* name;
        std::vector<std::string> withData; // folders under root holding the data
        bool override;                     // MIRELOCK_DATA_DIR names root/custom
        std::string program;               // under root
        std::string prefix;                // expected; "" for the working directory
    } cases[] = {
        {"override",
         {"custom", "work", "prefix/share/mirelock"},
         true,
         "prefix/bin/mirelock",
         "custom/"},
        {"working directory", {"work", "prefix/share/mirelock"}, false, "prefix/bin/mirelock", ""},
        {"working directory before program",
         {"work", "prefix/share/mirelock"},
         true,
         "prefix/bin/mirelock",
         ""},
        {"installed tree",
         {"prefix/share/mirelock", "prefix/bin", "prefix"},
         false,
         "prefix/bin/mirelock",
         "prefix/share/mirelock/"},
        {"beside the program",
         {"prefix/bin", "prefix"},
         false,
         "prefix/bin/mirelock",
         "prefix/bin/"},
        {"build tree", {"tree"}, false, "tree/build/mirelock", "tree/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& data : c.withData) {
            withData(data);
        }
        const std::string work = folder("work");
        const std::string custom = folder("custom");
        folder("prefix/bin");
        folder("tree/build");
        DataDirectory data = DataDirectory::locate(c.override ? custom.c_str() : nullptr, work,
                                                   root + "/" + c.program);
        ASSERT_TRUE(data.found()) << data.failure();
        EXPECT_EQ(data.prefix(), c.prefix.empty() ? "" : root + "/" + c.prefix);
    }
}

TEST_F(DataDirectoryTest, FailureNamesEveryPlaceInOrder) {
    const std::string work = folder("work");
    const std::string custom = folder("custom");
    folder("opt/bin");
    DataDirectory data = DataDirectory::locate(custom.c_str(), work, root + "/opt/bin/mirelock");
    EXPECT_FALSE(data.found());
    const std::vector<std::string> places = {
        custom + " (MIRELOCK_DATA_DIR)", work + " (working directory)",
        root + "/opt/share/mirelock", root + "/opt/bin", root + "/opt"};
    EXPECT_EQ(data.places(), places);
    EXPECT_EQ(data.failure(), "cannot find the game's data (assets/textures and assets/fonts) in " +
                                  places[0] + ", " + places[1] + ", " + places[2] + ", " +
                                  places[3] + ", " + places[4]);
    EXPECT_EQ(data.failure().find('\n'), std::string::npos);
}

TEST_F(DataDirectoryTest, UnsetOrEmptyOverrideAndUnknownProgramAreSkipped) {
    const std::string work = folder("work");
    for (const char* unset : {(const char*)nullptr, ""}) {
        DataDirectory data = DataDirectory::locate(unset, work, "");
        EXPECT_FALSE(data.found());
        EXPECT_EQ(data.places(), std::vector<std::string>{work + " (working directory)"});
    }
}

TEST_F(DataDirectoryTest, APlaceIsNamedOnceWhenTwoAreTheSameFolder) {
    // The program lies in the working directory: its folder is the working directory.
    const std::string work = folder("work");
    DataDirectory data = DataDirectory::locate(nullptr, work, work + "/mirelock");
    const std::vector<std::string> places = {work + " (working directory)",
                                             root + "/share/mirelock", root};
    EXPECT_EQ(data.places(), places);
}

TEST_F(DataDirectoryTest, OnlyAnAssetsFolderWithTexturesAndFontsCounts) {
    // Some other project's assets folder in the working directory does not hide the game's.
    const std::string work = folder("work");
    fs::create_directories(work + "/assets/images");
    fs::create_directories(work + "/assets/textures");
    EXPECT_FALSE(DataDirectory::holdsData(work));
    const std::string data = withData("tree");
    EXPECT_TRUE(DataDirectory::holdsData(data));
    folder("tree/build");
    DataDirectory found = DataDirectory::locate(nullptr, work, data + "/build/mirelock");
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.prefix(), data + "/");
    // A file named like the folder is not the folder.
    fs::remove_all(data + "/assets/fonts");
    { std::ofstream(data + "/assets/fonts") << "not a folder"; }
    EXPECT_FALSE(DataDirectory::holdsData(data));
    EXPECT_FALSE(DataDirectory::holdsData(root + "/missing"));
}

TEST_F(DataDirectoryTest, ThisProgramIsKnownToTheKernel) {
    const std::string program = DataDirectory::executablePath();
    ASSERT_FALSE(program.empty());
    EXPECT_TRUE(fs::path(program).is_absolute());
    EXPECT_TRUE(fs::is_regular_file(program));
}

} // namespace
