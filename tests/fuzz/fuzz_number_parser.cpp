// Properties of the whole-number answer parser that hold for every line,
// and a reference for the simple decimal lines.
#include "console/answers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using mirl::NumberAnswer;
using mirl::NumberRefusal;

// Prints the broken property before aborting, since the abort is what makes the fuzzer stop and
// keep the input.
void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "number parser property broken: %s\n", property);
        std::abort();
    }
}

// Compares the refusal as well as the value, so an Overflow, whose value is 0, never passes for an
// accepted 0.
bool same(const NumberAnswer& a, const NumberAnswer& b) {
    return a.refusal == b.refusal && a.value == b.value;
}

NumberAnswer parsed(const std::string& line) {
    return mirl::parse_number_answer(line);
}

// An empty text passes, as there is nothing in it to find, so callers test for emptiness
// themselves.
bool only(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

// The answer a whole number in double precision must give.
NumberAnswer whole_answer(double value) {
    const double whole = std::nearbyint(value); // the default rounding: ties to even
    // The range is checked after rounding, so ties decide at the edges: 32767.5 goes to the even
    // 32768 and overflows, while -32768.5 goes to -32768 and still fits.
    if (whole < -32768.0 || whole > 32767.0) {
        return {0, NumberRefusal::overflow};
    }
    return {static_cast<std::int16_t>(whole), std::nullopt};
}

// A sign, digits and at most one point, short enough that every digit counts.
bool is_simple_decimal(std::string_view line) {
    // The condition serves as the count to skip: true is 1 and drops one sign, false is 0. The
    // test for an empty line must come first, as line[0] is read after it.
    const std::string_view body = line.substr(!line.empty() && (line[0] == '+' || line[0] == '-'));
    // The last test turns away a body with a point and no digit, such as "+.", for which strtod
    // would give 0 without reading a number.
    return !body.empty() && body.size() <= 17 && only(body, "0123456789.") &&
           std::count(body.begin(), body.end(), '.') <= 1 &&
           body.find_first_of("0123456789") != std::string_view::npos;
}

void check_reference_values(std::string_view line, const NumberAnswer& answer) {
    // The line is a view with no terminating null, which strtod needs, hence the copy.
    const std::string text(line);
    if (is_simple_decimal(line)) {
        // The fuzzer never leaves the C locale, so strtod reads the point.
        require(same(answer, whole_answer(std::strtod(text.c_str(), nullptr))),
                "a simple decimal gives its nearest whole number");
    }
    if (is_simple_decimal(line) && line.find('.') == std::string_view::npos) {
        // Thirty zeros multiply by 10^30 and E-30 divides it away again, so "12" must still give
        // 12. With a point in the line the zeros would add nothing and the exponent would shrink
        // the value, so such lines are left out.
        const std::string zeros(30, '0');
        require(same(parsed(text + zeros + "E-30"), answer),
                "digits past the eighteenth still count before the point");
    }
    // At most 99999, so std::stoi cannot throw; 32767 is accepted and 32768 must overflow.
    if (!line.empty() && line.size() <= 5 && only(line, "0123456789")) {
        const int value = std::stoi(text);
        require(value > 32767 ? answer.refusal == NumberRefusal::overflow
                              : !answer.refusal && answer.value == value,
                "up to five digits give std::stoi's value or Overflow");
    }
    if (!line.empty() && line.size() <= 4 && only(line, "0123456789ABCDEFabcdef")) {
        // The narrowing keeps the bit pattern: "FFFF" is 65535 and becomes -1, "7FFF" stays 32767.
        const auto bits = static_cast<std::int16_t>(std::stoul(text, nullptr, 16));
        const NumberAnswer hex = parsed("&H" + text);
        require(!hex.refusal && hex.value == bits, "up to four hex digits are a 16-bit pattern");
    }
}

} // namespace

// The input is the line itself, empty included. It is parsed once, and rewritten forms of it are
// parsed and held against that answer, so most properties need no second parser to say what is
// right.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::string text(line);
    const NumberAnswer answer = mirl::parse_number_answer(line);

    require(!answer.refusal || answer.value == 0, "a refused line carries no value");
    require(same(parsed(" \t\n" + text + " \n\t"), answer), "blanks around a line change nothing");
    if (answer.refusal == NumberRefusal::redo_from_start) {
        require(parsed(text + text).refusal == NumberRefusal::redo_from_start,
                "nothing appended mends a line with a leftover");
    }
    // After & the letters D and E can be hex digits, so swapping them would change the number:
    // &H1E is 30, &H1D is 29.
    if (line.find('&') == std::string_view::npos) {
        std::string exponent_letters = text;
        std::replace_if(
            exponent_letters.begin(), exponent_letters.end(),
            [](char c) { return c == 'E' || c == 'e' || c == 'D'; }, 'd');
        require(same(parsed(exponent_letters), answer), "E, e, D and d are the same letter");
        std::string squeezed = text;
        squeezed.erase(std::remove_if(squeezed.begin(), squeezed.end(), mirl::is_answer_blank),
                       squeezed.end());
        require(same(parsed(squeezed), answer), "blanks in a decimal line do not count");
    }
    // A line that already has a suffix or an & is left out, since the appended character would
    // then no longer be its only one.
    if (line.find_first_of("%&!#") == std::string_view::npos &&
        answer.refusal != NumberRefusal::redo_from_start) {
        require(same(parsed(text + "#"), answer) && same(parsed(text + " !"), answer),
                "the suffixes ! and # change nothing");
        const NumberAnswer integer = parsed(text + "%");
        require(integer.refusal == NumberRefusal::type_mismatch || same(integer, answer),
                "the suffix % accepts the same value or refuses with Type mismatch");
    }
    require(same(parsed("&H" + text), parsed("&h" + text)) &&
                same(parsed("&O" + text), parsed("&o" + text)),
            "the prefix letter may be in either case");
    // A line that begins with H or O would supply the prefix letter itself: "H10" makes "&H10",
    // which reads as hex and not as octal.
    if (line.empty() || !only(line.substr(0, 1), "HhOo")) {
        require(same(parsed("&" + text), parsed("&O" + text)), "a bare & reads octal");
    }
    check_reference_values(line, answer);
    return 0;
}
