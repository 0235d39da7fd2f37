#include "link/wire/session_geometry.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace brimvale {
namespace {

bool isFraction(double value) {
    return std::isfinite(value) && value >= 0 && value <= 1;
}

QString groupKey(const RemoteWindow& window) {
    if (window.processID >= 1) {
        return QStringLiteral("app:%1").arg(window.processID);
    }
    return QStringLiteral("window:%1").arg(window.id);
}

// The desktop's own order for names; the C locale (no language set) would compare code points,
// so English stands in for it.
QCollator nameCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English);
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

}  // namespace

std::optional<QPointF> mapNormalizedPoint(double x, double y, const QRectF& rect) {
    if (!isFraction(x) || !isFraction(y)) {
        return std::nullopt;
    }
    if (!(rect.width() > 0) || !(rect.height() > 0)) {
        return std::nullopt;
    }
    return QPointF(rect.x() + x * rect.width(), rect.y() + y * rect.height());
}

QRectF aspectFitRect(const QSizeF& contentSize, const QRectF& bounds) {
    if (!(contentSize.width() > 0) || !(contentSize.height() > 0) || !(bounds.width() > 0) ||
        !(bounds.height() > 0)) {
        return QRectF(0, 0, 0, 0);
    }
    const double scale =
        std::min(bounds.height() / contentSize.height(), bounds.width() / contentSize.width());
    const double width = contentSize.width() * scale;
    const double height = contentSize.height() * scale;
    const QPointF centre = bounds.center();
    return QRectF(centre.x() - width * 0.5, centre.y() - height * 0.5, width, height);
}

std::vector<std::vector<char16_t>> utf16Chunks(const QString& text, std::int64_t limit) {
    const std::size_t bound = static_cast<std::size_t>(std::max<std::int64_t>(limit, 2));
    std::vector<std::vector<char16_t>> runs;
    std::vector<char16_t> current;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        if (current.size() + static_cast<std::size_t>(units) > bound) {
            runs.push_back(std::move(current));
            current.clear();
        }
        for (qsizetype k = 0; k < units; ++k) {
            current.push_back(text[i + k].unicode());
        }
        i += units;
    }
    if (!current.empty()) {
        runs.push_back(std::move(current));
    }
    return runs;
}

std::vector<RemoteWindow> representativeWindows(const std::vector<RemoteWindow>& windows) {
    std::vector<RemoteWindow> chosen;
    std::map<QString, std::size_t> indexByGroup;
    for (const RemoteWindow& window : windows) {
        const auto [found, isNew] = indexByGroup.try_emplace(groupKey(window), chosen.size());
        if (isNew) {
            chosen.push_back(window);
            continue;
        }
        RemoteWindow& current = chosen[found->second];
        if (window.width * window.height > current.width * current.height) {
            current = window;
        }
    }
    const QCollator collator = nameCollator();
    std::stable_sort(chosen.begin(), chosen.end(), [&](const RemoteWindow& a, const RemoteWindow& b) {
        return collator.compare(a.appName, b.appName) < 0;
    });
    return chosen;
}

}  // namespace brimvale
