#include "fakes.hpp"
#include "platform/system/signals.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_sequences.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "pseudo_terminal.hpp"

#include <algorithm>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace mirl::platform {
namespace {

// The owner of a pseudo-terminal's slave, with a display that records what it
// is asked to do.
class OwnedTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(tcgetattr(slave_, &found_), 0);
        auto display = std::make_unique<test::RecordingDisplay>();
        display_ = display.get();
        owner_ = std::make_unique<TerminalOwner>(slave_, slave_, std::move(display));
    }
    void TearDown() override { owner_.reset(); }
    bool raw() const {
        termios now{};
        tcgetattr(slave_, &now);
        return (now.c_lflag & (ICANON | ECHO | ISIG)) == 0;
    }
    bool as_found() const {
        termios now{};
        tcgetattr(slave_, &now);
        return now.c_lflag == found_.c_lflag && now.c_iflag == found_.c_iflag &&
               now.c_oflag == found_.c_oflag;
    }

    test::PseudoTerminal pty_;
    const int slave_ = pty_.slave();
    termios found_{};
    test::RecordingDisplay* display_ = nullptr;
    std::unique_ptr<TerminalOwner> owner_;
};

TEST_F(OwnedTerminal, LendsToAChildAndTakesBackWithoutTouchingThePicture) {
    owner_->take();
    EXPECT_TRUE(raw());
    owner_->lend_to_child();
    EXPECT_TRUE(as_found());
    owner_->take_back_from_child();
    EXPECT_TRUE(raw());
    EXPECT_FALSE(display_->released);
    EXPECT_EQ(display_->repaints, 0);
}

TEST_F(OwnedTerminal, GivesBackForAStopAndTakesAgainWithARepaint) {
    owner_->take();
    owner_->give_back_for_stop();
    EXPECT_TRUE(as_found());
    EXPECT_TRUE(display_->released);
    EXPECT_FALSE(display_->last_line_ended) << "the program goes on after the stop";
    owner_->continued();
    EXPECT_TRUE(raw());
    EXPECT_EQ(display_->repaints, 1);
}

TEST_F(OwnedTerminal, AContinueWhileAChildRunsLeavesTheChildItsModes) {
    owner_->take();
    owner_->lend_to_child();
    owner_->continued();
    EXPECT_TRUE(as_found());
    owner_->take_back_from_child();
    EXPECT_TRUE(raw());
}

TEST_F(OwnedTerminal, GivesBackForGoodOnceAndTakesNothingAfter) {
    owner_->take();
    owner_->give_back();
    EXPECT_TRUE(as_found());
    EXPECT_TRUE(display_->released);
    EXPECT_TRUE(display_->last_line_ended);
    display_->released = false;
    owner_->give_back();
    owner_->take();
    owner_->continued();
    EXPECT_TRUE(as_found());
    EXPECT_FALSE(display_->released);
    EXPECT_EQ(display_->repaints, 0);
}

// The keys from a pipe, the output at the terminal: the terminal echoes
// nothing while the program has it, and has its modes as found whenever the
// program does not, a crash included.
TEST_F(OwnedTerminal, AnOutputOnlyTerminalIsTakenAndGivenBackWithTheKeys) {
    int keys[2];
    ASSERT_EQ(::pipe(keys), 0);
    TerminalOwner owner(keys[0], slave_, nullptr);
    const auto quiet = [this] {
        termios now{};
        tcgetattr(slave_, &now);
        return (now.c_lflag & (ECHO | ICANON)) == 0 && (now.c_lflag & ISIG) != 0;
    };
    owner.take();
    EXPECT_TRUE(quiet());
    owner.lend_to_child();
    EXPECT_TRUE(as_found());
    owner.take_back_from_child();
    EXPECT_TRUE(quiet());
    owner.give_back_for_stop();
    EXPECT_TRUE(as_found());
    owner.continued();
    EXPECT_TRUE(quiet());
    const CrashRestore crash = owner.crash_restore();
    EXPECT_EQ(crash.terminals[0].fd, -1);
    EXPECT_EQ(crash.terminals[1].fd, slave_);
    EXPECT_EQ(crash.terminals[1].modes.c_lflag, found_.c_lflag);
    owner.give_back();
    EXPECT_TRUE(as_found());
    ::close(keys[0]);
    ::close(keys[1]);
}

// A display whose last bytes wait on an output that takes nothing, until a
// termination signal comes.
class StalledDisplay : public test::RecordingDisplay {
  public:
    void release() override { throw TerminationSignal{SIGTERM}; }
    std::string_view release_bytes() const override { return "<release>"; }
};

// The program dies of the signal with the modes as found, and the release
// is sent whole, after a CAN that ends the sequence it may have cut.

TEST_F(OwnedTerminal, ATerminationWhileTheLastBytesWaitIsNotLost) {
    const pid_t child = ::fork();
    if (child == 0) {
        TerminalOwner stalled(slave_, slave_, std::make_unique<StalledDisplay>());
        stalled.take();
        try {
            stalled.give_back_for_stop();
        } catch (const TerminationSignal&) {
            stalled.give_back();
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(as_found());
    std::array<char, 64> shown{};
    ::fcntl(pty_.master(), F_SETFL, O_NONBLOCK);
    const ssize_t n = ::read(pty_.master(), shown.data(), shown.size());
    EXPECT_EQ(std::string_view(shown.data(), static_cast<std::size_t>(std::max<ssize_t>(n, 0))),
              "\x18<release>");
}

// After a CAN, which ends a sequence that the signal's cut write left open.
TEST(TerminalOwner, ACrashGetsTheBytesOfTheDisplaysRelease) {
    for (const CursorShapes shapes :
         {CursorShapes::decscusr, CursorShapes::linux_console, CursorShapes::none}) {
        TerminalProfile profile{};
        profile.cursor_shapes = shapes;
        const TerminalOwner owner(-1, 1, std::make_unique<TerminalDisplay>(1, profile));
        const CrashRestore crash = owner.crash_restore();
        EXPECT_EQ(crash.bytes, "\x18" + std::string(sequence::shapes_of(shapes).release));
        EXPECT_EQ(crash.output_fd, 1);
        EXPECT_EQ(crash.terminals[0].fd, -1);
    }
    const TerminalOwner plain(-1, 1, std::make_unique<test::RecordingDisplay>());
    EXPECT_TRUE(plain.crash_restore().bytes.empty());
}

// A pseudo-terminal whose modes have every flag set that raw mode must clear.
class CookedTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        termios cooked{};
        ASSERT_EQ(tcgetattr(slave_, &cooked), 0);
        cooked.c_iflag |= BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF;
        cooked.c_oflag |= OPOST;
        cooked.c_lflag |= ECHO | ICANON | IEXTEN | ISIG;
        cooked.c_cflag = (cooked.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7;
        cooked.c_cc[VMIN] = 0;
        cooked.c_cc[VTIME] = 5;
        cooked.c_cc[VERASE] = 010; // stty erase ^H, not the usual DEL
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &cooked), 0);
        ASSERT_EQ(tcgetattr(slave_, &found_), 0);
    }
    termios now() const {
        termios modes{};
        tcgetattr(slave_, &modes);
        return modes;
    }

    test::PseudoTerminal pty_;
    const int slave_ = pty_.slave();
    termios found_{};
};

// Raw mode: no echo, no lines, no signals from keys, no flow control (Ctrl-S
// and Ctrl-Q are keys of their own), no CR or NL translation, eight bits, one
// byte at a time; the erase character stays the terminal's.
TEST_F(CookedTerminal, RawModeClearsEveryFlagThatWouldTakeAKey) {
    TerminalModes modes(slave_);
    ASSERT_TRUE(modes.is_terminal());
    modes.enter();
    const termios raw = now();
    const struct {
        const char* name;
        tcflag_t flags;
        tcflag_t bit;
    } cleared[] = {
        {"BRKINT", raw.c_iflag, BRKINT}, {"ICRNL", raw.c_iflag, ICRNL},
        {"INLCR", raw.c_iflag, INLCR},   {"IGNCR", raw.c_iflag, IGNCR},
        {"INPCK", raw.c_iflag, INPCK},   {"ISTRIP", raw.c_iflag, ISTRIP},
        {"IXON", raw.c_iflag, IXON},     {"IXOFF", raw.c_iflag, IXOFF},
        {"OPOST", raw.c_oflag, OPOST},   {"ECHO", raw.c_lflag, ECHO},
        {"ICANON", raw.c_lflag, ICANON}, {"IEXTEN", raw.c_lflag, IEXTEN},
        {"ISIG", raw.c_lflag, ISIG},
    };
    for (const auto& flag : cleared) {
        EXPECT_EQ(flag.flags & flag.bit, 0u) << flag.name << " is still on";
    }
    EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_EQ(raw.c_cc[VERASE], found_.c_cc[VERASE]);
    EXPECT_EQ(modes.erase_byte(), 010);
}

// A terminal that only shows the output, the keys coming from elsewhere:
// nothing typed there is echoed or held for a line, and the rest stays as
// found, Ctrl-C's SIGINT and the output processing included. The keys' own
// terminal is left to the keys' modes.
TEST_F(CookedTerminal, AnOutputOnlyTerminalLosesItsEchoAndNothingElse) {
    const TerminalModes no_keys(-1);
    TerminalModes output = TerminalModes::for_output(slave_, no_keys);
    ASSERT_TRUE(output.is_terminal());
    output.enter();
    termios expected = found_;
    expected.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
    const termios quiet = now();
    EXPECT_EQ(quiet.c_lflag, expected.c_lflag);
    EXPECT_NE(quiet.c_lflag & ISIG, 0u);
    EXPECT_EQ(quiet.c_iflag, found_.c_iflag);
    EXPECT_EQ(quiet.c_oflag, found_.c_oflag);
    EXPECT_EQ(quiet.c_cflag, found_.c_cflag);
    output.restore();
    const termios back = now();
    EXPECT_EQ(back.c_lflag, found_.c_lflag);

    const TerminalModes keys(slave_, slave_);
    EXPECT_FALSE(TerminalModes::for_output(slave_, keys).is_terminal());
}

// What came in through the input translations of a terminal's modes, as it
// was typed: Enter where ICRNL made it a line feed, a line feed where INLCR
// made one a CR and no CR comes through as such.
TEST(TypedByte, UndoesTheLineEndTranslations) {
    const struct {
        tcflag_t iflag;
        char received;
        char typed;
    } cases[] = {
        {ICRNL, '\n', '\r'},
        {ICRNL, '\r', '\r'},
        {0, '\n', '\n'},
        {0, '\r', '\r'},
        {ICRNL | IGNCR, '\n', '\n'},
        {INLCR, '\r', '\r'},
        {INLCR | ICRNL, '\r', '\n'},
        {INLCR | ICRNL, '\n', '\r'},
        {INLCR | IGNCR, '\r', '\n'},
        {ICRNL, 'y', 'y'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typed_byte(c.received, c.iflag), c.typed)
            << "iflag " << c.iflag << ", byte " << static_cast<int>(c.received);
    }
}

} // namespace
} // namespace mirl::platform
