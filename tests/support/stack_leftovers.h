// Whether a piece of work leaves a secret on its stack: it runs on a thread
// whose stack is a mapping of our own, which is searched once the thread
// has ended. A local copy of a secret that is not wiped stays there, since
// nothing reuses that stack. Native tests only (POSIX threads).
#pragma once
#include <pthread.h>
#include <sys/mman.h>

#include <cstddef>
#include <string_view>

namespace stack_leftovers {

constexpr size_t kStackSize = 1 << 20;

template <typename Work> void* RunWork(void* work) {
    (*static_cast<Work*>(work))();
    return nullptr;
}

// Not instrumented: ASan may leave a dead frame's red zones marked.
__attribute__((no_sanitize_address)) inline bool Holds(const volatile unsigned char* bytes,
                                                       size_t size, std::string_view secret) {
    for (size_t i = 0; i + secret.size() <= size; ++i) {
        size_t same = 0;
        while (same < secret.size() && bytes[i + same] == static_cast<unsigned char>(secret[same]))
            ++same;
        if (same == secret.size())
            return true;
    }
    return false;
}

} // namespace stack_leftovers

// False as well when the thread could not be started; `started` says which.
template <typename Work> bool LeavesOnItsStack(Work work, std::string_view secret, bool& started) {
    using namespace stack_leftovers;
    started = false;
    void* stack =
        mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED)
        return false;
    pthread_attr_t attributes;
    pthread_t thread;
    pthread_attr_init(&attributes);
    if (pthread_attr_setstack(&attributes, stack, kStackSize) == 0 &&
        pthread_create(&thread, &attributes, RunWork<Work>, &work) == 0) {
        pthread_join(thread, nullptr);
        started = true;
    }
    pthread_attr_destroy(&attributes);
    const bool held =
        started && Holds(static_cast<const unsigned char*>(stack), kStackSize, secret);
    munmap(stack, kStackSize);
    return held;
}
