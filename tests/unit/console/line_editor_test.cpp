/*
 * Checks a one-line answer editor at two levels. The state-level tests feed keys to `apply_key` or
 * blocks to `type_block`, then compare the stored characters, the cursor index and the screen
 * cells, which have to stay in step. The loop-level tests queue keys on a fake console before
 * calling `edit_answer_line`, then look at its result or exception, the beeps and the redraws. In
 * both, the prompt must be on the screen before editing begins, because the answer starts where
 * the prompt left the cursor. With the default two-column prompt, answer index n therefore sits in
 * screen column 3 + n.
 */
#include "console/endings.hpp"
#include "console/line_editor.hpp"
#include "console/run_time_error.hpp"
#include "editor_keys.hpp"
#include "fakes.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mirl {
namespace {

using namespace test::keys;
using platform::Key;
using platform::KeyName;
using platform::named;
using platform::typed;

// The editor's state steps on a console whose prompt is already written.
struct Editing {
    test::TestConsole t;
    AnswerLine line;

    // The order matters: the row is set before the prompt is written, and `start_answer_line` runs
    // last because it takes the answer's origin from the cursor the prompt leaves behind.
    explicit Editing(std::string_view prompt = "> ", int row = 1) {
        t.screen().cursor_row = row;
        t.screen().write_text(prompt);
        line = start_answer_line(t.screen());
    }
    // Returns the outcome without checking it, so a test that cares whether a key was refused must
    // compare it itself; `type` does that for its characters.
    EditOutcome press(Key key) { return apply_key(line, t.screen(), key); }
    void type(std::string_view text) {
        for (const char c : text) {
            EXPECT_EQ(press(typed(static_cast<std::uint8_t>(c))), EditOutcome::editing);
        }
    }
    // `text` typed, then the cursor brought to `at` from the start.
    void type_then_move(std::string_view text, std::size_t at) {
        // Keep `at` within the length of `text`: Right at the end of the line types a blank
        // instead of just moving, so a larger value would lengthen the answer.
        type(text);
        press(home);
        for (std::size_t i = 0; i < at; ++i) {
            press(right);
        }
    }
    // Trailing blanks are dropped, so the bare prompt "> " reads back as ">" and expected rows
    // must be written or trimmed the same way.
    std::string row(int r) const { return trimmed(t.row_text(r)); }
    ScreenPosition screen_cursor() { return {t.screen().cursor_row, t.screen().cursor_column}; }
};

// The prompt fills 20 columns, so K lands in column 21, e in column 22, and the cursor waits in
// column 23. The colour is changed after the prompt is written, so attribute 14 can only come from
// the typing.
TEST(LineEditor, TypedCharactersFollowThePromptInTheCurrentColours) {
    Editing e("Name of BBS      :  ");
    e.t.screen().set_colours(14, std::nullopt);
    e.type("Ke");
    EXPECT_EQ(e.line.chars, "Ke");
    EXPECT_EQ(e.t.screen().at(1, 21).character, 'K');
    EXPECT_EQ(e.t.screen().at(1, 21).attribute, 14);
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 23}));
}

// The cursor index goes 2, 3 after X overwrites c, 5 after YZ is inserted, and 4 after Left. Q
// then overwrites Z, because Left has switched insert mode off, and the cursor ends at 5, which is
// column 8.
TEST(LineEditor, OverwriteReplacesInsertMakesRoomAndLeftEndsInsert) {
    Editing e;
    e.type_then_move("abcdef", 2);
    e.type("X");
    EXPECT_EQ(e.line.chars, "abXdef");
    e.press(ins);
    EXPECT_TRUE(e.line.insert_mode);
    e.type("YZ");
    EXPECT_EQ(e.row(1), "> abXYZdef");
    e.press(left);
    EXPECT_FALSE(e.line.insert_mode);
    e.type("Q");
    EXPECT_EQ(e.line.chars, "abXYQdef");
    EXPECT_EQ(e.row(1), "> abXYQdef");
    EXPECT_EQ(e.line.cursor, 5u);
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 8}));
}

// A key missing from the first group would leave insert mode on by mistake, and the user's next
// character would push text along instead of replacing it.
TEST(LineEditor, InsertModeEndsOnlyWithTheKeysThatSayOff) {
    struct Case {
        Key key;
        bool insert_after;
    };
    // Control codes stand beside the named keys because both forms have to behave alike. Ins and
    // code 18 end up off for a different reason from the rest: they toggle, and the loop has
    // already switched insert mode on.
    const Case cases[] = {
        {left, false},
        {right, false},
        {ctrl_left, false},
        {ctrl_right, false},
        {home, false},
        {end, false},
        {esc, false},
        {ctrl_end, false},
        {typed(10), false},
        {named(KeyName::enter, platform::ctrl), false},
        {typed(2), false},
        {typed(6), false},
        {typed(11), false},
        {typed(14), false},
        {typed(21), false},
        {typed(5), false},
        {typed(28), false},
        {typed(29), false},
        {backspace, true},
        {del, true},
        {tab, true},
        {ctrl_t, true},
        {typed('x'), true},
        {up, true},
        {named(KeyName::f1), true},
        {ins, false},
        {typed(18), false},
    };
    for (const Case& c : cases) {
        Editing e;
        // Index 4 is on the d, one short of the end, so Right moves the cursor rather than typing
        // a blank and Del has a character to remove.
        e.type_then_move("ab cd", 4);
        e.press(ins);
        e.press(c.key);
        EXPECT_EQ(e.line.insert_mode, c.insert_after)
            << int(c.key.name) << ' ' << int(c.key.character) << ' ' << int(c.key.modifiers);
    }
}

// Ctrl-Enter can arrive as a named key with a modifier or as code 10, and neither may finish the
// line. Its one effect, ending insert mode, is covered by the table above.
TEST(LineEditor, CtrlEnterDoesNothingElse) {
    for (const Key key : {named(KeyName::enter, platform::ctrl), typed(10)}) {
        Editing e;
        e.type_then_move("abc", 1);
        EXPECT_EQ(e.press(key), EditOutcome::editing);
        EXPECT_EQ(e.line.chars, "abc");
        EXPECT_EQ(e.line.cursor, 1u);
    }
}

TEST(LineEditor, CursorMovesWriteNothingNew) {
    struct Case {
        std::string text;
        std::size_t from;
        Key key;
        std::size_t to;
    };
    // Words are runs of ASCII letters and digits. In "a/:@[`{b" the six middle characters are the
    // direct neighbours of the ranges 0-9, A-Z and a-z, so a range check that is off by one would
    // stop before index 7. The literal holding \x82 is split in two because c and d are hex digits
    // and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"ab cd", 5, ctrl_left, 3},  // from the end to the c
        {"ab cd", 5, typed(2), 3},   // Ctrl-B
        {"ab cd", 0, ctrl_right, 3}, // from the start to the c
        {"ab cd", 0, typed(6), 3},   // Ctrl-F
        {"ab", 0, ctrl_right, 2},    // no word follows: the end
        {"ab cd", 2, ctrl_right, 3},
        {"ab cd", 3, ctrl_left, 0},
        {"  ..ab", 2, ctrl_left, 0}, // no word to the left
        {"ab\x82"
         "cd",
         0, ctrl_right, 3}, // codes above 127 separate words
        {"a1_B2", 0, ctrl_right, 3},
        // Digits and letters to the ends of their ranges are words, the
        // characters just beside them not.
        {"09 AZ az", 0, ctrl_right, 3},
        {"09 AZ az", 3, ctrl_right, 6},
        {"09 AZ az", 8, ctrl_left, 6},
        {"a/:@[`{b", 0, ctrl_right, 7},
        {"a/:@[`{b", 7, ctrl_left, 0},
        {"ab cd", 3, home, 0},
        {"ab cd", 3, typed(11), 0},
        {"ab cd", 1, end, 5},
        {"ab cd", 1, typed(14), 5},
        {"ab cd", 0, left, 0},
        {"ab cd", 3, typed(29), 2},
        {"ab cd", 2, typed(28), 3},
        {"ab cd", 3, named(KeyName::left, platform::shift), 2},
        {"ab cd", 3, named(KeyName::home, platform::shift), 0},
        {"ab cd", 3, named(KeyName::end, platform::shift), 5},
        {"ab cd", 5, named(KeyName::left, platform::ctrl | platform::shift), 3},
    };
    for (const Case& c : cases) {
        Editing e;
        e.type_then_move(c.text, c.from);
        // The copy is taken after the set-up keys, so the comparison below covers the tested key
        // alone. The cells do not include the cursor, which is free to move.
        const auto cells = e.t.screen().cells;
        EXPECT_EQ(e.press(c.key), EditOutcome::editing);
        EXPECT_EQ(e.line.cursor, c.to) << c.text << " from " << c.from;
        EXPECT_EQ(e.line.chars, c.text);
        EXPECT_EQ(e.t.screen().cells, cells);
        EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 3 + static_cast<int>(c.to)}));
    }
}

TEST(LineEditor, DeletingKeysRedrawTheRestAndBlankTheOldTail) {
    struct Case {
        std::string text;
        std::size_t at;
        Key key;
        std::string after;
        std::size_t cursor;
    };
    // Backspace at index 0 acts like Del, but Del at the end does nothing; both still count as
    // editing, not as refused. Code 5 pairs with Ctrl-End and code 21 with Esc.
    const Case cases[] = {
        {"abc", 2, backspace, "ac", 1},
        {"abc", 0, backspace, "bc", 0}, // at the start: the character under the cursor
        {"", 0, backspace, "", 0},
        {"abc", 1, del, "ac", 1},
        {"abc", 3, del, "abc", 3}, // at the end: nothing
        {"abc", 1, ctrl_end, "a", 1},
        {"abc", 1, typed(5), "a", 1},
        {"abc", 2, esc, "", 0},
        {"abc", 2, typed(21), "", 0},
    };
    for (const Case& c : cases) {
        Editing e;
        e.type_then_move(c.text, c.at);
        EXPECT_EQ(e.press(c.key), EditOutcome::editing);
        EXPECT_EQ(e.line.chars, c.after) << c.text << " at " << c.at;
        EXPECT_EQ(e.line.cursor, c.cursor);
        // The expected text is trimmed too, since an emptied answer leaves "> " and the row reads
        // back as ">". A character left over from the longer line would show up here.
        EXPECT_EQ(e.row(1), trimmed("> " + c.after));
        EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 3 + static_cast<int>(c.cursor)}));
    }
}

TEST(LineEditor, RightAtTheEndTypesABlankWithinTheLimit) {
    Editing e;
    e.type("ab");
    EXPECT_EQ(e.press(right), EditOutcome::editing);
    EXPECT_EQ(e.line.chars, "ab ");
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 6}));

    // With 255 characters in place, the blank that Right would add is the 256th, so the key is
    // refused and the line keeps its length.
    Editing full;
    EXPECT_EQ(type_block(full.line, full.t.screen(), std::string(255, 'x')), EditOutcome::editing);
    EXPECT_EQ(full.press(right), EditOutcome::refused);
    EXPECT_EQ(full.line.chars.size(), 255u);
}

TEST(LineEditor, NothingGrowsBeyond255Characters) {
    Editing e;
    // From 250 the next tab stop is 256, six blanks away, which is one more than the line may
    // hold. The later block "bcdef" has five characters and fills the line to exactly 255.
    EXPECT_EQ(type_block(e.line, e.t.screen(), std::string(250, 'a')), EditOutcome::editing);
    const auto cells = e.t.screen().cells;
    EXPECT_EQ(e.press(tab), EditOutcome::refused); // six blanks would make 256
    EXPECT_EQ(e.line.chars.size(), 250u);
    EXPECT_EQ(e.t.screen().cells, cells);
    // A block that does not fit is refused whole, even where part of it would.
    EXPECT_EQ(type_block(e.line, e.t.screen(), "bcdefg"), EditOutcome::refused);
    EXPECT_EQ(type_block(e.line, e.t.screen(), "bcdef"), EditOutcome::editing);
    EXPECT_EQ(e.press(typed('z')), EditOutcome::refused); // the 256th
    EXPECT_EQ(e.line.chars, std::string(250, 'a') + "bcdef");
    // Overwriting does not lengthen the line; inserting would.
    e.press(home);
    EXPECT_EQ(e.press(typed('z')), EditOutcome::editing);
    // The overwrite before this left the cursor at index 1 of a full line. The same key that was
    // accepted there is refused now, because in insert mode it would need a 256th place.
    e.press(ins);
    EXPECT_EQ(e.press(typed('z')), EditOutcome::refused);
    EXPECT_EQ(e.line.chars.size(), 255u);
    EXPECT_EQ(e.line.chars.front(), 'z');
}

// The answer starts in column 13, so the first stop, index 8, is column 21. Stops counted from the
// screen edge would fall elsewhere, and the stored text would then depend on the length of the
// prompt.
TEST(LineEditor, TabStopsCountFromTheStartOfTheAnswer) {
    Editing e("Selection:  ");
    e.type("abc");
    e.press(tab);
    EXPECT_EQ(e.line.chars, "abc     ");
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 21}));
    e.press(tab);
    EXPECT_EQ(e.line.chars.size(), 16u);

    Editing over;
    over.type_then_move("abcdefghij", 1);
    // From index 1 to the stop at 8 is seven blanks, which replace b to h and leave "ij" where it
    // was.
    over.press(tab); // overwrite mode: the blanks replace characters
    EXPECT_EQ(over.line.chars, "a       ij");
    EXPECT_EQ(over.line.cursor, 8u);

    Editing insert;
    insert.type_then_move("abc", 0);
    insert.press(ins);
    insert.press(tab);
    EXPECT_EQ(insert.line.chars, "        abc");
    EXPECT_EQ(insert.row(1), ">         abc");
}

TEST(LineEditor, ControlCodesAndHighCharactersAreTypedAndShownAsTheirGlyphs) {
    // These control codes have no editing meaning, so they are stored as data. A code that gains a
    // key function must leave this list.
    const std::uint8_t codes[] = {1,  4,  15, 16,  17,  19,  22,  23, 24,
                                  25, 26, 32, 126, 127, 128, 200, 255};
    for (const std::uint8_t code : codes) {
        Editing e;
        EXPECT_EQ(e.press(typed(code)), EditOutcome::editing) << int(code);
        EXPECT_EQ(e.line.chars, std::string(1, static_cast<char>(code)));
        EXPECT_EQ(e.t.screen().at(1, 3).character, code);
    }
}

// Insert mode is on and the cursor is inside the text, so a key that wrongly moves, types or ends
// insert mode is caught by one of the checks below.
TEST(LineEditor, KeysThatBeepOrAreIgnoredChangeNothing) {
    struct Case {
        Key key;
        EditOutcome outcome;
    };
    // A refused outcome only asks for the bell; `apply_key` returns it and the loop does the
    // ringing, as the loop tests show.
    const auto beep = EditOutcome::refused;
    const auto quiet = EditOutcome::editing;
    // Modifiers can change the answer: plain Up is refused while Ctrl-Up is ignored, and plain F1
    // is ignored while Shift-F1 is refused. Code 253 is ignored although 200 and 255 are typed as
    // characters.
    const Case cases[] = {
        {up, beep},
        {named(KeyName::down), beep},
        {named(KeyName::page_up), beep},
        {named(KeyName::page_down), beep},
        {named(KeyName::home, platform::ctrl), beep},
        {named(KeyName::page_up, platform::ctrl), beep},
        {named(KeyName::page_down, platform::ctrl), beep},
        {named(KeyName::tab, platform::shift), beep},
        {typed(7), beep},
        {typed(12), beep},
        {typed(30), beep},
        {typed(31), beep},
        {typed(0), beep},
        {typed('2', platform::ctrl), beep},
        {typed('a', platform::alt), beep},
        {typed('Q', platform::alt), beep},
        {typed('5', platform::alt), beep},
        {typed('-', platform::alt), beep},
        {typed('=', platform::alt), beep},
        {named(KeyName::f1, platform::shift), beep},
        {named(KeyName::f10, platform::ctrl), beep},
        {named(KeyName::f11, platform::alt), beep},
        {named(KeyName::f12, platform::shift), beep},
        {named(KeyName::unmappable), beep},
        {named(KeyName::f1), quiet},
        {named(KeyName::f12), quiet},
        {typed(253), quiet},
        {named(KeyName::up, platform::ctrl), quiet},
        {named(KeyName::left, platform::alt), quiet},
        {named(KeyName::insert, platform::ctrl), quiet},
        {named(KeyName::del, platform::ctrl), quiet},
        {named(KeyName::tab, platform::ctrl), quiet},
        {named(KeyName::enter, platform::alt), quiet},
        {typed('!', platform::alt), quiet},
        {typed(1, platform::alt), quiet},
        {named(KeyName::other), quiet},
    };
    for (const Case& c : cases) {
        Editing e;
        e.type_then_move("abc", 1);
        e.press(ins);
        const auto cells = e.t.screen().cells;
        EXPECT_EQ(e.press(c.key), c.outcome)
            << int(c.key.name) << ' ' << int(c.key.character) << ' ' << int(c.key.modifiers);
        EXPECT_EQ(e.line.chars, "abc");
        EXPECT_EQ(e.line.cursor, 1u);
        EXPECT_TRUE(e.line.insert_mode);
        EXPECT_EQ(e.t.screen().cells, cells);
        EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 4}));
    }
}

TEST(LineEditor, CtrlTShowsAndHidesTheKeyLine) {
    Editing e;
    e.type("abc");
    e.press(ctrl_t);
    EXPECT_TRUE(e.t.screen().key_line_on);
    // Key numbers are eight columns apart, so the first ten columns hold the 1, seven blanks, the
    // 2 and one more blank. Drawing on row 25 must not leave the editing cursor there.
    EXPECT_EQ(e.row(25).substr(0, 10), "1       2 ");
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 6}));
    e.press(ctrl_t);
    EXPECT_FALSE(e.t.screen().key_line_on);
    EXPECT_EQ(e.row(25), "");
    EXPECT_EQ(e.line.chars, "abc");
}

TEST(LineEditorOnTheScreen, AnswerEndingInColumn80PutsTheCursorOnTheNextLine) {
    // A 20-column prompt and 60 characters fill the row exactly. The cursor then waits in column 1
    // of the next row, not past column 80, and the next typed character goes there.
    Editing e(std::string(20, 'p'));
    type_block(e.line, e.t.screen(), std::string(60, 'a'));
    EXPECT_EQ(e.row(1), std::string(20, 'p') + std::string(60, 'a'));
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{2, 1}));
    // Left from column 1 goes to column 80 of the line above, and back.
    e.press(left);
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 80}));
    e.press(end);
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{2, 1}));
    e.type("bc");
    EXPECT_EQ(e.row(2), "bc");
}

TEST(LineEditorOnTheScreen, PromptEndingInColumn80OnTheBottomLineScrollsFirst) {
    Editing e;
    TextScreen& screen = e.t.screen();
    screen.cursor_row = 23;
    screen.cursor_column = 1;
    screen.write_text("above");
    screen.cursor_row = 24;
    screen.cursor_column = 1;
    screen.write_text(std::string(80, 'p'));
    // Replaces the line the constructor set up, since the prompt under test is the one just
    // written on row 24. The 80 columns leave no room for an answer, so the screen has to move up
    // one row before the origin is recorded.
    e.line = start_answer_line(screen);
    EXPECT_EQ(e.line.answer_start, (ScreenPosition{24, 1}));
    EXPECT_EQ(e.row(22), "above");
    EXPECT_EQ(e.row(23), std::string(80, 'p'));
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{24, 1}));
    e.type("x");
    EXPECT_EQ(e.row(24), "x");
}

TEST(LineEditorOnTheScreen, ScrollingWhileTypingKeepsTheLineInPlace) {
    Editing e("> ", 24);
    // Row 24 takes 78 characters after the prompt and the other 22 wrap, which scrolls the screen
    // once. The answer's origin must move up with it to row 23, or Home and the redraws would aim
    // at the wrong row.
    type_block(e.line, e.t.screen(), std::string(100, 'a'));
    EXPECT_EQ(e.row(23), "> " + std::string(78, 'a'));
    EXPECT_EQ(e.row(24), std::string(22, 'a'));
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{24, 23}));
    e.press(home);
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{23, 3}));
    e.type("X");
    EXPECT_EQ(e.t.screen().at(23, 3).character, 'X');
    e.press(esc);
    EXPECT_EQ(e.row(23), ">");
    EXPECT_EQ(e.row(24), "");
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{23, 3}));
}

TEST(LineEditorOnTheScreen, LineEndingInColumn80OnTheBottomLineScrollsOnce) {
    Editing e("> ", 24);
    // A marker to count scrolls by: it moves from row 22 to row 21 when the line fills column 80,
    // and has to stay there when z fills that column again, because the row below is already free.
    e.t.screen().at(22, 1).character = '*';
    type_block(e.line, e.t.screen(), std::string(78, 'a'));
    EXPECT_EQ(e.row(21), "*");
    EXPECT_EQ(e.row(23), "> " + std::string(78, 'a'));
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{24, 1}));
    e.press(backspace);
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{23, 80}));
    e.type("z");
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{24, 1}));
    EXPECT_EQ(e.row(21), "*");
    EXPECT_EQ(e.row(23), "> " + std::string(77, 'a') + "z");
}

TEST(LineEditorOnTheScreen, ShorterLineBlanksItsOldTailOnEveryScreenLine) {
    Editing e(std::string(20, 'p'));
    // The 20-column prompt and 150 characters take rows of 80, 80 and 10 columns. Deleting one
    // leaves nine on row 3, and Ctrl-End at index 9 must then blank the rest of row 1 as well as
    // rows 2 and 3.
    type_block(e.line, e.t.screen(), std::string(150, 'a'));
    EXPECT_EQ(e.row(2), std::string(80, 'a'));
    EXPECT_EQ(e.row(3), std::string(10, 'a'));
    e.press(home);
    for (int i = 0; i < 10; ++i) {
        e.press(right);
    }
    e.press(backspace);
    EXPECT_EQ(e.row(3), std::string(9, 'a'));
    e.press(ctrl_end);
    EXPECT_EQ(e.row(1), std::string(20, 'p') + std::string(9, 'a'));
    EXPECT_EQ(e.row(2), "");
    EXPECT_EQ(e.row(3), "");
    EXPECT_EQ(e.screen_cursor(), (ScreenPosition{1, 30}));
}

// The editor loop, over scripted keys.
struct Loop {
    // Passed to the editor so that a run-time error can be traced to the call that asked for the
    // answer; `edit_until_input_ends` checks that it comes back in the error.
    static constexpr CallSite answer_call{0x0001'2345};
    test::TestConsole t;

    explicit Loop(std::string_view prompt = "> ") { t.screen().write_text(prompt); }
    std::string edit() { return edit_answer_line(t.console, answer_call); }
    // Edits until the script runs dry; the display then shows the editor
    // waiting for its next key.
    void edit_until_input_ends() {
        // Running out of keys is the expected way out, so a normal return is reported as a
        // failure. Only `RunTimeError` is caught; a `Break` would pass through and fail the test.
        try {
            edit();
            ADD_FAILURE() << "the line ended";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.number, 62);
            EXPECT_EQ(error.code_address, answer_call.code_address) << "the answer's call";
        }
    }
    ScreenPosition screen_cursor() { return {t.screen().cursor_row, t.screen().cursor_column}; }
};

TEST(LineEditorLoop, EnterReturnsTheLineWithTheCursorHidden) {
    Loop l;
    l.t.keys.type("abc");
    l.t.keys.press(left);
    l.t.keys.press(enter);
    EXPECT_EQ(l.edit(), "abc");
    EXPECT_FALSE(l.t.screen().cursor_visible);
    // Three characters put the cursor in column 6 and Left takes it to 5. Enter returns the whole
    // line without moving the cursor to its end.
    EXPECT_EQ(l.screen_cursor(), (ScreenPosition{1, 5})); // where Enter found it
}

TEST(LineEditorLoop, WaitsWithTheCursorShapedByTheMode) {
    Loop overwrite;
    overwrite.t.keys.type("abcdef");
    overwrite.edit_until_input_ends();
    // `display.last` still shows the visible cursor of the wait, while the screen itself has it
    // hidden once the loop is left, so the shape and visibility must be read from the display.
    EXPECT_TRUE(overwrite.t.display.last.cursor_visible);
    EXPECT_EQ(overwrite.t.display.last.cursor_shape, platform::CursorShape::underline);
    EXPECT_EQ(overwrite.t.display.last.cursor_column, 9);

    Loop insert;
    insert.t.keys.type("abcdef");
    insert.t.keys.press(left);
    insert.t.keys.press(ins);
    insert.edit_until_input_ends();
    EXPECT_EQ(insert.t.display.last.cursor_shape, platform::CursorShape::half_block);
    EXPECT_EQ(insert.t.display.last.cursor_column, 8);

    Loop back;
    back.t.keys.type("abcdef");
    // The same two keys as above in the other order: Left after Ins ends insert mode, so the
    // cursor goes back to the underline.
    back.t.keys.press(ins);
    back.t.keys.press(left);
    back.edit_until_input_ends();
    EXPECT_EQ(back.t.display.last.cursor_shape, platform::CursorShape::underline);
}

TEST(LineEditorLoop, InputEndingBeforeEnterIsError62) {
    Loop l;
    l.t.keys.type("abc");
    l.edit_until_input_ends();
    // The cursor is hidden on the error path too, not just after Enter.
    EXPECT_FALSE(l.t.screen().cursor_visible);
}

TEST(LineEditorLoop, RefusedKeysRingTheBellAndIgnoredOnesDoNot) {
    Loop l;
    l.t.keys.press(up);
    l.t.keys.press(named(KeyName::down));
    l.t.keys.press(named(KeyName::page_up));
    l.t.keys.press(named(KeyName::f1));
    l.t.keys.press(enter);
    EXPECT_EQ(l.edit(), "");
    // Up, Down and Page Up are refused and ring once each; F1 is ignored and adds nothing.
    EXPECT_EQ(l.t.display.beeps, 3);
}

TEST(LineEditorLoop, BreakKeysEndTheProgramWithTheCursorAfterTheLine) {
    for (const Key key : {ctrl_c, named(KeyName::ctrl_break)}) {
        Loop l;
        l.t.keys.type("hello");
        l.t.keys.press(left);
        l.t.keys.press(left);
        l.t.keys.press(key);
        l.t.keys.type("more");
        EXPECT_THROW(l.edit(), Break);
        // Two Lefts had brought the cursor to column 6. Break moves it past the last character,
        // column 8, so that later output does not land on the answer.
        EXPECT_EQ(l.screen_cursor(), (ScreenPosition{1, 8})); // right after the o
        // The four keys of "more" stay queued: nothing behind the break key is read.
        EXPECT_EQ(l.t.keys.queue.size(), 4u);
    }
}

TEST(LineEditorLoop, BreakOnALineEndingInColumn80LeavesTheCursorOnTheNextLine) {
    Loop l(std::string(20, 'p'));
    l.t.keys.type(std::string(60, 'a'));
    l.t.keys.press(home);
    l.t.keys.press(ctrl_c);
    EXPECT_THROW(l.edit(), Break);
    // The line ends in column 80, so the place after it is column 1 of the next row, even though
    // Home had moved the cursor back to the start.
    EXPECT_EQ(l.screen_cursor(), (ScreenPosition{2, 1}));
}

TEST(LineEditorLoop, TypedAheadCharactersArriveInBlocksOfSixteenWithOneRedraw) {
    struct Case {
        std::vector<Key> keys;
        int presents; // one before the first key, one after each block or key
    };
    const auto typed_text = [](std::string_view text) {
        std::vector<Key> out;
        for (const char c : text) {
            out.push_back(typed(static_cast<std::uint8_t>(c)));
        }
        return out;
    };
    std::vector<Key> broken = typed_text("abc");
    broken.push_back(left);
    broken.push_back(typed('d'));
    // One redraw precedes the first key. Seventeen characters make blocks of 16 and 1, giving 3 in
    // all; `broken` makes "abc", Left and "d", giving 4.
    const Case cases[] = {
        {typed_text(std::string(16, 'a')), 2},
        {typed_text(std::string(17, 'a')), 3},
        {typed_text(std::string(32, 'a')), 3},
        {broken, 4}, // an editing key ends a block
    };
    for (const Case& c : cases) {
        Loop l;
        for (const Key key : c.keys) {
            l.t.keys.press(key);
        }
        // The keys are all queued before the loop starts, which is what lets it gather them into
        // blocks.
        l.edit_until_input_ends();
        EXPECT_EQ(l.t.display.presents, c.presents) << c.keys.size() << " keys";
    }
}

TEST(LineEditorLoop, ABlockThatDoesNotFitIsRefusedWholeWithOneBeep) {
    Loop l;
    // Fifteen blocks give 240 characters. Fifteen more would still fit, but the last block has 16
    // and is dropped entirely, with one beep rather than one for each character.
    l.t.keys.type(std::string(256, 'a')); // sixteen blocks; the last would make 256
    l.t.keys.press(enter);
    EXPECT_EQ(l.edit(), std::string(240, 'a'));
    EXPECT_EQ(l.t.display.beeps, 1);
}

} // namespace
} // namespace mirl
