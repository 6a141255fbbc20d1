// Terminal descriptions of a test's own, compiled with the system's tic
// into a directory that TERMINFO then names: capabilities that no installed
// entry has (Tc), or a size of the test's choosing.
#pragma once

#include "temp_dir.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mirl::test {

// Compiles the terminfo `source` (entries may build on installed ones with
// use=) into a database under `dir` and returns that database's path.
inline std::string compile_descriptions(const e2e::TempDir& dir, std::string_view source) {
    const std::filesystem::path text = dir.path() / "descriptions.src";
    const std::filesystem::path database = dir.path() / "terminfo";
    std::ofstream(text) << source;
    // -x keeps the capabilities of no standard name (Tc, RGB).
    const std::string command =
        "tic -x -o '" + database.string() + "' '" + text.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("tic could not compile " + text.string());
    }
    return database.string();
}

} // namespace mirl::test
