#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace brimvale {

// What every virtual monitor of this process shares: the pause after a failure, the serials in
// use, the frames of the live ones, and the signal that they changed (the privacy covers follow
// it). Main thread.
class OwnedDisplays : public QObject {
    Q_OBJECT

public:
    static OwnedDisplays& shared();

    double pauseUntil = 0;  // seconds of uptime: no new virtual display before then
    std::set<std::uint32_t> reservedSerials;
    std::map<std::uint32_t, QRect> frames;  // by monitor id
    // The root's size before the first live monitor grew it, and the size it was grown to: the
    // last monitor to close gives the screen its size back, unless someone else changed it since.
    std::optional<QSize> rootBeforeGrowth;
    std::optional<QSize> rootGrownTo;

Q_SIGNALS:
    // A virtual monitor was made or removed.
    void changed();
};

}  // namespace brimvale
