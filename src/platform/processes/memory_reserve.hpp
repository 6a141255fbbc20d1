// Memory kept back at start for the ending of a program that has run out of
// it: under a tight limit (RLIMIT_AS) a library that cannot get memory may
// crash instead of failing, and the report itself needs a little.
#pragma once

#include <cstddef>
#include <memory>

namespace mirl::platform {

class MemoryReserve {
  public:
    // Checks that `headroom` bytes of address space can be had (what the
    // start-up needs, the libraries' own included, lies well below), then
    // keeps `kept` bytes of the heap aside.
    MemoryReserve(std::size_t headroom, std::size_t kept) noexcept;

    // False when the check or the keeping failed: the program cannot start.
    bool available() const { return available_; }
    // Gives the kept bytes back to the heap, for the report to use.
    void release() noexcept { kept_.reset(); }

  private:
    bool available_ = false;
    std::unique_ptr<char[]> kept_;
};

} // namespace mirl::platform
