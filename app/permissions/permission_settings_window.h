#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// One window of the desktop's settings application, in window-system coordinates (origin at the
// top left of the primary screen, y downwards).
struct PermissionSettingsWindow {
    std::uint32_t id = 0;
    QRectF frame;
    // An empty title counts as none.
    std::optional<QString> title;

    PermissionSettingsWindow() = default;
    PermissionSettingsWindow(std::uint32_t windowID, QRectF windowFrame, std::optional<QString> windowTitle)
        : id(windowID), frame(windowFrame), title(std::move(windowTitle)) {
        if (title && title->isEmpty()) {
            title.reset();
        }
    }

    friend bool operator==(const PermissionSettingsWindow&, const PermissionSettingsWindow&) = default;
};

}  // namespace brimvale
