#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_primitives.h>

#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "store/StateFiles.h"

class Entity;
class Map;

// Where a game's frames come from. A game played is kept as it goes (ReplayRecorder) and
// saved when it is left; a replay watched gives its frames instead of the player
// (ReplayPlayer), at the timer's pace or, in a timedemo, as fast as frames can be drawn.
// Either way the world runs one frame of the same logic with the frame's time step, actions
// and view.
class GameFeed {
  public:
    // The last game is kept in folder (empty: not kept); replays name this program's version.
    void keepIn(const std::string& sFolder, const std::string& programVersion) {
        folder = sFolder;
        version = programVersion;
    }
    // The games of this run are the replay's, watched instead of played.
    void watch(const Replay& replay, bool timedemo);
    bool watching() const { return player != nullptr; }
    bool timedemo() const { return timed; }
    // The game to build when a replay is watched.
    unsigned int replaySeed() const { return player->replay().seed; }
    int replayMobs() const { return player->replay().mobs; }

    // A game starts in its new world: kept from here, or the replay from its first frame.
    void begin(Map& world, unsigned int seed, int mobs, int viewWidth, int viewHeight);
    // One frame of the game, drawn into a screen of screenWidth x screenHeight pixels
    // (horizontal x vertical tiles) following hero: realSeconds since the previous frame and
    // the actors' controls, or the replay's next frame. A paused game, or a replay with no
    // frames left, is shown still.
    void runFrame(Map& world, std::list<Entity*>& actors, const Entity& hero, ALLEGRO_FONT* font,
                  double realSeconds, bool paused, const Controls& controls, double horizontal,
                  double vertical, int screenWidth, int screenHeight);
    // The game as it stands, nothing moved and no time passing: paused (with its words) or
    // not (with the ending's, if any).
    void showStill(Map& world, const std::list<Entity*>& actors, const Entity& hero,
                   ALLEGRO_FONT* font, bool paused, double horizontal, double vertical,
                   int screenWidth, int screenHeight) const;
    // The game's view has a new size: the actors (and hero, which may have left them, or be
    // null) draw for it, and a game played sees it as its view; a replay's actors keep the
    // view it was played in.
    void resize(const std::list<Entity*>& actors, Entity* hero, int viewWidth,
                int viewHeight) const;
    // Whether a replay watched has shown its last frame, and after it the world as it stands
    // from then on, as the game showed it after its end.
    bool replayOver() const { return player && player->finished() && shownAfterEnd; }
    // How many of a watched replay's frames have run.
    uint32_t framesPlayed() const { return player ? player->framesPlayed() : 0; }
    // The game has ended or is left: a game played is finished (no frame is kept after this)
    // and saved as the last game. Its bytes, for the world's record replay, or none (a replay
    // watched, or a game already finished); line gets what to tell the player, if anything.
    std::string finishGame(const Map& world, const std::list<Entity*>& actors, std::string& line);

    // The report of a timedemo: frames, seconds, frames a second, median, 99th percentile and
    // longest frame, and whether the game matched the replay.
    std::string timedemoReport() const;
    bool matched() const { return !player || player->matched(); }
    // The last game's replay, in the folder of the replays.
    static constexpr const char* lastReplayName = StateFiles::lastReplayName;

  private:
    void drawReplayLabel(ALLEGRO_FONT* font) const;

    std::string folder;
    std::string version;
    ReplayRecorder recorder;
    std::unique_ptr<ReplayPlayer> player;
    bool timed = false;
    bool shownAfterEnd = false;
    // The library's clock at each flip of a timedemo.
    std::vector<double> flips;
    // The real time a replay watched has run ahead of its frames.
    double owed = 0;
    static constexpr double halfUnit = 0.5 / Replay::unitsPerSecond;
};
