// The command interpreter the program carries for an environment whose
// COMSPEC names none: it knows exactly the commands the program gives it.
#pragma once

#include "platform/processes/process_runner.hpp"

#include <string>
#include <vector>

namespace mirl::platform {

// Carries out `arguments`, "/C" and one command line (anything else does
// nothing): "TYPE name" writes the file's bytes exactly as stored,
// "DEL name" removes it, "> NUL" after either throws its output away. Command
// names count in any case. Everything else gets "Bad command or file name";
// a file that is not there, or is no regular file (a FIFO, a device), gets
// "File not found". It never waits. Messages end with CR LF.
void run_builtin_interpreter(const std::vector<std::string>& arguments, const OutputSink& output);

} // namespace mirl::platform
