// Bytes from a terminal's keyboard turned into keys: escape sequences by the
// table of key_sequences.hpp, characters in UTF-8 or code page 437, control
// codes. A pure state machine: the caller reads the input and tells the time,
// so that the wait after a lone ESC can be tested without a clock. A
// splitter keeps with each key the bytes that made it, for mirlapp-keys.
#pragma once

#include "platform/keys/key.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

enum class InputEncoding : std::uint8_t {
    utf8,  // characters are decoded and typed as their code page 437 byte
    cp437, // the terminal has the PC's font and sends its bytes as they are
};

class KeyDecoder {
  public:
    // How long an ESC, or an unfinished sequence or character, waits for the
    // rest before it is taken as it stands.
    static constexpr std::chrono::milliseconds escape_wait{100};

    struct Options {
        // The terminal's erase character (termios VERASE): Backspace, as 8 and
        // 127 are.
        std::uint8_t erase_byte = 127;
        InputEncoding encoding = InputEncoding::utf8;
    };

    explicit KeyDecoder(Options options);

    // The keys that `bytes` complete, in order. A sequence may be split over
    // calls.
    std::vector<Key> feed(std::string_view bytes);

    // Tells the decoder how long the input has been quiet since the last byte
    // fed. From escape_wait on, whatever waits is taken as it stands: a lone
    // ESC is the Esc key.
    std::vector<Key> elapse(std::chrono::milliseconds since_last_byte);

    // Bytes wait for the rest of a sequence or character: elapse() is due
    // escape_wait after the last byte.
    bool pending() const { return state_ != State::ground; }

  private:
    enum class State : std::uint8_t {
        ground,
        escape,           // ESC
        escape_escape,    // ESC ESC: the Alt prefix (rxvt) or two Esc keys
        csi,              // ESC [
        csi_parameter,    // ESC [ and parameter bytes
        csi_intermediate, // ESC [ ... and intermediate bytes
        linux_function,   // ESC [ [
        ss3,              // ESC O
        ss3_parameter,    // ESC O and modifier digits
        utf8,             // the first bytes of a character
    };

    // Takes one byte; false when the byte ended what was waiting without
    // belonging to it and must be taken again from the ground state. One
    // step for each state.
    bool step(std::uint8_t b, std::vector<Key>& out);
    bool in_ground(std::uint8_t b, std::vector<Key>& out);
    bool after_escape(std::uint8_t b, std::vector<Key>& out);
    bool after_two_escapes(std::uint8_t b, std::vector<Key>& out);
    bool after_csi(std::uint8_t b, std::vector<Key>& out);
    bool in_csi_parameters(std::uint8_t b, std::vector<Key>& out);
    bool in_csi_intermediates(std::uint8_t b, std::vector<Key>& out);
    bool in_linux_function(std::uint8_t b, std::vector<Key>& out);
    bool after_ss3(std::uint8_t b, std::vector<Key>& out);
    bool in_ss3_parameters(std::uint8_t b, std::vector<Key>& out);
    bool in_character(std::uint8_t b, std::vector<Key>& out);
    bool break_off(std::vector<Key>& out);

    // `introducer` is '[' or 'O'; `alt_prefix` for rxvt's ESC ESC before it.
    void start_sequence(std::uint8_t introducer, bool alt_prefix);
    // Adds `b` to the sequence and goes on in `next`.
    bool keep(std::uint8_t b, State next);
    bool finish_sequence(std::uint8_t final_byte, std::vector<Key>& out);
    Key sequence_key() const;
    void abandon_introducer(std::vector<Key>& out);
    void start_character(std::uint8_t lead, std::uint8_t modifiers, std::vector<Key>& out);
    void continue_character(std::uint8_t b, std::vector<Key>& out);
    std::uint8_t erase_as_backspace(std::uint8_t b) const;
    Key byte_key(std::uint8_t b) const;

    Options options_;
    State state_ = State::ground;
    // ESC ESC before a sequence: the key comes with Alt (rxvt's Alt).
    bool alt_prefix_ = false;
    // The sequence so far; a longer one is swallowed whole all the same.
    std::array<char, 24> sequence_{};
    std::size_t length_ = 0;
    bool overlong_ = false;
    // The character being decoded from UTF-8.
    char32_t code_point_ = 0;
    char32_t least_code_point_ = 0;
    int continuations_left_ = 0;
    std::uint8_t character_modifiers_ = 0;
};

// The key the PC keyboard gives for `c` typed with `modifiers`: Ctrl
// with a letter is its control code, Ctrl-2 and Ctrl-Backspace have their own
// codes, Enter and Tab with a modifier are named keys, Shift is part of the
// character. Used for Alt with a character and for the terminals that report
// a modified key by its character code (xterm's modifyOtherKeys, CSI u).
Key key_for_character(char32_t c, std::uint8_t modifiers);

// Feeds a decoder one byte at a time, so that each key comes with the bytes
// that made it.
class KeyPressSplitter {
  public:
    explicit KeyPressSplitter(KeyDecoder decoder) : decoder_(decoder) {}
    explicit KeyPressSplitter(KeyDecoder::Options options) : decoder_(options) {}

    std::vector<KeyPress> feed(std::string_view bytes);
    std::vector<KeyPress> elapse(std::chrono::milliseconds since_last_byte);
    bool pending() const { return decoder_.pending(); }

  private:
    void collect(std::vector<Key> keys, std::vector<KeyPress>& out);

    KeyDecoder decoder_;
    std::string bytes_;
};

} // namespace mirl::platform
