// Starting the command interpreter: as a child process of this one, lent the
// terminal in its modes as found while it runs, or the one the program
// carries for an environment that names none, run in this process.
#pragma once

#include "platform/system/environment.hpp"
#include "platform/system/signals.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

enum class SpawnResult { started, out_of_memory, failed };

using OutputSink = std::function<void(std::string_view)>;

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;

    // The interpreter the environment names (COMSPEC), which `run` starts;
    // nullopt when it names none, and `run_default` runs the built-in one.
    virtual std::optional<std::string> named_interpreter() const = 0;

    // Starts `path` with `arguments` (argv[1..]), the program's environment
    // and current directory, standard input the terminal in the user's own
    // modes, standard output and error captured. Every captured byte is
    // handed to `output` as it arrives, a newline as CR LF where those modes
    // would show it so. Returns when the child has ended.
    virtual SpawnResult run(const std::string& path, const std::vector<std::string>& arguments,
                            const OutputSink& output) = 0;

    // The interpreter for an environment that names none: the built-in one,
    // run in this process. Same arguments and output as `run`.
    virtual SpawnResult run_default(const std::vector<std::string>& arguments,
                                    const OutputSink& output) = 0;

    // The system's reason (an errno value) why the last run could not start
    // its child; 0 when it started or the reason is not known.
    virtual int start_error() const { return 0; }
};

// The terminal as a child is lent it; its owner (TerminalOwner) lends it.
class ChildTerminal {
  public:
    virtual ~ChildTerminal() = default;
    // The modes found at start while a child runs; the program's own after.
    virtual void lend_to_child() = 0;
    virtual void take_back_from_child() = 0;
    // A child's newline shows as CR LF: the terminal's output processing in
    // the modes found at start makes it so, or there is no terminal.
    virtual bool shows_child_newline_as_crlf() const = 0;
    // The terminal whose hang-up ends the wait for a child, -1 for none.
    virtual int hang_up_fd() const { return -1; }
};

// The interpreter that `environment` names. Children are lent `terminal`
// meanwhile. The wait for a child handles `signals` and ends when the child
// ends; a termination that comes meanwhile, or a hang-up of the terminal
// without a SIGHUP, is sent on to the child.
std::unique_ptr<ProcessRunner> make_process_runner(ChildTerminal& terminal, SignalWatch& signals,
                                                   const Environment& environment);

// The built-in interpreter. Carries out `arguments`, "/C" and one command
// line (anything else does nothing): "TYPE name" writes the file's bytes
// exactly as stored, as many as it held when it was opened, "DEL name"
// removes it, "> NUL" after either throws its output away. Command names
// count in any case. Everything else gets "Bad command or file name"; a file
// that is not there, or is no regular file (a FIFO, a device), gets "File
// not found". It never waits. Messages end with CR LF.
void run_builtin_interpreter(const std::vector<std::string>& arguments, const OutputSink& output);

} // namespace mirl::platform
