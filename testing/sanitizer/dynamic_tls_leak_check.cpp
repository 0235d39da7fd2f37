// The sanitizer build's leak check over threads that use a library's dynamic thread-local storage
// (dynamic_tls_library.cpp, loaded with dlopen as the web engine loads its own): 1,000 threads each
// take their block after a different number of small allocations, so the blocks start at every
// 16-byte place of a page, and wait while the process exits. The leak check at exit must neither
// fault (the runtime's guess of a block's bounds from what lies before it did, one block in 256),
// nor call the heap blocks that only the threads' storage holds leaks. With "leak" a block is
// lost on purpose, and the check must still report it.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kThreads = 1000;
constexpr int kMostSmallBlocks = 256;

using Hold = void* (*)();
Hold hold = nullptr;
pthread_barrier_t ready;
// The small blocks stay reachable: only the lost one is a leak.
std::array<std::array<void*, kMostSmallBlocks>, kThreads> small{};

void* thread(void* argument) {
    const auto index = reinterpret_cast<std::uintptr_t>(argument);
    for (std::uintptr_t block = 0; block < index % kMostSmallBlocks; ++block) {
        small[index][block] = std::malloc(24);
    }
    hold();
    pthread_barrier_wait(&ready);
    for (;;) {
        pause();
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: dynamic-tls-leak-check LIBRARY [leak]\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    hold = reinterpret_cast<Hold>(dlsym(library, "holdInThreadStorage"));
    if (hold == nullptr) {
        std::fprintf(stderr, "no holdInThreadStorage in %s\n", argv[1]);
        return 2;
    }
    pthread_barrier_init(&ready, nullptr, kThreads + 1);
    for (std::uintptr_t index = 0; index < kThreads; ++index) {
        pthread_t started;
        if (pthread_create(&started, nullptr, thread, reinterpret_cast<void*>(index)) != 0) {
            std::fprintf(stderr, "thread %zu did not start\n", static_cast<std::size_t>(index));
            return 2;
        }
        pthread_detach(started);
    }
    pthread_barrier_wait(&ready);
    if (argc > 2 && std::strcmp(argv[2], "leak") == 0) {
        void* volatile lost = std::malloc(64);
        std::memset(lost, 1, 64);
        lost = nullptr;
    }
    std::printf("THREADS %d\n", kThreads);
    return 0;
}
