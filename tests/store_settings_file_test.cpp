// The settings file: where it lives, what a missing, valid, out-of-range, damaged or
// unreadable file gives, what the player is told and what is left on disk, and a folder that
// cannot be written.

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "store/KeptFile.h"
#include "store/SettingsFile.h"

namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempFolder {
    // mkdtemp writes the real name over the six X's, so the template has to be a writable array
    // and not a string literal. The name is then copied into path, which outlives the array.
    TempFolder() {
        char name[] = "/tmp/mirelock-settings-test-XXXXXX";
        path = mkdtemp(name);
    }
    // An ASSERT that fails returns from the test function, and this destructor still runs then, so
    // a test stopped halfway leaves no folder behind.
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

// lstat looks at the name itself and does not follow it, so a link whose target is gone still
// counts as existing.
bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A file that cannot be opened reads as the empty string, the same as an empty file. Tests that
// must tell the two apart ask exists() as well.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The parent folders are made first, because an ofstream does not create them. The unnamed stream
// is closed at the end of its statement, so the bytes are there for the code under test once this
// returns. An existing file is replaced.
void writeFile(const std::string& path, const std::string& text) {
    std::system(("mkdir -p '" + KeptFile::folderOf(path) + "'").c_str());
    std::ofstream(path, std::ios::binary) << text;
}

// The values set here are spelled out again in the table of damaged files as search texts such as
// "volume=30", "music=80" and "walk_left=9". Change one here and the matching replaced() calls
// must change with it, or they report that the text was not found.
Settings chosenSettings() {
    Settings settings;
    settings.volume = 30;
    settings.music = 80;
    settings.display = DisplayMode::FullScreen;
    settings.mobs = 25;
    settings.scale = 3;
    settings.effects = EffectsMode::Calm;
    settings.aim = MouseAim::Mouse;
    settings.keys.bind(KeyMap::WalkRight, ALLEGRO_KEY_L);
    settings.keys.bind(KeyMap::WalkUp, ALLEGRO_KEY_S); // swaps with walk down
    settings.keys.bindButton(KeyMap::Sprint, 0);       // swaps with fire down
    settings.keys.bindButton(KeyMap::WalkLeft, 9);
    return settings;
}

// The entries come from SettingsFile::toConfig and Allegro's own config writer, so the tests
// follow the real layout and copy none of it by hand. The config belongs to this function, which
// destroys it once it is saved. The entries are read back before the folder goes and are then set
// between the two marks. Tests call ensureAllegro() before this.
std::string validText() {
    ALLEGRO_CONFIG* config = SettingsFile::toConfig(chosenSettings());
    TempFolder folder;
    const std::string path = folder.path + "/written.ini";
    al_save_config_file(path.c_str(), config);
    al_destroy_config(config);
    return KeptFile::firstLine + contents(path) + KeptFile::endLine;
}

// Lines added to a whole file, before its end line.
std::string added(const std::string& whole, const std::string& lines) {
    // The end line is cut off by its length, without a search, so whole has to end with it. The
    // lines land in the last section unless they open one of their own: "jump=6" becomes an entry
    // of [pad], while "[extra]" starts a new section.
    return whole.substr(0, whole.size() - std::string(KeptFile::endLine).size()) + lines +
           KeptFile::endLine;
}

// Only the first match is changed. A search text that is not there fails the test, since the case
// would otherwise run on an undamaged file and prove nothing. The text is then returned as it was,
// because std::string::replace throws when its position is npos.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(SettingsFile, LivesUnderAnAbsoluteXdgConfigHomeElseUnderHome) {
    // A null xdg or home is an unset variable. An empty path is the answer when neither gives an
    // absolute folder.
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    } cases[] = {
        {"/x/conf", "/home/p", "/x/conf/mirelock/settings.ini"},
        {nullptr, "/home/p", "/home/p/.config/mirelock/settings.ini"},
        {"", "/home/p", "/home/p/.config/mirelock/settings.ini"},
        {"relative/conf", "/home/p", "/home/p/.config/mirelock/settings.ini"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A null char pointer must not be streamed, so an unset variable is printed as a word.
        EXPECT_EQ(SettingsFile::locate(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// Each row of the table holds the text of one file, the settings it must give and whether the
// player is told. The loop at the end writes the file, loads it and checks the settings, the
// message and what is left on disk.
TEST(SettingsFile, WhatIsReadSaidAndKeptForEachKindOfFile) {
    ensureAllegro();
    const Settings chosen = chosenSettings();
    // Each of these copies differs from the chosen settings in one place, where it has the
    // default. They show that a damaged entry costs the player that entry and nothing else:
    // "volume=110" loses the volume but keeps music at 80 and the keys.
    Settings chosenButVolume = chosen;
    chosenButVolume.volume = Settings().volume;
    Settings chosenButMusic = chosen;
    chosenButMusic.music = Settings::defaultMusic;
    Settings chosenButDisplay = chosen;
    chosenButDisplay.display = Settings().display;
    Settings chosenButMobs = chosen;
    chosenButMobs.mobs = Settings().mobs;
    // A damaged scale, or none, is the automatic one.
    Settings chosenButScale = chosen;
    chosenButScale.scale = View::automaticScale;
    // Damaged effects, or none, are every effect.
    Settings chosenButEffects = chosen;
    chosenButEffects.effects = EffectsMode::Full;
    Settings chosenButAim = chosen;
    chosenButAim.aim = MouseAim::Keys;
    Settings chosenButWalkRight = chosen;
    // D is what walk right falls back to when its entry is Escape or no key at all.
    chosenButWalkRight.keys.bind(KeyMap::WalkRight, ALLEGRO_KEY_D);
    const std::string valid = validText();
    // Keys are stored as Allegro's key numbers. Letters count from A as 1, so L is 12 and the text
    // looked for in the file is "walk_right=12".
    const int walkRightL = ALLEGRO_KEY_L;
    // The pad's buttons of a file that has none, or a damaged one: the defaults.
    Settings chosenButPad = chosen;
    for (int action = 0; action < KeyMap::ActionCount; action++) {
        // Cleared first, so that an action without a default button ends with none. Without this,
        // walk left would keep the 9 it was given in chosenSettings.
        chosenButPad.keys.clearButton(KeyMap::Action(action));
        const int button = KeyMap::defaultButton(KeyMap::Action(action));
        if (button != KeyMap::noButton) {
            chosenButPad.keys.bindButton(KeyMap::Action(action), button);
        }
    }
    Settings chosenButFireUpButton = chosen;
    // "none" is a proper value for a button, so the row that uses it expects fire up without a
    // button and no message.
    chosenButFireUpButton.keys.clearButton(KeyMap::FireUp);
    Settings chosenButWalkLeftButton = chosen;
    // Walk left falls back to no button when its entry is damaged, unlike fire up, whose damaged
    // entry gives its default 3 again and so equals the chosen settings.
    chosenButWalkLeftButton.keys.clearButton(KeyMap::WalkLeft);
    // The section runs from its header up to the end line, which works because [pad] is the last
    // section written. Taking it out leaves a file that is whole but has no pad entries.
    const std::string padSection =
        valid.substr(valid.find("[pad]"), valid.find(KeptFile::endLine) - valid.find("[pad]"));

    // With no newline left, the text has no line ends but lone CRs, which the row expects to be
    // refused as damage to the whole file.
    std::string crOnly = valid;
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');

    struct Case {
        const char* name;
        std::string text; // what the file holds; "<missing>" for none
        // What load must return. The row "one key twice" is the exception: the loop checks its
        // outcome by hand and does not look at this field.
        Settings used;
        // This also decides what the disk must look like: when true, the file was moved to ".bad"
        // and a good one written; when false, nothing was touched.
        bool said;
        const char* saidWords; // in the line when said
    } cases[] = {
        {"missing", "<missing>", Settings(), false, ""},
        {"valid", valid, chosen, false, ""},
        {"volume above 100", replaced(valid, "volume=30", "volume=110"), chosenButVolume, true,
         "volume \"110\""},
        {"volume below 0", replaced(valid, "volume=30", "volume=-10"), chosenButVolume, true,
         "volume"},
        {"volume between steps", replaced(valid, "volume=30", "volume=35"), chosenButVolume, true,
         "volume"},
        {"volume a word", replaced(valid, "volume=30", "volume=loud"), chosenButVolume, true,
         "volume"},
        {"music above 100", replaced(valid, "music=80", "music=120"), chosenButMusic, true,
         "music volume \"120\""},
        {"music between steps", replaced(valid, "music=80", "music=85"), chosenButMusic, true,
         "music volume"},
        {"music missing", replaced(valid, "music=80\n", ""), chosenButMusic, false, ""},
        {"display unknown", replaced(valid, "mode=fullscreen", "mode=huge"), chosenButDisplay, true,
         "display mode"},
        {"mobs between steps", replaced(valid, "mobs=25", "mobs=27"), chosenButMobs, true,
         "number of mobs \"27\""},
        {"mobs below ten", replaced(valid, "mobs=25", "mobs=5"), chosenButMobs, true,
         "number of mobs"},
        {"mobs above fifty", replaced(valid, "mobs=25", "mobs=55"), chosenButMobs, true,
         "number of mobs"},
        {"a file from before the mobs", replaced(valid, "[game]\nmobs=25\n", ""), chosenButMobs,
         false, ""},
        {"scale auto", replaced(valid, "scale=3", "scale=auto"), chosenButScale, false, ""},
        {"aim by the keys", replaced(valid, "aim=mouse", "aim=keys"), chosenButAim, false, ""},
        {"aim unknown", replaced(valid, "aim=mouse", "aim=eyes"), chosenButAim, true,
         "aim \"eyes\""},
        {"a file from before the aim", replaced(valid, "[controls]\naim=mouse\n", ""), chosenButAim,
         false, ""},
        {"scale 1", replaced(valid, "scale=3", "scale=1"),
         [&] {
             // 1 is the lowest fixed scale that is accepted: the rows after this one refuse 0 and
             // 5, which leaves 1 to 4 besides "auto".
             Settings one = chosen;
             one.scale = 1;
             return one;
         }(),
         false, ""},
        {"scale 0", replaced(valid, "scale=3", "scale=0"), chosenButScale, true,
         "view scale \"0\""},
        {"scale above 4", replaced(valid, "scale=3", "scale=5"), chosenButScale, true,
         "view scale"},
        {"scale a fraction", replaced(valid, "scale=3", "scale=2.5"), chosenButScale, true,
         "view scale"},
        {"scale a word", replaced(valid, "scale=3", "scale=big"), chosenButScale, true,
         "view scale"},
        {"a file from before the scale", replaced(valid, "scale=3\n", ""), chosenButScale, false,
         ""},
        {"effects off", replaced(valid, "effects=calm", "effects=off"),
         [&] {
             // Off is a valid choice and not the fallback, so it must come back as Off and without
             // a message. Damaged effects give Full.
             Settings off = chosen;
             off.effects = EffectsMode::Off;
             return off;
         }(),
         false, ""},
        {"effects full", replaced(valid, "effects=calm", "effects=full"), chosenButEffects, false,
         ""},
        {"effects a word", replaced(valid, "effects=calm", "effects=Calm"), chosenButEffects, true,
         "effects \"Calm\""},
        {"effects empty", replaced(valid, "effects=calm", "effects="), chosenButEffects, true,
         "effects"},
        {"a file from before the effects", replaced(valid, "effects=calm\n", ""), chosenButEffects,
         false, ""},
        {"key Escape", replaced(valid, "walk_right=" + std::to_string(walkRightL), "walk_right=59"),
         chosenButWalkRight, true, "walk_right"},
        {"key no key",
         replaced(valid, "walk_right=" + std::to_string(walkRightL), "walk_right=9999"),
         chosenButWalkRight, true, "walk_right"},
        {"one key twice",
         replaced(valid, "walk_right=" + std::to_string(walkRightL),
                  "walk_right=" + std::to_string(ALLEGRO_KEY_S)),
         Settings(), true, "two actions"},
        {"unknown entry", added(valid, "\n[extra]\nspeed=9\n"), chosen, true, "speed"},
        {"a file from before the pad", replaced(valid, padSection, ""), chosenButPad, false, ""},
        {"pad button none", replaced(valid, "fire_up=3", "fire_up=none"), chosenButFireUpButton,
         false, ""},
        {"pad button beyond the 32", replaced(valid, "fire_up=3", "fire_up=32"), chosen, true,
         "pad button for fire_up"},
        {"pad button a word", replaced(valid, "walk_left=9", "walk_left=A"),
         chosenButWalkLeftButton, true, "walk_left"},
        {"one pad button twice", replaced(valid, "fire_up=3", "fire_up=2"), chosenButPad, true,
         "one pad button for two actions"},
        {"unknown pad entry", added(valid, "jump=6\n"), chosen, true, "jump"},
        // Text the library misreads or that is not all there: the whole file is damage.
        {"a name beyond Unicode", replaced(valid, "[keys]", "[ke\xf4\x90\x80\x80ys]"), Settings(),
         true, "0xF4"},
        {"a NUL before a line", replaced(valid, "fire_up=", std::string(2, '\0') + "fire_up="),
         Settings(), true, "0x00"},
        {"line ends of CR alone", crOnly, Settings(), true, "0x0D"},
        {"cut at a line", valid.substr(0, valid.find("[pad]")), Settings(), true, "cut short"},
        {"cut in the end line", valid.substr(0, valid.size() - 2), Settings(), true, "cut short"},
        {"empty", "", Settings(), true, "cut short"},
        {"garbage",
         std::string("\x7f"
                     "ELF\x01\x02\nnot settings at all\n\xff\xfe",
                     30),
         Settings(), true, "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has a folder of its own, so a ".bad" file left by one row cannot change the
        // names or the checks of the next.
        TempFolder folder;
        // The mirelock folder is made by writeFile alone, so in the "missing" row load finds
        // neither the file nor its folder.
        const std::string path = folder.path + "/mirelock/settings.ini";
        // A missing file needs its own word because the empty text is a case too: no file gives
        // the defaults silently, while an empty file is reported as cut short.
        const bool missing = c.text == "<missing>";
        if (!missing) {
            writeFile(path, c.text);
        }
        SettingsFile file(path);
        std::string message;
        const Settings used = file.load(message);
        // The name is made a std::string because comparing two char pointers would compare
        // addresses. This row is checked by hand since its result is neither the chosen settings
        // nor the defaults.
        if (c.name == std::string("one key twice")) {
            // Both actions ask for S: the later one gets it, the earlier its other key.
            EXPECT_EQ(used.keys.key(KeyMap::WalkRight), ALLEGRO_KEY_S);
            // The volume of the file survives, so a clash between two keys does not throw away the
            // other entries.
            EXPECT_EQ(used.volume, chosen.volume);
        } else {
            EXPECT_TRUE(used == c.used);
        }
        // Checks both directions: a message where one is due, and silence where the file is good,
        // missing or merely older.
        EXPECT_EQ(!message.empty(), c.said) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
        if (c.said) {
            // The one line has to name the file, say what was wrong with it and tell where the old
            // file now is.
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.saidWords), std::string::npos) << message;
            EXPECT_NE(message.find(path + ".bad"), std::string::npos) << message;
            // The player's file is kept whole, and the settings in use replace it.
            EXPECT_EQ(contents(path + ".bad"), c.text);
            // A new SettingsFile reads what load left on disk. It must give the same settings and
            // say nothing, so the player hears of the damage once and not at each start.
            std::string again;
            EXPECT_TRUE(SettingsFile(path).load(again) == used);
            EXPECT_EQ(again, "");
        } else {
            EXPECT_FALSE(exists(path + ".bad"));
            // Loading must not create a file where there was none.
            EXPECT_EQ(exists(path), !missing);
            if (!missing) {
                // An older file without some entries is left byte for byte as it was: load fills
                // in the defaults in memory and does not write them back.
                EXPECT_EQ(contents(path), c.text);
            }
        }
    }
}

TEST(SettingsFile, SomethingThatIsNoFileIsUnreadableAndKeptAside) {
    ensureAllegro();
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        TempFolder folder;
        const std::string path = folder.path + "/settings.ini";
        if (std::string(kind) == "folder") {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else {
            // Opening a pipe for reading normally waits until someone opens it for writing. Nobody
            // does here, so a load that simply opened the path would hang the test.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        }
        std::string message;
        SettingsFile file(path);
        EXPECT_TRUE(file.load(message) == Settings());
        EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
        EXPECT_NE(message.find(path + ".bad"), std::string::npos) << message;
        struct stat info;
        ASSERT_EQ(lstat((path + ".bad").c_str(), &info), 0);
        // What was kept must still be the thing itself: a folder in the first round, and something
        // that is no folder in the second.
        EXPECT_EQ(std::string(kind) == "folder", S_ISDIR(info.st_mode));
        // The defaults now stand in its place.
        EXPECT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
    }
}

// The first kept file takes the plain ".bad" and the next one ".bad.2", so no name ends in ".1".
// The message must give the name that was really used.
TEST(SettingsFile, AKeptFileIsNeverOverwritten) {
    ensureAllegro();
    TempFolder folder;
    const std::string path = folder.path + "/settings.ini";
    writeFile(path + ".bad", "first damaged file");
    writeFile(path, "second damaged file");
    std::string message;
    SettingsFile(path).load(message);
    EXPECT_EQ(contents(path + ".bad"), "first damaged file");
    EXPECT_EQ(contents(path + ".bad.2"), "second damaged file");
    EXPECT_NE(message.find(path + ".bad.2"), std::string::npos) << message;
}

// However many damaged files were kept before, the next one is kept too and the settings are
// written in its place.
TEST(SettingsFile, AFullChainOfKeptFilesStillKeepsTheNextAndSaves) {
    ensureAllegro();
    TempFolder folder;
    const std::string path = folder.path + "/settings.ini";
    writeFile(path, "damaged");
    writeFile(path + ".bad", "kept");
    // Together with the plain ".bad", the numbers 2 to 99 make 99 kept files, so the next free
    // name is ".bad.100".
    for (int number = 2; number <= 99; number++) {
        writeFile(path + ".bad." + std::to_string(number), "kept");
    }
    SettingsFile file(path);
    std::string message;
    EXPECT_TRUE(file.load(message) == Settings());
    EXPECT_NE(message.find(path + ".bad.100"), std::string::npos) << message;
    EXPECT_EQ(contents(path + ".bad.100"), "damaged");
    EXPECT_EQ(contents(path + ".bad.99"), "kept");
    // Keeping the damaged file worked, so the settings are still being kept and the save that
    // follows must succeed.
    EXPECT_TRUE(file.keeps());
    EXPECT_TRUE(file.save(chosenSettings(), message)) << message;
    EXPECT_TRUE(SettingsFile(path).load(message) == chosenSettings());
}

// A folder that cannot be written, then can: said once, and the first save after it is back
// writes the file.
TEST(SettingsFile, AFolderThatCannotBeWrittenIsSaidOnceAndEverySaveTriesAgain) {
    ensureAllegro();
    TempFolder folder;
    // A file where the configuration folder should be: no folder can be made under it.
    const std::string blocker = folder.path + "/config";
    writeFile(blocker, "not a folder");
    SettingsFile file(blocker + "/mirelock/settings.ini");
    std::string message;
    // A path below a regular file fails with "not a directory" and not with "no such file". Load
    // must take it like a missing file: defaults, and nothing said yet.
    EXPECT_TRUE(file.load(message) == Settings());
    EXPECT_EQ(message, "");
    EXPECT_FALSE(file.save(chosenSettings(), message));
    EXPECT_NE(message.find("settings not saved"), std::string::npos) << message;
    EXPECT_NE(message.find(blocker), std::string::npos) << message;
    // After a failed save keeps() turns false. It goes back to true below, once a save has worked.
    EXPECT_FALSE(file.keeps());
    EXPECT_FALSE(file.save(chosenSettings(), message));
    // message still held the line of the first failure, so the empty string shows that save clears
    // it as well as staying silent the second time.
    EXPECT_EQ(message, "");
    EXPECT_EQ(contents(blocker), "not a folder");
    // With the blocker gone the folders can be made. The same SettingsFile has to recover by
    // itself, without being loaded or built again.
    ASSERT_EQ(unlink(blocker.c_str()), 0);
    EXPECT_TRUE(file.save(chosenSettings(), message)) << message;
    EXPECT_EQ(message, "");
    EXPECT_TRUE(file.keeps());
    EXPECT_TRUE(SettingsFile(file.path()).load(message) == chosenSettings());
}

// A full disk (a file size limit of zero fails every write the way ENOSPC does): nothing is
// lost, the player hears it once, and the first save after space comes back writes the file.
TEST(SettingsFile, AFullDiskIsSaidOnceAndTheNextSaveAfterItWritesTheFile) {
    ensureAllegro();
    TempFolder folder;
    const std::string path = folder.path + "/mirelock/settings.ini";
    SettingsFile file(path);
    std::string message;
    // A first save while there is still room gives the test an old file that the failing saves
    // could harm.
    ASSERT_TRUE(file.save(Settings(), message)) << message;
    const std::string before = contents(path);
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit drops to zero. The hard limit stays as it was, because an ordinary
    // process could not raise it again afterwards.
    const rlimit full = {0, limit.rlim_max};
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with an error that the code can handle.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // Results are only collected while the limit holds and are checked after it is lifted, since
    // the test's own output would fail too if it went to a file. The message is copied each time
    // because the next save overwrites it.
    const bool firstSaved = file.save(chosenSettings(), message);
    const std::string firstMessage = message;
    const bool secondSaved = file.save(chosenSettings(), message);
    const std::string secondMessage = message;
    // The limit is lifted before the signal's old handling returns. The other way round, a write
    // in between could end the process.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(firstSaved);
    EXPECT_NE(firstMessage.find("settings not saved"), std::string::npos) << firstMessage;
    EXPECT_FALSE(secondSaved);
    EXPECT_EQ(secondMessage, "") << "said once";
    // A save that emptied the old file before writing the new one would leave nothing here.
    EXPECT_EQ(contents(path), before) << "the old file stays whole";
    EXPECT_TRUE(file.save(chosenSettings(), message)) << message;
    EXPECT_TRUE(SettingsFile(path).load(message) == chosenSettings());
    // ls -A counts hidden names too, so a count of one means that the settings file is alone in
    // its folder.
    EXPECT_EQ(std::system(("test $(ls -A '" + folder.path + "/mirelock' | wc -l) -eq 1").c_str()),
              0)
        << "no temporary file left behind";
}

// A damaged file kept aside on a full disk: the one line says both, and the next save after
// space comes back writes the file.
TEST(SettingsFile, ADamagedFileOnAFullDiskIsKeptAsideAndTheLineSaysNothingIsSaved) {
    ensureAllegro();
    TempFolder folder;
    const std::string path = folder.path + "/mirelock/settings.ini";
    writeFile(path, "damaged");
    SettingsFile file(path);
    std::string message;
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full = {0, limit.rlim_max};
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    // Load has two things to do here: move the damaged file aside, which needs no new file
    // contents, and write the defaults in its place, which the limit prevents. The first must
    // succeed although the second fails.
    const Settings used = file.load(message);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(used == Settings());
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_NE(message.find(path + ".bad"), std::string::npos) << message;
    EXPECT_NE(message.find("settings not saved"), std::string::npos) << message;
    EXPECT_EQ(contents(path + ".bad"), "damaged");
    // The damaged file has moved away and the defaults could not be written, so nothing stands at
    // the path, not even an empty or half-written file.
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(file.save(chosenSettings(), message)) << message;
    EXPECT_TRUE(SettingsFile(path).load(message) == chosenSettings());
}

// A settings file linked into another folder (a dotfiles folder) stays a link: the file it
// points to gets the new settings, and a damaged one is kept aside beside it.
TEST(SettingsFile, ALinkedFileIsWrittenThroughTheLink) {
    ensureAllegro();
    TempFolder folder;
    const std::string target = folder.path + "/dotfiles/mirelock.ini";
    const std::string path = folder.path + "/config/mirelock/settings.ini";
    writeFile(target, validText());
    // This is only a way to get the folder made: the empty file is removed again at once, because
    // symlink fails when the name is taken.
    writeFile(path, "");
    ASSERT_EQ(unlink(path.c_str()), 0);
    // A relative link is resolved from the folder that holds it: from config/mirelock, two steps
    // up lead to the temporary folder and from there into dotfiles.
    ASSERT_EQ(symlink("../../dotfiles/mirelock.ini", path.c_str()), 0);
    SettingsFile file(path);
    std::string message;
    EXPECT_TRUE(file.load(message) == chosenSettings());
    Settings louder = chosenSettings();
    louder.volume = 90;
    ASSERT_TRUE(file.save(louder, message)) << message;
    struct stat info;
    // lstat reports on the link and not on its target. A save that renamed a new file over this
    // path would have replaced the link by a regular file.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "still a link";
    // Reading the target by its own path shows that the new settings went into the linked file.
    EXPECT_TRUE(SettingsFile(target).load(message) == louder);

    writeFile(target, "damaged");
    EXPECT_TRUE(file.load(message) == Settings());
    // The kept file is named after the target and lies beside it in dotfiles, not beside the link.
    EXPECT_NE(message.find(target + ".bad"), std::string::npos) << message;
    EXPECT_EQ(contents(target + ".bad"), "damaged");
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "still a link";
    EXPECT_TRUE(SettingsFile(target).load(message) == Settings());
}

TEST(SettingsFile, SavedSettingsComeBackAndLeaveNoTemporaryFile) {
    ensureAllegro();
    TempFolder folder;
    // Several levels of folders are missing here, and save has to make them all.
    const std::string path = folder.path + "/deep/er/mirelock/settings.ini";
    std::string message;
    ASSERT_TRUE(SettingsFile(path).save(chosenSettings(), message)) << message;
    EXPECT_TRUE(SettingsFile(path).load(message) == chosenSettings());
    EXPECT_EQ(message, "");
    EXPECT_EQ(
        std::system(("test $(ls -A '" + KeptFile::folderOf(path) + "' | wc -l) -eq 1").c_str()), 0);
}

TEST(SettingsFile, AFileFromBeforeTheMarksIsReadWholeAndMarkedAtItsNextSave) {
    ensureAllegro();
    TempFolder folder;
    const std::string path = folder.path + "/mirelock/settings.ini";
    // As the game wrote it before its files began and ended with their marks.
    const std::string unmarked = validText().substr(std::string(KeptFile::firstLine).size());
    // Both marks are cut off. The table above treats a file with the first mark and no end line as
    // cut short, while one with entries and neither mark, as here, is read as it stands.
    writeFile(path, unmarked.substr(0, unmarked.size() - std::string(KeptFile::endLine).size()));
    SettingsFile file(path);
    std::string message;
    const Settings read = file.load(message);
    EXPECT_EQ(message, "") << "a player's file from the earlier game is no damage";
    EXPECT_TRUE(read == chosenSettings());
    // Load alone leaves such a file unmarked. The marks come with this save, and the checks below
    // look for one at each end.
    ASSERT_TRUE(file.save(read, message)) << message;
    const std::string written = contents(path);
    // rfind with position 0 can match only at the very start, so this asks whether the file begins
    // with the mark.
    EXPECT_EQ(written.rfind(KeptFile::firstLine, 0), 0u);
    EXPECT_EQ(written.substr(written.size() - std::string(KeptFile::endLine).size()),
              KeptFile::endLine);
    EXPECT_FALSE(exists(path + ".bad"));
}

} // namespace
