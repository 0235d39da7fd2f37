// A library with thread-local storage of the dynamic model, as the web engine's and Mesa's
// libraries have: each thread's block comes from malloc the first time the thread uses it.
#include <cstdlib>

namespace {

// 24 bytes: the allocator's 48-byte class, whose blocks start at every 16-byte place of a page.
thread_local void* held[3];

}  // namespace

// Gives this thread's block a heap block that only the thread-local storage holds.
extern "C" __attribute__((visibility("default"))) void* holdInThreadStorage() {
    held[0] = std::malloc(100);
    return static_cast<void*>(held);
}
