// The line editor: an answer typed on one line of up to 255 characters with
// the PC editing keys. Three layers, each usable alone:
//   - the key table (edit_action): what each key of the PC keyboard does to
//     an answer being typed;
//   - the editor itself: a state, the line being typed (AnswerLine), and the
//     steps that apply one key, or one block of typed characters, to it and
//     to the screen (start_answer_line, apply_key, type_block);
//   - the loop around it (edit_answer_line): show the cursor, wait for a key,
//     apply it, until Enter.
#pragma once

#include "console/console.hpp"
#include "console/run_time_error.hpp"
#include "console/text_screen.hpp"
#include "platform/keys/key.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirl {

enum class EditAction : std::uint8_t {
    type, // the key's character goes into the line
    enter,
    backspace,
    del,
    left,
    right,
    word_left,
    word_right,
    home,
    end,
    erase_line,
    erase_to_end,
    insert_off, // Ctrl-Enter: nothing but leaving insert mode
    toggle_insert,
    tab,
    toggle_key_line,
    brk, // Ctrl-C, Ctrl-Break
    beep,
    ignore, // no sound, nothing
};

EditAction edit_action(platform::Key key);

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

// The break: Ctrl-C or Ctrl-Break taken at an answer, the cursor already at
// the end of the typed line. edit_answer_line throws it, the one exception it
// travels as: through the askers, which return only answers, to the
// interview, which returns it as the ending of the kind brk (endings.hpp). It
// never leaves the interview.
struct Break {};

// Edits one line after the prompt until Enter and returns it. Ctrl-C and
// Ctrl-Break throw Break; input that ends first is run-time error 62 of the
// answer asked for at `answer_call`.
std::string edit_answer_line(Console& console, CallSite answer_call);

} // namespace mirl
