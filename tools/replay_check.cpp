// mirelock-replay-check: the rules' own sources and the replay reader, without a display or
// the rest of the game, built for another CPU (arm64, run under qemu-user by
// scripts/check-builds) to show that every kept replay plays the same there.
// Usage: mirelock-replay-check FILE...; one line a file as --verify prints it, exit 0 only
// when every file is the same.

#include <cstdio>
#include <utility>

#include "replay/ReplayFile.h"
#include "replay/ReplayRun.h"
#include "world/WorldTextures.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mirelock-replay-check FILE...\n");
        return 2;
    }
    const WorldTextures textures;
    int status = 0;
    for (int i = 1; i < argc; i++) {
        Replay replay;
        std::string problem;
        if (!ReplayFile::load(argv[i], replay, problem)) {
            std::printf("%s: %s\n", argv[i], problem.c_str());
            status = 2;
            continue;
        }
        const ReplayRun::Verdict verdict = ReplayRun::verify(std::move(replay), textures);
        std::printf("%s: %s\n", argv[i], verdict.text.c_str());
        if (!verdict.matched && status == 0) {
            status = 1;
        }
    }
    return std::fflush(stdout) == 0 ? status : 1;
}
