/*
 * Keeps the shut flag and the listeners under one mutex, and calls the listeners only on the
 * change from shut to open, so a repeated open() does nothing.
 */
#include "platform/http/http_receive_valve.h"

#include <utility>
#include <vector>

namespace brimvale {

void HttpReceiveValve::shut() {
    const std::scoped_lock guard(lock_);
    shut_ = true;
}

void HttpReceiveValve::open() {
    // Copied under the lock and called after it is released: the mutex is not recursive, so a
    // listener calling back into the valve would otherwise deadlock.
    std::vector<std::function<void()>> toCall;
    {
        const std::scoped_lock guard(lock_);
        if (!shut_) {
            return;
        }
        shut_ = false;
        for (const auto& [token, listener] : listeners_) {
            toCall.push_back(listener);
        }
    }
    for (const auto& listener : toCall) {
        listener();
    }
}

bool HttpReceiveValve::isShut() const {
    const std::scoped_lock guard(lock_);
    return shut_;
}

HttpReceiveValve::Token HttpReceiveValve::listen(std::function<void()> onOpen) {
    const std::scoped_lock guard(lock_);
    const Token token = ++next_;
    listeners_.emplace(token, std::move(onOpen));
    return token;
}

void HttpReceiveValve::forget(Token token) {
    const std::scoped_lock guard(lock_);
    listeners_.erase(token);
}

}  // namespace brimvale
