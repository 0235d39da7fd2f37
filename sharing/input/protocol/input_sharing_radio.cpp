/*
 * Puts peers in a stable, locale-aware order, in place.
 */
#include "sharing/input/protocol/input_sharing_radio.h"

#include <QCollator>

#include <algorithm>

namespace brimvale {

void InputSharingRadio::sortPeers(std::vector<Peer>& peers) {
    QCollator collator;
    std::sort(peers.begin(), peers.end(), [&collator](const Peer& a, const Peer& b) {
        const int byName = collator.compare(a.name, b.name);
        if (byName != 0) {
            return byName < 0;
        }
        // Equal names are common enough to need a tie-break; without it their order could change
        // from one sort to the next.
        return a.id.toString(QUuid::WithoutBraces).toUpper() < b.id.toString(QUuid::WithoutBraces).toUpper();
    });
}

}  // namespace brimvale
