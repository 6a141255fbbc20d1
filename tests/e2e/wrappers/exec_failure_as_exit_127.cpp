// Loaded into mirlapp with LD_PRELOAD: posix_spawn as some systems have it,
// and as emulators and memory checkers make it, where an interpreter that
// cannot be run still gives a child, which exits with status 127, and the
// start counts as a success.
#include <dlfcn.h>
#include <spawn.h>

namespace {

using Spawn = int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                      const posix_spawnattr_t*, char* const[], char* const[]);

int spawn_exiting_127(Spawn spawn, pid_t* pid, const char* path,
                      const posix_spawn_file_actions_t* actions,
                      const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
    const int error = spawn(pid, path, actions, attributes, argv, envp);
    if (error == 0) {
        return 0;
    }
    static char shell[] = "/bin/sh";
    static char command_option[] = "-c";
    static char exit_127[] = "exit 127";
    char* const arguments[] = {shell, command_option, exit_127, nullptr};
    return spawn(pid, shell, actions, attributes, arguments, envp);
}

Spawn next(const char* name) {
    return reinterpret_cast<Spawn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                           const posix_spawnattr_t* attributes, char* const argv[],
                           char* const envp[]) {
    static const Spawn real = next("posix_spawn");
    return spawn_exiting_127(real, pid, path, actions, attributes, argv, envp);
}

extern "C" int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                            const posix_spawnattr_t* attributes, char* const argv[],
                            char* const envp[]) {
    static const Spawn real = next("posix_spawnp");
    return spawn_exiting_127(real, pid, file, actions, attributes, argv, envp);
}
