#include "sharing/input/capture/sharing_display_slots.h"

#include "core/json.h"

#include <algorithm>
#include <functional>
#include <set>

namespace brimvale {

SharingDisplaySlots::SharingDisplaySlots(const std::optional<QString>& peer, UserDefaults* defaults)
    : defaults_(defaults) {
    if (!peer) {
        return;
    }
    preferenceKey_ = kKeyPrefix + *peer;
    if (defaults_ == nullptr || !defaults_->contains(*preferenceKey_)) {
        return;
    }
    if (auto loaded = decode(defaults_->dataValue(*preferenceKey_))) {
        extensions_ = std::move(*loaded);
    }
}

QByteArray SharingDisplaySlots::encode(const std::vector<QRectF>& frames) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& frame : frames) {
        array.push_back({{frame.x(), frame.y()}, {frame.width(), frame.height()}});
    }
    return json::dump(array);
}

std::optional<std::vector<QRectF>> SharingDisplaySlots::decode(const QByteArray& data) {
    try {
        const nlohmann::json array = json::parse(data);
        if (!array.is_array() || array.size() > kMaximumExtensions) {
            return std::nullopt;
        }
        std::vector<QRectF> frames;
        for (const auto& entry : array) {
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_array() || entry[0].size() != 2 ||
                !entry[1].is_array() || entry[1].size() != 2) {
                return std::nullopt;
            }
            for (const auto& pair : entry) {
                for (const auto& number : pair) {
                    if (!number.is_number()) {
                        return std::nullopt;
                    }
                }
            }
            const QRectF frame(entry[0][0].get<double>(), entry[0][1].get<double>(), entry[1][0].get<double>(),
                               entry[1][1].get<double>());
            if (!(frame.width() >= 1 && frame.height() >= 1)) {
                return std::nullopt;
            }
            frames.push_back(frame);
        }
        return frames;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SharingDisplaySlots::update(const std::vector<SharingDisplay>& displays) {
    std::set<int> used;
    for (const auto& [slot, display] : displays_) {
        if (slot >= 1) {
            used.insert(slot - 1);
        }
    }
    displays_.clear();
    if (displays.empty()) {
        return;
    }
    const std::vector<QRectF> before = extensions_;
    displays_[0] = displays.front();
    const std::vector<SharingDisplay> rest(displays.begin() + 1, displays.end());
    std::vector<std::optional<int>> assigned(rest.size());
    std::vector<int> free;
    for (int k = 0; k < static_cast<int>(extensions_.size()); ++k) {
        free.push_back(k);
    }

    using Test = std::function<bool(const QRectF&, const QRectF&)>;
    const Test tests[] = {
        [](const QRectF& a, const QRectF& b) { return a == b; },
        [](const QRectF& a, const QRectF& b) { return a.left() == b.left() && a.top() == b.top(); },
        [](const QRectF& a, const QRectF& b) {
            return (a.left() == b.left() || a.right() == b.right()) && (a.top() == b.top() || a.bottom() == b.bottom());
        },
        [](const QRectF& a, const QRectF& b) { return a.width() == b.width() && a.height() == b.height(); },
    };
    for (const Test& test : tests) {
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (assigned[i]) {
                continue;
            }
            std::vector<int> matches;
            for (const int k : free) {
                if (test(rest[i].frame, extensions_[static_cast<std::size_t>(k)])) {
                    matches.push_back(k);
                }
            }
            if (matches.size() != 1) {
                continue;
            }
            const int k = matches.front();
            bool contested = false;
            for (std::size_t j = 0; j < rest.size(); ++j) {
                if (j != i && !assigned[j] && test(rest[j].frame, extensions_[static_cast<std::size_t>(k)])) {
                    contested = true;
                    break;
                }
            }
            if (contested) {
                continue;
            }
            assigned[i] = k;
            free.erase(std::find(free.begin(), free.end(), k));
        }
    }

    std::vector<int> preferred;
    for (const int k : free) {
        if (used.count(k) != 0) {
            preferred.push_back(k);
        }
    }
    for (std::size_t i = 0; i < rest.size(); ++i) {
        int index = 0;
        if (assigned[i]) {
            index = *assigned[i];
        } else if (!preferred.empty()) {
            index = preferred.front();
        } else if (!free.empty()) {
            index = free.front();
        } else {
            index = static_cast<int>(extensions_.size());
        }
        preferred.erase(std::remove(preferred.begin(), preferred.end(), index), preferred.end());
        free.erase(std::remove(free.begin(), free.end(), index), free.end());
        if (index == static_cast<int>(extensions_.size())) {
            extensions_.push_back(rest[i].frame);
        } else {
            extensions_[static_cast<std::size_t>(index)] = rest[i].frame;
        }
        displays_[index + 1] = rest[i];
    }
    if (extensions_ != before && preferenceKey_ && defaults_ != nullptr) {
        defaults_->setData(*preferenceKey_, encode(extensions_));
    }
}

std::optional<int> SharingDisplaySlots::slot(QPointF point) const {
    for (const auto& [slot, display] : displays_) {
        if (SharingDisplays::contains(display.frame, point)) {
            return slot;
        }
    }
    return std::nullopt;
}

std::map<int, QPointF> SharingDisplaySlots::centers() const {
    std::map<int, QPointF> centers;
    for (const auto& [slot, display] : displays_) {
        centers[slot] = SharingDisplays::center(display.frame);
    }
    return centers;
}

}  // namespace brimvale
