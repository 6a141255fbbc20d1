/*
 * Turns keys into one finished answer: each pass shows the cursor, syncs the screen, waits for a
 * key and applies it to the line. Typed characters already waiting are applied together, so a
 * burst of them costs one sync instead of one per character.
 */
#include "console/answer_editor.hpp"

#include "console/answer_line.hpp"
#include "console/end_sequence.hpp"

#include <optional>

namespace mirl {
namespace {

// The typed characters already waiting behind `first`, up to a block's worth.
std::string gather_typed(platform::KeySource& keys, std::uint8_t first) {
    std::string block(1, static_cast<char>(first));
    while (block.size() < typed_block_limit) {
        // Peeking first leaves a key that is not typed text in the queue: with "a" and Enter
        // waiting behind "x", the block is "xa" and the next pass reads Enter.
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
        // Chosen anew on each pass, since the last key may have switched insert mode.
        screen.cursor_shape =
            line.insert_mode ? platform::CursorShape::half_block : platform::CursorShape::underline;
        console.sync();
        const std::optional<platform::Key> key = console.keys.read_key();
        screen.cursor_visible = false;
        // No key means the input has ended; key is dereferenced below, so this call must not
        // return.
        if (!key) {
            fatal_error(62, answer_call);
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
            break_program();
        }
    }
}

} // namespace mirl
