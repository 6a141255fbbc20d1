// Properties of the text answer parser that hold for every line.
#include "console/answers.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Names the broken property on stderr, then aborts so that the fuzzer records the input.
void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "text parser property broken: %s\n", property);
        std::abort();
    }
}

// True for `"ab`, false for `"ab"` and for `ab"`: only a quote that is the first character after
// the blanks opens a quoted text.
bool is_open_quote(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\n");
    return first != std::string_view::npos && line[first] == '"' &&
           line.find('"', first + 1) == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::string text_line(line);
    const std::optional<std::string> text = mirl::parse_text_answer(line);

    const bool plain = line.find_first_of(",\"") == std::string_view::npos;
    require(!plain || text.has_value(), "a line without comma or quote is accepted");
    if (text) {
        require(text->size() <= line.size(), "the text is never longer than the line");
        // An empty text passes too, as it is found at position 0.
        require(line.find(*text) != std::string_view::npos, "the text is a piece of the line");
    }
    if (text && plain) {
        // Only a space is barred at the end; a tab may stand there, as the next check relies on.
        require(text->empty() || (!mirl::is_answer_blank(text->front()) && text->back() != ' '),
                "an unquoted text starts with no blank and ends with no space");
    }
    // The added tab shields the space before it from being trailing, so "ab" must give "ab",
    // space, tab. A line of blanks alone has no first character to start from and is skipped.
    if (const std::size_t first = line.find_first_not_of(" \t\n");
        plain && first != std::string_view::npos) {
        require(mirl::parse_text_answer(text_line + " \t") ==
                    std::string(line.substr(first)) + " \t",
                "blanks other than trailing spaces are kept");
    }
    require(mirl::parse_text_answer(" \t\n" + text_line) == text, "leading blanks change nothing");
    // Inside an open quote the three spaces would belong to the text and change it.
    if (!is_open_quote(line)) {
        require(mirl::parse_text_answer(text_line + "   ") == text,
                "trailing spaces change nothing unless a quote is open");
    }

    // With its own quotes removed, the only quotes are those added below. Commas stay in, so they
    // are tested between quotes as well.
    std::string unquoted = text_line;
    unquoted.erase(std::remove(unquoted.begin(), unquoted.end(), '"'), unquoted.end());
    require(mirl::parse_text_answer('"' + unquoted + "\" \t\n") == unquoted,
            "anything without a quote comes back from between quotes");
    require(mirl::parse_text_answer('"' + unquoted) == unquoted,
            "an open quote runs to the end of the line");
    // For "ab" the line is `"ab"x`: blanks may follow the closing quote, as above, but nothing
    // else.
    require(!mirl::parse_text_answer('"' + unquoted + "\"x").has_value(),
            "a character after the closing quote refuses the line");
    return 0;
}
