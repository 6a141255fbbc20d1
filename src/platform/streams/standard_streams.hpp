// What the program's standard streams are connected to.
#pragma once

namespace mirl::platform {

// Standard input and standard output are both a terminal: neither is
// redirected to a file, a pipe or another device.
bool standard_streams_are_terminal();

// Standard error is the terminal that standard output is: what is written
// there shows in the picture.
bool standard_error_is_output_terminal();

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no
// file or pipe the program opens later lands there and is taken for one of
// them. False when that fails.
bool open_missing_standard_streams();

} // namespace mirl::platform
