/*
 * Hands out memory from mmap or malloc according to size, and wipes it on release. FreeSecret
 * chooses munmap or free by the same threshold, so a block must be freed with the size it was
 * allocated with.
 */
#include "cli/secret_memory.h"

#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace {

#ifndef _WIN32
constexpr size_t kMappedFrom = 256 * 1024;
#endif

} // namespace

void WipeMemory(void* data, size_t size) {
    if (!data || size == 0)
        return;
    memset(data, 0, size);
    // The compiler must assume the asm reads the memory, so the memset stays.
    __asm__ __volatile__("" : : "r"(data) : "memory");
}

void* AllocateSecret(size_t size) {
#ifndef _WIN32
    if (size >= kMappedFrom) {
        void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
#endif
    // malloc(0) may return null, which callers would take for a failure, so one byte is asked for
    // instead.
    return malloc(size ? size : 1);
}

void FreeSecret(void* block, size_t size) {
    if (!block)
        return;
    WipeMemory(block, size);
#ifndef _WIN32
    if (size >= kMappedFrom) {
        munmap(block, size);
        return;
    }
#endif
    free(block);
}
