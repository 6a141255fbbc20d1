// The command interpreter the program carries for systems whose environment
// names none: it stands in for the PC's own and knows exactly what the
// program asks of it.
#pragma once

#include "platform/processes/process_runner.hpp"

#include <string>
#include <vector>

namespace mirl::platform {

// Carries out `arguments` as the PC's interpreter would ("/C" and one command
// line, or nothing): "TYPE name" writes the file's bytes exactly as stored,
// "DEL name" removes it, "> NUL" after either throws its output away. Command
// names count in any case. Everything else gets "Bad command or file name";
// a file that is not there, or is no regular file (a FIFO, a device), gets
// "File not found". It never waits. Messages end with CR LF.
void run_builtin_interpreter(const std::vector<std::string>& arguments, const OutputSink& output);

} // namespace mirl::platform
