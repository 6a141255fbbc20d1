#include "key_print.hpp"
#include "platform/keys/key_source.hpp"
#include "pseudo_terminal.hpp"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mirl::platform {
namespace {

using namespace std::literals;
using Keys = std::vector<Key>;

constexpr auto hard_timeout = 10s;

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        ASSERT_GT(n, 0);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

struct Pipe {
    int read_end = -1;
    int write_end = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        read_end = fds[0];
        write_end = fds[1];
    }
    ~Pipe() {
        close_write();
        ::close(read_end);
    }
    void close_write() {
        if (write_end >= 0) {
            ::close(write_end);
            write_end = -1;
        }
    }
};

// Stands in for the process's signal watch: each byte written to its pipe
// is one SIGINT.
class FakeSignals : public SignalWatch {
  public:
    int wake_fd() const override { return pipe_.read_end; }
    void handle_pending() override {
        char buffer[64];
        const ssize_t n = ::read(pipe_.read_end, buffer, sizeof buffer);
        interrupts_ += n > 0 ? static_cast<int>(n) : 0;
    }
    int take_interrupts() override { return std::exchange(interrupts_, 0); }
    void interrupt() { write_all(pipe_.write_end, "i"); }

  private:
    Pipe pipe_;
    int interrupts_ = 0;
};

Keys read_to_end(KeySource& keys) {
    Keys all;
    while (const auto key = keys.read_key()) {
        all.push_back(*key);
    }
    return all;
}

// Waits, with a hard timeout, for a key to be waiting.
std::optional<Key> peek_soon(KeySource& keys) {
    const auto until = std::chrono::steady_clock::now() + hard_timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (const auto key = keys.peek_key()) {
            return key;
        }
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

// Waits, with a hard timeout, until thread `tid` sleeps (in a poll).
void wait_until_sleeping(pid_t tid) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    const auto until = std::chrono::steady_clock::now() + hard_timeout;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream stat(path);
        std::stringstream text;
        text << stat.rdbuf();
        const std::string s = text.str();
        const auto end_of_name = s.rfind(')');
        if (end_of_name != std::string::npos && s.compare(end_of_name, 3, ") S") == 0) {
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
    ADD_FAILURE() << "the waiting thread never slept";
}

TEST(PipeKeySource, EveryByteAKeyByTheByteRules) {
    Pipe pipe;
    StreamKeySource keys(pipe.read_end, nullptr);
    write_all(pipe.write_end, "a\r\nb\nc\0\b\t\033\003\177\377\033[A"sv);
    pipe.close_write();
    EXPECT_EQ(read_to_end(keys), (Keys{typed('a'), typed(13), typed('b'), typed(13), typed('c'),
                                       typed(254), typed(8), typed(9), typed(27), typed(3),
                                       typed(127), typed(255), typed(27), typed('['), typed('A')}));
    EXPECT_EQ(keys.read_key(), std::nullopt);
    EXPECT_EQ(keys.peek_key(), std::nullopt);
}

// Unix line ends: LF is Enter; CR LF, and a lone CR, stay one Enter each.
TEST(PipeKeySource, LineEndsOfEveryKindAreOneEnterEach) {
    const struct {
        std::string_view bytes;
        Keys keys;
    } cases[] = {
        {"a\nb\n"sv, {typed('a'), typed(13), typed('b'), typed(13)}},
        {"a\r\nb\r\n"sv, {typed('a'), typed(13), typed('b'), typed(13)}},
        {"a\rb\r"sv, {typed('a'), typed(13), typed('b'), typed(13)}},
        {"\n\n"sv, {typed(13), typed(13)}},
        {"\r\r\n\n"sv, {typed(13), typed(13), typed(13)}},
        {"\n\r\n"sv, {typed(13), typed(13)}},
    };
    for (const auto& c : cases) {
        Pipe pipe;
        StreamKeySource keys(pipe.read_end, nullptr);
        write_all(pipe.write_end, c.bytes);
        pipe.close_write();
        EXPECT_EQ(read_to_end(keys), c.keys) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(PipeKeySource, LongInputArrivesWholeAndInOrder) {
    Pipe pipe;
    StreamKeySource keys(pipe.read_end, nullptr);
    // CR LF pairs fall across the reads' boundaries too: each stays one Enter.
    std::string text;
    Keys expected;
    for (int i = 0; i < 50000; ++i) {
        text += static_cast<char>('a' + i % 26);
        expected.push_back(typed(static_cast<std::uint8_t>('a' + i % 26)));
        if (i % 7 == 0) {
            text += "\r\n";
            expected.push_back(typed(13));
        }
    }
    std::thread writer([&] {
        write_all(pipe.write_end, text);
        pipe.close_write();
    });
    const Keys all = read_to_end(keys);
    writer.join();
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i], expected[i]) << i;
    }
}

TEST(PipeKeySource, PeekNeverBlocksAndTakesAllThatIsReadable) {
    Pipe pipe;
    StreamKeySource keys(pipe.read_end, nullptr);
    EXPECT_EQ(keys.peek_key(), std::nullopt);
    write_all(pipe.write_end, "xyz");
    EXPECT_EQ(keys.peek_key(), typed('x'));
    EXPECT_FALSE(readable(pipe.read_end));
    EXPECT_EQ(keys.read_key(), typed('x'));
    EXPECT_EQ(keys.read_key(), typed('y'));
    EXPECT_EQ(keys.read_key(), typed('z'));
    EXPECT_EQ(keys.peek_key(), std::nullopt);
}

TEST(PipeKeySource, DiscardEmptiesTheQueue) {
    Pipe pipe;
    StreamKeySource keys(pipe.read_end, nullptr);
    write_all(pipe.write_end, "abc");
    keys.discard_type_ahead();
    write_all(pipe.write_end, "d");
    pipe.close_write();
    EXPECT_EQ(read_to_end(keys), Keys{typed('d')});
}

TEST(PipeKeySource, WaitAtTheEndOfInputReturns) {
    Pipe pipe;
    StreamKeySource keys(pipe.read_end, nullptr);
    write_all(pipe.write_end, "a");
    pipe.close_write();
    // A wait that no key ends says it lasted at least its limit.
    EXPECT_GE(keys.wait_for_new_key(50ms), 50ms);
    EXPECT_GE(keys.wait_for_new_key(50ms), 50ms);
    EXPECT_EQ(read_to_end(keys), Keys{typed('a')});
}

TEST(PipeKeySource, NewByteEndsTheWait) {
    Pipe pipe;
    StreamKeySource keys(pipe.read_end, nullptr);
    const pid_t waiting = gettid();
    std::thread writer([&] {
        wait_until_sleeping(waiting);
        write_all(pipe.write_end, "k");
    });
    const std::chrono::milliseconds waited = keys.wait_for_new_key(5s);
    writer.join();
    EXPECT_EQ(keys.peek_key(), typed('k'));
    EXPECT_LT(waited, 5s) << "the wait says it ended early";
}

// Input that never runs dry (`yes | mirlapp`; here a file far longer than
// any look ahead): every call that looks at what is waiting takes a bounded
// part of it, however often it is made, so that memory stays flat.
TEST(PipeKeySource, LookingAheadAtEndlessInputTakesABoundedPart) {
    char name[] = "/tmp/mirl-endless-input-XXXXXX";
    const int file = ::mkstemp(name);
    ASSERT_GE(file, 0);
    ::unlink(name);
    constexpr off_t endless = 16 * 1024 * 1024;
    ASSERT_EQ(::ftruncate(file, endless), 0);
    constexpr off_t bound = 1024 * 1024;
    const std::pair<const char*, void (*)(KeySource&)> calls[] = {
        {"peek_key", [](KeySource& keys) { keys.peek_key(); }},
        {"holds", [](KeySource& keys) { keys.holds(named(KeyName::ctrl_break)); }},
        {"at_end", [](KeySource& keys) { keys.at_end(); }},
        {"wait_for_new_key", [](KeySource& keys) { keys.wait_for_new_key(0ms); }},
    };
    for (const auto& [call_name, call] : calls) {
        SCOPED_TRACE(call_name);
        ASSERT_EQ(::lseek(file, 0, SEEK_SET), 0);
        StreamKeySource keys(file, nullptr);
        for (int look = 0; look < 100; ++look) {
            call(keys);
        }
        EXPECT_LE(::lseek(file, 0, SEEK_CUR), bound);
        EXPECT_EQ(keys.read_key(), typed(254)) << "the bytes taken are still the keys";
    }
    ::close(file);
}

// A Ctrl-Break behind keys typed ahead is seen without taking them, and the
// end of the input only once no key is left.
TEST(PipeKeySource, HoldsLooksBehindTheKeysAheadAndAtEndWaitsForTheLastKey) {
    Pipe pipe;
    FakeSignals signals;
    StreamKeySource keys(pipe.read_end, &signals);
    write_all(pipe.write_end, "ab");
    EXPECT_FALSE(keys.holds(named(KeyName::ctrl_break)));
    signals.interrupt();
    EXPECT_TRUE(keys.holds(named(KeyName::ctrl_break)));
    EXPECT_TRUE(keys.holds(typed('b')));
    pipe.close_write();
    EXPECT_FALSE(keys.at_end());
    EXPECT_EQ(read_to_end(keys), (Keys{typed('a'), typed('b'), named(KeyName::ctrl_break)}));
    EXPECT_TRUE(keys.at_end());
}

TEST(PipeKeySource, SigintIsQueuedAsCtrlBreak) {
    Pipe pipe;
    FakeSignals signals;
    StreamKeySource keys(pipe.read_end, &signals);
    signals.interrupt();
    EXPECT_EQ(keys.read_key(), named(KeyName::ctrl_break));

    // Also while a pause waits at the end of the input.
    pipe.close_write();
    EXPECT_EQ(keys.read_key(), std::nullopt);
    const pid_t waiting = gettid();
    std::thread sender([&] {
        wait_until_sleeping(waiting);
        signals.interrupt();
    });
    keys.wait_for_new_key(5s);
    sender.join();
    EXPECT_EQ(keys.peek_key(), named(KeyName::ctrl_break));
}

// Decoded input keeps the bytes of each press, as mirlapp-keys shows them; a
// key taken alone in between keeps the presses in step.
TEST(DecodedKeySource, EachPressComesWithItsBytes) {
    Pipe pipe;
    FakeSignals signals;
    StreamKeySource keys(pipe.read_end, KeyDecoder({}), &signals);
    const auto expect_press = [&keys](std::string_view bytes, const Keys& expected) {
        const auto press = keys.read_key_press();
        ASSERT_TRUE(press.has_value()) << "a press of " << expected.size() << " keys";
        EXPECT_EQ(press->bytes, bytes);
        EXPECT_EQ(press->keys, expected);
    };
    write_all(pipe.write_end, "\033[1;5Dx\033\033y");
    expect_press("\033[1;5D", {named(KeyName::left, ctrl)});
    EXPECT_EQ(keys.read_key(), typed('x'));
    // Not rxvt's Alt before a sequence: Esc, then Alt-y, from the one byte y.
    expect_press("\033\033y", {typed(27), typed('y', alt)});
    signals.interrupt();
    expect_press("", {named(KeyName::ctrl_break)});
    write_all(pipe.write_end, "\033[A\033");
    pipe.close_write();
    expect_press("\033[A", {named(KeyName::up)});
    expect_press("\033", {typed(27)});
    EXPECT_EQ(keys.read_key_press(), std::nullopt);
}

class TerminalKeySource : public ::testing::Test {
  protected:
    void SetUp() override {
        terminal_.emplace(pty_.slave(), -1, nullptr);
        keys_ = make_key_source(pty_.slave(), *terminal_, nullptr, Environment{});
    }
    void TearDown() override {
        keys_.reset();
        terminal_.reset();
    }
    void type(std::string_view bytes) { write_all(pty_.master(), bytes); }
    Keys read_keys(std::size_t count) {
        Keys got;
        while (got.size() < count) {
            const auto key = keys_->read_key();
            if (!key) {
                break;
            }
            got.push_back(*key);
        }
        return got;
    }

    test::PseudoTerminal pty_;
    std::optional<TerminalOwner> terminal_;
    std::unique_ptr<KeySource> keys_;
};

TEST_F(TerminalKeySource, PutsTheTerminalInRawModeUntilTheModesAreGivenBack) {
    termios now{};
    ASSERT_EQ(tcgetattr(pty_.slave(), &now), 0);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0U);
    keys_.reset();
    terminal_.reset();
    ASSERT_EQ(tcgetattr(pty_.slave(), &now), 0);
    EXPECT_NE(now.c_lflag & ICANON, 0U);
}

TEST_F(TerminalKeySource, DecodesWhatTheTerminalSends) {
    type("\033[1;5Dab\033OP\177\r\003");
    EXPECT_EQ(read_keys(7), (Keys{named(KeyName::left, ctrl), typed('a'), typed('b'),
                                  named(KeyName::f1), typed(8), typed(13), typed(3)}));
}

TEST_F(TerminalKeySource, LoneEscIsEscAfterTheWait) {
    type("x\033");
    EXPECT_EQ(read_keys(2), (Keys{typed('x'), typed(27)}));
    type("\033");
    keys_->wait_for_new_key(5s);
    EXPECT_EQ(keys_->peek_key(), typed(27));
}

TEST_F(TerminalKeySource, NewKeyEndsTheWait) {
    const pid_t waiting = gettid();
    std::thread writer([&] {
        wait_until_sleeping(waiting);
        type("\033[B");
    });
    keys_->wait_for_new_key(5s);
    writer.join();
    EXPECT_EQ(keys_->peek_key(), named(KeyName::down));
}

TEST_F(TerminalKeySource, KeyAlreadyWaitingDoesNotEndTheWaitAndStaysQueued) {
    type("a");
    ASSERT_EQ(peek_soon(*keys_), typed('a'));
    keys_->wait_for_new_key(200ms);
    EXPECT_EQ(keys_->read_key(), typed('a'));
    EXPECT_EQ(keys_->peek_key(), std::nullopt);
}

TEST_F(TerminalKeySource, DiscardEmptiesTheQueue) {
    type("abc");
    ASSERT_EQ(peek_soon(*keys_), typed('a'));
    keys_->discard_type_ahead();
    EXPECT_EQ(keys_->peek_key(), std::nullopt);
    type("d");
    EXPECT_EQ(keys_->read_key(), typed('d'));
}

// Keys typed while a child has the terminal in its modes as found, where
// ICRNL makes Enter a line feed and Backspace edits the line, are read as
// they were typed once it is taken back; a line feed typed after that is the
// Ctrl-J it is.
TEST_F(TerminalKeySource, KeysTypedWhileAChildHasTheTerminalKeepTheirMeaning) {
    terminal_->lend_to_child();
    type("y\rn\177x\r");
    int lines_in = 0;
    const auto until = std::chrono::steady_clock::now() + hard_timeout;
    while (lines_in < 4 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
        ASSERT_EQ(::ioctl(pty_.slave(), FIONREAD, &lines_in), 0);
    }
    ASSERT_EQ(lines_in, 4) << "y LF x LF";
    terminal_->take_back_from_child();
    type("\n");
    EXPECT_EQ(read_keys(5), (Keys{typed('y'), typed(13), typed('x'), typed(13), typed(10)}));
}

// A terminal that hangs up ends the program as SIGHUP does, also where no
// SIGHUP comes (a session leader that ignores it): whichever call meets the
// hang-up throws it, and none takes it for the end of the keys.
TEST_F(TerminalKeySource, AHangUpIsThrownAsSighupByEveryWait) {
    const std::pair<const char*, void (*)(KeySource&)> calls[] = {
        {"read_key", [](KeySource& keys) { keys.read_key(); }},
        {"peek_key", [](KeySource& keys) { keys.peek_key(); }},
        {"wait_for_new_key", [](KeySource& keys) { keys.wait_for_new_key(5s); }},
        {"discard_type_ahead", [](KeySource& keys) { keys.discard_type_ahead(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        test::PseudoTerminal pty;
        TerminalOwner terminal(pty.slave(), pty.slave(), nullptr);
        const auto keys = make_key_source(pty.slave(), terminal, nullptr, {});
        pty.hang_up();
        EXPECT_TRUE(test::throws_hang_up(call, *keys));
    }
}

} // namespace
} // namespace mirl::platform
