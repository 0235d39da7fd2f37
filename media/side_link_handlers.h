#pragma once

#include "link/wire/packet_framing.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

class TolmConnection;

// Hands a running side link to a new owner: its packet and close handlers are replaced on the
// network thread, between two of the link's events, so no event runs half in the old and half in
// the new owner. Events that came before go to the old handlers. Blocks the caller until the
// swap is done. A link that has already closed keeps its handlers. Main thread.
void replaceSideLinkHandlers(const std::shared_ptr<TolmConnection>& link,
                             std::function<void(const TolmPacket& packet)> onPacket,
                             std::function<void(const std::optional<QString>& reason)> onClose);

// Cancels a side link and keeps it until the cancel has run on the network thread, so an owner
// that lets go of it at once still closes it (a link over an internet pipe that the session
// keeps would otherwise stay open). Its close handler runs as for any cancel. Any thread.
void cancelSideLink(const std::shared_ptr<TolmConnection>& link);

}  // namespace brimvale
