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

// Changes the working directory, and back when destroyed.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::string& folder) : saved(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(saved); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    fs::path saved;
};

// Where an installed tree's data lies under root, its program being root/prefix/bin/mirelock.
std::string installedData() {
    return (fs::path("prefix/bin") / DataDirectory::installedFromProgram).lexically_normal();
}

TEST_F(DataDirectoryTest, EachPlaceIsFoundAndEarlierPlacesWin) {
    // The tree: an installed program in prefix/bin with its data where the install puts it,
    // and a build tree with the program in tree/build and the data in tree. The working
    // directory "work" always holds data of its own, which is never taken.
    const std::string installed = installedData();
    const struct {
        const char* name;
        std::vector<std::string> withData; // folders under root holding the data
        bool commandLine;                  // --data-dir names root/given
        bool override;                     // MIRELOCK_DATA_DIR names root/custom
        std::string program;               // under root
        std::string prefix;                // expected
    } cases[] = {
        {"command line",
         {"given", "custom", installed},
         true,
         true,
         "prefix/bin/mirelock",
         "given/"},
        {"command line without data, then override",
         {"custom", installed},
         true,
         true,
         "prefix/bin/mirelock",
         "custom/"},
        {"override", {"custom", installed}, false, true, "prefix/bin/mirelock", "custom/"},
        {"installed tree before a working directory's data",
         {installed, "prefix/bin", "prefix"},
         false,
         false,
         "prefix/bin/mirelock",
         installed + "/"},
        {"beside the program",
         {"prefix/bin", "prefix"},
         false,
         false,
         "prefix/bin/mirelock",
         "prefix/bin/"},
        {"build tree", {"tree"}, false, false, "tree/build/mirelock", "tree/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& data : c.withData) {
            withData(data);
        }
        withData("work");
        const std::string given = folder("given");
        const std::string custom = folder("custom");
        folder("prefix/bin");
        folder("tree/build");
        const CurrentFolder inWork(root + "/work");
        DataDirectory data =
            DataDirectory::locate(c.commandLine ? given : "", c.override ? custom.c_str() : nullptr,
                                  root + "/" + c.program);
        ASSERT_TRUE(data.found()) << data.failure();
        EXPECT_EQ(data.prefix(), root + "/" + c.prefix);
    }
}

TEST_F(DataDirectoryTest, TheWorkingDirectoryIsNeverTaken) {
    // An installed program without its data, started from a folder that holds some.
    withData("work");
    folder("opt/bin");
    const CurrentFolder inWork(root + "/work");
    DataDirectory data = DataDirectory::locate("", nullptr, root + "/opt/bin/mirelock");
    EXPECT_FALSE(data.found());
    for (const std::string& place : data.places()) {
        EXPECT_EQ(place.find("/work"), std::string::npos) << place;
    }
}

TEST_F(DataDirectoryTest, FailureNamesEveryPlaceInOrder) {
    const std::string given = folder("given");
    const std::string custom = folder("custom");
    folder("opt/bin");
    DataDirectory data = DataDirectory::locate(given, custom.c_str(), root + "/opt/bin/mirelock");
    EXPECT_FALSE(data.found());
    const std::vector<std::string> places = {
        given + " (--data-dir)", custom + " (MIRELOCK_DATA_DIR)",
        (fs::path(root + "/opt/bin") / DataDirectory::installedFromProgram).lexically_normal(),
        root + "/opt/bin", root + "/opt"};
    EXPECT_EQ(data.places(), places);
    EXPECT_EQ(data.failure(), "cannot find the game's data (assets/textures and assets/fonts) in " +
                                  places[0] + ", " + places[1] + ", " + places[2] + ", " +
                                  places[3] + ", " + places[4]);
    EXPECT_EQ(data.failure().find('\n'), std::string::npos);
}

TEST_F(DataDirectoryTest, UnsetOrEmptyOverrideAndUnknownProgramAreSkipped) {
    for (const char* unset : {(const char*)nullptr, ""}) {
        DataDirectory data = DataDirectory::locate("", unset, "");
        EXPECT_FALSE(data.found());
        EXPECT_EQ(data.places(), std::vector<std::string>{});
    }
}

TEST_F(DataDirectoryTest, APlaceIsNamedOnceWhenTwoAreTheSameFolder) {
    // The variable names the program's own folder.
    const std::string bin = folder("bin");
    DataDirectory data = DataDirectory::locate("", bin.c_str(), bin + "/mirelock");
    const std::vector<std::string> places = {
        bin + " (MIRELOCK_DATA_DIR)",
        (fs::path(bin) / DataDirectory::installedFromProgram).lexically_normal(), root};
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
    const CurrentFolder inWork(work);
    DataDirectory found = DataDirectory::locate("", nullptr, data + "/build/mirelock");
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
