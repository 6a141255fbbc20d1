/*
 * Prompts, has a line edited and parses it, repeating the whole exchange until the parser yields a
 * value. Both readers take their caller's address first and pass it through the shared loop to the
 * editor. A refusal comes back as an empty value with an optional message, printed before the next
 * attempt.
 */
#include "console/answer_input.hpp"

#include "console/line_editor.hpp"
#include "console/number_answer_parser.hpp"
#include "console/run_time_error.hpp"
#include "console/text_answer_parser.hpp"

#include <optional>

namespace mirl {
namespace {

// A finished line read as one answer: the value, or why it was refused.
template <typename T>
struct Reading {
    std::optional<T> value;
    std::string_view message; // "Overflow" or "Type mismatch" before "Redo from start"
};

template <typename T, typename Parse>
T ask(Console& console, std::string_view prompt, CallSite call, Parse parse) {
    TextScreen& screen = console.screen;
    for (;;) {
        screen.write_text(prompt);
        const std::string line = edit_answer_line(console, call);
        // The editor left the cursor where Enter found it; the answer's line
        // ends from there.
        screen.new_line();
        const Reading<T> reading = parse(line);
        if (reading.value) {
            return *reading.value;
        }
        // A refused text line or a malformed number has no message, so it goes straight to the
        // redo line.
        if (!reading.message.empty()) {
            screen.new_line();
            screen.write_text(reading.message);
        }
        screen.new_line();
        screen.write_text("Redo from start");
        screen.new_line();
    }
}

std::string_view refusal_message(NumberRefusal refusal) {
    switch (refusal) {
    case NumberRefusal::overflow:
        return "Overflow";
    case NumberRefusal::type_mismatch:
        return "Type mismatch";
    case NumberRefusal::redo_from_start:
        break;
    }
    return {};
}

} // namespace

// Must stay out of line: inlined, the return address would be that of the enclosing function, not
// the place that asked.
[[gnu::noinline]] std::string read_text_answer(Console& console, std::string_view prompt) {
    const CallSite call = call_site(__builtin_return_address(0));
    return ask<std::string>(console, prompt, call, [](std::string_view line) {
        return Reading<std::string>{parse_text_answer(line), {}};
    });
}

[[gnu::noinline]] std::int16_t read_number_answer(Console& console, std::string_view prompt) {
    const CallSite call = call_site(__builtin_return_address(0));
    return ask<std::int16_t>(console, prompt, call, [](std::string_view line) {
        const NumberAnswer answer = parse_number_answer(line);
        // Test the refusal first: a refused answer still carries value 0, which would otherwise
        // pass as a typed 0.
        if (answer.refusal) {
            return Reading<std::int16_t>{std::nullopt, refusal_message(*answer.refusal)};
        }
        return Reading<std::int16_t>{answer.value, {}};
    });
}

} // namespace mirl
