// Loaded into mirlapp with LD_PRELOAD: memory that runs out. With
// MIRL_FAIL_ALLOCATION=N the Nth allocation of the process fails, and so
// does every one after it until the program gives back a block of 64 KiB or
// more, as its reserve for the ending is. With MIRL_COUNT_ALLOCATIONS naming
// a file, the number of allocations made is written there at the exit.
// Allocations are counted through malloc, calloc, realloc and the aligned
// ones, which operator new uses as well.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

// The C library's own allocator, under the names it keeps for wrappers.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* block);

namespace {

constexpr std::size_t memory_given_back = 64 * 1024;

unsigned long made = 0;
unsigned long failing_from = 0; // 0: none fails
bool out_of_memory = false;

// Whether this allocation is refused.
bool refused() {
    ++made;
    if (failing_from != 0 && made == failing_from) {
        out_of_memory = true;
    }
    if (out_of_memory) {
        errno = ENOMEM;
    }
    return out_of_memory;
}

void write_count() {
    if (const char* file = std::getenv("MIRL_COUNT_ALLOCATIONS")) {
        if (std::FILE* out = std::fopen(file, "w")) {
            std::fprintf(out, "%lu\n", made);
            std::fclose(out);
        }
    }
}

[[gnu::constructor]] void read_settings() {
    if (const char* n = std::getenv("MIRL_FAIL_ALLOCATION")) {
        failing_from = std::strtoul(n, nullptr, 10);
    }
    if (std::getenv("MIRL_COUNT_ALLOCATIONS") != nullptr) {
        std::atexit(write_count);
    }
}

} // namespace

extern "C" void* malloc(std::size_t size) {
    return refused() ? nullptr : __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    return refused() ? nullptr : __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, std::size_t size) {
    return refused() ? nullptr : __libc_realloc(block, size);
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return refused() ? nullptr : __libc_memalign(alignment, size);
}

extern "C" void* memalign(std::size_t alignment, std::size_t size) {
    return refused() ? nullptr : __libc_memalign(alignment, size);
}

extern "C" int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    if (refused()) {
        return ENOMEM;
    }
    *block = __libc_memalign(alignment, size);
    return *block != nullptr ? 0 : ENOMEM;
}

extern "C" void free(void* block) {
    if (block != nullptr && malloc_usable_size(block) >= memory_given_back) {
        out_of_memory = false;
    }
    __libc_free(block);
}
