#pragma once

#include "core/user_defaults.h"
#include "sharing/input/capture/sharing_displays.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace brimvale {

// Stable numbers for the other computer's displays: slot 0 is its main display, slots 1, 2, …
// its others, matched to the frames remembered per peer so a display keeps its number (and its
// switching shortcut) across reconnections. Main thread.
class SharingDisplaySlots {
public:
    static inline const QString kKeyPrefix = QStringLiteral("inputSharingDisplaySlots.");
    static constexpr int kMaximumExtensions = 63;

    SharingDisplaySlots() = default;
    // Loads the remembered frames of `peer`; unreadable, oversized or degenerate data counts as
    // none.
    SharingDisplaySlots(const std::optional<QString>& peer, UserDefaults* defaults);

    void update(const std::vector<SharingDisplay>& displays);
    std::optional<int> slot(QPointF point) const;
    std::map<int, QPointF> centers() const;

    const std::map<int, SharingDisplay>& displays() const { return displays_; }
    const std::vector<QRectF>& extensions() const { return extensions_; }

    static QByteArray encode(const std::vector<QRectF>& frames);
    static std::optional<std::vector<QRectF>> decode(const QByteArray& data);

private:
    std::map<int, SharingDisplay> displays_;
    std::vector<QRectF> extensions_;
    std::optional<QString> preferenceKey_;
    UserDefaults* defaults_ = nullptr;
};

}  // namespace brimvale
