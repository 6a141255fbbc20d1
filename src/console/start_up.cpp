#include "console/start_up.hpp"

#include "platform/streams/standard_streams.hpp"

namespace mirl {

void start_up_checks(Console& console) {
    console.console_is_terminal = platform::standard_streams_are_terminal();
}

std::string start_up_failure_report(std::string_view message) {
    return "\r\n" + std::string(message) + "\r\n";
}

} // namespace mirl
