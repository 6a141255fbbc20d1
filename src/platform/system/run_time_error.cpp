#include "platform/system/run_time_error.hpp"

#include <utility>

// Set by the linker at the first byte of the program image.
extern "C" const char __executable_start;

namespace mirl::platform {

CallSite call_site(const void* return_address) {
    const auto site = reinterpret_cast<std::uintptr_t>(return_address);
    const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
    return CallSite{static_cast<std::uint32_t>(site - base)};
}

[[noreturn]] void raise_run_time_error(int number, CallSite call, std::string context) {
    throw RunTimeError{number, call.code_address, std::move(context)};
}

} // namespace mirl::platform
