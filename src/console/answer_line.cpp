#include "console/answer_line.hpp"

#include <algorithm>
#include <array>

namespace mirl {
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

} // namespace mirl
