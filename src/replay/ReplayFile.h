#pragma once

#include <string>

#include "replay/Replay.h"

// A replay as bytes and on disk, in the format docs/replays.md describes: a header, a byte or
// a few for each frame, a checkpoint every 60 frames, and an end record with a checksum of all
// the bytes before it. Reading checks everything and names what is wrong in a few words.
class ReplayFile {
  public:
    // Written in formatVersion; format 1, the same without aims, is read as well.
    static constexpr int formatVersion = 2;
    static constexpr int oldestFormat = 1;
    // A replay file larger than this is not one the game wrote: a five-minute game is about
    // 20 KB, and the most the recorder keeps, a day of frames of two days in all, fits whatever
    // they hold. A frame takes a tag, at most 8 bytes of new actions, view and aim, and its time
    // step: one byte, and one more for each further 7 bits, which the game's length allows only
    // so many frames; a checkpoint takes 14.
    static constexpr long longestFrame = 1 + 2 + 4 + 2;
    static constexpr long stepBytes = (long)Replay::mostFrames + (long)(Replay::longestGame >> 7) +
                                      (long)(Replay::longestGame >> 14) +
                                      (long)(Replay::longestGame >> 21) +
                                      (long)(Replay::longestGame >> 28);
    static constexpr long largestFile = (long)Replay::mostFrames * longestFrame + stepBytes +
                                        (long)(Replay::mostFrames / Replay::checkpointFrames) * 14 +
                                        64 * 1024;

    static std::string encode(const Replay& replay);
    // False, with the reason in problem, for bytes that are not a whole replay of this format
    // and these rules: foreign, cut short, damaged, another format or rules version.
    static bool decode(const std::string& bytes, Replay& replay, std::string& problem);

    // Reads and decodes the file; false with the reason in problem.
    static bool load(const std::string& path, Replay& replay, std::string& problem);
    // Writes the file whole, through a temporary file and a rename; false with the reason.
    static bool save(const std::string& path, const Replay& replay, std::string& problem);
};
