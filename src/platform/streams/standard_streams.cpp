#include "platform/streams/standard_streams.hpp"

#include <unistd.h>

namespace mirl::platform {

bool standard_streams_are_terminal() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

} // namespace mirl::platform
