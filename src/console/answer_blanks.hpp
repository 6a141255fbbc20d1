// The blanks that both answer parsers skip: the space, and the tab and line
// feed that arrive only from input that is not the keyboard.
#pragma once

namespace mirl {

constexpr bool is_answer_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace mirl
