/*
 * Pairs keys with their input bytes and formats the pair as text. Bytes gather in bytes_ across
 * calls until feed() or elapse() gets keys from the decoder; collect() then moves both into one
 * press.
 */
#include "platform/keys/key_presses.hpp"

#include "platform/keys/key_names.hpp"

#include <cstdio>

namespace mirl::platform {

std::vector<KeyPress> KeyPressSplitter::feed(std::string_view bytes) {
    std::vector<KeyPress> out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes_ += bytes[i];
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
    if (!keys.empty()) {
        out.push_back({std::move(bytes_), std::move(keys)});
        // A moved-from string has unspecified contents, so it is emptied before the next key's
        // bytes.
        bytes_.clear();
    }
}

std::string format_key_press(const KeyPress& press) {
    std::string text;
    for (const char c : press.bytes) {
        char hex[4];
        // Two digits, a space and the terminator fill hex exactly; the unsigned char cast keeps a
        // negative char from printing more digits.
        std::snprintf(hex, sizeof hex, "%02x ",
                      static_cast<unsigned>(static_cast<unsigned char>(c)));
        text += hex;
    }
    text = press.bytes.empty() ? "(SIGINT)" : text.substr(0, text.size() - 1);
    text += "  ->  ";
    for (std::size_t i = 0; i < press.keys.size(); ++i) {
        text += (i == 0 ? "" : ", ") + describe(press.keys[i]);
    }
    return text;
}

} // namespace mirl::platform
