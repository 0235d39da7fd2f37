#pragma once

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// A window the user can pick: an application's top-level window as the window manager lists it,
// its frame in global coordinates (top left origin, y downwards).
struct WindowCandidate {
    std::uint32_t id = 0;
    QRectF frame;
    std::optional<QString> title;

    friend bool operator==(const WindowCandidate&, const WindowCandidate&) = default;
};

// What a selection is for: the overlay's name and hint say "capture" or "record".
enum class SelectionPurpose { capture, recording };

// One display an overlay covers: a RandR monitor, named by its name atom.
struct SelectionDisplay {
    QPointer<QScreen> screen;  // where the overlay is put; none in tests that place it by `frame`
    std::uint32_t displayID = 0;
    QRect frame;  // global coordinates, logical pixels
    double scale = 1.0;
};

}  // namespace brimvale
