// Any bytes, fed in pieces with quiet times between them, give keys or
// nothing: never a crash or a hang, the same keys however the pieces are cut
// into feeds, nothing left waiting after the Esc wait, and never a control
// code that no control byte (or ESC sequence) of the input typed.
#include "platform/keys/key_decoder.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mirl::platform::InputEncoding;
using mirl::platform::Key;
using mirl::platform::KeyDecoder;
using mirl::platform::KeyName;

constexpr std::uint8_t erase_bytes[] = {127, 8, 0x17, '#'};

void append(std::vector<Key>& to, const std::vector<Key>& keys) {
    to.insert(to.end(), keys.begin(), keys.end());
}

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool is_control(std::uint8_t c) {
    return c < 0x20 || c == 0x7F;
}

// Every control code among `keys` comes, in order, from a byte of `input`
// that is that code, an ESC that began a sequence, or a Backspace byte.
void require_control_codes_typed(const std::vector<Key>& keys, std::string_view input,
                                 std::uint8_t erase_byte) {
    std::size_t at = 0;
    for (const Key& key : keys) {
        if (key.name != KeyName::character || !is_control(key.character)) {
            continue;
        }
        const auto source = [&](std::uint8_t b) {
            return b == key.character || b == 0x1B ||
                   (key.character == 8 && (b == 127 || b == erase_byte));
        };
        while (at < input.size() && !source(static_cast<std::uint8_t>(input[at]))) {
            ++at;
        }
        require(at < input.size());
        ++at;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const KeyDecoder::Options options{
        .erase_byte = erase_bytes[data[0] & 3],
        .encoding = (data[0] & 4) ? InputEncoding::cp437 : InputEncoding::utf8,
    };
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    KeyDecoder whole(options);
    KeyDecoder bytewise(options);
    std::vector<Key> keys;
    std::vector<Key> bytewise_keys;
    std::string input;
    // Each piece: a byte whose low four bits are the length of the piece and
    // whose high four bits the quiet time after it, in steps of 10 ms, so
    // that the Esc wait is met both before and after it ends.
    while (!rest.empty()) {
        const auto control = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        const std::string_view piece = rest.substr(0, control & 0x0F);
        rest.remove_prefix(piece.size());
        const std::chrono::milliseconds quiet((control >> 4) * 10);

        append(keys, whole.feed(piece));
        for (std::size_t i = 0; i < piece.size(); ++i) {
            append(bytewise_keys, bytewise.feed(piece.substr(i, 1)));
        }
        append(keys, whole.elapse(quiet));
        append(bytewise_keys, bytewise.elapse(quiet));
        input += piece;
    }
    append(keys, whole.elapse(KeyDecoder::escape_wait));
    append(bytewise_keys, bytewise.elapse(KeyDecoder::escape_wait));

    require(keys == bytewise_keys);
    require(!whole.pending() && !bytewise.pending());
    require(keys.size() <= input.size());
    // With code page 437 every byte is a character the PC has; only a
    // terminal's report of a character by its code (CSI c u and the like) can
    // name one it lacks, and each report begins with ESC [.
    std::size_t reports = 0;
    for (std::size_t at = input.find("\033["); at != std::string::npos;
         at = input.find("\033[", at + 1)) {
        ++reports;
    }
    std::size_t refused = 0;
    for (const Key& key : keys) {
        require(key.modifiers <= 7);
        require(key.name <= KeyName::unmappable);
        require(key.name == KeyName::character || key.character == 0);
        refused += key.name == KeyName::unmappable ? 1 : 0;
    }
    require(options.encoding != InputEncoding::cp437 || refused <= reports);
    require_control_codes_typed(keys, input, options.erase_byte);
    return 0;
}
