// The world preview tool, run as a separate process: its text output, its errors and the
// picture it draws.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "AssetFixtures.h"
#include "TestSupport.h"
#include "app/Options.h"
#include "store/NumberText.h"
#include "tiles/Block.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

#ifndef MIRELOCK_WORLDGEN
#error "MIRELOCK_WORLDGEN must name the built mirelock-worldgen tool"
#endif

namespace {

// Runs the built mirelock-worldgen through the shell and checks its exit code, its two output
// streams and the files it leaves behind. Nearly every check goes through runTool, which captures
// the streams in a scratch folder; gridLines then cuts the map out of the text. That map is
// compared with one built inside the test process, and the picture is compared pixel by pixel with
// one-colour textures from TextureFolder. LoneTool supplies a copy of the program that has no data
// near it. Exit codes follow one scheme: 0 for success, 1 for work that failed, 2 for bad
// arguments.
const int side = 50;
// Used as a set of characters, so the order carries no meaning here, unlike the symbols string in
// gridBuiltInProcess.
const std::string legalTiles = ".:=~%#";

using TempDir = ScratchFolder;

struct ToolRun {
    int status; // exit code, or -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// Wraps the text in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'. Empty text becomes '', which keeps an empty
// argument as an argument instead of letting it vanish.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

// A file that does not exist or is empty gives an empty string, not an error. runTool relies on
// this when stdout was redirected and no "out" file was made.
std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// stdoutRedirect, when given, sends the tool's stdout elsewhere instead of capturing it, e.g.
// ">/dev/full"; dataDir, when given, is the tool's MIRELOCK_DATA_DIR; tool is the program run.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& workDir = ".",
                const std::string& stdoutRedirect = "", const std::string& dataDir = "",
                const std::string& tool = MIRELOCK_WORLDGEN) {
    // The captured streams get a folder of their own, apart from workDir, so tests can demand that
    // the tool left its working directory empty.
    TempDir capture;
    // The && means that a failed cd keeps the tool from running; the status is then that of cd.
    std::string command = "cd " + quoted(workDir) + " && ";
    if (!dataDir.empty()) {
        // The assignment stands before the program name, so it holds for this one command and the
        // test's own environment is not changed.
        command += "MIRELOCK_DATA_DIR=" + quoted(dataDir) + " ";
    }
    command += quoted(tool);
    for (const std::string& argument : arguments) {
        command += " " + quoted(argument);
    }
    // stdoutRedirect goes in unquoted because the shell has to interpret it, as with ">&-". It
    // must therefore be shell syntax and not a plain file name.
    command += stdoutRedirect.empty() ? " >" + quoted(capture.path + "/out") : " " + stdoutRedirect;
    command += " 2>" + quoted(capture.path + "/err");
    int raw = std::system(command.c_str());
    // The wait status is that of the shell, which passes on the exit code of its last command. If
    // std::system itself fails and returns -1, WIFEXITED is false and the status is -1 too.
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, readFile(capture.path + "/out"), readFile(capture.path + "/err")};
}

// A final newline adds no empty line at the end, and a missing one goes unnoticed: "a\nb\n" and
// "a\nb" both give two lines. A test that cares about the last newline has to look at the text
// itself.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> gridLines(const std::string& out) {
    std::vector<std::string> lines = linesOf(out);
    // The minimum lets resize only shorten. Without it, short output would be padded with empty
    // lines up to 50 and would look like a full grid.
    lines.resize(std::min<size_t>(lines.size(), side));
    return lines;
}

// The grid that the game builds for the seed, in the tool's characters.
std::vector<std::string> gridBuiltInProcess(unsigned int seed) {
    ensureAllegro();
    const WorldTextures textures;
    const std::string symbols = ".#~:=%"; // the order of the Map constructor's tile textures
    std::list<Entity*> actors;
    Map* world = textures.newWorld(seed, actors, 1920, 1080);
    // The '?' is no legal tile, so a tile whose texture matches none of the six stays visible and
    // makes the comparison with the tool's output fail.
    std::vector<std::string> grid(side, std::string(side, '?'));
    for (int column = 0; column < side; column++) {
        for (int row = 0; row < side; row++) {
            for (int kind = 0; kind < 6; kind++) {
                // Tiles are recognised by the identity of their texture pointer, so the map must
                // be built from this same textures object. The map is addressed as (column, row)
                // but the text as [row][column], because each string is one printed row.
                if (world->tileAt(column, row)->getTexture() == textures.at(kind)) {
                    grid[row][column] = symbols[kind];
                }
            }
        }
    }
    delete world;
    return grid;
}

TEST(WorldgenTool, PrintsTheGridThatTheGameBuildsForTheSeed) {
    // regex_match needs the whole line to fit: a kind, then two numbers with exactly two decimals,
    // each possibly negative, such as "zombie 12.50 -3.00".
    const std::regex actorLine("(player|zombie|skeleton) -?[0-9]+\\.[0-9]{2} -?[0-9]+\\.[0-9]{2}");
    // The last seed is the largest 32-bit unsigned value, so a tool that reads seeds as signed
    // numbers would be caught here.
    for (unsigned int seed : {0u, 1u, 77u, 4294967295u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        ToolRun run = runTool({std::to_string(seed)});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Stops the test before back() is called on an empty string, which is undefined.
        ASSERT_FALSE(run.out.empty());
        EXPECT_EQ(run.out.back(), '\n');
        std::vector<std::string> lines = linesOf(run.out);
        // Guards the indexing of lines[row] below; an ASSERT leaves the test at once, while an
        // EXPECT would go on.
        ASSERT_GE(lines.size(), (size_t)side);
        for (int row = 0; row < side; row++) {
            const std::string& line = lines[row];
            ASSERT_EQ(line.size(), (size_t)side) << "row " << row;
            EXPECT_EQ(line.find_first_not_of(legalTiles), std::string::npos) << line;
            EXPECT_EQ(line.front(), '#');
            EXPECT_EQ(line.back(), '#');
            if (row == 0 || row == side - 1) {
                EXPECT_EQ(line, std::string(side, '#'));
            }
        }
        EXPECT_EQ(gridLines(run.out), gridBuiltInProcess(seed));
        // Everything after the 50 grid rows must be an actor line, so a stray message on stdout
        // fails the test.
        for (size_t i = side; i < lines.size(); i++) {
            EXPECT_TRUE(std::regex_match(lines[i], actorLine)) << lines[i];
        }
    }
}

TEST(WorldgenTool, SameSeedSameWorldOtherSeedsOtherWorlds) {
    EXPECT_EQ(runTool({"42"}).out, runTool({"42"}).out);
    EXPECT_EQ(runTool({"007"}).out, runTool({"7"}).out);
    // Leading zeros never make a seed too long.
    EXPECT_EQ(runTool({"00000000042"}).out, runTool({"42"}).out);
    EXPECT_EQ(runTool({"0000000000004294967295"}).out, runTool({"4294967295"}).out);
    EXPECT_EQ(runTool({"000000000000"}).out, runTool({"0"}).out);
    // Seeds from 1: the C library takes seed 0 as seed 1.
    std::vector<std::vector<std::string>> grids;
    for (int seed = 1; seed <= 6; seed++) {
        std::vector<std::string> grid = gridLines(runTool({std::to_string(seed)}).out);
        // Each grid is compared with all the earlier ones, which makes 15 pairs for six seeds.
        // Only the maps are compared, so a difference in the actors alone would not count.
        for (const auto& earlier : grids) {
            EXPECT_NE(grid, earlier) << "seed " << seed;
        }
        grids.push_back(grid);
    }
}

// A seed shared from the tool must start the game on the same world, and the other way round.
TEST(WorldgenTool, TakesExactlyTheSeedsTheGameTakes) {
    // Shows that the length of a seed has no limit of its own. The shell receives the whole
    // command as one argument, which Linux limits to 128 KiB with 4 KiB pages, so 100000 digits
    // and the paths still fit.
    const std::string manyZeros(100000, '0');
    const std::vector<std::string> seeds = {"0",
                                            "1",
                                            "00000000001",
                                            "4294967295",
                                            "4294967296",
                                            "0004294967295",
                                            manyZeros,
                                            manyZeros + "7",
                                            "99999999999999999999",
                                            "",
                                            "-1",
                                            "+1",
                                            " 5",
                                            "12a",
                                            "0x10"};
    for (const std::string& seed : seeds) {
        // Only the first 24 characters are shown, with the full length beside them, so a failure
        // on the long seeds does not flood the log.
        SCOPED_TRACE("seed '" + seed.substr(0, 24) + "' of " + std::to_string(seed.size()) +
                     " characters");
        const char* arguments[] = {"mirelock", "--seed", seed.c_str()};
        const Options options = Options::parse(3, arguments);
        // The game's own parser, called in this process, is the reference: a seed counts as taken
        // when parsing ends in the Play action.
        const bool gameTakes = options.action() == Options::Play;
        const ToolRun run = runTool({seed});
        EXPECT_EQ(run.status == 0, gameTakes) << run.err << options.error();
        if (gameTakes && run.status == 0) {
            // Running the tool again with the number the game parsed shows that both read the same
            // value, not just that both accept it. For "0004294967295" the second run gets
            // "4294967295".
            EXPECT_EQ(run.out, runTool({std::to_string(options.seed())}).out);
        }
    }
    // The cases above are not all taken, nor all refused.
    unsigned int seed = 0;
    // This seed has eleven characters, one more than the largest seed, yet its value is 1, so
    // length alone must not decide. The refused 4294967296 is 2^32, one past the largest 32-bit
    // value.
    EXPECT_TRUE(NumberText::parseSeed("00000000001", seed));
    EXPECT_EQ(seed, 1u);
    EXPECT_FALSE(NumberText::parseSeed("4294967296", seed));
}

TEST(WorldgenTool, AnswersHelpAndVersionAndTakesASeedAfterDoubleDash) {
    TempDir scratch;
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"7", "--help"}}) {
        const ToolRun run = runTool(arguments, scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the text starts with this prefix.
        EXPECT_EQ(run.out.rfind("usage: mirelock-worldgen ", 0), 0u) << run.out;
        for (const char* option : {"--png FILE.png", "--help", "--version"}) {
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
        }
    }
    const ToolRun version = runTool({"--version"}, scratch.path);
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, Options::versionText("mirelock-worldgen"));
    EXPECT_EQ(version.out.rfind(std::string("mirelock-worldgen ") + MIRELOCK_VERSION + "\n", 0),
              0u);

    const ToolRun plain = runTool({"7"}, scratch.path);
    const ToolRun dashed = runTool({"--", "7"}, scratch.path);
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    EXPECT_EQ(dashed.out, plain.out);
    // Without this, two runs that both printed nothing would pass the comparison above.
    EXPECT_FALSE(plain.out.empty());
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path)) << "nothing is written";
}

TEST(WorldgenTool, RejectsBadArgumentsWithAUsageLine) {
    // Neighbouring cases mark the borders: leading zeros do not hide a value that is too large, a
    // bare "png" without its dot is no PNG name, and --help does not excuse an unknown option,
    // although "7 --help" is accepted elsewhere.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"-1"},
        {"+1"},
        {"4294967296"},
        {"99999999999999999999"},
        {"12x"},
        {" 12"},
        {"12 "},
        {"1.5"},
        {"0x10"},
        {"1", "2"},
        {"1", "--bogus"},
        {"--bogus"},
        {"1", "--png"},
        {"--png", "world.png"},
        {"1", "--png", "a.png", "--png", "b.png"},
        {"000004294967296"},
        // The picture is always a PNG.
        {"1", "--png", "world.jpg"},
        {"1", "--png", "world.unknown"},
        {"1", "--png", "world.png.bmp"},
        {"1", "--png", "png"},
        {"1", "--png", "world"},
        // "--" ends the options: what follows is the seed, never an option.
        {"--", "--help"},
        {"--", "1", "--png", "a.png"},
        {"--help", "--bogus"},
        {"--version", "1", "2"},
    };
    TempDir scratch;
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& argument : arguments) {
            // The brackets make empty arguments and spaces visible: {""} is shown as [] and {"12
            // "} as [12 ].
            shown += "[" + argument + "] ";
        }
        SCOPED_TRACE(shown);
        ToolRun run = runTool(arguments, scratch.path);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("usage: ", 0), 0u) << run.err;
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        // The scratch folder is shared by the cases, so a file left by one of them fails the later
        // ones too; the first failure names the culprit.
        EXPECT_TRUE(std::filesystem::is_empty(scratch.path)) << "nothing is written";
    }
}

// A data folder with one-colour stand-ins for the game's tile textures, each of its own pixel
// size, so that the picture shows which texture every tile was drawn with.
class TextureFolder {
  public:
    struct Texture {
        char symbol;
        const char* file;
        int width;
        int height;
        unsigned char r, g, b;
    };
    // The symbols tie each file to the tool's text output. All six colours differ, and a flat
    // colour stays the same when scaled, so a pixel identifies its texture even when a 1x1 or a
    // 64x64 image is fitted to a 16-pixel tile.
    static constexpr Texture textures[6] = {
        {'.', "dirt.png", 8, 8, 120, 80, 40},  {'#', "stone.png", 32, 32, 128, 128, 128},
        {'~', "water.png", 3, 5, 30, 60, 200}, {':', "sand.png", 64, 64, 230, 210, 140},
        {'=', "gravel.png", 1, 1, 90, 80, 70}, {'%', "lava.png", 16, 16, 220, 80, 10},
    };

    // Where in dir the assets folder goes, e.g. "share/mirelock/".
    explicit TextureFolder(const std::string& below = "") {
        // Allegro has to be running before the bitmaps are made. Tests that own a TextureFolder
        // also rely on this when they load pictures themselves.
        ensureAllegro();
        // A game's data folder holds fonts too; the tool needs none.
        std::filesystem::create_directories(dir.path + "/" + below + "assets/fonts");
        std::string folder = dir.path + "/" + below + "assets/textures/";
        std::filesystem::create_directories(folder);
        for (const Texture& t : textures) {
            ALLEGRO_BITMAP* bitmap = al_create_bitmap(t.width, t.height);
            al_set_target_bitmap(bitmap);
            al_clear_to_color(al_map_rgb(t.r, t.g, t.b));
            al_set_target_bitmap(nullptr);
            al_save_bitmap((folder + t.file).c_str(), bitmap);
            al_destroy_bitmap(bitmap);
        }
    }

    // Initialised before the constructor's body runs, so the body can already use dir.path. Tests
    // read it as the working directory, the data folder or the installation prefix.
    TempDir dir;
};

TEST(WorldgenTool, DrawsTheWholeWorldWithTheGameTexturesAt16PixelsPerTile) {
    TextureFolder folder;
    // The same folder serves as working directory and as data folder, so the relative name
    // world.png lands beside assets.
    ToolRun run = runTool({"9", "--png", "world.png"}, folder.dir.path, "", folder.dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> grid = gridLines(run.out);
    EXPECT_EQ(grid, gridLines(runTool({"9"}).out)) << "the textures do not change the world";

    ALLEGRO_BITMAP* picture = al_load_bitmap((folder.dir.path + "/world.png").c_str());
    ASSERT_NE(picture, nullptr);
    // 50 tiles of 16 pixels make 800.
    EXPECT_EQ(al_get_bitmap_width(picture), 800);
    EXPECT_EQ(al_get_bitmap_height(picture), 800);
    ASSERT_EQ(grid.size(), (size_t)side);
    // Bad samples are counted and reported once. With 9 samples on each of 2500 tiles, a check per
    // sample could print 22500 failures.
    int wrong = 0;
    for (int row = 0; row < side; row++) {
        for (int column = 0; column < side; column++) {
            const TextureFolder::Texture* expected = nullptr;
            for (const auto& t : TextureFolder::textures) {
                if (t.symbol == grid[row][column]) {
                    expected = &t;
                }
            }
            ASSERT_NE(expected, nullptr);
            // The tile's corners and centre all show its texture.
            for (int dx : {0, 8, 15}) {
                for (int dy : {0, 8, 15}) {
                    unsigned char r, g, b;
                    // The tile at column 3, row 2 begins at pixel (48, 32), and its samples reach
                    // to (63, 47). Offsets 0 and 15 are its outermost pixels, so a tile shifted by
                    // a single pixel shows up wherever its neighbour has another texture.
                    al_unmap_rgb(al_get_pixel(picture, column * 16 + dx, row * 16 + dy), &r, &g,
                                 &b);
                    wrong += r != expected->r || g != expected->g || b != expected->b;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    al_destroy_bitmap(picture);
}

// A copy of the tool in a folder of its own, with no game data beside it or above it.
class LoneTool {
  public:
    LoneTool() {
        std::filesystem::create_directories(root.path + "/bin");
        // The copy keeps the attributes of the original, so it can be executed.
        std::filesystem::copy_file(MIRELOCK_WORLDGEN, path);
    }
    // Must stay declared before path: members are initialised in the order of declaration, and
    // path is built from root.path.
    TempDir root;
    const std::string path = root.path + "/bin/mirelock-worldgen";
};

TEST(WorldgenTool, FailsWithOneLineWhenThePictureCannotBeMade) {
    TextureFolder folder;
    std::filesystem::create_directory(folder.dir.path + "/taken.png");
    TempDir empty;
    LoneTool lone;
    TextureFolder damaged;
    // Only one of the six textures is damaged, so the tool has to notice a single bad file among
    // good ones.
    std::filesystem::resize_file(damaged.dir.path + "/assets/textures/sand.png", 100);
    // For the cases that use the built tool, workDir is also passed as MIRELOCK_DATA_DIR. The lone
    // copy gets no data folder, which is what makes its textures missing.
    const struct {
        const char* name;
        std::string workDir;
        std::string file;
        std::string tool;
    } cases[] = {
        {"folder missing", folder.dir.path, "no-such-folder/world.png", MIRELOCK_WORLDGEN},
        {"file is a folder", folder.dir.path, "taken.png", MIRELOCK_WORLDGEN},
        {"textures missing", empty.path, "world.png", lone.path},
        {"texture damaged", damaged.dir.path, "world.png", MIRELOCK_WORLDGEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The data is named by MIRELOCK_DATA_DIR: a working directory's is never read.
        ToolRun run = runTool({"9", "--png", c.file}, c.workDir, "",
                              c.tool == lone.path ? "" : c.workDir, c.tool);
        EXPECT_EQ(run.status, 1);
        // Nothing may reach stdout when the picture fails, so the tool has to finish the picture
        // before it prints the world.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find("mirelock-worldgen: "), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(empty.path + "/world.png"));
    EXPECT_FALSE(std::filesystem::exists(damaged.dir.path + "/world.png"));
}

TEST(WorldgenTool, FindsTheGameDataWhereTheGameDoes) {
    // Holds no game data, so a picture made from here proves that the data was found by way of the
    // variable or the program's own location.
    TempDir elsewhere;
    TextureFolder named;
    // An installed tree: the tool in prefix/bin, the data in prefix/share/mirelock.
    TextureFolder installed("share/mirelock/");
    std::filesystem::create_directories(installed.dir.path + "/bin");
    const std::string installedTool = installed.dir.path + "/bin/mirelock-worldgen";
    std::filesystem::copy_file(MIRELOCK_WORLDGEN, installedTool);
    LoneTool lone;
    const struct {
        const char* name;
        std::string dataDir;
        std::string tool;
    } cases[] = {
        {"MIRELOCK_DATA_DIR", named.dir.path, MIRELOCK_WORLDGEN},
        {"beside an installed program", "", installedTool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = runTool({"9", "--png", "world.png"}, elsewhere.path, "", c.dataDir, c.tool);
        ASSERT_EQ(run.status, 0) << run.err;
        ALLEGRO_BITMAP* picture = al_load_bitmap((elsewhere.path + "/world.png").c_str());
        ASSERT_NE(picture, nullptr);
        // The corner is the ring of stone, drawn with the stand-in's grey.
        unsigned char r, g, b;
        al_unmap_rgb(al_get_pixel(picture, 8, 8), &r, &g, &b);
        EXPECT_EQ(r, 128);
        EXPECT_EQ(g, 128);
        EXPECT_EQ(b, 128);
        al_destroy_bitmap(picture);
        // Both cases write to the same path; without the removal, the first picture could pass for
        // the second one's result.
        std::filesystem::remove(elsewhere.path + "/world.png");
    }

    // A working directory holding data is not looked at, as the game does not.
    TextureFolder stranger;
    const ToolRun fromStranger =
        runTool({"9", "--png", "world.png"}, stranger.dir.path, "", "", lone.path);
    EXPECT_EQ(fromStranger.status, 1) << fromStranger.err;
    EXPECT_FALSE(std::filesystem::exists(stranger.dir.path + "/world.png"));

    // Found nowhere: the one line names every place looked at, as the game's does.
    ToolRun run = runTool({"9", "--png", "world.png"}, elsewhere.path, "", "", lone.path);
    EXPECT_EQ(run.status, 1);
    // The places follow from where the program lies. For a tool in /x/bin they are, in this order,
    // /x/share/mirelock, /x/bin and /x. The whole text is compared, so the order and the final
    // newline count as well.
    EXPECT_EQ(run.err, "mirelock-worldgen: cannot find the game's data (assets/textures and "
                       "assets/fonts) in " +
                           lone.root.path + "/share/mirelock, " + lone.root.path + "/bin, " +
                           lone.root.path + "\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path + "/world.png"));
}

TEST(WorldgenTool, APictureNameEndsInPngInAnyCase) {
    TextureFolder folder;
    ToolRun run = runTool({"9", "--png", "WORLD.PNG"}, folder.dir.path, "", folder.dir.path);
    EXPECT_EQ(run.status, 0) << run.err;
    // The file is opened under the exact name given, so on a case-sensitive file system a tool
    // that changed the name to lower case would fail here.
    ALLEGRO_BITMAP* picture = al_load_bitmap((folder.dir.path + "/WORLD.PNG").c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(al_get_bitmap_width(picture), 800);
    al_destroy_bitmap(picture);
}

TEST(WorldgenTool, FailsWithOneLineWhenTheWorldCannotBePrinted) {
    TextureFolder folder;
    // Writing to /dev/full fails with "no space left", and ">&-" starts the tool with stdout
    // closed. A buffered stream may learn of either only when it is flushed, so the tool has to
    // check after the last write. In the third case the picture succeeds, yet the run must still
    // report failure.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string stdoutRedirect;
    } cases[] = {
        {"disk full", {"9"}, ">/dev/full"},
        {"stdout closed", {"9"}, ">&-"},
        {"disk full after the picture", {"9", "--png", "world.png"}, ">/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = runTool(c.arguments, folder.dir.path, c.stdoutRedirect, folder.dir.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "mirelock-worldgen: cannot write the world to stdout\n");
    }
}

TEST(WorldgenTool, HelpGoesToStdoutAndFailsWithOneLineWhenItCannot) {
    TextureFolder folder;
    ToolRun shown = runTool({"--help"}, folder.dir.path);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out.rfind("usage: mirelock-worldgen SEED", 0), 0u) << shown.out;
    EXPECT_EQ(shown.err, "");
    // The reasons are the C library's English messages for ENOSPC and EBADF, so the expected text
    // depends on the system's error being passed on, unlike the fixed message used when the world
    // cannot be printed.
    const struct {
        const char* redirect;
        const char* reason;
    } cases[] = {
        {">/dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirect);
        ToolRun run = runTool({"--help"}, folder.dir.path, c.redirect);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("mirelock-worldgen: cannot write to standard output: ") +
                               c.reason + "\n");
    }
}

} // namespace
