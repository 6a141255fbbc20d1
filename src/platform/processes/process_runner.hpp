// Starting the command interpreter as a child process.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

enum class SpawnResult { started, out_of_memory, failed };

using OutputSink = std::function<void(std::string_view)>;

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;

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

} // namespace mirl::platform
