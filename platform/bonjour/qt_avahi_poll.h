#pragma once

#include <avahi-common/watch.h>

namespace brimvale {

// Avahi's main-loop abstraction over the Qt event loop of the thread that makes it: file
// watches become QSocketNotifiers, timeouts QTimers, so Avahi's callbacks run in that loop
// like any other event. Must outlive every Avahi object made with it.
class QtAvahiPoll {
public:
    QtAvahiPoll();
    ~QtAvahiPoll();
    QtAvahiPoll(const QtAvahiPoll&) = delete;
    QtAvahiPoll& operator=(const QtAvahiPoll&) = delete;

    const AvahiPoll* poll() const { return &poll_; }

private:
    AvahiPoll poll_{};
};

}  // namespace brimvale
