// Prints the world that a seed generates, as the game builds it on Play, and can draw it
// into a PNG with the game's textures.
//
//   mirelock-worldgen SEED [--png FILE.png]
//   mirelock-worldgen --help | --version
//
// stdout: 50 lines of 50 characters, row 0 (top) first: '.' dirt, ':' sand, '=' gravel,
// '~' water, '%' lava, '#' stone; then one line per actor: "player X Y", "zombie X Y" or
// "skeleton X Y".

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include "actors/Player.h"
#include "actors/Skeleton.h"
#include "actors/Zombie.h"
#include "app/Options.h"
#include "assets/TextureFile.h"
#include "platform/DataDirectory.h"
#include "platform/StandardOutput.h"
#include "store/NumberText.h"
#include "world/Map.h"
#include "world/WorldTextures.h"

namespace {

const char* const usage = "usage: mirelock-worldgen SEED [--png FILE.png]  "
                          "(SEED: 0 to 4294967295)";
const char* const helpText =
    "Prints the world that Mirelock builds from SEED, the seed that 'mirelock --seed SEED'\n"
    "plays: 50 lines of 50 tiles, the top row first ('.' dirt, ':' sand, '=' gravel,\n"
    "'~' water, '%' lava, '#' stone), then one line per actor ('player X Y',\n"
    "'zombie X Y', 'skeleton X Y').\n"
    "\n"
    "Options:\n"
    "  --png FILE.png  also draw the world into FILE.png with the game's textures\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "  --              end the options (a seed may follow)\n"
    "\n"
    "Exit status: 0 when the world was printed, 1 when the textures or the picture\n"
    "fail, 2 for a bad command line.\n";
const int tileSize = 64;
const int screenWidth = 1920;
const int screenHeight = 1080;
const int pngTileSize = 16;

// The kinds of tile in the order of the world's textures, with the character that stands for
// each.
const int tileKinds = 6;
const char tileSymbols[tileKinds] = {'.', '#', '~', ':', '=', '%'};

struct Arguments {
    enum Action { World, Help, Version };
    Action action = World;
    unsigned int seed = 0;
    std::string pngFile; // empty: no picture
};

// The picture is always a PNG, so its name says so (in any case).
bool namesPng(const std::string& file) {
    const std::string extension = ".png";
    if (file.size() < extension.size()) {
        return false;
    }
    std::string end = file.substr(file.size() - extension.size());
    for (char& c : end) {
        c = (char)std::tolower((unsigned char)c);
    }
    return end == extension;
}

// The whole command line is checked before --help or --version acts.
bool parseArguments(int argc, char** argv, Arguments& options) {
    bool haveSeed = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        std::string argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            options.action = options.action == Arguments::World ? Arguments::Help : options.action;
        } else if (!optionsEnded && argument == "--version") {
            options.action =
                options.action == Arguments::World ? Arguments::Version : options.action;
        } else if (!optionsEnded && argument == "--png") {
            if (!options.pngFile.empty() || i + 1 >= argc || !namesPng(argv[i + 1])) {
                return false;
            }
            options.pngFile = argv[++i];
        } else if (haveSeed || !NumberText::parseSeed(argument, options.seed)) {
            return false;
        } else {
            haveSeed = true;
        }
    }
    return haveSeed || options.action != Arguments::World;
}

char symbolOf(const Block* tile, const WorldTextures& textures) {
    for (int kind = 0; kind < tileKinds; kind++) {
        if (tile->getTexture() == textures.at(kind)) {
            return tileSymbols[kind];
        }
    }
    return '?';
}

void printWorld(const Map& world, const WorldTextures& textures, const std::list<Entity*>& actors) {
    for (int row = 0; row < world.getMapHeight(); row++) {
        std::string line;
        for (int column = 0; column < world.getMapWidth(); column++) {
            line += symbolOf(world.tileAt(column, row), textures);
        }
        std::printf("%s\n", line.c_str());
    }
    for (Entity* actor : actors) {
        const char* name = "actor";
        if (dynamic_cast<Player*>(actor) != nullptr) {
            name = "player";
        } else if (dynamic_cast<Zombie*>(actor) != nullptr) {
            name = "zombie";
        } else if (dynamic_cast<Skeleton*>(actor) != nullptr) {
            name = "skeleton";
        }
        std::printf("%s %.2f %.2f\n", name, actor->getXPos(), actor->getYPos());
    }
}

// Draws every tile through its own display routine into an 800x800 picture.
bool savePicture(const Map& world, const std::string& file) {
    ALLEGRO_BITMAP* picture =
        al_create_bitmap(world.getMapWidth() * pngTileSize, world.getMapHeight() * pngTileSize);
    if (picture == nullptr) {
        return false;
    }
    ALLEGRO_BITMAP* previousTarget = al_get_target_bitmap();
    al_set_target_bitmap(picture);
    // Drawing blends every texture over what lies below it, and a new bitmap's pixels are
    // unset: start from opaque black.
    al_clear_to_color(al_map_rgb(0, 0, 0));
    for (int column = 0; column < world.getMapWidth(); column++) {
        for (int row = 0; row < world.getMapHeight(); row++) {
            world.tileAt(column, row)->display(column, row, pngTileSize);
        }
    }
    al_set_target_bitmap(previousTarget);
    bool saved = al_save_bitmap(file.c_str(), picture);
    al_destroy_bitmap(picture);
    return saved;
}

// The game's tile textures from the data folder (a prefix as DataDirectory gives it), or 1x1
// stand-ins when only the text is wanted; 1x1 stand-ins for the actors. Loading stops at the
// first texture that fails, which is named on stderr with the reason.
WorldTextures makeTextures(bool tilesFromFiles, const std::string& dataPrefix) {
    bool failed = false;
    return WorldTextures([tilesFromFiles, &dataPrefix, &failed](WorldTextures::Texture texture) {
        if (texture > WorldTextures::LavaTexture || !tilesFromFiles) {
            return WorldTextures::blank(1);
        }
        if (failed) {
            return (ALLEGRO_BITMAP*)nullptr;
        }
        std::string file = dataPrefix + "assets/textures/" + WorldTextures::fileName(texture);
        std::string failure;
        ALLEGRO_BITMAP* bitmap = loadTextureFile(file, failure);
        if (bitmap == nullptr) {
            std::fprintf(stderr, "mirelock-worldgen: cannot load texture %s: %s\n", file.c_str(),
                         failure.c_str());
            failed = true;
        }
        return bitmap;
    });
}

int run(const Arguments& options) {
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    // The picture is drawn with the game's textures, found where the game finds them.
    std::string dataPrefix;
    if (!options.pngFile.empty()) {
        const DataDirectory data = DataDirectory::locateForThisProcess();
        if (!data.found()) {
            std::fprintf(stderr, "mirelock-worldgen: %s\n", data.failure().c_str());
            return 1;
        }
        dataPrefix = data.prefix();
    }
    const WorldTextures textures = makeTextures(!options.pngFile.empty(), dataPrefix);
    if (!textures.complete()) {
        return 1;
    }

    std::list<Entity*> actors;
    Map* world = textures.newWorld(options.seed, actors, screenWidth, screenHeight, tileSize);

    int status = 0;
    if (!options.pngFile.empty() && !savePicture(*world, options.pngFile)) {
        std::fprintf(stderr, "mirelock-worldgen: cannot write %s\n", options.pngFile.c_str());
        status = 1;
    } else {
        printWorld(*world, textures, actors);
        // A full disk or a closed stdout must not pass for a printed world.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "mirelock-worldgen: cannot write the world to stdout\n");
            status = 1;
        }
    }

    // The world owns its actors and frees them with itself.
    delete world;
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Arguments options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr, "%s\n", usage);
        return 2;
    }
    if (options.action == Arguments::Help) {
        std::printf("%s\n%s", usage, helpText);
        return StandardOutput::finish("mirelock-worldgen", 0);
    }
    if (options.action == Arguments::Version) {
        std::fputs(Options::versionText("mirelock-worldgen").c_str(), stdout);
        return StandardOutput::finish("mirelock-worldgen", 0);
    }
    if (!al_install_system(ALLEGRO_VERSION_INT, nullptr) || !al_init_image_addon()) {
        std::fprintf(stderr, "mirelock-worldgen: cannot start Allegro\n");
        return 1;
    }
    int status = run(options);
    al_shutdown_image_addon();
    al_uninstall_system();
    return status;
}
