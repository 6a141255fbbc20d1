/*
 * Probes a scratch file to learn whether modes bind, drops to another user if they do not, then
 * probes again. A forked child can rehearse that irreversible switch, reporting through its exit
 * status.
 */
#include "file_permissions.hpp"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mirl::test {

bool file_permissions_bind() {
    std::string path =
        (std::filesystem::temp_directory_path() / "mirl-permissions-XXXXXX").string();
    // mkstemp writes the chosen name over the X's, so path must be writable.
    const int made = ::mkstemp(path.data());
    if (made < 0) {
        return false;
    }
    ::close(made);
    // Through chmod, as the tests give their files a mode, so that a fake
    // root's leniency shows.
    bool denied = false;
    if (::chmod(path.c_str(), 0) == 0) {
        const int reopened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // Only EACCES counts as a denial; another open failure proves nothing about modes.
        denied = reopened < 0 && errno == EACCES;
        if (reopened >= 0) {
            ::close(reopened);
        }
    }
    ::unlink(path.c_str());
    return denied;
}

bool become_nobody() {
    if (file_permissions_bind()) {
        return true;
    }
    // Groups go first: after setuid the process lacks the privilege to change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0 &&
           file_permissions_bind();
}

bool denials_can_be_arranged() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(become_nobody() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace mirl::test
