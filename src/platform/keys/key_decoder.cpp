/*
 * Turns terminal input into keys one byte at a time, keeping its state between calls so that a
 * sequence or character may arrive in pieces. feed hands each byte to step, which picks a handler
 * by state_; a handler answers true when it has used the byte, false when the byte must be read
 * again in the state it has just set. Sequences gather in sequence_ until a final byte, UTF-8
 * characters in code_point_, and elapse settles what is pending once no byte has followed for long
 * enough. KeyPressSplitter runs the same decoder and keeps the bytes beside the keys.
 */
#include "platform/keys/key_decoder.hpp"

#include "platform/keys/key_sequences.hpp"
#include "platform/terminal/cp437.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

namespace mirl::platform {

namespace {

constexpr std::uint8_t escape = 0x1B;

bool is_parameter(std::uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(std::uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}
bool is_final(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}
bool is_digit(std::uint8_t b) {
    return b >= '0' && b <= '9';
}

// The lead bytes of UTF-8 characters of two to four bytes: the bits of the
// code point they hold, the continuation bytes that follow, and the least
// code point that may be written with that many bytes.
struct Utf8Lead {
    std::uint8_t first;
    std::uint8_t last;
    std::uint8_t payload;
    int continuations;
    char32_t least;
};

// Bytes outside these ranges start no character: 80 to BF only continue one, C0 and C1 could only
// write ASCII in two bytes, and F5 upwards would lie beyond U+10FFFF.
constexpr Utf8Lead utf8_leads[] = {
    {0xC2, 0xDF, 0x1F, 1, 0x80},
    {0xE0, 0xEF, 0x0F, 2, 0x800},
    {0xF0, 0xF4, 0x07, 3, 0x10000},
};

// The control code that Ctrl gives with `c` on the PC keyboard, if any.
std::optional<std::uint8_t> control_code(char32_t c) {
    // Both cases of a letter give the same code: b is 98 - 97 + 1 = 2, and B below is 66 - 64 = 2.
    if (c >= 'a' && c <= 'z') {
        return static_cast<std::uint8_t>(c - 'a' + 1);
    }
    // The at sign is left out because its code is NUL, which key_for_character reports as Ctrl-2.
    if (c > '@' && c <= '_') { // letters and [ \ ] ^ _
        return static_cast<std::uint8_t>(c - '@');
    }
    if (c == '6') {
        return 30; // Ctrl-^
    }
    if (c == '-') {
        return 31; // Ctrl-_
    }
    return std::nullopt;
}

// The parameters of a CSI sequence as numbers, each the first part of its
// ':'-separated subparameters; nullopt when they are not plain numbers.
std::optional<std::vector<std::uint32_t>> numeric_parameters(std::string_view p) {
    // One above the last code point. Numbers stop growing here, so a long run of digits cannot
    // overflow, and the caller still sees that the value is out of range.
    constexpr std::uint32_t too_large = 0x110000;
    // Starts with one zero, so a part left empty counts as 0: ;5 gives 0 and 5.
    std::vector<std::uint32_t> values{0};
    bool in_subparameter = false;
    for (const char c : p) {
        if (c == ';') {
            values.push_back(0);
            in_subparameter = false;
        } else if (c == ':') {
            in_subparameter = true;
        } else if (is_digit(static_cast<std::uint8_t>(c))) {
            // Digits after a colon are skipped until the next semicolon: 97:65;5 gives 97 and 5.
            if (!in_subparameter) {
                const auto digit = static_cast<std::uint32_t>(c - '0');
                values.back() = std::min(too_large, values.back() * 10 + digit);
            }
        } else {
            return std::nullopt;
        }
    }
    return values;
}

// Terminals that report a modified key by its character code: xterm's
// modifyOtherKeys (CSI 27;m;c ~) and the CSI c;m u form (kitty, foot, and
// xterm's formatOtherKeys=1).
std::optional<Key> character_report(std::string_view sequence) {
    // Cuts off the two bytes of the introducer and the final byte. The caller passes finished
    // sequences only, so there are at least these three.
    const std::string_view body = sequence.substr(2, sequence.size() - 3);
    const char final_byte = sequence.back();
    const auto values = numeric_parameters(body);
    // An empty body would read as the single number 0 and pass for a NUL key, so it is refused
    // here.
    if (body.empty() || !values) {
        return std::nullopt;
    }
    std::uint32_t c = 0;
    std::uint32_t m = 1;
    // CSI 27;5;98 ~ has m = 5 and c = 98: modifiers 4, which is ctrl, with b, and so the key
    // typed(2).
    if (final_byte == '~' && values->size() == 3 && (*values)[0] == 27) {
        m = (*values)[1];
        c = (*values)[2];
    } else if (final_byte == 'u' && values->size() <= 2) {
        c = (*values)[0];
        m = values->size() == 2 ? (*values)[1] : 1;
    } else {
        return std::nullopt;
    }
    // The reported number is 1 plus the modifier bits, and shift, alt and ctrl reach 1 + 7 = 8. A
    // higher one names modifiers that Key has no bits for. The form was recognised, so the answer
    // is a key to ignore, not nullopt.
    if (m < 1 || m > 8 || c > 0x10FFFF) {
        return named(KeyName::other);
    }
    return key_for_character(c, static_cast<std::uint8_t>(m - 1));
}

} // namespace

// The one place where a character and its modifiers take the PC keyboard's form, used for plain
// bytes, for Alt with a key and for terminal reports. The codes with keys of their own come first,
// since the Ctrl rules below would turn them into something else. A modifier that the resulting
// code already expresses is dropped, so equal key presses compare equal whichever way the terminal
// sent them.
Key key_for_character(char32_t c, std::uint8_t modifiers) {
    const auto without = [modifiers](std::uint8_t dropped) {
        return static_cast<std::uint8_t>(modifiers & ~dropped);
    };
    switch (c) {
    case 0:
        return typed('2', modifiers | ctrl); // Ctrl-2, Ctrl-@ and Ctrl-Space send NUL
    // Terminals differ in which of the two codes Backspace sends, so both give the same key.
    case 8:
    case 127:
        if (modifiers & ctrl) {
            return typed(127, without(ctrl | shift)); // Ctrl-Backspace
        }
        return typed(8, without(shift));
    case 9:
        // With a modifier it becomes a named key: CSI 9;2 u is Shift-Tab.
        return modifiers == 0 ? typed(9) : named(KeyName::tab, modifiers);
    case 13:
        return modifiers == 0 ? typed(13) : named(KeyName::enter, modifiers);
    default:
        break;
    }
    // The other control codes have Ctrl in them already; ESC and then byte 2 is typed(2, alt).
    if (c < 0x20) {
        return typed(static_cast<std::uint8_t>(c), modifiers);
    }
    if (modifiers & ctrl) {
        // The at sign is Shift-2 on the PC keyboard, so both give Ctrl-2 without Shift.
        if (c == '2' || c == '@') {
            return typed('2', without(shift));
        }
        if (c == ' ') {
            return typed(' ', without(ctrl | shift));
        }
        const auto code = control_code(c);
        // A key such as Ctrl-1 has no control code and is reported as other.
        return code ? typed(*code, without(ctrl | shift)) : named(KeyName::other);
    }
    // A report may hold the unshifted letter and a Shift bit: CSI 97;2 u becomes A with no
    // modifier left.
    if ((modifiers & shift) && c >= 'a' && c <= 'z') {
        c -= 'a' - 'A';
    }
    // From here the key holds a code page 437 byte, no longer a Unicode value.
    const auto byte = cp437_from_unicode(c);
    return byte ? typed(*byte, without(shift)) : named(KeyName::unmappable);
}

KeyDecoder::KeyDecoder(Options options) : options_(options) {
    // An erase character that is printable, unset (NUL) or one of the codes
    // with a meaning of their own is not taken as Backspace.
    const std::uint8_t e = options_.erase_byte;
    const bool control = e < 0x20 || e == 127;
    // Code 8 passes and is kept; the codes refused are Ctrl-C, Tab, line feed, Enter and Esc,
    // which would stop working as themselves.
    if (!control || e == 0 || e == 3 || e == 9 || e == 10 || e == 13 || e == escape) {
        options_.erase_byte = 127;
    }
}

std::vector<Key> KeyDecoder::feed(std::string_view bytes) {
    std::vector<Key> out;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        // Ends because a handler that answers false has moved to ground or escape, and both of
        // those use up any byte. With ESC ESC a, the a first releases an Esc key, then is read
        // again after the second ESC as Alt-a.
        while (!step(b, out)) {
        }
    }
    return out;
}

std::vector<Key> KeyDecoder::elapse(std::chrono::milliseconds since_last_byte) {
    std::vector<Key> out;
    // Too early to decide: the state stays, and a later byte can still complete the sequence.
    if (since_last_byte < escape_wait) {
        return out;
    }
    switch (state_) {
    case State::ground:
        break;
    case State::escape:
        // An ESC that nothing followed is the Esc key itself.
        out.push_back(typed(escape));
        break;
    case State::escape_escape:
        out.push_back(typed(escape));
        out.push_back(typed(escape));
        break;
    case State::csi:
    case State::ss3:
        abandon_introducer(out);
        break;
    case State::csi_parameter:
    case State::csi_intermediate:
    case State::linux_function:
    case State::ss3_parameter:
        out.push_back(named(KeyName::other)); // an unfinished sequence: swallowed
        break;
    case State::utf8:
        // A character cut short counts as one the program cannot show.
        out.push_back(named(KeyName::unmappable));
        break;
    }
    // Only the state is reset; the buffers are set anew when the next sequence or character
    // starts.
    state_ = State::ground;
    return out;
}

bool KeyDecoder::step(std::uint8_t b, std::vector<Key>& out) {
    switch (state_) {
    case State::ground:
        return in_ground(b, out);
    case State::escape:
        return after_escape(b, out);
    case State::escape_escape:
        return after_two_escapes(b, out);
    case State::csi:
        return after_csi(b, out);
    case State::csi_parameter:
        return in_csi_parameters(b, out);
    case State::csi_intermediate:
        return in_csi_intermediates(b, out);
    case State::linux_function:
        return in_linux_function(b, out);
    case State::ss3:
        return after_ss3(b, out);
    case State::ss3_parameter:
        return in_ss3_parameters(b, out);
    case State::utf8:
        return in_character(b, out);
    }
    return break_off(out);
}

bool KeyDecoder::in_ground(std::uint8_t b, std::vector<Key>& out) {
    if (b == escape) {
        // No key yet: this may be the Esc key, Alt or a sequence, and the next byte or elapse
        // tells which.
        state_ = State::escape;
    } else if (b >= 0x80 && options_.encoding == InputEncoding::utf8) {
        start_character(b, 0, out);
    } else {
        out.push_back(byte_key(b));
    }
    return true;
}

// ESC and one byte: a sequence begins, or it is Alt with that key.
bool KeyDecoder::after_escape(std::uint8_t b, std::vector<Key>& out) {
    if (b == '[' || b == 'O') {
        start_sequence(b, false);
    } else if (b == escape) {
        state_ = State::escape_escape;
    } else if (b >= 0x80 && options_.encoding == InputEncoding::utf8) {
        start_character(b, alt, out);
    } else {
        state_ = State::ground;
        // A high byte gets here only with code page 437 input and is already a byte of that page.
        // key_for_character would take it for a Unicode value: byte 82 hex is an accented e there,
        // but U+0082 is a control character.
        out.push_back(b >= 0x80 ? typed(b, alt) : key_for_character(erase_as_backspace(b), alt));
    }
    return true;
}

// ESC ESC: rxvt's Alt before a sequence, or else the Esc key and then ESC
// with what follows.
bool KeyDecoder::after_two_escapes(std::uint8_t b, std::vector<Key>& out) {
    if (b == '[' || b == 'O') {
        // ESC ESC [ A thus becomes Alt-Up.
        start_sequence(b, true);
        return true;
    }
    out.push_back(typed(escape));
    // The first ESC has been reported; the second now waits as if it had just come.
    state_ = State::escape;
    return false;
}

bool KeyDecoder::after_csi(std::uint8_t b, std::vector<Key>& out) {
    // The Linux console sends its first function keys as ESC [ [ and a letter. This byte also
    // passes is_final, so it has to be tested first, or the sequence would end here.
    if (b == '[') {
        return keep(b, State::linux_function);
    }
    if (is_parameter(b) || is_intermediate(b) || is_final(b)) {
        state_ = State::csi_parameter;
        // The first byte after the introducer follows the same rules as later ones, so it is
        // passed on.
        return in_csi_parameters(b, out);
    }
    abandon_introducer(out);
    return false;
}

bool KeyDecoder::in_csi_parameters(std::uint8_t b, std::vector<Key>& out) {
    if (is_parameter(b)) {
        return keep(b, State::csi_parameter);
    }
    // The dollar sign lies in the intermediate range too, so this test must come before that one.
    if (b == '$' || is_final(b)) { // '$' ends rxvt's Shift forms (CSI 2$)
        return finish_sequence(b, out);
    }
    if (is_intermediate(b)) {
        return keep(b, State::csi_intermediate);
    }
    return break_off(out);
}

bool KeyDecoder::in_csi_intermediates(std::uint8_t b, std::vector<Key>& out) {
    if (is_intermediate(b)) {
        return keep(b, State::csi_intermediate);
    }
    // After an intermediate byte a parameter is out of place and breaks the sequence off.
    return is_final(b) ? finish_sequence(b, out) : break_off(out);
}

bool KeyDecoder::in_linux_function(std::uint8_t b, std::vector<Key>& out) {
    return is_final(b) ? finish_sequence(b, out) : break_off(out);
}

bool KeyDecoder::after_ss3(std::uint8_t b, std::vector<Key>& out) {
    // Digits here carry modifiers, as CSI parameters do, before the final letter.
    if (is_digit(b) || b == ';') {
        return keep(b, State::ss3_parameter);
    }
    if (is_final(b)) {
        return finish_sequence(b, out);
    }
    abandon_introducer(out);
    return false;
}

bool KeyDecoder::in_ss3_parameters(std::uint8_t b, std::vector<Key>& out) {
    if (is_digit(b) || b == ';') {
        return keep(b, State::ss3_parameter);
    }
    return is_final(b) ? finish_sequence(b, out) : break_off(out);
}

bool KeyDecoder::in_character(std::uint8_t b, std::vector<Key>& out) {
    if (b >= 0x80 && b <= 0xBF) {
        continue_character(b, out);
        return true;
    }
    // The bytes C3 41 give one unmappable key, and then 41 is read again as A.
    out.push_back(named(KeyName::unmappable));
    state_ = State::ground;
    return false;
}

// A byte that cannot stand inside a sequence breaks it off: what came before
// is swallowed, the byte itself counts again.
bool KeyDecoder::break_off(std::vector<Key>& out) {
    out.push_back(named(KeyName::other));
    state_ = State::ground;
    return false;
}

void KeyDecoder::start_sequence(std::uint8_t introducer, bool alt_prefix) {
    sequence_[0] = static_cast<char>(escape);
    sequence_[1] = static_cast<char>(introducer);
    length_ = 2;
    overlong_ = false;
    alt_prefix_ = alt_prefix;
    state_ = introducer == '[' ? State::csi : State::ss3;
}

bool KeyDecoder::keep(std::uint8_t b, State next) {
    // A full buffer drops further bytes, but the states run on to the final byte, so an overlong
    // sequence is swallowed whole and not typed as text.
    if (length_ == sequence_.size()) {
        overlong_ = true;
    } else {
        sequence_[length_++] = static_cast<char>(b);
    }
    state_ = next;
    return true;
}

bool KeyDecoder::finish_sequence(std::uint8_t final_byte, std::vector<Key>& out) {
    // The final byte is stored as well, since the lookup compares the complete sequence.
    keep(final_byte, State::ground);
    out.push_back(sequence_key());
    return true;
}

Key KeyDecoder::sequence_key() const {
    if (overlong_) {
        return named(KeyName::other);
    }
    const std::string_view sequence(sequence_.data(), length_);
    // The table of fixed sequences goes first; only a CSI sequence it lacks is tried as a
    // character report.
    auto key = find_key_sequence(sequence);
    if (!key && sequence[1] == '[') {
        key = character_report(sequence);
    }
    if (!key) {
        return named(KeyName::other);
    }
    // Keys that stand for something ignored or refused get no modifier.
    if (alt_prefix_ && key->name != KeyName::other && key->name != KeyName::unmappable) {
        key->modifiers |= alt;
    }
    return *key;
}

// ESC [ or ESC O and nothing that makes a sequence: Alt with '[' or 'O',
// which is what the terminal sends for those keys.
void KeyDecoder::abandon_introducer(std::vector<Key>& out) {
    // With ESC ESC [ pending, the first ESC is given back as the Esc key before Alt with the
    // bracket.
    if (alt_prefix_) {
        out.push_back(typed(escape));
    }
    out.push_back(typed(static_cast<std::uint8_t>(sequence_[1]), alt));
    state_ = State::ground;
}

void KeyDecoder::start_character(std::uint8_t lead, std::uint8_t modifiers, std::vector<Key>& out) {
    const auto form =
        std::find_if(std::begin(utf8_leads), std::end(utf8_leads),
                     [lead](const Utf8Lead& f) { return lead >= f.first && lead <= f.last; });
    if (form == std::end(utf8_leads)) {
        out.push_back(named(KeyName::unmappable));
        // Needed when the byte followed an ESC, as the state is still escape then.
        state_ = State::ground;
        return;
    }
    // The mask keeps the lead's share of the code point: C3 and 1F give 3, and with A9 to follow
    // the result is 3 * 64 + 41 = 233, U+00E9.
    code_point_ = lead & form->payload;
    continuations_left_ = form->continuations;
    least_code_point_ = form->least;
    // Kept until the last byte, when the key is made, so that Alt set by an ESC in front is not
    // lost.
    character_modifiers_ = modifiers;
    state_ = State::utf8;
}

void KeyDecoder::continue_character(std::uint8_t b, std::vector<Key>& out) {
    // Each continuation byte adds its low six bits.
    code_point_ = (code_point_ << 6) | (b & 0x3F);
    if (--continuations_left_ > 0) {
        return;
    }
    state_ = State::ground;
    const bool surrogate = code_point_ >= 0xD800 && code_point_ <= 0xDFFF;
    // Refuses a character written with more bytes than it needs: E0 80 AF works out to 2F, below
    // the least value 800 for three bytes.
    if (code_point_ < least_code_point_ || code_point_ > 0x10FFFF || surrogate) {
        out.push_back(named(KeyName::unmappable));
        return;
    }
    out.push_back(key_for_character(code_point_, character_modifiers_));
}

std::uint8_t KeyDecoder::erase_as_backspace(std::uint8_t b) const {
    // 8 is the code key_for_character takes for Backspace, so an erase character such as Ctrl-U
    // ends up as that key too.
    return b == options_.erase_byte ? 8 : b;
}

Key KeyDecoder::byte_key(std::uint8_t b) const {
    if (b >= 0x80) {
        return typed(b); // code page 437 as it is
    }
    return key_for_character(erase_as_backspace(b), 0);
}

std::vector<KeyPress> KeyPressSplitter::feed(std::string_view bytes) {
    std::vector<KeyPress> out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes_ += bytes[i];
        // One byte at a time, so that keys are paired with the bytes gathered up to the moment
        // they appear and two presses in one read stay apart.
        collect(decoder_.feed(bytes.substr(i, 1)), out);
    }
    return out;
}

std::vector<KeyPress> KeyPressSplitter::elapse(std::chrono::milliseconds since_last_byte) {
    std::vector<KeyPress> out;
    collect(decoder_.elapse(since_last_byte), out);
    return out;
}

void KeyPressSplitter::collect(std::vector<Key> keys, std::vector<KeyPress>& out) {
    // While the decoder has no key to give, the bytes stay in bytes_ and belong to the press that
    // comes later, perhaps from elapse.
    if (!keys.empty()) {
        out.push_back({std::move(bytes_), std::move(keys)});
        // A moved-from string has no specified content, so it is emptied before the next press.
        bytes_.clear();
    }
}

} // namespace mirl::platform
