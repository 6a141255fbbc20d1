#include "console/text_answer_parser.hpp"
#include "literal_text.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace mirl {
namespace {

using namespace std::string_view_literals;
using test::shown;

struct TextCase {
    std::string_view line;
    std::optional<std::string_view> text; // nullopt: refused
};

constexpr std::nullopt_t refused = std::nullopt;

const TextCase text_cases[] = {
    // Blanks around an unquoted item: spaces, tab and line feed lead; only spaces trail.
    {"", ""},
    {"   ", ""},
    {" \t\n ", ""},
    {"   abc def   ", "abc def"},
    {"\t\nabc", "abc"},
    {"abc\t", "abc\t"},
    {"abc \t  ", "abc \t"},
    {"abc\n", "abc\n"},
    {"\x01 abc", "\x01 abc"}, // other control codes are not blanks
    // Commas
    {"Smith, John", refused},
    {",", refused},
    {"   ,", refused},
    {"abc,", refused},
    {"\"Smith, John\"", "Smith, John"},
    {"\",\"", ","},
    // Quotes
    {"\"\"", ""},
    {"  \"\"  ", ""},
    {"\"", ""},
    {"\"  a  ", "  a  "}, // no closing quote: to the end, trailing blanks kept
    {"\"  a \t\n", "  a \t\n"},
    {"\" a , b \"", " a , b "},
    {"\"\t\"", "\t"},
    {" \t\"a\"  \t\n", "a"}, // blanks after the closing quote are skipped
    {"\"a\" b", refused},
    {"\"a\",", refused},
    {"\"a\"\"b\"", refused},
    {"\"a\"\x01", refused},
    {"O\"Hara", "O\"Hara"}, // a quote that is not first is an ordinary character
    {"abc\"", "abc\""},
    {"a \"b\" ", "a \"b\""},
    {"a\"b,c\"", refused}, // ... and does not protect a comma
    // Bytes are kept as they are
    {"\x01\x7f\x80\xe9\xff", "\x01\x7f\x80\xe9\xff"},
    {"Ab\0c"sv, "Ab\0c"sv},
    {"\"\xe9\0\""sv, "\xe9\0"sv},
    {"MiXeD cAsE", "MiXeD cAsE"},
};

TEST(ParseTextAnswer, Cases) {
    for (const TextCase& c : text_cases) {
        SCOPED_TRACE(shown(c.line));
        const std::optional<std::string> expected =
            c.text ? std::optional<std::string>(*c.text) : std::nullopt;
        EXPECT_EQ(parse_text_answer(c.line), expected);
    }
}

} // namespace
} // namespace mirl
