// Starting the command interpreter as a child process.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirl::platform {

enum class SpawnResult { started, out_of_memory, failed };

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;

    // Starts `path` with `arguments` (argv[1..]), the program's environment
    // and current directory, standard input the terminal in the user's own
    // modes, standard output and error captured. Every captured byte is
    // handed to `output` as it arrives. Returns when the child has ended.
    virtual SpawnResult run(const std::string& path, const std::vector<std::string>& arguments,
                            const std::function<void(std::string_view)>& output) = 0;
};

} // namespace mirl::platform
