// The line editor of answer input: a state, the line being typed, and steps
// that apply one key (or one block of typed characters) to it and to the
// screen. edit_answer_line (answer_editor.hpp) is the loop that feeds it keys.
#pragma once

#include "console/answer_keys.hpp"
#include "console/console.hpp"
#include "console/text_screen.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirl {

struct ScreenPosition {
    int row = 1;
    int column = 1;
    bool operator==(const ScreenPosition&) const = default;
};

struct AnswerLine {
    std::string chars;
    std::size_t cursor = 0; // 0..chars.size()
    bool insert_mode = false;
    // Where character 0 is shown; character i is i cells further on, wrapping
    // at column 80. Follows the answer when the window scrolls.
    ScreenPosition answer_start;
};

inline constexpr std::size_t answer_limit = 255;

// Most characters a block of typed-ahead characters gathers.
inline constexpr std::size_t typed_block_limit = 16;

enum class EditOutcome : std::uint8_t {
    editing,  // take the next key
    refused,  // nothing changed; the bell is due
    finished, // Enter: the screen cursor stands where it was when it was pressed
    broken,   // Ctrl-C or Ctrl-Break: the cursor stands after the line
};

// Starts an empty line after the prompt. A prompt that ended in column 80
// first has the cursor moved to column 1 of the next line, by writing a blank
// there and stepping back (which scrolls when that is the bottom line).
AnswerLine start_answer_line(TextScreen& screen);

// Applies one key as the key table says; a typed character is a block of one.
EditOutcome apply_key(AnswerLine& line, TextScreen& screen, platform::Key key);

// Types `block` in the current mode as one change with one redraw, or, when
// the line would grow beyond answer_limit, refuses all of it.
EditOutcome type_block(AnswerLine& line, TextScreen& screen, std::string_view block);

} // namespace mirl
