#include "console/line_editor.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace mirl {

// The key table: what each key does to the line.

namespace {

using platform::Key;
using platform::KeyName;
using A = EditAction;

// The actions of the control codes 0 to 31; most editing keys of the PC
// keyboard have a Ctrl letter too (Ctrl-K is Home, Ctrl-] is Left).
constexpr std::array<EditAction, 32> control_codes{
    A::beep,            // 0  Ctrl-2
    A::type,            // 1  Ctrl-A
    A::word_left,       // 2  Ctrl-B
    A::brk,             // 3  Ctrl-C
    A::type,            // 4  Ctrl-D
    A::erase_to_end,    // 5  Ctrl-E
    A::word_right,      // 6  Ctrl-F
    A::beep,            // 7  Ctrl-G
    A::backspace,       // 8  Ctrl-H
    A::tab,             // 9  Ctrl-I
    A::insert_off,      // 10 Ctrl-J
    A::home,            // 11 Ctrl-K
    A::beep,            // 12 Ctrl-L
    A::enter,           // 13 Ctrl-M
    A::end,             // 14 Ctrl-N
    A::type,            // 15 Ctrl-O
    A::type,            // 16 Ctrl-P
    A::type,            // 17 Ctrl-Q
    A::toggle_insert,   // 18 Ctrl-R
    A::type,            // 19 Ctrl-S
    A::toggle_key_line, // 20 Ctrl-T
    A::erase_line,      // 21 Ctrl-U
    A::type,            // 22 Ctrl-V
    A::type,            // 23 Ctrl-W
    A::type,            // 24 Ctrl-X
    A::type,            // 25 Ctrl-Y
    A::type,            // 26 Ctrl-Z
    A::erase_line,      // 27 Esc
    A::right,           // 28 Ctrl-backslash
    A::left,            // 29 Ctrl-]
    A::beep,            // 30 Ctrl-^
    A::beep,            // 31 Ctrl-_
};

constexpr std::array<EditAction, 256> character_actions = [] {
    std::array<EditAction, 256> actions{};
    actions.fill(A::type);
    std::copy(control_codes.begin(), control_codes.end(), actions.begin());
    actions[127] = A::type; // Ctrl-Backspace
    // The PC keyboard delivers 253 for keys it has no character for.
    actions[253] = A::ignore;
    return actions;
}();

// Which of the modifiers counts: Alt over Ctrl over Shift.
enum Held : std::uint8_t { plain, shift, ctrl, alt };

Held held(std::uint8_t modifiers) {
    if (modifiers & platform::alt) {
        return alt;
    }
    if (modifiers & platform::ctrl) {
        return ctrl;
    }
    return modifiers & platform::shift ? shift : plain;
}

struct NamedKeyRow {
    KeyName name;
    std::array<EditAction, 4> action; // plain, Shift, Ctrl, Alt
};

// Shift with a navigation key of the PC keyboard is the key itself.
constexpr std::array named_keys{
    NamedKeyRow{KeyName::up, {A::beep, A::beep, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::down, {A::beep, A::beep, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::left, {A::left, A::left, A::word_left, A::ignore}},
    NamedKeyRow{KeyName::right, {A::right, A::right, A::word_right, A::ignore}},
    NamedKeyRow{KeyName::home, {A::home, A::home, A::beep, A::ignore}},
    NamedKeyRow{KeyName::end, {A::end, A::end, A::erase_to_end, A::ignore}},
    NamedKeyRow{KeyName::page_up, {A::beep, A::beep, A::beep, A::ignore}},
    NamedKeyRow{KeyName::page_down, {A::beep, A::beep, A::beep, A::ignore}},
    NamedKeyRow{KeyName::insert, {A::toggle_insert, A::toggle_insert, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::del, {A::del, A::del, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::tab, {A::tab, A::beep, A::ignore, A::ignore}},
    NamedKeyRow{KeyName::enter, {A::enter, A::enter, A::insert_off, A::ignore}},
    NamedKeyRow{KeyName::f1, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f2, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f3, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f4, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f5, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f6, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f7, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f8, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f9, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f10, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f11, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::f12, {A::ignore, A::beep, A::beep, A::beep}},
    NamedKeyRow{KeyName::ctrl_break, {A::brk, A::brk, A::brk, A::brk}},
    NamedKeyRow{KeyName::unmappable, {A::beep, A::beep, A::beep, A::beep}},
};

bool beeps_with_alt(std::uint8_t c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    return letter || digit || c == '-' || c == '=';
}

EditAction character_action(Key key) {
    switch (held(key.modifiers)) {
    case plain:
    case shift:
        return character_actions[key.character];
    case ctrl:
        return key.character == '2' ? A::beep : A::ignore;
    case alt:
        return beeps_with_alt(key.character) ? A::beep : A::ignore;
    }
    return A::ignore;
}

} // namespace

EditAction edit_action(Key key) {
    if (key.name == KeyName::character) {
        return character_action(key);
    }
    const auto row = std::find_if(named_keys.begin(), named_keys.end(),
                                  [&](const NamedKeyRow& r) { return r.name == key.name; });
    if (row == named_keys.end()) {
        return A::ignore; // KeyName::other
    }
    return row->action[held(key.modifiers)];
}

// The editor: the line, its cursor and its cells on the screen.

namespace {

constexpr int width = TextScreen::screen_width;

// The cell that shows character `i`.
ScreenPosition cell_of(const AnswerLine& line, std::size_t i) {
    const int offset = line.answer_start.column - 1 + static_cast<int>(i);
    return {line.answer_start.row + offset / width, offset % width + 1};
}

// Where writing leaves the screen cursor after character `i` - 1: column 81,
// the pending wrap, after a character in column 80.
ScreenPosition after(const AnswerLine& line, std::size_t i) {
    if (i == 0) {
        return line.answer_start;
    }
    ScreenPosition p = cell_of(line, i - 1);
    ++p.column;
    return p;
}

void set_screen_cursor(TextScreen& screen, ScreenPosition p) {
    screen.cursor_row = p.row;
    screen.cursor_column = p.column;
}

// Writes `text` as the characters from `from` on. A line end on the window's
// bottom line scrolls the answer up with the window.
void write_at(AnswerLine& line, TextScreen& screen, std::size_t from, std::string_view text) {
    set_screen_cursor(screen, after(line, from));
    screen.write_text(text);
    line.answer_start.row -= after(line, from + text.size()).row - screen.cursor_row;
}

// Puts the screen cursor on the cell of `cursor`. At the end of a line whose
// last character stands in column 80, that cell is column 1 of the next line,
// reached by writing a blank there and stepping back.
void place_cursor(AnswerLine& line, TextScreen& screen) {
    if (line.cursor == line.chars.size() && after(line, line.cursor).column > width) {
        write_at(line, screen, line.cursor, " ");
        screen.cursor_column = 1;
        return;
    }
    set_screen_cursor(screen, cell_of(line, line.cursor));
}

// Shows the line again from character `from` on, blanks the cells of the
// tail it had at `old_size`, and puts the cursor back.
void redraw(AnswerLine& line, TextScreen& screen, std::size_t from, std::size_t old_size) {
    std::string text = line.chars.substr(from);
    text.append(old_size - std::min(old_size, line.chars.size()), ' ');
    write_at(line, screen, from, text);
    place_cursor(line, screen);
}

// Moves the cursor, writing again the characters it passes over.
void move_to(AnswerLine& line, TextScreen& screen, std::size_t target) {
    const std::size_t low = std::min(line.cursor, target);
    const std::size_t high = std::max(line.cursor, target);
    write_at(line, screen, low, std::string_view(line.chars).substr(low, high - low));
    line.cursor = target;
    place_cursor(line, screen);
}

bool is_word_character(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t previous_word_start(const std::string& chars, std::size_t i) {
    while (i > 0 && !is_word_character(chars[i - 1])) {
        --i;
    }
    while (i > 0 && is_word_character(chars[i - 1])) {
        --i;
    }
    return i;
}

std::size_t next_word_start(const std::string& chars, std::size_t i) {
    while (i < chars.size() && is_word_character(chars[i])) {
        ++i;
    }
    while (i < chars.size() && !is_word_character(chars[i])) {
        ++i;
    }
    return i;
}

constexpr std::array insert_off_actions{
    EditAction::enter,        EditAction::left,       EditAction::right, EditAction::word_left,
    EditAction::word_right,   EditAction::home,       EditAction::end,   EditAction::erase_line,
    EditAction::erase_to_end, EditAction::insert_off,
};

bool leaves_insert_mode(EditAction action) {
    return std::find(insert_off_actions.begin(), insert_off_actions.end(), action) !=
           insert_off_actions.end();
}

EditOutcome finish(AnswerLine& line, TextScreen& screen) {
    // The rest of the line is written as End writes it; the cursor then
    // goes back to where Enter found it.
    const std::size_t at = line.cursor;
    move_to(line, screen, line.chars.size());
    if (at != line.cursor) {
        line.cursor = at;
        place_cursor(line, screen);
    }
    return EditOutcome::finished;
}

EditOutcome erase_back(AnswerLine& line, TextScreen& screen) {
    if (line.chars.empty()) {
        return EditOutcome::editing;
    }
    // At the start of the line Backspace takes the character under the cursor.
    const std::size_t at = line.cursor == 0 ? 0 : line.cursor - 1;
    const std::size_t old_size = line.chars.size();
    line.chars.erase(at, 1);
    line.cursor = at;
    redraw(line, screen, at, old_size);
    return EditOutcome::editing;
}

void erase_from(AnswerLine& line, TextScreen& screen, std::size_t from, std::size_t count) {
    const std::size_t old_size = line.chars.size();
    line.chars.erase(from, count);
    line.cursor = from;
    redraw(line, screen, from, old_size);
}

EditOutcome apply_action(AnswerLine& line, TextScreen& screen, EditAction action, char character) {
    if (leaves_insert_mode(action)) {
        line.insert_mode = false;
    }
    const std::size_t size = line.chars.size();
    switch (action) {
    case EditAction::type:
        return type_block(line, screen, std::string_view(&character, 1));
    case EditAction::enter:
        return finish(line, screen);
    case EditAction::backspace:
        return erase_back(line, screen);
    case EditAction::del:
        if (line.cursor < size) {
            erase_from(line, screen, line.cursor, 1);
        }
        break;
    case EditAction::left:
        if (line.cursor > 0) {
            move_to(line, screen, line.cursor - 1);
        }
        break;
    case EditAction::right:
        if (line.cursor == size) {
            return type_block(line, screen, " ");
        }
        move_to(line, screen, line.cursor + 1);
        break;
    case EditAction::word_left:
        move_to(line, screen, previous_word_start(line.chars, line.cursor));
        break;
    case EditAction::word_right:
        move_to(line, screen, next_word_start(line.chars, line.cursor));
        break;
    case EditAction::home:
        move_to(line, screen, 0);
        break;
    case EditAction::end:
        move_to(line, screen, size);
        break;
    case EditAction::erase_line:
        erase_from(line, screen, 0, size);
        break;
    case EditAction::erase_to_end:
        erase_from(line, screen, line.cursor, size - line.cursor);
        break;
    case EditAction::insert_off:
        break;
    case EditAction::toggle_insert:
        line.insert_mode = !line.insert_mode;
        break;
    case EditAction::tab:
        // Tab stops count from the start of the answer, not from the screen.
        return type_block(line, screen, std::string(8 - line.cursor % 8, ' '));
    case EditAction::toggle_key_line:
        screen.toggle_key_line();
        break;
    case EditAction::brk:
        move_to(line, screen, size);
        return EditOutcome::broken;
    case EditAction::beep:
        return EditOutcome::refused;
    case EditAction::ignore:
        break;
    }
    return EditOutcome::editing;
}

} // namespace

AnswerLine start_answer_line(TextScreen& screen) {
    if (screen.cursor_column > width) {
        screen.write_text(" ");
        screen.cursor_column = 1;
    }
    AnswerLine line;
    line.answer_start = {screen.cursor_row, screen.cursor_column};
    return line;
}

EditOutcome apply_key(AnswerLine& line, TextScreen& screen, platform::Key key) {
    return apply_action(line, screen, edit_action(key), static_cast<char>(key.character));
}

EditOutcome type_block(AnswerLine& line, TextScreen& screen, std::string_view block) {
    const std::size_t old_size = line.chars.size();
    const std::size_t new_size =
        line.insert_mode ? old_size + block.size() : std::max(old_size, line.cursor + block.size());
    if (new_size > answer_limit) {
        return EditOutcome::refused;
    }
    const std::size_t from = line.cursor;
    if (line.insert_mode) {
        line.chars.insert(from, block);
    } else {
        line.chars.replace(from, std::min(block.size(), old_size - from), block);
    }
    line.cursor = from + block.size();
    redraw(line, screen, from, old_size);
    return EditOutcome::editing;
}

// The loop: one key at a time, typed-ahead characters a block at a time.

namespace {

// The typed characters already waiting behind `first`, up to a block's worth.
std::string gather_typed(platform::KeySource& keys, std::uint8_t first) {
    std::string block(1, static_cast<char>(first));
    while (block.size() < typed_block_limit) {
        const std::optional<platform::Key> next = keys.peek_key();
        if (!next || edit_action(*next) != EditAction::type) {
            break;
        }
        keys.read_key();
        block += static_cast<char>(next->character);
    }
    return block;
}

} // namespace

std::string edit_answer_line(Console& console, CallSite answer_call) {
    TextScreen& screen = console.screen;
    AnswerLine line = start_answer_line(screen);
    for (;;) {
        screen.cursor_visible = true;
        screen.cursor_shape =
            line.insert_mode ? platform::CursorShape::half_block : platform::CursorShape::underline;
        const std::optional<platform::Key> key = console.read_key();
        screen.cursor_visible = false;
        if (!key) {
            raise_run_time_error(62, answer_call);
        }
        const EditOutcome outcome =
            edit_action(*key) == EditAction::type
                ? type_block(line, screen, gather_typed(console.keys, key->character))
                : apply_key(line, screen, *key);
        switch (outcome) {
        case EditOutcome::editing:
            break;
        case EditOutcome::refused:
            console.beep();
            break;
        case EditOutcome::finished:
            return line.chars;
        case EditOutcome::broken:
            throw Break{};
        }
    }
}

} // namespace mirl
