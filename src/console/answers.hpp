// Answers: the prompt, the line editor, the finished line read as one item,
// and "Redo from start" with the question again until the line is well
// formed. There are two kinds of item, a text and a whole number; their
// parsers are pure functions of the finished line.
#pragma once

#include "console/console.hpp"
#include "console/run_time_error.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirl {

// Asks with `prompt` until the line typed is one text item, and returns it.
std::string read_text_answer(Console& console, std::string_view prompt);
// Asks with `prompt` until the line typed is one whole number, and returns it.
std::int16_t read_number_answer(Console& console, std::string_view prompt);

// The same for an asker that runs many questions through one call: a
// failure names `asked_at` (the call site of the question's own table
// entry), so that each question still has an address of its own.
std::string read_text_answer(Console& console, std::string_view prompt, CallSite asked_at);
std::int16_t read_number_answer(Console& console, std::string_view prompt, CallSite asked_at);

// The blanks that both answer parsers skip: the space, and the tab and line
// feed that arrive only from input that is not the keyboard.
constexpr bool is_answer_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// One text item; nullopt when the line is refused ("Redo from start").
std::optional<std::string> parse_text_answer(std::string_view line);

enum class NumberRefusal { redo_from_start, overflow, type_mismatch };

struct NumberAnswer {
    std::int16_t value = 0;
    std::optional<NumberRefusal> refusal; // set when the line is refused
};

// One whole number, -32768..32767.
NumberAnswer parse_number_answer(std::string_view line);

} // namespace mirl
