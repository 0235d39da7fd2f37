/*
 * Lets Avahi run on Qt by filling its poll table with free functions: a watch owns up to two
 * socket notifiers and a timeout owns one timer, and their Qt signals lead to the stored callback
 * with its userdata. Both kinds follow the same steps in a dispatch: raise `dispatching`, call
 * back, lower it, then delete the object if the callback freed it meanwhile. Creating and updating
 * share one helper for each kind, so both apply the same rules.
 */
#include "platform/bonjour/qt_avahi_poll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <avahi-common/timeval.h>

#include <algorithm>
#include <memory>

// Avahi declares these two as opaque structs in the global namespace; each poll defines them.
// A callback may free or change its own watch or timeout, so freeing during a dispatch only
// marks it; once the callback has returned the dispatch deletes it, and hands the Qt object
// whose signal is still being delivered to deleteLater.
struct AvahiWatch {
    int fd = -1;
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    // Holds the event while its callback runs and is zero at other times; watchGetEvents reads it.
    AvahiWatchEvent happened = static_cast<AvahiWatchEvent>(0);
    // Each notifier is made the first time its direction is wanted, so a watch that has not asked
    // to write has no write notifier.
    std::unique_ptr<QSocketNotifier> readNotifier;
    std::unique_ptr<QSocketNotifier> writeNotifier;
    bool dispatching = false;
    bool freed = false;
};

struct AvahiTimeout {
    std::unique_ptr<QTimer> timer = std::make_unique<QTimer>();
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
    bool dispatching = false;
    bool freed = false;
};

namespace brimvale {
namespace {

void dispatchWatch(AvahiWatch* watch, AvahiWatchEvent event) {
    // A freed watch lives on until its running dispatch returns; an activation in between must not
    // reach the callback.
    if (watch->freed) {
        return;
    }
    watch->dispatching = true;
    watch->happened = event;
    watch->callback(watch, watch->fd, event, watch->userdata);
    watch->happened = static_cast<AvahiWatchEvent>(0);
    watch->dispatching = false;
    if (watch->freed) {
        // Taking the notifiers out of their unique_ptrs keeps `delete watch` from destroying the
        // one whose signal is on the stack. Disconnecting drops the lambda that holds the pointer
        // to the dying watch.
        for (auto* notifier : {watch->readNotifier.release(), watch->writeNotifier.release()}) {
            if (notifier != nullptr) {
                notifier->disconnect();
                notifier->deleteLater();
            }
        }
        delete watch;
    }
}

void setWatchEvents(AvahiWatch* watch, AvahiWatchEvent events) {
    auto enable = [&](std::unique_ptr<QSocketNotifier>& notifier, QSocketNotifier::Type type, bool wanted,
                      AvahiWatchEvent event) {
        // An unwanted notifier is disabled and kept, since this may run inside its own activated
        // signal, where destroying it would be fatal.
        if (!wanted) {
            if (notifier) {
                notifier->setEnabled(false);
            }
            return;
        }
        if (!notifier) {
            notifier = std::make_unique<QSocketNotifier>(watch->fd, type);
            // The raw `watch` in the lambda stays valid because the watch owns the notifier and
            // disconnects it before dying in a dispatch.
            QObject::connect(
                notifier.get(), &QSocketNotifier::activated,
                [watch, event](QSocketDescriptor, QSocketNotifier::Type) { dispatchWatch(watch, event); });
        }
        notifier->setEnabled(true);
    };
    // Each notifier reports its own bit, so a socket both readable and writable leads to two
    // callbacks, one with AVAHI_WATCH_IN and one with AVAHI_WATCH_OUT.
    enable(watch->readNotifier, QSocketNotifier::Read, (events & AVAHI_WATCH_IN) != 0, AVAHI_WATCH_IN);
    enable(watch->writeNotifier, QSocketNotifier::Write, (events & AVAHI_WATCH_OUT) != 0, AVAHI_WATCH_OUT);
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback callback,
                     void* userdata) {
    auto* watch = new AvahiWatch;
    watch->fd = fd;
    watch->callback = callback;
    watch->userdata = userdata;
    setWatchEvents(watch, events);
    return watch;
}

void watchUpdate(AvahiWatch* watch, AvahiWatchEvent events) {
    setWatchEvents(watch, events);
}

AvahiWatchEvent watchGetEvents(AvahiWatch* watch) {
    return watch->happened;
}

void watchFree(AvahiWatch* watch) {
    if (watch->dispatching) {
        watch->freed = true;
        setWatchEvents(watch, static_cast<AvahiWatchEvent>(0));
        return;
    }
    delete watch;
}

// Avahi passes absolute wall-clock times (gettimeofday); a null time disarms the timeout.
void armTimeout(AvahiTimeout* timeout, const struct timeval* tv) {
    if (tv == nullptr) {
        timeout->timer->stop();
        return;
    }
    // The age is now minus `tv`, so a time still to come is negative. For 1500 microseconds ahead
    // it is about -1500, and (1500 + 999) / 1000 gives 2 ms: rounding up keeps the timer from
    // firing early. A time already past gives 0, which fires on the next turn of the loop.
    const AvahiUsec ageMicroseconds = avahi_age(tv);
    const AvahiUsec delay = ageMicroseconds >= 0 ? 0 : (-ageMicroseconds + 999) / 1000;
    // The cap of one day, 86400000 ms, keeps the cast to int in range.
    timeout->timer->start(static_cast<int>(std::min<AvahiUsec>(delay, 24 * 3600 * 1000)));
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* tv, AvahiTimeoutCallback callback,
                         void* userdata) {
    auto* timeout = new AvahiTimeout;
    timeout->callback = callback;
    timeout->userdata = userdata;
    // One arming gives one callback; Avahi must update the timeout to hear from it again.
    timeout->timer->setSingleShot(true);
    timeout->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timeout->timer.get(), &QTimer::timeout, [timeout] {
        if (timeout->freed) {
            return;
        }
        timeout->dispatching = true;
        timeout->callback(timeout, timeout->userdata);
        timeout->dispatching = false;
        if (timeout->freed) {
            QTimer* timer = timeout->timer.release();
            timer->disconnect();
            timer->deleteLater();
            delete timeout;
        }
    });
    armTimeout(timeout, tv);
    return timeout;
}

void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* tv) {
    armTimeout(timeout, tv);
}

void timeoutFree(AvahiTimeout* timeout) {
    if (timeout->dispatching) {
        timeout->freed = true;
        timeout->timer->stop();
        return;
    }
    delete timeout;
}

}  // namespace

QtAvahiPoll::QtAvahiPoll() {
    poll_.userdata = this;
    poll_.watch_new = watchNew;
    poll_.watch_update = watchUpdate;
    poll_.watch_get_events = watchGetEvents;
    poll_.watch_free = watchFree;
    poll_.timeout_new = timeoutNew;
    poll_.timeout_update = timeoutUpdate;
    poll_.timeout_free = timeoutFree;
}

QtAvahiPoll::~QtAvahiPoll() = default;

}  // namespace brimvale
