// Any bytes as a replay: the reader never crashes, hangs or reads out of bounds; it either names
// what is wrong, or reads a replay that it writes and reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay/ReplayFile.h"

namespace {

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes((const char*)data, size);
    Replay replay;
    std::string problem;
    if (!ReplayFile::decode(bytes, replay, problem)) {
        require(!problem.empty() && problem.find('\n') == std::string::npos);
        return 0;
    }
    Replay again;
    require(ReplayFile::decode(ReplayFile::encode(replay), again, problem));
    require(ReplayFile::encode(again) == ReplayFile::encode(replay));
    require(again.frames.size() == replay.frames.size() && again.seed == replay.seed &&
            again.endHash == replay.endHash);
    return 0;
}
