// What each key of the PC keyboard does to an answer being typed.
#pragma once

#include "platform/keys/key.hpp"

#include <cstdint>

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

} // namespace mirl
