// A finished line read as one whole number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirl {

enum class NumberRefusal { redo_from_start, overflow, type_mismatch };

struct NumberAnswer {
    std::int16_t value = 0;
    std::optional<NumberRefusal> refusal; // set when the line is refused
};

// One whole number, -32768..32767.
NumberAnswer parse_number_answer(std::string_view line);

} // namespace mirl
