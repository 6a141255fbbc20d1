#include "platform/system/signals.hpp"
#include "platform/system/streams.hpp"

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace mirl::platform {
namespace {

using namespace std::chrono_literals;

// A pipe whose reader never reads, filled to the brim.
struct FullPipe {
    FullPipe() {
        EXPECT_EQ(::pipe(fds.data()), 0);
        ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
        // Filled without blocking until a write fails, then set back to blocking, so that a later
        // write really waits.
        const std::string block(4096, 'x');
        while (::write(fds[1], block.data(), block.size()) > 0) {
        }
        ::fcntl(fds[1], F_SETFL, 0);
    }
    ~FullPipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::array<int, 2> fds{};
};

// Blocking, or non-blocking by the caller's choice: the write waits for a
// reader either way, and a termination ends the wait.
TEST(Streams, ATerminationSignalEndsAWriteThatWaits) {
    for (const int flags : {0, O_NONBLOCK}) {
        SCOPED_TRACE(flags);
        const PosixSignalWatch watch(CrashRestore{}, {});
        const FullPipe pipe;
        ::fcntl(pipe.fds[1], F_SETFL, flags);
        const pthread_t writer = ::pthread_self();
        std::thread sender([writer] {
            std::this_thread::sleep_for(100ms);
            ::pthread_kill(writer, SIGTERM);
        });
        EXPECT_THROW(write_all(pipe.fds[1], "more"), TerminationSignal);
        sender.join();
        EXPECT_NO_THROW(throw_pending_termination());
    }
}

// A termination that another thread takes does not interrupt the wait:
// the wait hears of it all the same.
TEST(Streams, ATerminationTakenElsewhereEndsAWriteThatWaits) {
    const PosixSignalWatch watch(CrashRestore{}, {});
    const FullPipe pipe;
    ::fcntl(pipe.fds[1], F_SETFL, O_NONBLOCK);
    bool thrown = false;
    std::thread writer([&] {
        sigset_t terminations;
        sigemptyset(&terminations);
        sigaddset(&terminations, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &terminations, nullptr);
        try {
            write_all(pipe.fds[1], "more");
        } catch (const TerminationSignal&) {
            thrown = true;
        }
    });
    std::this_thread::sleep_for(100ms);
    ::pthread_kill(::pthread_self(), SIGTERM);
    writer.join();
    EXPECT_TRUE(thrown);
}

TEST(Streams, TheLastOutputIsGivenUpWhenNobodyReads) {
    const FullPipe pipe;
    EXPECT_FALSE(write_within(pipe.fds[1], "more", 50ms));
    EXPECT_EQ(::fcntl(pipe.fds[1], F_GETFL) & O_NONBLOCK, 0) << "the flags are put back";

    std::array<int, 2> fds{};
    ASSERT_EQ(::pipe(fds.data()), 0);
    EXPECT_TRUE(write_within(fds[1], "all of it", 50ms));
    std::array<char, 16> got{};
    // Nine is the length of "all of it".
    EXPECT_EQ(::read(fds[0], got.data(), got.size()), 9);
    ::close(fds[0]);
    ::close(fds[1]);
}

} // namespace
} // namespace mirl::platform
