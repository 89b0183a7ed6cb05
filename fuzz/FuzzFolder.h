#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <allegro5/allegro.h>
#include <unistd.h>

// A private folder for one fuzzing process and the checks both targets share. A broken rule
// aborts, which libFuzzer reports with the input that broke it.
class FuzzFolder {
  public:
    FuzzFolder() {
        char name[] = "/tmp/mirelock-fuzz-XXXXXX";
        if (!mkdtemp(name) || !al_install_system(ALLEGRO_VERSION_INT, nullptr)) {
            std::abort();
        }
        path = name;
    }
    ~FuzzFolder() { std::filesystem::remove_all(path); }

    // The folder emptied, then the file written with the input.
    std::string fileWith(const char* name, const uint8_t* data, size_t size) {
        std::filesystem::remove_all(path + "/mirelock");
        std::filesystem::create_directories(path + "/mirelock");
        const std::string file = path + "/mirelock/" + name;
        std::ofstream(file, std::ios::binary).write((const char*)data, (std::streamsize)size);
        return file;
    }

    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void require(bool holds, const char* rule) {
        if (!holds) {
            std::fprintf(stderr, "broken: %s\n", rule);
            std::abort();
        }
    }

    std::string path;
};
