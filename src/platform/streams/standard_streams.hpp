// What the program's standard streams are connected to.
#pragma once

namespace mirl::platform {

// Standard input and standard output are both a terminal: neither is
// redirected to a file, a pipe or another device.
bool standard_streams_are_terminal();

} // namespace mirl::platform
