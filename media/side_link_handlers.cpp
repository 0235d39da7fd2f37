/*
 * Both functions reach the link through tasks posted to the network thread: the first waits for
 * its task to finish, the second returns without waiting.
 */
#include "media/side_link_handlers.h"

#include "link/connection/tolm_connection.h"
#include "platform/dispatch/network_thread.h"

namespace brimvale {

void replaceSideLinkHandlers(const std::shared_ptr<TolmConnection>& link,
                             std::function<void(const TolmPacket& packet)> onPacket,
                             std::function<void(const std::optional<QString>& reason)> onClose) {
    // The task holds the link weakly, so a queued swap does not prolong its life; if the link is
    // gone, the new handlers are dropped unused.
    const std::weak_ptr<TolmConnection> weakLink = link;
    NetworkThread::instance().run(
        [weakLink, onPacket = std::move(onPacket), onClose = std::move(onClose)]() mutable {
            if (const auto alive = weakLink.lock()) {
                // Moving out of the captures needs the lambda to be mutable; const captures would
                // be copied instead.
                alive->onPacket = std::move(onPacket);
                alive->onClose = std::move(onClose);
            }
        });
    NetworkThread::instance().waitForPosted();
}

void cancelSideLink(const std::shared_ptr<TolmConnection>& link) {
    if (!link) {
        return;
    }
    link->cancel();
    // Posted after the cancel's own work, which holds the link only weakly.
    NetworkThread::instance().run([link] {});
}

}  // namespace brimvale
