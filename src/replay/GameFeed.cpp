#include "replay/GameFeed.h"

#include <algorithm>
#include <cstdio>

#include "actors/Entity.h"
#include "replay/ReplayFile.h"
#include "store/KeptFile.h"
#include "store/RecordsText.h"
#include "world/Map.h"

void GameFeed::watch(const Replay& replay, bool sTimedemo) {
    player = std::make_unique<ReplayPlayer>(replay);
    timed = sTimedemo;
}

void GameFeed::begin(Map& world, unsigned int seed, int mobs, int viewWidth, int viewHeight) {
    if (player) {
        // Watched again from its first frame, to end with the words it ended with.
        player = std::make_unique<ReplayPlayer>(player->replay());
        world.frame().setEndNotes(player->replay().endNotes);
        // What Enter and Escape do in a replay watched; a timedemo's frames are the game's own.
        if (!timed) {
            world.frame().setNextLines(WorldFrame::watchNext());
        }
        flips.clear();
        owed = 0;
        shownAfterEnd = false;
        return;
    }
    recorder.begin(seed, mobs, viewWidth, viewHeight, version);
}

void GameFeed::runFrame(Map& world, std::list<Entity*>& actors, const Entity& hero,
                        ALLEGRO_FONT* font, double realSeconds, bool paused,
                        const Controls& controls, double horizontal, double vertical,
                        int screenWidth, int screenHeight) {
    if (paused) {
        showStill(world, actors, hero, font, true, horizontal, vertical, screenWidth, screenHeight);
        return;
    }
    if (!player) {
        const Replay::Frame frame =
            recorder.frame(realSeconds, controls, screenWidth, screenHeight);
        // The actors read the frame's controls as the replay keeps them, so that a game and its
        // replay compute the same numbers.
        world.displayMap(frame.controls(), font, actors, hero.getXPos(), hero.getYPos(), horizontal,
                         vertical, Replay::seconds(frame.dtUnits), screenWidth, screenHeight);
        recorder.afterFrame(world, actors);
        return;
    }
    // A timedemo times the replay's frames, not the one that shows the world after them.
    if (timed && !player->finished()) {
        flips.push_back(al_get_time());
    }
    // At real speed, the replay's frames whose time has come: none in a frame shorter than the
    // replay's next, several after a long one. A timedemo takes one a frame.
    owed += realSeconds;
    bool drawn = false;
    while (!player->finished() &&
           (timed ? !drawn : Replay::seconds(player->nextUnits()) <= owed + halfUnit)) {
        const Replay::Frame& frame = player->take(actors);
        owed -= Replay::seconds(frame.dtUnits);
        world.displayMap(frame.controls(), font, actors, hero.getXPos(), hero.getYPos(), horizontal,
                         vertical, Replay::seconds(frame.dtUnits), screenWidth, screenHeight);
        player->afterFrame(world, actors);
        drawn = true;
    }
    // The same judgement as --verify's, a replay of no frames included: its end record
    // against the world as it stands.
    player->checkEnd(world, actors);
    if (!drawn) {
        showStill(world, actors, hero, font, false, horizontal, vertical, screenWidth,
                  screenHeight);
        shownAfterEnd = player->finished();
        return;
    }
    drawReplayLabel(font);
}

void GameFeed::showStill(Map& world, const std::list<Entity*>& actors, const Entity& hero,
                         ALLEGRO_FONT* font, bool paused, double horizontal, double vertical,
                         int screenWidth, int screenHeight) const {
    if (paused) {
        world.frame().displayPaused(font, actors, hero.getXPos(), hero.getYPos(), horizontal,
                                    vertical, screenWidth, screenHeight);
    } else {
        world.frame().displayStill(font, actors, hero.getXPos(), hero.getYPos(), horizontal,
                                   vertical, screenWidth, screenHeight);
    }
    // A replay says so whether it runs, stands or is paused.
    if (player) {
        drawReplayLabel(font);
    }
}

void GameFeed::resize(const std::list<Entity*>& actors, Entity* hero, int viewWidth,
                      int viewHeight) const {
    if (hero) {
        hero->setScreenSize(viewWidth, viewHeight);
    }
    for (Entity* actor : actors) {
        actor->setScreenSize(viewWidth, viewHeight);
    }
    if (!player) {
        ReplayPlayer::giveView(actors, viewWidth);
    }
}

std::string GameFeed::finishGame(const Map& world, const std::list<Entity*>& actors,
                                 std::string& line) {
    if (player || !recorder.recording()) {
        return "";
    }
    const std::string bytes = ReplayFile::encode(recorder.finish(world, actors));
    std::string problem;
    if (!folder.empty() && !KeptFile::writeBytes(folder + "/" + lastReplayName, bytes, problem)) {
        line = "the game's replay cannot be kept in " + folder + ": " + problem;
    }
    return bytes;
}

void GameFeed::drawReplayLabel(ALLEGRO_FONT* font) const {
    // A timedemo's frames are the game's own, to the pixel.
    if (timed) {
        return;
    }
    // Top right of the screen, whatever the view's scale, clear of the counter at the top left.
    const int screenWidth = al_get_bitmap_width(al_get_target_bitmap());
    const std::string label = "Replay \u00b7 " + RecordsText::world(player->replay().seed);
    const int margin = 20;
    const int width = al_get_text_width(font, label.c_str());
    const int height = al_get_font_line_height(font);
    // Right-aligned by the text's width: on a screen 800 wide a label of 100 starts at 680, and
    // its box runs from 672 to 788.
    const float left = (float)(screenWidth - margin - width);
    al_draw_filled_rectangle(left - 8, (float)margin - 4, (float)(screenWidth - margin + 8),
                             (float)(margin + height + 4), al_map_rgb(16, 16, 16));
    al_draw_text(font, al_map_rgb(255, 255, 255), left, (float)margin, 0, label.c_str());
}

std::string GameFeed::timedemoReport() const {
    std::vector<double> frames;
    // Times between neighbouring readings, in milliseconds: n readings give n - 1 of them, and
    // none for a single reading.
    for (std::size_t i = 1; i < flips.size(); i++) {
        frames.push_back((flips[i] - flips[i - 1]) * 1000);
    }
    std::sort(frames.begin(), frames.end());
    const double seconds = flips.size() > 1 ? flips.back() - flips.front() : 0;
    // Needs the sorted list. Of 10 times, 0.5 picks index 5 and 0.99 picks index 9; the min keeps
    // a share of 1 inside the list.
    auto at = [&](double share) {
        return frames.empty()
                   ? 0.0
                   : frames[std::min(frames.size() - 1, (std::size_t)(share * frames.size()))];
    };
    // The rate divides the intervals, not the readings: 601 readings over 10 seconds print as 601
    // frames at 60.0 a second.
    char report[256];
    std::snprintf(report, sizeof report,
                  "frames %zu, seconds %.3f, frames a second %.1f, median %.2f ms, "
                  "99th percentile %.2f ms, longest %.2f ms\n",
                  flips.size(), seconds, seconds > 0 ? frames.size() / seconds : 0.0, at(0.5),
                  at(0.99), frames.empty() ? 0.0 : frames.back());
    return report + std::string("outcome: ") + (player ? player->verdict() : "none") + "\n";
}
