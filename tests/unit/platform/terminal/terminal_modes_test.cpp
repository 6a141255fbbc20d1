#include "platform/terminal/terminal_modes.hpp"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

namespace mirl::platform {
namespace {

// A pseudo-terminal whose modes have every flag set that raw mode must clear.
class CookedTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios cooked{};
        ASSERT_EQ(tcgetattr(slave_, &cooked), 0);
        cooked.c_iflag |= BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF;
        cooked.c_oflag |= OPOST;
        cooked.c_lflag |= ECHO | ICANON | IEXTEN | ISIG;
        cooked.c_cflag = (cooked.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7;
        cooked.c_cc[VMIN] = 0;
        cooked.c_cc[VTIME] = 5;
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &cooked), 0);
        ASSERT_EQ(tcgetattr(slave_, &found_), 0);
    }
    void TearDown() override {
        ::close(master_);
        ::close(slave_);
    }
    termios now() const {
        termios modes{};
        tcgetattr(slave_, &modes);
        return modes;
    }

    int master_ = -1;
    int slave_ = -1;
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
    EXPECT_EQ(modes.erase_byte(), found_.c_cc[VERASE]);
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
