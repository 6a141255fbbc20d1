#include "console/answers.hpp"

#include "console/line_editor.hpp"
#include "console/run_time_error.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#if MIRL_HAVE_FLOAT_FROM_CHARS
#include <charconv>
#else
#include <cstdlib>
#endif
#include <limits>
#include <optional>
#include <string>

namespace mirl {

// Asking: the prompt, the editor, the parser, and the question again.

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

[[gnu::noinline]] std::string read_text_answer(Console& console, std::string_view prompt) {
    return read_text_answer(console, prompt, call_site(__builtin_return_address(0)));
}

[[gnu::noinline]] std::int16_t read_number_answer(Console& console, std::string_view prompt) {
    return read_number_answer(console, prompt, call_site(__builtin_return_address(0)));
}

std::string read_text_answer(Console& console, std::string_view prompt, CallSite asked_at) {
    return ask<std::string>(console, prompt, asked_at, [](std::string_view line) {
        return Reading<std::string>{parse_text_answer(line), {}};
    });
}

std::int16_t read_number_answer(Console& console, std::string_view prompt, CallSite asked_at) {
    return ask<std::int16_t>(console, prompt, asked_at, [](std::string_view line) {
        const NumberAnswer answer = parse_number_answer(line);
        if (answer.refusal) {
            return Reading<std::int16_t>{std::nullopt, refusal_message(*answer.refusal)};
        }
        return Reading<std::int16_t>{answer.value, {}};
    });
}

// One text item: quoted (may hold commas and blanks) or unquoted (ends at the
// line end, and a comma would start a second item, which refuses the line).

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

// One whole number: a decimal form, inside which blanks do not count, or a
// based form (&H hexadecimal, &O or a bare & octal) written without blanks.
// Either may carry a type suffix; the result is a 16-bit signed integer.

namespace {

enum class Suffix { none, integer, long_integer, real };

struct SuffixLetter {
    char letter;
    Suffix suffix;
};

constexpr std::array<SuffixLetter, 4> suffix_letters{{
    {'%', Suffix::integer},
    {'&', Suffix::long_integer},
    {'!', Suffix::real},
    {'#', Suffix::real},
}};

// Digits of the mantissa past this many are not part of the value.
constexpr std::size_t significant_digit_limit = 18;
// Any written exponent beyond this is as good as infinite; it keeps the sum
// of exponents far from the limits of the integer that holds it.
constexpr std::int64_t exponent_ceiling = 1'000'000'000;
// Beyond ten to this power a value is only too large or zero, so the text
// handed to the double conversion never leaves its range.
constexpr std::int64_t order_ceiling = 40;

class Scanner {
  public:
    explicit Scanner(std::string_view line) : line_(line) {}

    std::optional<char> peek() const {
        return pos_ < line_.size() ? std::optional<char>(line_[pos_]) : std::nullopt;
    }
    void advance() { ++pos_; }
    bool take(char c) {
        if (peek() != c) {
            return false;
        }
        advance();
        return true;
    }
    void skip_blanks() {
        while (pos_ < line_.size() && is_answer_blank(line_[pos_])) {
            ++pos_;
        }
    }
    bool rest_is_blank() {
        skip_blanks();
        return pos_ == line_.size();
    }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

bool is_decimal_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_exponent_letter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

Suffix take_suffix(Scanner& scanner) {
    const std::optional<char> next = scanner.peek();
    for (const SuffixLetter& entry : suffix_letters) {
        if (next == entry.letter) {
            scanner.advance();
            return entry.suffix;
        }
    }
    return Suffix::none;
}

NumberAnswer refused(NumberRefusal refusal) {
    return {0, refusal};
}

bool within(double value, double lowest, double highest) {
    return value >= lowest && value <= highest;
}

bool within_16_bits(double value) {
    return within(value, std::numeric_limits<std::int16_t>::min(),
                  std::numeric_limits<std::int16_t>::max());
}

bool within_32_bits(double value) {
    return within(value, std::numeric_limits<std::int32_t>::min(),
                  std::numeric_limits<std::int32_t>::max());
}

// `integer_form`: the number is written as an integer the suffixes % and &
// accept (a digit, no point, no exponent; for a based number, no top bit set
// without a minus sign).
NumberAnswer checked_answer(double whole, bool integer_form, Suffix suffix) {
    if (suffix == Suffix::integer && !(integer_form && within_16_bits(whole))) {
        return refused(NumberRefusal::type_mismatch);
    }
    if (suffix == Suffix::long_integer && !(integer_form && within_32_bits(whole))) {
        return refused(NumberRefusal::type_mismatch);
    }
    if (!within_16_bits(whole)) {
        return refused(NumberRefusal::overflow);
    }
    return {static_cast<std::int16_t>(whole), std::nullopt};
}

struct DecimalNumber {
    bool negative = false;
    bool has_digit = false;
    bool has_point = false;
    bool has_exponent = false;
    std::string significant; // at most the digit limit, no leading zeros
    std::int64_t scale = 0;  // the value is `significant` times ten to this
};

void add_mantissa_digit(DecimalNumber& number, char digit) {
    number.has_digit = true;
    if (number.significant.empty() && digit == '0') {
        // A leading zero only holds a place.
        number.scale -= number.has_point ? 1 : 0;
        return;
    }
    if (number.significant.size() < significant_digit_limit) {
        number.significant.push_back(digit);
        number.scale -= number.has_point ? 1 : 0;
        return;
    }
    // Dropped, but before the point it still multiplies the value by ten.
    number.scale += number.has_point ? 0 : 1;
}

std::optional<char> peek_past_blanks(Scanner& scanner) {
    scanner.skip_blanks();
    return scanner.peek();
}

std::int64_t read_exponent(Scanner& scanner) {
    const bool negative = peek_past_blanks(scanner) == '-';
    if (!scanner.take('-')) {
        scanner.take('+');
    }
    std::int64_t exponent = 0;
    for (std::optional<char> c = peek_past_blanks(scanner); c && is_decimal_digit(*c);
         c = peek_past_blanks(scanner)) {
        exponent = std::min(exponent * 10 + (*c - '0'), exponent_ceiling);
        scanner.advance();
    }
    return negative ? -exponent : exponent;
}

DecimalNumber scan_decimal(Scanner& scanner) {
    DecimalNumber number;
    number.negative = peek_past_blanks(scanner) == '-';
    if (!scanner.take('-')) {
        scanner.take('+');
    }
    for (std::optional<char> c = peek_past_blanks(scanner);; c = peek_past_blanks(scanner)) {
        if (c && is_decimal_digit(*c)) {
            add_mantissa_digit(number, *c);
        } else if (c == '.' && !(number.has_point && number.has_digit)) {
            // Points before the first digit all mark the same place.
            number.has_point = true;
        } else {
            break;
        }
        scanner.advance();
    }
    if (const std::optional<char> c = peek_past_blanks(scanner); c && is_exponent_letter(*c)) {
        scanner.advance();
        number.has_exponent = true;
        number.scale += read_exponent(scanner);
    }
    return number;
}

// The nearest double to digits with an exponent ("15e-1").
double nearest_double(const std::string& text) {
#if MIRL_HAVE_FLOAT_FROM_CHARS
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
#else
    // A standard library without the floating-point from_chars: strtod
    // rounds as correctly, and the locale has nothing to change in a text
    // that holds neither a decimal point nor a group separator.
    return std::strtod(text.c_str(), nullptr);
#endif
}

// The nearest double: the significant digits go to the conversion as written,
// so the result is correctly rounded, not built up with rounding at each step.
double decimal_value(const DecimalNumber& number) {
    if (number.significant.empty()) {
        return 0.0;
    }
    const std::int64_t order = number.scale + static_cast<std::int64_t>(number.significant.size());
    double magnitude = 0.0;
    if (order > order_ceiling) {
        magnitude = std::numeric_limits<double>::infinity();
    } else if (order >= -order_ceiling) {
        // Cannot fail: at most 18 digits and a magnitude within ten to the +-40.
        magnitude = nearest_double(number.significant + 'e' + std::to_string(number.scale));
    }
    return number.negative ? -magnitude : magnitude;
}

double round_half_to_even(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    const bool odd_below = std::fmod(below, 2.0) != 0.0;
    return fraction > 0.5 || (fraction == 0.5 && odd_below) ? below + 1.0 : below;
}

NumberAnswer parse_decimal(Scanner& scanner) {
    const DecimalNumber number = scan_decimal(scanner);
    scanner.skip_blanks();
    const Suffix suffix = take_suffix(scanner);
    if (!scanner.rest_is_blank()) {
        return refused(NumberRefusal::redo_from_start);
    }
    // A plain integer that fits in 32 bits is exact as a double, so one road
    // serves both the exactly taken and the rounded numbers.
    const bool integer_form = number.has_digit && !number.has_point && !number.has_exponent;
    return checked_answer(round_half_to_even(decimal_value(number)), integer_form, suffix);
}

struct BasedNumber {
    bool negative = false;
    bool has_digit = false;
    bool too_wide = false;  // the digits need more than 32 bits
    std::uint32_t bits = 0; // two's complement, sign applied
};

constexpr unsigned not_a_digit = 36;

unsigned digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return not_a_digit;
}

unsigned take_base(Scanner& scanner) {
    if (scanner.take('H') || scanner.take('h')) {
        return 16;
    }
    if (!scanner.take('O')) {
        scanner.take('o');
    }
    return 8;
}

// The scanner stands just after the "&".
BasedNumber scan_based(Scanner& scanner) {
    const unsigned base = take_base(scanner);
    BasedNumber number;
    number.negative = scanner.take('-');
    if (!number.negative) {
        scanner.take('+');
    }
    std::uint64_t magnitude = 0;
    for (std::optional<char> c = scanner.peek(); c && digit_value(*c) < base; c = scanner.peek()) {
        number.has_digit = true;
        if (!number.too_wide) {
            magnitude = magnitude * base + digit_value(*c);
            number.too_wide = magnitude > std::numeric_limits<std::uint32_t>::max();
        }
        scanner.advance();
    }
    const auto low = static_cast<std::uint32_t>(magnitude);
    number.bits = number.negative ? 0u - low : low;
    return number;
}

NumberAnswer parse_based(Scanner& scanner) {
    const BasedNumber number = scan_based(scanner);
    const Suffix suffix = take_suffix(scanner);
    if (!scanner.rest_is_blank()) {
        return refused(NumberRefusal::redo_from_start);
    }
    if (number.too_wide) {
        return refused(NumberRefusal::overflow);
    }
    // The "&" suffix keeps the 32-bit value, so &HFFFF& is 65535.
    const bool pattern_16 = suffix != Suffix::long_integer && (number.bits >> 16) == 0;
    const double value = pattern_16 ? static_cast<std::int16_t>(number.bits)
                                    : static_cast<std::int32_t>(number.bits);
    const bool top_bit_unsigned = !number.negative && (number.bits & 0x8000'0000u) != 0;
    return checked_answer(value, number.has_digit && !top_bit_unsigned, suffix);
}

} // namespace

NumberAnswer parse_number_answer(std::string_view line) {
    Scanner scanner(line);
    scanner.skip_blanks();
    return scanner.take('&') ? parse_based(scanner) : parse_decimal(scanner);
}

} // namespace mirl
