#pragma once

#include "media/virtual_display_record.h"

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace brimvale {

// What every virtual monitor of this process shares: the pause after a failure, the serials in
// use, the frames of the live ones, what they changed on the display server to be given back,
// and the signal that they changed (the privacy covers follow it). Main thread.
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
    // Each live monitor's name and the output that shows it, by serial.
    struct LitOutput {
        QString monitor;
        QString output;
    };
    std::map<std::uint32_t, LitOutput> outputs;
    // While our monitors live the screen's own output stays primary, so that desktops keep their
    // panels on it and list it first: the primary output before (empty: none) when we made
    // `primarySetTo` primary.
    std::optional<QString> primaryBefore;
    QString primarySetTo;

    // Where the changes above are written down as they are made, so that the next start puts them
    // back after a run that could not (virtual_display_record.h); empty: nowhere. `displayName`
    // is the server they were made on.
    QString recordPath;
    QByteArray displayName;
    // What the fields above have changed, as it is written down.
    VirtualDisplayRecord record() const;
    // Writes the record, or removes it once nothing is left to give back. A record that cannot
    // be written is logged; the normal end still gives everything back.
    void save();

Q_SIGNALS:
    // A virtual monitor was made or removed.
    void changed();
};

}  // namespace brimvale
