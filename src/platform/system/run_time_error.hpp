// The one error type of the program: a run-time error with its number and
// the call that met it. Every room raises it; the run of the program to its
// ending catches it, and the end sequence shows the report. It depends on
// nothing, so that a room raises one without taking in the console or the
// rest of the platform.
#pragma once

#include <cstdint>
#include <string>

namespace mirl::platform {

struct RunTimeError {
    int number;                 // 1..255
    std::uint32_t code_address; // reported as XXXX:XXXX, the upper 16 bits first
    // The cause in plain words ("MIRL_APP.TXT ...: Permission denied"), for a
    // line on standard error before the report; empty when the report says all.
    std::string context{};
};

// The call of an operation that a run-time error names: the operation's
// return address, relative to the program's load address, so that each call
// has an address of its own, the same in every run of one build.
struct CallSite {
    std::uint32_t code_address = 0;
};

// The call site of `return_address`: an operation that may fail is never
// inlined, and gives it its own __builtin_return_address(0).
CallSite call_site(const void* return_address);

// Throws RunTimeError for the failure of the operation called at `call`.
[[noreturn]] void raise_run_time_error(int number, CallSite call, std::string context = {});

} // namespace mirl::platform
