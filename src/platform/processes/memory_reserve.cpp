#include "platform/processes/memory_reserve.hpp"

#include <new>
#include <sys/mman.h>

namespace mirl::platform {

MemoryReserve::MemoryReserve(std::size_t headroom, std::size_t kept) noexcept {
    // Mapped and unmapped at once: the limit counts address space, whether
    // or not it is ever touched.
    void* const room =
        ::mmap(nullptr, headroom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED) {
        return;
    }
    ::munmap(room, headroom);
    kept_.reset(new (std::nothrow) char[kept]);
    available_ = kept_ != nullptr;
}

} // namespace mirl::platform
