// The one error type of the program: a run-time error with its number. Every
// room raises it; only main() catches it, to end the program with the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirl {

struct RunTimeError {
    int number;                 // 1..255
    std::uint32_t code_address; // reported as XXXX:XXXX, the upper 16 bits first
    // The cause in plain words ("MIRL_APP.TXT ...: Permission denied"), for a
    // line on standard error before the report; empty when the report says all.
    std::string context{};
};

// Throws RunTimeError with the address of the call site inside the caller,
// relative to the program's load address.
[[noreturn]] void raise_run_time_error(int number, std::string context = {});

// The message of an error number; "Unprintable error" for a number without one.
std::string_view error_text(int number);

} // namespace mirl
