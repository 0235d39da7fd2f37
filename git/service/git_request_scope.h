#pragma once

#include <memory>
#include <mutex>

namespace brimvale {

// A flag that, once ended, stops the git run working under it: one per remote session that may use
// Git, one per running deletion review. Never returns to not ended. Thread-safe.
class GitRequestScope {
public:
    static std::shared_ptr<GitRequestScope> make() { return std::make_shared<GitRequestScope>(); }

    void end() {
        std::scoped_lock lock(mutex_);
        ended_ = true;
    }
    bool ended() const {
        std::scoped_lock lock(mutex_);
        return ended_;
    }

private:
    mutable std::mutex mutex_;
    bool ended_ = false;
};

using GitRequestScopePtr = std::shared_ptr<GitRequestScope>;

}  // namespace brimvale
