// The escape sequences that terminals send for the keys of the PC keyboard,
// as one table read by the key decoder.
#pragma once

#include "platform/keys/key.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mirl::platform {

struct KeySequence {
    std::string bytes;
    Key key;
};

// Every sequence the table knows, its templates expanded, sorted by bytes.
std::span<const KeySequence> key_sequences();

// The key that the whole sequence `bytes` stands for, if the table has it.
std::optional<Key> find_key_sequence(std::string_view bytes);

} // namespace mirl::platform
