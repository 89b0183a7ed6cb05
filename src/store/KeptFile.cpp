#include "store/KeptFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

} // namespace

KeptFile::ReadResult KeptFile::read(const std::string& path, ALLEGRO_CONFIG*& config,
                                    std::string& problem, long largest) {
    config = nullptr;
    // Without O_NONBLOCK a named pipe in the file's place would stop the game.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a file where a folder of the path should be, so no file either.
        if (errno == ENOENT || errno == ENOTDIR) {
            return Missing;
        }
        problem = strerror(errno);
        return Unreadable;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        problem = "not a regular file";
        return Unreadable;
    }
    if (info.st_size > largest) {
        close(fd);
        problem = "larger than " + std::to_string(largest / 1024) + " KiB";
        return Unreadable;
    }
    ALLEGRO_FILE* file = al_fopen_fd(fd, "r");
    if (!file) {
        close(fd);
        problem = "cannot be opened";
        return Unreadable;
    }
    config = al_load_config_file_f(file);
    al_fclose(file);
    if (!config) {
        problem = "cannot be read";
        return Unreadable;
    }
    return Read;
}

std::string KeptFile::keepAside(const std::string& path, std::string& problem) {
    std::string kept = path + ".bad";
    for (int number = 2; exists(kept); number++) {
        if (number > mostKeptAside) {
            problem = "too many kept files already";
            return "";
        }
        kept = path + ".bad." + std::to_string(number);
    }
    if (rename(path.c_str(), kept.c_str()) != 0) {
        problem = strerror(errno);
        return "";
    }
    return kept;
}

bool KeptFile::write(const std::string& path, const ALLEGRO_CONFIG* config, std::string& problem) {
    if (!makeFolders(folderOf(path), problem)) {
        return false;
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        problem = strerror(errno);
        return false;
    }
    ALLEGRO_FILE* file = al_fopen_fd(fd, "w");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        problem = "cannot write " + temporary;
        return false;
    }
    bool written = al_save_config_file_f(file, config) && al_fflush(file);
    // On the disk before the rename, so the new name never points at a half-written file.
    written = written && fsync(fd) == 0;
    const int writeError = errno;
    written = al_fclose(file) && written;
    if (!written) {
        unlink(temporary.c_str());
        problem = strerror(writeError ? writeError : EIO);
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        problem = strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool KeptFile::makeFolders(const std::string& folder, std::string& problem) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            problem = strerror(errno);
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        problem = strerror(ENOTDIR);
        return false;
    }
    return true;
}

std::string KeptFile::folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
