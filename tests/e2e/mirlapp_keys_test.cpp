/*
 * Runs the mirlapp-keys program in a pseudo-terminal session and checks the lines it prints for
 * given bytes, its exit status and the terminal modes it leaves behind. Tests that press keys go
 * through start_keys, which returns once the banner is shown, then alternate typing with waiting
 * for the expected line. Tests of arguments, of piped input and of an output that fails start the
 * session directly and compare whole captured streams. An exit is compared as a pair: the status
 * and the signal, which is 0 for an ordinary end.
 */
#include "app_session.hpp"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace mirl::e2e {
namespace {

constexpr std::string_view banner_end = "q, or Ctrl-C twice, quits.";

// The binary and the window size are set here whatever the caller passes; other options, such as
// the environment, are kept. Waiting for the banner's end keeps a test from typing or sending a
// signal before the program has come that far.
PtySession start_keys(PtyOptions options = {}) {
    options.binary = MIRLAPP_KEYS_BINARY;
    options.columns = 100;
    options.lines = 40;
    auto keys = PtySession::start(options);
    keys.wait_for_text(banner_end);
    return keys;
}

// --help and --version answer and leave, anything else is a usage error, as
// with mirlapp; none of them takes the terminal that standard input is.
TEST(MirlappKeys, ArgumentsAreAnsweredWithoutTouchingTheTerminal) {
    enum class Stream { out, err };
    struct Case {
        std::vector<std::string> arguments;
        Stream stream;
        std::string_view text; // all that stream holds; of the help, its first line
        int status;
    };
    // With two arguments the second is the one reported, even though each is accepted alone. An
    // empty string counts as an argument too, and is quoted as ''.
    const Case cases[] = {
        {{"--help"}, Stream::out, "Usage: mirlapp-keys [--help | --version]\n", 0},
        {{"--version"}, Stream::out, "mirlapp-keys 1.0\n", 0},
        {{"-x"},
         Stream::err,
         "mirlapp-keys: unexpected argument '-x'; usage: mirlapp-keys [--help | --version]\n",
         2},
        {{"q"},
         Stream::err,
         "mirlapp-keys: unexpected argument 'q'; usage: mirlapp-keys [--help | --version]\n",
         2},
        {{"--help", "--version"},
         Stream::err,
         "mirlapp-keys: unexpected argument '--version'; usage: mirlapp-keys [--help | "
         "--version]\n",
         2},
        {{""},
         Stream::err,
         "mirlapp-keys: unexpected argument ''; usage: mirlapp-keys [--help | --version]\n",
         2},
    };
    for (const Case& c : cases) {
        // The last argument names the case, so every case needs at least one.
        SCOPED_TRACE(c.arguments.back());
        // With both streams captured, whatever still reaches the pseudo-terminal was written to
        // the terminal itself, which is why output() must stay empty.
        auto keys = PtySession::start({.binary = MIRLAPP_KEYS_BINARY,
                                       .arguments = c.arguments,
                                       .capture_stdout = true,
                                       .capture_stderr = true});
        EXPECT_EQ(keys.wait_exit(), (ExitStatus{c.status, 0}));
        const bool to_out = c.stream == Stream::out;
        const std::string& shown = to_out ? keys.captured_stdout() : keys.captured_stderr();
        const std::string& other = to_out ? keys.captured_stderr() : keys.captured_stdout();
        if (c.arguments == std::vector<std::string>{"--help"}) {
            EXPECT_TRUE(shown.starts_with(c.text)) << shown;
        } else {
            EXPECT_EQ(shown, c.text);
        }
        EXPECT_EQ(other, "");
        EXPECT_EQ(keys.output(), "") << "the terminal was written to";
        EXPECT_TRUE(same_modes(keys.modes_now(), keys.modes_at_start()));
    }
}

// An output that takes nothing is a failure wherever it comes: after the
// text of an argument, the lines of piped keys, the terminal's banner. The
// cause is said, and the terminal gets its modes back.
TEST(MirlappKeys, AnOutputThatCannotBeWrittenIsAFailure) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Input input_from;
    };
    const Case cases[] = {
        {"--help", {"--help"}, Input::pty},
        {"--version", {"--version"}, Input::pty},
        {"piped keys", {}, Input::file},
        {"keys at the terminal", {}, Input::pty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening /dev/full succeeds, but each write to it fails with ENOSPC, the "No space left
        // on device" of the expected message.
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        auto keys = PtySession::start({.binary = MIRLAPP_KEYS_BINARY,
                                       .arguments = c.arguments,
                                       .input_from = c.input_from,
                                       .input = "q",
                                       .capture_stderr = true,
                                       .stdout_fd = full});
        ::close(full);
        EXPECT_EQ(keys.wait_exit(), (ExitStatus{1, 0}));
        EXPECT_EQ(keys.captured_stderr(),
                  "mirlapp-keys: standard output could not be written: No space left on device\n");
        EXPECT_TRUE(same_modes(keys.modes_now(), keys.modes_at_start()));
    }
}

TEST(MirlappKeys, ShowsTheBytesAndTheKeyOfEachPress) {
    auto keys = start_keys();
    // Bytes are in octal escapes, the expected lines in hexadecimal: "\303\251" is c3 a9, the
    // UTF-8 form of U+00E9, shown as character 130. The single "\003" does not quit, and neither
    // does the capital "Q".
    const struct {
        std::string_view bytes;
        std::string_view line;
    } presses[] = {
        {"\033[1;5D", "1b 5b 31 3b 35 44  ->  Ctrl-Left"},
        {"\033OP", "1b 4f 50  ->  F1"},
        {"\033[2$", "1b 5b 32 24  ->  Shift-Ins"},
        {"\033", "1b  ->  Esc"},
        {"\033x", "1b 78  ->  Alt-x"},
        {"\303\251", "c3 a9  ->  character 130 (U+00E9)"},
        {"\342\202\254", "e2 82 ac  ->  a character code page 437 lacks (refused with a beep)"},
        {"\177", "7f  ->  Backspace"},
        {"\r", "0d  ->  Enter"},
        {"\003", "03  ->  Ctrl-C"},
        {"Q", "51  ->  'Q'"},
    };
    for (const auto& press : presses) {
        keys.type(press.bytes);
        // Each line is awaited before the next press. Otherwise the lone "\033" could run into the
        // "\033x" after it and be read as part of a longer sequence.
        keys.wait_for_text(press.line);
    }
    keys.type("q");
    EXPECT_EQ(keys.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(keys.modes_now(), keys.modes_at_start()));
}

TEST(MirlappKeys, CtrlCTwiceInARowQuits) {
    auto keys = start_keys();
    // The x stands between two Ctrl-C, so they are not in a row; the one typed below directly
    // follows the second and completes the pair.
    keys.type("\003x\003");
    keys.wait_for_text("78  ->  'x'");
    keys.type("\003");
    EXPECT_EQ(keys.wait_exit(), (ExitStatus{0, 0}));
    EXPECT_TRUE(same_modes(keys.modes_now(), keys.modes_at_start()));
}

TEST(MirlappKeys, SigintFromOutsideIsCtrlBreak) {
    auto keys = start_keys();
    // Sent as a signal, not typed: the byte 03 from the keyboard is shown as Ctrl-C instead.
    ASSERT_EQ(::kill(keys.pid(), SIGINT), 0);
    keys.wait_for_text("(SIGINT)  ->  Ctrl-Break");
    keys.type("q");
    EXPECT_EQ(keys.wait_exit(), (ExitStatus{0, 0}));
}

TEST(MirlappKeys, TerminationGivesTheModesBack) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        auto keys = start_keys();
        // Without a difference here, the comparison after the exit would hold even if nothing had
        // been restored.
        ASSERT_FALSE(same_modes(keys.modes_now(), keys.modes_at_start()));
        ASSERT_EQ(::kill(keys.pid(), signal), 0);
        // The program must die of the signal itself, not exit with a status of its own, and still
        // restore the modes first.
        EXPECT_EQ(keys.wait_exit(), (ExitStatus{-1, signal}));
        EXPECT_TRUE(same_modes(keys.modes_now(), keys.modes_at_start()));
    }
}

TEST(MirlappKeys, PcFontTerminalSendsCodePage437) {
    auto keys = start_keys({.env = {{"TERM", "ansi"}}});
    keys.wait_for_text("characters read as code page 437");
    // Octal 202 is 0x82, or 130: one byte here gives the character that takes the two bytes c3 a9
    // in UTF-8.
    keys.type("\202");
    keys.wait_for_text("82  ->  character 130 (U+00E9)");
    keys.type("q");
    EXPECT_EQ(keys.wait_exit(), (ExitStatus{0, 0}));
}

TEST(MirlappKeys, PipedInputIsDecodedToTheEnd) {
    // In piped input q is a key like the others and does not quit, so the keys after it are still
    // decoded. "\033\033[5~" is one press, PgUp with Alt from the extra escape; the final "\033"
    // has nothing after it, so the end of the input settles it as Esc.
    auto keys = PtySession::start({
        .binary = MIRLAPP_KEYS_BINARY,
        .input_from = Input::file,
        .input = "\033[Aq\033\033[5~\r\033",
        .capture_stdout = true,
    });
    EXPECT_EQ(keys.wait_exit(), (ExitStatus{0, 0}));
    // The whole output is compared, so a banner among the lines would fail the test.
    EXPECT_EQ(keys.captured_stdout(), "1b 5b 41  ->  Up\n"
                                      "71  ->  'q'\n"
                                      "1b 1b 5b 35 7e  ->  Alt-PgUp\n"
                                      "0d  ->  Enter\n"
                                      "1b  ->  Esc\n");
}

} // namespace
} // namespace mirl::e2e
