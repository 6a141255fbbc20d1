// One text item: quoted (may hold commas and blanks) or unquoted (ends at the
// line end, and a comma would start a second item, which refuses the line).
#include "console/text_answer_parser.hpp"

#include "console/answer_blanks.hpp"

#include <algorithm>

namespace mirl {
namespace {

constexpr char quote = '"';

std::string_view skip_blanks(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), is_answer_blank);
    return text.substr(static_cast<std::size_t>(first - text.begin()));
}

std::optional<std::string> quoted_item(std::string_view after_quote) {
    const std::size_t close = after_quote.find(quote);
    if (close == std::string_view::npos) {
        return std::string(after_quote);
    }
    if (!skip_blanks(after_quote.substr(close + 1)).empty()) {
        return std::nullopt;
    }
    return std::string(after_quote.substr(0, close));
}

std::optional<std::string> unquoted_item(std::string_view item) {
    if (item.find(',') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t last = item.find_last_not_of(' ');
    return std::string(item.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

} // namespace

std::optional<std::string> parse_text_answer(std::string_view line) {
    const std::string_view item = skip_blanks(line);
    if (!item.empty() && item.front() == quote) {
        return quoted_item(item.substr(1));
    }
    return unquoted_item(item);
}

} // namespace mirl
