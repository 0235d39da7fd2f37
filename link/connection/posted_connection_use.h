#pragma once

#include "link/connection/tolm_connection.h"

#include <QMetaObject>
#include <QObject>

#include <exception>
#include <memory>
#include <utility>

namespace brimvale {

// For senders on other threads (the file engine's queue): `use` is posted to the mailbox's
// thread, in order with everything else posted there, and runs with the connection only while
// both the mailbox and the connection still live. A send that fails there is dropped; the
// connection reports its own end.
template <typename Use>
void postToConnection(const std::weak_ptr<QObject>& mailbox, const std::weak_ptr<TolmConnection>& connection,
                      Use use) {
    const std::shared_ptr<QObject> box = mailbox.lock();
    if (!box) {
        return;
    }
    QMetaObject::invokeMethod(
        box.get(),
        [connection, use = std::move(use)] {
            if (const auto live = connection.lock()) {
                try {
                    use(*live);
                } catch (const std::exception&) {
                }
            }
        },
        Qt::QueuedConnection);
}

}  // namespace brimvale
