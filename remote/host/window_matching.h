#pragma once

#include "link/wire/remote_window.h"

#include <QRectF>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace brimvale {

// The host's matching has a namespace of its own: the capture overlay has a WindowCandidate of a
// different shape, and both are linked into the application.
namespace host {

// One window of an application that a listed window may be: its title (empty when it has none)
// and its frame.
struct WindowCandidate {
    QString title;
    QRectF frame;

    // Which candidate is the window listed with `captureTitle` and `captureFrame`: one with the
    // same title and nearly the same size, else the nearest by position and size (another title
    // costs 64 points and must be within 64), unless two come within one point of each other.
    static std::optional<std::size_t> bestMatch(const QString& captureTitle,
                                                const std::vector<WindowCandidate>& candidates,
                                                const QRectF& captureFrame);
};

}  // namespace host

// The order windows are offered in: by application name, then by title (the application's name
// for an untitled window), then by window id; names compare by code point.
bool remoteWindowOrder(const RemoteWindow& a, const RemoteWindow& b);

}  // namespace brimvale
