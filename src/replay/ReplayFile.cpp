/*
 * Turns a replay into a compact byte string and back, and keeps it on disk through KeptFile. The
 * bytes are a header, a stream of tagged records (frames, which store their time step and what
 * changed since the frame before, and checkpoints), then an end record with the outcome, the notes
 * and a CRC-32. encode and decode walk the same layout in the same order, so they must change
 * together. decode checks as it reads: when it returns false, problem says why and the replay may
 * be only partly filled.
 */
#include "replay/ReplayFile.h"

#include <algorithm>
#include <cstdint>

#include <zlib.h>

#include "store/KeptFile.h"

namespace {

const char magic[] = "MLREPLAY";
const std::size_t magicLength = 8;
const std::size_t longestVersion = 64;

// Record tags. A byte below extendedFrame is a frame of that many time units whose actions
// and view are the previous frame's.
const uint8_t extendedFrame = 0x80; // | actionsFollow | viewFollows | aimFollows
const uint8_t actionsFollow = 0x01;
const uint8_t viewFollows = 0x02;
// Format 2 on.
const uint8_t aimFollows = 0x04;
const uint8_t checkpointTag = 0xC0;
const uint8_t endTag = 0xFF;

class Writer {
  public:
    void byte(uint8_t value) { bytes.push_back((char)value); }
    // Lowest byte first, whatever the machine's own order: 0x0102 in size 2 is written as 02 01.
    // Bits above size bytes are dropped.
    void number(uint64_t value, int size) {
        for (int i = 0; i < size; i++) {
            byte((uint8_t)(value >> (8 * i)));
        }
    }
    // Seven bits a byte, the lowest first; the high bit says more follow.
    void varint(uint32_t value) {
        // 300 becomes 0xAC 0x02: the cast of 300 | 0x80 keeps the low eight bits, 0xAC, and 300 >>
        // 7 leaves 2.
        while (value >= 0x80) {
            byte((uint8_t)(value | 0x80));
            value >>= 7;
        }
        byte((uint8_t)value);
    }
    std::string bytes;
};

// Holds a reference to the bytes, so they must outlive it. A failed read may already have moved
// the position and changed the value, so callers stop at the first false.
class Reader {
  public:
    explicit Reader(const std::string& bytes) : bytes(bytes) {}
    bool byte(uint8_t& value) {
        if (at >= bytes.size()) {
            return false;
        }
        value = (uint8_t)bytes[at++];
        return true;
    }
    bool number(uint64_t& value, int size) {
        value = 0;
        for (int i = 0; i < size; i++) {
            uint8_t next;
            if (!byte(next)) {
                return false;
            }
            value |= (uint64_t)next << (8 * i);
        }
        return true;
    }
    // False at the end of the bytes or for more than 32 bits (overlong sets tooLong).
    bool varint(uint32_t& value, bool& tooLong) {
        value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t next;
            if (!byte(next)) {
                return false;
            }
            // The fifth byte carries bits 28 to 31, so only its low four bits may be set. The same
            // test refuses a high bit that asks for a sixth byte.
            if (shift == 28 && (next & 0xF0) != 0) {
                tooLong = true;
                return false;
            }
            value |= (uint32_t)(next & 0x7F) << shift;
            if ((next & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }
    // A length byte, then that many bytes.
    bool text(std::string& line) {
        uint8_t length;
        // The position never passes the end, so this subtraction cannot wrap.
        if (!byte(length) || bytes.size() - at < length) {
            return false;
        }
        line.assign(bytes, at, length);
        at += length;
        return true;
    }
    std::size_t position() const { return at; }
    bool atEnd() const { return at == bytes.size(); }

  private:
    const std::string& bytes;
    std::size_t at = 0;
};

// CRC-32 of the first length bytes only, so that decode can leave out the stored sum itself.
uint32_t checksum(const std::string& bytes, std::size_t length) {
    return (uint32_t)crc32(crc32(0, nullptr, 0), (const Bytef*)bytes.data(), (uInt)length);
}

} // namespace

std::string ReplayFile::encode(const Replay& replay) {
    Writer out;
    out.bytes.append(magic, magicLength);
    out.byte(formatVersion);
    out.number((uint64_t)replay.rules, 2);
    const std::string version = replay.programVersion.substr(0, longestVersion);
    out.byte((uint8_t)version.size());
    out.bytes += version;
    out.number(replay.seed, 4);
    out.byte((uint8_t)replay.mobs);
    out.number(replay.viewWidth, 2);
    out.number(replay.viewHeight, 2);

    // What the first frame is compared with: no actions, aim zero and the header's view. decode
    // starts from the same values; if they differed, unchanged fields would be read back wrong.
    uint16_t actions = 0;
    uint16_t aim = 0;
    uint16_t width = replay.viewWidth;
    uint16_t height = replay.viewHeight;
    std::size_t checkpoint = 0;
    for (uint32_t index = 0; index < replay.frames.size(); index++) {
        const Replay::Frame& frame = replay.frames[index];
        const bool newActions = frame.actions != actions;
        const bool newView = frame.viewWidth != width || frame.viewHeight != height;
        const bool newAim = frame.aim != aim;
        // A 60th of a second is 64 units, so an unchanged frame at that pace costs one byte, 0x40.
        // From 128 units on, the step would collide with the tags, so the longer form is used even
        // when nothing changed.
        if (!newActions && !newView && !newAim && frame.dtUnits < extendedFrame) {
            out.byte((uint8_t)frame.dtUnits);
        } else {
            out.byte(extendedFrame | (newActions ? actionsFollow : 0) |
                     (newView ? viewFollows : 0) | (newAim ? aimFollows : 0));
            out.varint(frame.dtUnits);
            if (newActions) {
                out.number(frame.actions, 2);
            }
            if (newView) {
                out.number(frame.viewWidth, 2);
                out.number(frame.viewHeight, 2);
            }
            if (newAim) {
                out.number(frame.aim, 2);
            }
        }
        actions = frame.actions;
        aim = frame.aim;
        width = frame.viewWidth;
        height = frame.viewHeight;
        // Checkpoints must be in frame order and count from 1: one whose number is never reached
        // here holds back those after it.
        for (; checkpoint < replay.checkpoints.size() &&
               replay.checkpoints[checkpoint].frame == index + 1;
             checkpoint++) {
            out.byte(checkpointTag);
            out.varint(replay.checkpoints[checkpoint].frame);
            out.number(replay.checkpoints[checkpoint].hash, 8);
        }
    }
    out.byte(endTag);
    out.varint((uint32_t)replay.frames.size());
    out.byte((uint8_t)replay.outcome);
    out.number(replay.endHash, 8);
    // Notes beyond mostNotes are left out, and a longer line is cut to 255 bytes, the most its
    // length byte can tell.
    const std::size_t notes = std::min(replay.endNotes.size(), Replay::mostNotes);
    out.byte((uint8_t)notes);
    for (std::size_t note = 0; note < notes; note++) {
        const std::string line = replay.endNotes[note].substr(0, 255);
        out.byte((uint8_t)line.size());
        out.bytes += line;
    }
    // The sum is worked out before number appends it, so it covers everything but itself.
    out.number(checksum(out.bytes, out.bytes.size()), 4);
    return out.bytes;
}

bool ReplayFile::decode(const std::string& bytes, Replay& replay, std::string& problem) {
    replay = Replay();
    if (bytes.size() < magicLength || bytes.compare(0, magicLength, magic, magicLength) != 0) {
        problem = "not a Mirelock replay";
        return false;
    }
    Reader in(bytes);
    uint64_t skipped;
    in.number(skipped, (int)magicLength);
    const std::string cutShort = "cut short";
    uint8_t format;
    if (!in.byte(format)) {
        problem = cutShort;
        return false;
    }
    if (format < oldestFormat || format > formatVersion) {
        problem = "replay format " + std::to_string(format) + ", this game reads formats " +
                  std::to_string(oldestFormat) + " to " + std::to_string(formatVersion);
        return false;
    }
    // The frame tags and the actions of the file's format.
    const uint8_t frameFlags = actionsFollow | viewFollows | (format >= 2 ? aimFollows : 0);
    // Below format 2 there is no aim: its tag bit is unknown, and only the actions in keysOnly are
    // accepted.
    const uint16_t knownActions = format >= 2 ? Controls::all : Controls::keysOnly;
    uint64_t rules, seed, width, height;
    uint8_t mobs;
    if (!in.number(rules, 2) || !in.text(replay.programVersion) || !in.number(seed, 4) ||
        !in.byte(mobs) || !in.number(width, 2) || !in.number(height, 2)) {
        problem = cutShort;
        return false;
    }
    replay.rules = (int)rules;
    replay.seed = (unsigned int)seed;
    replay.mobs = mobs;
    replay.viewWidth = (uint16_t)width;
    replay.viewHeight = (uint16_t)height;

    // Every frame takes a byte at least: room for them all at once, rather than growing.
    replay.frames.reserve(std::min<std::size_t>(bytes.size(), Replay::mostFrames + 1));
    // One frame is carried through the loop. A one-byte record changes only its time step, so
    // actions, aim and view hold until a longer record replaces them.
    Replay::Frame frame;
    frame.viewWidth = replay.viewWidth;
    frame.viewHeight = replay.viewHeight;
    bool tooLong = false;
    uint64_t units = 0;
    for (;;) {
        uint8_t tag;
        if (!in.byte(tag)) {
            problem = cutShort;
            return false;
        }
        // Without the known flags, a longer frame's tag must be exactly 0x80: 0x83 is a frame with
        // new actions and view, while 0xC0 keeps its 0x40 bit and is left for the checkpoint test.
        const bool isFrame = tag < extendedFrame || (tag & ~frameFlags) == extendedFrame;
        if (tag < extendedFrame) {
            frame.dtUnits = tag;
            replay.frames.push_back(frame);
        } else if ((tag & ~frameFlags) == extendedFrame) {
            // Wide copies, since number fills 64 bits; a field without its flag keeps the previous
            // frame's value.
            uint64_t actions = frame.actions, newWidth = frame.viewWidth,
                     newHeight = frame.viewHeight, aim = frame.aim;
            if (!in.varint(frame.dtUnits, tooLong) ||
                ((tag & actionsFollow) && !in.number(actions, 2)) ||
                ((tag & viewFollows) && (!in.number(newWidth, 2) || !in.number(newHeight, 2))) ||
                ((tag & aimFollows) && !in.number(aim, 2))) {
                problem = tooLong ? "damaged (a number out of range)" : cutShort;
                return false;
            }
            if ((actions & ~(uint64_t)knownActions) != 0 || aim >= (uint64_t)Controls::aimSteps) {
                problem = "damaged (a number out of range)";
                return false;
            }
            frame.actions = (uint16_t)actions;
            frame.aim = (uint16_t)aim;
            frame.viewWidth = (uint16_t)newWidth;
            frame.viewHeight = (uint16_t)newHeight;
            replay.frames.push_back(frame);
        }
        // No more than the recorder keeps, so that no file costs more time or memory than
        // the longest game kept.
        if (isFrame) {
            // The sum has 64 bits, so adding a 32-bit step before the limits are tested cannot
            // wrap it.
            units += frame.dtUnits;
            if (frame.dtUnits > Replay::longestStep) {
                problem = "damaged (a time step longer than a day)";
                return false;
            }
            if (replay.frames.size() > Replay::mostFrames || units > Replay::longestGame) {
                problem = "damaged (longer than the game keeps)";
                return false;
            }
            continue;
        }
        if (tag == checkpointTag) {
            Replay::Checkpoint checkpoint;
            if (!in.varint(checkpoint.frame, tooLong) || !in.number(checkpoint.hash, 8)) {
                problem = tooLong ? "damaged (a number out of range)" : cutShort;
                return false;
            }
            // A checkpoint must count exactly the frames read so far: after 60 frames, only 60 is
            // accepted.
            if (checkpoint.frame != replay.frames.size()) {
                problem = "damaged (a checkpoint out of place)";
                return false;
            }
            replay.checkpoints.push_back(checkpoint);
        } else if (tag == endTag) {
            break;
        } else {
            problem = "damaged (an unknown record)";
            return false;
        }
    }
    uint32_t frames;
    uint8_t outcome;
    uint64_t stored;
    uint8_t notes;
    if (!in.varint(frames, tooLong) || !in.byte(outcome) || !in.number(replay.endHash, 8) ||
        !in.byte(notes)) {
        problem = tooLong ? "damaged (a number out of range)" : cutShort;
        return false;
    }
    if (notes > Replay::mostNotes) {
        problem = "damaged (its end record does not match)";
        return false;
    }
    for (int note = 0; note < notes; note++) {
        std::string line;
        if (!in.text(line)) {
            problem = cutShort;
            return false;
        }
        replay.endNotes.push_back(line);
    }
    // Taken before the stored sum is read, which moves the position past the summed bytes.
    const std::size_t summed = in.position();
    if (!in.number(stored, 4)) {
        problem = cutShort;
        return false;
    }
    if (!in.atEnd()) {
        problem = "damaged (bytes after its end)";
        return false;
    }
    // Compared only once the layout has been read, so damage that breaks a record is reported as
    // that problem instead.
    if (stored != checksum(bytes, summed)) {
        problem = "damaged (its checksum does not match)";
        return false;
    }
    // The outcome is tested before the cast below, so only the values 0 to 2 become an Outcome.
    if (frames != replay.frames.size() || outcome > (uint8_t)Replay::Outcome::Lost) {
        problem = "damaged (its end record does not match)";
        return false;
    }
    replay.outcome = (Replay::Outcome)outcome;
    // Tested after the checksum, so that a file with a damaged rules number is called damaged
    // rather than made under other rules.
    if (replay.rules != Replay::rulesVersion) {
        problem = "made under rules version " + std::to_string(replay.rules) +
                  ", this game plays rules version " + std::to_string(Replay::rulesVersion);
        return false;
    }
    if (replay.mobs < 1 || replay.mobs > 50 || replay.viewWidth == 0 || replay.viewHeight == 0) {
        problem = "damaged (a game this program cannot play)";
        return false;
    }
    // A longer record can bring in a zero view at any frame, so testing the header's view is not
    // enough.
    for (const Replay::Frame& each : replay.frames) {
        if (each.viewWidth == 0 || each.viewHeight == 0) {
            problem = "damaged (a game this program cannot play)";
            return false;
        }
    }
    return true;
}

bool ReplayFile::load(const std::string& path, Replay& replay, std::string& problem) {
    std::string bytes;
    bool missing = false;
    // decode runs only after a successful read, so it cannot replace a problem the read reported.
    return KeptFile::readBytes(path, largestFile, bytes, problem, missing) &&
           decode(bytes, replay, problem);
}

bool ReplayFile::save(const std::string& path, const Replay& replay, std::string& problem) {
    // encode reports no failure, so false comes from the writing alone.
    return KeptFile::writeBytes(path, encode(replay), problem);
}
