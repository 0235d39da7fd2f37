#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace brimvale {

// One monitor of the X screen, as RandR 1.5 lists it: a named rectangle of the root window shown
// by one or more outputs.
struct Monitor {
    std::uint32_t id = 0;  // the name's atom: stable while the server runs
    QString name;
    QRect geometry;
    bool primary = false;
    bool automatic = false;  // made by the server from an output, not set by a client

    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The active monitors of the display named `displayName` ($DISPLAY when empty), in the server's
// order; empty without a server or RandR.
std::vector<Monitor> readMonitors(const QByteArray& displayName = {});

}  // namespace brimvale
