/*
 * Turns an error number and a return address into the exception that ends the run, and a number
 * back into its text. The address is stored relative to the image, so a report does not depend on
 * where the program was loaded.
 */
#include "console/run_time_error.hpp"

#include <array>
#include <string>
#include <utility>

// Set by the linker at the first byte of the program image.
extern "C" const char __executable_start;

namespace mirl {

namespace {

// The 255 entry must stay last, because error_text falls back on the final element.
constexpr std::array<std::pair<int, std::string_view>, 14> error_texts{{
    {5, "Illegal function call"},
    {7, "Out of memory"},
    {25, "Device fault"},
    {57, "Device I/O error"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {255, "Unprintable error"},
}};

} // namespace

CallSite call_site(const void* return_address) {
    const auto site = reinterpret_cast<std::uintptr_t>(return_address);
    const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
    return CallSite{static_cast<std::uint32_t>(site - base)};
}

[[noreturn]] void raise_run_time_error(int number, CallSite call, std::string context) {
    throw RunTimeError{number, call.code_address, std::move(context)};
}

// A number not in the table, say 64, gives "Unprintable error".
std::string_view error_text(int number) {
    for (const auto& [n, text] : error_texts) {
        if (n == number) {
            return text;
        }
    }
    return error_texts.back().second;
}

} // namespace mirl
