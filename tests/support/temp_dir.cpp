/*
 * Makes a uniquely named directory under the system's temporary path, reads and writes files in
 * it, and deletes the whole tree on destruction.
 */
#include "temp_dir.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace mirl::e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirl-e2e-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Takes the error instead of an exception, which must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream file(path_ / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string TempDir::write_script(const std::string& name, const std::string& body) const {
    const std::filesystem::path file = path_ / name;
    // The unnamed stream closes here; Linux refuses to execute a file still open for writing.
    std::ofstream(file) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file.string();
}

} // namespace mirl::e2e
