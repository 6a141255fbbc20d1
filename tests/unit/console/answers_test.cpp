/*
 * These tests fix how a typed line becomes a text or a 16-bit whole number, and how the console
 * asks until it gets one. Two tables pair input lines with the expected result or refusal, and two
 * loops then run the number parser over the whole 16-bit range and over each half between
 * neighbours. The parser tests need no console, since they pass a line and compare what comes
 * back. The last group queues keys on a fake console first, then calls the asking functions and
 * checks the screen they leave.
 */
#include "console/answers.hpp"
#include "console/run_time_error.hpp"
#include "editor_keys.hpp"
#include "fakes.hpp"
#include "literal_text.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirl {
namespace {

using namespace std::string_view_literals;
using test::shown;

// The text parser.

struct TextCase {
    // A line with a NUL byte needs the sv suffix in the table; a plain literal would be cut at the
    // first NUL when converted to a view.
    std::string_view line;
    // An accepted empty text and a refusal are different results: "" gives an empty string, ","
    // gives nullopt.
    std::optional<std::string_view> text; // nullopt: refused
};

constexpr std::nullopt_t refused = std::nullopt;

// The first character after the leading blanks decides the form. If it is a quote, the text runs
// to the next quote or the end of the line, and only blanks may follow the closing one. Otherwise
// the rest is taken whole, a comma anywhere refuses it, and spaces are cut from the end until
// another character stops the cut: "abc \t  " keeps its tab and the space before it.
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
        // EXPECT_EQ lets the loop go on after a failure, so the trace is needed to tell which line
        // failed.
        SCOPED_TRACE(shown(c.line));
        // The view is copied into a string so that both sides are optional strings, with nullopt
        // carried over as it is.
        const std::optional<std::string> expected =
            c.text ? std::optional<std::string>(*c.text) : std::nullopt;
        EXPECT_EQ(parse_text_answer(c.line), expected);
    }
}

// The number parser.

constexpr std::array<std::string_view, 3> refusal_names{"Redo from start", "Overflow",
                                                        "Type mismatch"};

// Turns an answer into text so that a failed comparison prints readable words. The refusal's
// numeric value indexes refusal_names, so the names must stay in the order of the enumerators;
// at() throws if a value has no name. The value of a refused answer does not show in the result.
std::string described(const NumberAnswer& answer) {
    if (answer.refusal) {
        return std::string(refusal_names.at(static_cast<std::size_t>(*answer.refusal)));
    }
    return std::to_string(answer.value);
}

// The cast would silently change a number outside -32768 to 32767, so the table may pass only
// values that fit.
NumberAnswer gives(int value) {
    return {static_cast<std::int16_t>(value), std::nullopt};
}
// For lines with something left over that belongs to no number. This outranks the other two
// refusals: "99999x" and "40000%x" are both too large, yet both give redo.
const NumberAnswer redo{0, NumberRefusal::redo_from_start};
// For a well-formed number that does not fit 16 bits after rounding. 32767.5 goes to the even
// 32768 and overflows, while -32768.5 goes to -32768 and fits. A based number with more than 32
// bits of digits also ends here, whatever its suffix.
const NumberAnswer overflow{0, NumberRefusal::overflow};
// For a suffix that the number cannot satisfy. A % needs a whole number within 16 bits and a & one
// within 32 bits, so 40000% is a mismatch, but 40000& passes its suffix and then overflows the
// result. Both also need at least one digit and refuse a point or an exponent, so "1.%" fails
// although its value is whole. The suffixes ! and # set no such condition.
const NumberAnswer mismatch{0, NumberRefusal::type_mismatch};

// One line and the complete answer it must give; a refusal is expected with the value 0.
struct NumberCase {
    // A based line without a suffix is read as a bit pattern: up to FFFF as a signed 16-bit
    // number, above that as a signed 32-bit one. So &H8000 and &HFFFF8000 both give -32768, while
    // &H10000 is 65536 and overflows. A minus negates the pattern in 32 bits before this choice:
    // &H-8001 becomes FFFF7FFF, which is -32769 and overflows.
    std::string_view line;
    // A decimal line is rounded twice, first to a double and then to a whole number. Near 2.5
    // doubles lie 2^-51 apart, so the midpoint above 2.5 is about 2.500000000000000222. The digits
    // ...023 lie above it, become the next double and round to 3. The digits ...0229 lose their
    // 19th digit, fall below it, become exactly 2.5 and go to the even 2.
    NumberAnswer expected;
};

// Blanks may stand anywhere in a decimal number, but in a based one only before the & and after
// the end, because a blank ends its digits. A line without digits counts as 0 unless a % or &
// suffix follows. An exponent letter needs no digits either: "12E" is 12, but the letter still
// makes "12E%" a mismatch.
const NumberCase number_cases[] = {
    // Plain integers and the 16-bit edges
    {"", gives(0)},
    {"   ", gives(0)},
    {"7", gives(7)},
    {"  7  ", gives(7)},
    {"\t\n7\t\n", gives(7)},
    {"+7", gives(7)},
    {"-7", gives(-7)},
    {"-0", gives(0)},
    {"32767", gives(32767)},
    {"32768", overflow},
    {"-32768", gives(-32768)},
    {"-32769", overflow},
    {"40000", overflow},
    {"99999", overflow},
    {"0000000000000000000000000032767", gives(32767)},
    {"1234567890123456789012", overflow},
    {"-1234567890123456789012345678901234567890", overflow},
    // Blanks anywhere inside a decimal number
    {"1 4", gives(14)},
    {"1 000", gives(1000)},
    {"- 5", gives(-5)},
    {"3 2 7 6 7", gives(32767)},
    {"3 2 7 6 8", overflow},
    {"-  3 2768", gives(-32768)},
    {"\t1\t0\n", gives(10)},
    {"2 . 5 e 1", gives(25)},
    {"1 E - 1", gives(0)},
    {"1E2 3", overflow}, // the exponent is 23
    // No digit at all
    {"+", gives(0)},
    {"-", gives(0)},
    {".", gives(0)},
    {"..", gives(0)},
    {"...", gives(0)},
    {"-..", gives(0)},
    {"E5", gives(0)},
    {"E", gives(0)},
    {".E", gives(0)},
    {"-e5", gives(0)},
    // Points: more than one only before the first digit
    {"12", gives(12)},
    {"12.", gives(12)},
    {".5", gives(0)},
    {"1.25", gives(1)},
    {"..6", gives(1)},
    {". . 6", gives(1)},
    {"1..2", redo},
    {"1.2.", redo},
    {".5.", redo},
    {"1.5 .5", redo},
    // Signs
    {"--5", redo},
    {"+-5", redo},
    {"- - 5", redo},
    {"5-", redo},
    {"-.5", gives(0)},
    {"-.6", gives(-1)},
    // To the nearest double, then to the nearest whole number, ties to even
    {"2.5", gives(2)},
    {"3.5", gives(4)},
    {"-2.5", gives(-2)},
    {"-3.5", gives(-4)},
    {"0.5", gives(0)},
    {"-0.5", gives(0)},
    {"1.5", gives(2)},
    {"0.49", gives(0)},
    {"0.51", gives(1)},
    {"32766.5", gives(32766)},
    {"32767.49", gives(32767)},
    {"32767.5", overflow},
    {"-32767.5", gives(-32768)},
    {"-32768.5", gives(-32768)},
    {"-32768.51", overflow},
    {"3.4999999999999999", gives(4)},  // the nearest double is 3.5
    {"32767.4999999999999", overflow}, // the nearest double is 32767.5
    // Eighteen significant digits take part; 2.5 + 2^-52 lies between ...22 and ...23
    {"2.50000000000000023", gives(3)},
    {"2.500000000000000229", gives(2)},                  // the 19th digit is dropped
    {"2500000000000000229E-18", gives(2)},               // ... but still multiplies by ten
    {"0000000000000000002.50000000000000023", gives(3)}, // leading zeros do not count
    {"0.0000000000000000000000000000000000000000000000000000000000000000000000001E73", gives(1)},
    {"1000000000000000000000E-21", gives(1)},
    {"100000000000000000000000000000000000000000000000000000000000E-58", gives(10)},
    {"32767.000000000000000000000000001", gives(32767)},
    // Exponents
    {"1E3", gives(1000)},
    {"1e1", gives(10)},
    {"1D1", gives(10)},
    {"1d1", gives(10)},
    {"1E+4", gives(10000)},
    {"1E5", overflow},
    {"5E-1", gives(0)},
    {"15E-1", gives(2)},
    {"35d-1", gives(4)},
    {"3.2767E4", gives(32767)},
    {"3.2768E4", overflow},
    {"-3.2768D4", gives(-32768)},
    {"12E", gives(12)},
    {"12e+", gives(12)},
    {"12D-", gives(12)},
    {"1E999", overflow},
    {"-1E999", overflow},
    {"1E-999", gives(0)},
    {"1E0000000000000000001", gives(10)},
    {"1E99999999999999999999999999999999", overflow},
    {"1E-99999999999999999999999999999999", gives(0)},
    {"0E99999999999999999999", gives(0)},
    {"1E1E1", redo},
    {"1E1.5", redo},
    {"1EE", redo},
    {"1E+-1", redo},
    // Leftovers refuse with "Redo from start" alone, whatever the number's value
    {"7x", redo},
    {"1,2", redo},
    {"abc", redo},
    {"(7)", redo},
    {"99999x", redo},
    {"40000%x", redo},
    {"\x01"
     "7",
     redo},
    {"7\0"sv, redo},
    {"7\xff", redo},
    // Suffixes after a decimal number
    {"7%", gives(7)},
    {"7 %", gives(7)},
    {"0%", gives(0)},
    {"32767%", gives(32767)},
    {"-32768%", gives(-32768)},
    {"32768%", mismatch},
    {"-32769%", mismatch},
    {"40000%", mismatch},
    {"1.5%", mismatch},
    {"1.%", mismatch},
    {"1E0%", mismatch},
    {"12E%", mismatch}, // a bare exponent letter is an exponent
    {"%", mismatch},
    {"-%", mismatch},
    {".%", mismatch},
    {"7&", gives(7)},
    {"7 &", gives(7)},
    {"-32768&", gives(-32768)},
    {"40000&", overflow},
    {"2147483647&", overflow},
    {"-2147483648&", overflow},
    {"2147483648&", mismatch},
    {"-2147483649&", mismatch},
    {"1.5&", mismatch},
    {"1E2&", mismatch},
    {"-&", mismatch},
    {"7#", gives(7)},
    {"7 !", gives(7)},
    {"2.5!", gives(2)},
    {"3.5#", gives(4)},
    {"1E3#", gives(1000)},
    {"40000!", overflow},
    {"!", gives(0)},
    {"-#", gives(0)},
    {"7%%", redo},
    {"7%!", redo},
    {"7% 7", redo},
    {"7&H5", redo},
    {"-&H5", redo}, // a sign goes after the prefix, not before it
    {"+&H5", redo},
    // Based numbers: digits, prefixes and the end of the digits
    {"&HA", gives(10)},
    {"&h1f", gives(31)},
    {"&HfF", gives(255)},
    {"&H1E5", gives(485)}, // E and D are hexadecimal digits here
    {"&H1D", gives(29)},
    {"&O17", gives(15)},
    {"&o17", gives(15)},
    {"&17", gives(15)},
    {"  &H7  ", gives(7)},
    {"&H", gives(0)},
    {"&O", gives(0)},
    {"&", gives(0)},
    {"& ", gives(0)},
    {"&O8", redo},
    {"&18", redo},
    {"&8", redo},
    {"&9", redo},
    {"&A", redo},
    {"&X1", redo},
    {"&HG", redo},
    {"&H1G", redo},
    {"&H1.5", redo},
    {"&O17E2", redo},
    {"&H 5", redo},
    {"& 7", redo},
    {"& H7", redo},
    {"&H7 7", redo},
    {"&H7,", redo},
    {"&H&H", redo},
    {"&&H7", redo},
    // Based numbers: the 16-bit pattern and the 32-bit edges
    {"&H7FFF", gives(32767)},
    {"&H8000", gives(-32768)},
    {"&HFFFF", gives(-1)},
    {"&H0000FFFF", gives(-1)},
    {"&H000000000001", gives(1)},
    {"&H10000", overflow},
    {"&HFFFF8000", gives(-32768)},
    {"&HFFFF7FFF", overflow},
    {"&H7FFFFFFF", overflow},
    {"&H80000000", overflow},
    {"&HFFFFFFFF", gives(-1)},
    {"&H100000000", overflow}, // more than 32 bits of digits
    {"&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", overflow},
    {"&O77777", gives(32767)},
    {"&O100000", gives(-32768)},
    {"&O177777", gives(-1)},
    {"&O200000", overflow},
    {"&O37777700000", gives(-32768)},
    {"&O37777777777", gives(-1)},
    {"&37777777777", gives(-1)},
    {"&O40000000000", overflow},
    // Based numbers with a sign
    {"&H-1", gives(-1)},
    {"&H+A", gives(10)},
    {"&H-0", gives(0)},
    {"&H-", gives(0)},
    {"&-", gives(0)},
    {"&-17", gives(-15)},
    {"&O-17", gives(-15)},
    {"&o+17", gives(15)},
    {"&H-8000", gives(-32768)},
    {"&H-8001", overflow},
    {"&H-FFFF", overflow},
    {"&H-10000", overflow},
    {"&H-80000000", overflow},
    {"&H-FFFFFFFF", gives(1)}, // the sign is applied in 32 bits
    {"&H-100000000", overflow},
    {"&H--1", redo},
    {"&H+-1", redo},
    {"&H- 5", redo},
    // Suffixes directly after a based number
    {"&H7%", gives(7)},
    {"&H7% ", gives(7)},
    {"&H7 %", redo},
    {"&17%", gives(15)},
    {"&HFFFF%", gives(-1)},
    {"&H8000%", gives(-32768)},
    {"&H-1%", gives(-1)},
    {"&H-8000%", gives(-32768)},
    {"&H10000%", mismatch},
    {"&H-8001%", mismatch},
    {"&HFFFFFFFF%", mismatch},
    {"&HFFFF8000%", mismatch},
    {"&H%", mismatch},
    {"&%", mismatch},
    {"&H100000000%", overflow}, // too many digits is refused before the suffix counts
    {"&H7FFF&", gives(32767)},
    {"&H-1&", gives(-1)},
    {"&-1&", gives(-1)},
    {"&H-8000&", gives(-32768)},
    {"&H8000&", overflow},
    {"&HFFFF&", overflow},
    {"&H7FFFFFFF&", overflow},
    {"&H-80000000&", overflow},
    {"&H80000000&", mismatch},
    {"&HFFFFFFFF&", mismatch},
    {"&H&", mismatch},
    {"&&", mismatch},
    {"&HFFFF!", gives(-1)},
    {"&HFFFF#", gives(-1)},
    {"&H10000!", overflow},
    {"&H!", gives(0)},
    {"&#", gives(0)},
};

TEST(ParseNumberAnswer, Cases) {
    for (const NumberCase& c : number_cases) {
        SCOPED_TRACE(shown(c.line));
        const NumberAnswer answer = parse_number_answer(c.line);
        EXPECT_EQ(described(answer), described(c.expected));
        if (answer.refusal) {
            // The comparison above sees only the refusal's name, so the value is checked on its
            // own.
            EXPECT_EQ(answer.value, 0);
        }
    }
}

// The format must contain exactly one conversion for an unsigned int. The longest form used below
// has 8 characters, well inside the buffer, and snprintf would cut a longer one rather than write
// past the end.
std::string formatted(const char* format, unsigned value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

TEST(ParseNumberAnswer, EveryWholeNumberReadsBackInEachForm) {
    // The counter is an int because a 16-bit one could not pass 32767 to end the loop.
    for (int value = -32768; value <= 32767; ++value) {
        // The conversion keeps the low 16 bits, so -1 becomes 65535 and is written as &HFFFF,
        // which must read back as -1.
        const auto pattern = static_cast<std::uint16_t>(value);
        const std::string decimal = std::to_string(value);
        const std::string forms[] = {
            decimal,
            decimal + ".0",
            decimal + "%",
            decimal + "&",
            formatted("&H%X", pattern),
            formatted("&h%x", pattern),
            formatted("&O%o", pattern),
            formatted("&%o", pattern),
            formatted(value < 0 ? "&H-%X" : "&H+%X", static_cast<unsigned>(std::abs(value))),
        };
        for (const std::string& form : forms) {
            // ASSERT_EQ stops at the first failure, which keeps a broken parser from printing up
            // to 589824 messages, nine forms for each of 65536 values.
            ASSERT_EQ(described(parse_number_answer(form)), decimal) << form;
        }
    }
}

TEST(ParseNumberAnswer, EveryHalfGoesToTheEvenNeighbour) {
    // Each step tests the half between below and above. The range starts one under the smallest
    // value, so that -32768.5 is included, and ends with 32767.5.
    for (int below = -32769; below <= 32767; ++below) {
        const int above = below + 1;
        // The minus stands apart: -0.5 has no integer part to carry it.
        std::string line = below < 0 ? "-" : "";
        // For a negative half the digits come from the neighbour nearer to zero: below = -3 gives
        // above = -2 and the line "-2.5".
        line += std::to_string(below < 0 ? -above : below) + ".5";
        // Comparing the remainder with 0 also works for negative numbers, where an odd one leaves
        // -1. For -2.5 this picks -2.
        const int even = below % 2 == 0 ? below : above;
        // At the lower end -32768.5 goes to -32768 and is accepted; at the upper end 32767.5 goes
        // to 32768 and must be refused.
        const std::string expected =
            even < -32768 || even > 32767 ? "Overflow" : std::to_string(even);
        ASSERT_EQ(described(parse_number_answer(line)), expected) << line;
    }
}

// Asking.

using namespace test::keys;

// Each test, and each case in a loop, makes its own console, so that the rows start empty and the
// cursor starts at the top left.
struct Asking {
    test::TestConsole t;

    std::string row(int r) const { return trimmed(t.row_text(r)); }
    // Both ends are included. Comparing several rows at once also checks the empty lines between
    // messages.
    std::vector<std::string> rows(int first, int last) const {
        std::vector<std::string> out;
        for (int r = first; r <= last; ++r) {
            out.push_back(row(r));
        }
        return out;
    }
    // Puts the screen's two cursor fields into one value, so that a single comparison covers row
    // and column.
    ScreenPosition screen_cursor() { return {t.screen().cursor_row, t.screen().cursor_column}; }
    // Asks for a number until the script runs dry; the screen then shows
    // the question waiting for its next answer.
    void ask_number_until_input_ends(std::string_view prompt) {
        // Only the error leaves this call without an answer. If a line is accepted, the call
        // returns normally and ADD_FAILURE records it, so a test cannot pass by never reaching the
        // end of the script.
        try {
            read_number_answer(t.console, prompt);
            ADD_FAILURE() << "an answer was accepted";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.number, 62);
        }
    }
};

TEST(ReadAnswer, TheAnswerFollowsThePromptAndTheLineEndsAfterIt) {
    Asking a;
    a.t.keys.type("Kestrel Loft\r");
    EXPECT_EQ(read_text_answer(a.t.console, "Name of BBS      :  "), "Kestrel Loft");
    EXPECT_EQ(a.row(1), "Name of BBS      :  Kestrel Loft");
    // Checks the cell itself, since the trimmed row would not tell which column holds the K.
    EXPECT_EQ(a.t.screen().at(1, 21).character, 'K');
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{2, 1}));
    EXPECT_FALSE(a.t.screen().cursor_visible);
}

TEST(ReadAnswer, AnEmptyLineGivesTheEmptyTextAndZero) {
    Asking a;
    // Both Enters are queued together, and the first question must leave the second one untouched
    // in the script.
    a.t.keys.type("\r\r");
    EXPECT_EQ(read_text_answer(a.t.console, "? "), "");
    EXPECT_EQ(read_number_answer(a.t.console, "? "), 0);
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{3, 1}));
}

TEST(ReadAnswer, EditedAnswersAreTakenAsTheyStandAtEnter) {
    Asking a;
    a.t.keys.type("  4");
    a.t.keys.press(home);
    a.t.keys.press(del);
    a.t.keys.press(ins);
    // Without the Ins before it, this 1 would take the place of the remaining blank and the row
    // would show "14". The expected row with "1 4" therefore proves the insertion, while the
    // returned 14 alone would not.
    a.t.keys.type("1");
    a.t.keys.press(enter);
    EXPECT_EQ(read_number_answer(a.t.console, "Selection:  "), 14);
    EXPECT_EQ(a.row(1), "Selection:  1 4");
}

TEST(ReadAnswer, ARefusedLineIsFollowedByRedoFromStartAndThePromptAgain) {
    Asking a;
    a.t.keys.type("abc\r");
    a.ask_number_until_input_ends("Selection:  ");
    // Enter ends the answer on row 1, an empty row follows, and the message stands on row 3 with
    // the prompt below it.
    EXPECT_EQ(a.rows(1, 5), (std::vector<std::string>{"Selection:  abc", "", "Redo from start",
                                                      "Selection:", ""}));
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{4, 13}));

    // Running out of keys does not spoil the console: with new keys queued, a fresh call on it
    // works as usual.
    a.t.keys.type("7\r");
    EXPECT_EQ(read_number_answer(a.t.console, "Selection:  "), 7);
}

TEST(ReadAnswer, OverflowAndTypeMismatchStandAboveRedoFromStart) {
    struct Case {
        std::string answer;
        std::string message;
    };
    // 99999 is above 32767, and 1.5 is not whole as the % demands. Each gets its own message
    // before the common redo line.
    const Case cases[] = {{"99999", "Overflow"}, {"1.5%", "Type mismatch"}};
    for (const Case& c : cases) {
        Asking a;
        a.t.keys.type(c.answer + "\r");
        a.ask_number_until_input_ends("Selection:  ");
        EXPECT_EQ(a.rows(1, 6), (std::vector<std::string>{"Selection:  " + c.answer, "", c.message,
                                                          "Redo from start", "Selection:", ""}));
        EXPECT_EQ(a.screen_cursor(), (ScreenPosition{5, 13}));
    }
}

TEST(ReadAnswer, ATextWithACommaIsRefusedUnlessQuoted) {
    Asking a;
    // The typed quotes stay visible on the screen but are not part of the returned text.
    a.t.keys.type("Smith, John\r\"Smith, John\"\r");
    EXPECT_EQ(read_text_answer(a.t.console, "Sysop:  "), "Smith, John");
    EXPECT_EQ(a.rows(1, 5), (std::vector<std::string>{"Sysop:  Smith, John", "", "Redo from start",
                                                      "Sysop:  \"Smith, John\"", ""}));
}

TEST(ReadAnswer, MessagesAndTheRepeatedPromptKeepTheColoursOfTheCall) {
    Asking a;
    // The colour is set before the call, and nothing in the test sets it again. Row 3 holds the
    // message and row 4 the repeated prompt.
    a.t.screen().set_colours(14, std::nullopt);
    a.t.keys.type("x\r");
    a.ask_number_until_input_ends("N: ");
    EXPECT_EQ(a.t.screen().at(3, 1).attribute, 14);
    EXPECT_EQ(a.t.screen().at(4, 1).attribute, 14);
}

TEST(ReadAnswer, AnAnswerEndingInColumn80LeavesAnEmptyLineAfterEnter) {
    Asking a;
    // A shorter answer would leave the cursor on row 2 after Enter. Filling column 80 has already
    // moved it there, so Enter skips that row and leaves it empty.
    a.t.keys.type(std::string(60, 'a') + "\r");
    EXPECT_EQ(read_text_answer(a.t.console, std::string(20, 'p')), std::string(60, 'a'));
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{3, 1}));
    EXPECT_EQ(a.row(2), "");
}

TEST(ReadAnswer, EnterOnTheFirstLineOfATwoLineAnswerEndsThatLine) {
    Asking a;
    // The prompt takes 2 columns, so 78 characters fit on row 1 and 22 run over to row 2.
    a.t.keys.type(std::string(100, 'a'));
    a.t.keys.press(home);
    a.t.keys.press(enter);
    EXPECT_EQ(read_text_answer(a.t.console, "> "), std::string(100, 'a'));
    // Enter moves down from the row where the cursor stands, not from the end of the answer, so
    // later output would start on top of the second row.
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{2, 1}));
    EXPECT_EQ(a.row(2), std::string(22, 'a'));
}

TEST(ReadAnswer, EnterOnTheFirstLineAfterTheAnswerScrolledTheWindow) {
    Asking a;
    // Starting on row 24 makes the overflow of the answer scroll the window while it is being
    // typed. Home must then find the start of the answer on row 23, not where the prompt was
    // printed.
    a.t.screen().cursor_row = 24;
    a.t.keys.type(std::string(100, 'a'));
    a.t.keys.press(home);
    a.t.keys.press(enter);
    read_text_answer(a.t.console, "> ");
    EXPECT_EQ(a.row(23), "> " + std::string(78, 'a'));
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{24, 1}));
}

TEST(ReadAnswer, RefusalsOnTheBottomLineScrollTheWindow) {
    Asking a;
    // The same refusal as at the top of the screen, but here each new line has to scroll. The
    // question moves up three rows, and the repeated prompt waits on row 24 again.
    a.t.screen().cursor_row = 24;
    a.t.keys.type("abc\r");
    a.ask_number_until_input_ends("Selection:  ");
    EXPECT_EQ(a.rows(21, 25), (std::vector<std::string>{"Selection:  abc", "", "Redo from start",
                                                        "Selection:", ""}));
    EXPECT_EQ(a.screen_cursor(), (ScreenPosition{24, 13}));
}

} // namespace
} // namespace mirl
