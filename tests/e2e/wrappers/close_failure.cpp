// Loaded into mirlapp with LD_PRELOAD: a medium that loses the last bytes of
// MIRL_APP.TXT when the file is closed, as a network file system may. Every
// close of a descriptor open on a file of that name lets go of it and fails
// with EIO.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool names_app_file(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length < 0) {
        return false;
    }
    target[length] = '\0';
    const char* name = std::strrchr(target, '/');
    return name != nullptr && std::strcmp(name, "/MIRL_APP.TXT") == 0;
}

} // namespace

extern "C" int close(int fd) {
    using Close = int (*)(int);
    static const Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
    const bool fails = names_app_file(fd);
    const int result = next(fd);
    if (fails && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}
