#include "app_session.hpp"

#include <gtest/gtest.h>

namespace mirl::e2e {
namespace {

constexpr std::string_view board_prompt = "Name of BBS      :  ";
// The screen's lines are read without their trailing blanks.
constexpr std::string_view board_question = "Name of BBS      :";
constexpr std::string_view next_question = "Area Code        :";

// The same answer, typed with the editing keys of a terminal at the first
// question, and fed through a pipe with their control-code twins, stands on
// the screen alike.
TEST(AnswerEditing, TerminalKeysAndPipedBytesGiveTheSameLine) {
    TempDir terminal_dir;
    auto typed = PtySession::start({.binary = MIRLAPP_BINARY, .cwd = terminal_dir.str()});
    typed.wait_for_text(board_question);
    typed.wait_quiet();
    const int row = row_of(typed, board_question);
    ASSERT_GT(row, 0) << typed.screen_text();
    EXPECT_EQ(typed.cursor().row, row);
    EXPECT_EQ(typed.cursor().column, 21);
    EXPECT_TRUE(typed.cursor().visible);
    EXPECT_EQ(typed.cursor().shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);

    typed.type("Kestrel Lofx\x7ft"); // Backspace as the terminal's erase byte
    typed.type("\x1b[H\x1b[2~The "); // Home, Ins, inserted text
    typed.wait_quiet();
    EXPECT_EQ(typed.cursor().shape, VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_EQ(typed.cursor().column, 25);
    typed.type("\x1b[F\x1b[1;5D"); // End, Ctrl-Left: overwrite again, at the L
    typed.wait_quiet();
    EXPECT_EQ(typed.cursor().shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
    EXPECT_EQ(typed.cursor().column, 33);
    typed.type("\x1b[2~Old \x1b[A\r"); // Ins, inserted text, Up (a beep), Enter
    typed.wait_for_text(next_question);
    typed.wait_quiet();
    const std::string line = typed.row_text(row);
    EXPECT_EQ(line, std::string(board_prompt) + "The Kestrel Old Loft");
    EXPECT_NE(typed.output().find('\a'), std::string::npos);
    EXPECT_EQ(row_of(typed, next_question), row + 1);

    TempDir pipe_dir;
    auto piped = PtySession::start({.binary = MIRLAPP_BINARY,
                                    .cwd = pipe_dir.str(),
                                    .input_from = Input::pipe,
                                    .input = "Kestrel Lofx\bt"
                                             "\x0b\x12The "
                                             "\x0e\x02"
                                             "\x12Old \r"});
    piped.wait_for_text(next_question);
    piped.close_input();
    EXPECT_EQ(piped.wait_exit(), (ExitStatus{62, 0})); // "Input past end of file"
    EXPECT_EQ(piped.row_text(row), line);

    typed.type("\x03");
    EXPECT_EQ(typed.type_until_exit(" "), (ExitStatus{0, 0}));
}

} // namespace
} // namespace mirl::e2e
