// mirlapp stopped and continued for real. The harness makes the program a
// session leader, whose process group the system counts as orphaned: there a
// stop signal is thrown away. To be stopped, the program runs as a job under
// the test binary started again with MIRL_E2E_JOB naming it, which plays the
// job-control shell: the program gets a process group of its own in front
// at the terminal, its pid goes into job.pid, its stops and continues into
// job.events, and its end is the shell's end. For the tests built with
// MIRLAPP_BINARY.
#pragma once

#include "app_session.hpp"
#include "temp_dir.hpp"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace mirl::e2e {

[[noreturn]] inline void play_job_shell(const char* program) {
    const std::string path = program;
    ::unsetenv("MIRL_E2E_JOB");
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::execl(path.c_str(), path.c_str(), nullptr);
        ::_exit(127);
    }
    ::setpgid(job, job);
    std::ofstream("job.pid") << job << '\n';
    for (;;) {
        int status = 0;
        if (::waitpid(job, &status, WUNTRACED | WCONTINUED) != job) {
            continue;
        }
        if (WIFSTOPPED(status)) {
            std::ofstream("job.events", std::ios::app) << "stopped " << WSTOPSIG(status) << '\n';
        } else if (WIFCONTINUED(status)) {
            std::ofstream("job.events", std::ios::app) << "continued\n";
        } else if (WIFEXITED(status)) {
            ::_exit(WEXITSTATUS(status));
        } else {
            ::signal(WTERMSIG(status), SIG_DFL);
            ::kill(::getpid(), WTERMSIG(status));
            ::_exit(128 + WTERMSIG(status));
        }
    }
}

[[maybe_unused]] inline const bool job_shell = [] {
    if (const char* program = std::getenv("MIRL_E2E_JOB")) {
        play_job_shell(program);
    }
    return false;
}();

struct Job {
    PtySession app; // the shell's terminal, which is the program's
    pid_t pid;      // the program's own
};

// mirlapp started in `dir` as a job, once the shell has told its pid.
inline Job start_as_job(const TempDir& dir) {
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        throw std::runtime_error("cannot find the test program to play the shell");
    }
    auto app = start_in(dir, {.binary = self, .env = {{"MIRL_E2E_JOB", MIRLAPP_BINARY}}});
    wait_until(
        app, [&] { return dir.read("job.pid").ends_with('\n'); }, "job.pid");
    const pid_t pid = std::stoi(dir.read("job.pid"));
    return {std::move(app), pid};
}

} // namespace mirl::e2e
