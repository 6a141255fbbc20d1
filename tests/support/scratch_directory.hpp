// A fresh directory that is the current one for the life of the object. The
// directory the test was in comes back however the test ends, by a failed
// assertion or an exception, and even when the test removed the directory
// it moved to.
#pragma once

#include "temp_dir.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace mirl::test {

class ScratchDirectory {
  public:
    ScratchDirectory() : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (previous_ < 0 || ::chdir(dir_.path().c_str()) != 0) {
            const std::string cause = std::strerror(errno);
            if (previous_ >= 0) {
                ::close(previous_);
            }
            // Never let a test run in the directory the tests were started in.
            throw std::runtime_error("no scratch directory: " + cause);
        }
    }
    ~ScratchDirectory() {
        if (::fchdir(previous_) != 0) {
            ADD_FAILURE() << "cannot return to the previous directory";
        }
        ::close(previous_);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const e2e::TempDir& dir() const { return dir_; }

  private:
    e2e::TempDir dir_;
    int previous_;
};

} // namespace mirl::test
