#pragma once

#include <memory>
#include <mutex>

namespace brimvale {

// Whether disk work begun for the notes host may still change anything. Shared by the host and
// every vault made under it; once ended it stays ended (the host makes a new lease instead).
// Mutating steps hold `lock` from their checks until their change is made, so ending the lease
// waits for a change already under way and stops every later one.
class NoteAccessLease {
public:
    static std::shared_ptr<NoteAccessLease> make() { return std::make_shared<NoteAccessLease>(); }

    std::mutex lock;
    bool active = true;  // guarded by lock

    bool isActive() {
        std::scoped_lock guard(lock);
        return active;
    }
    void end() {
        std::scoped_lock guard(lock);
        active = false;
    }
    // Throws NoteDiskError "signin" when ended.
    void check();
};

}  // namespace brimvale
