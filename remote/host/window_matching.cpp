#include "remote/host/window_matching.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

constexpr double kExactSizeTolerance = 128;
constexpr double kSameTitleDistance = 128;
constexpr double kOtherTitleDistance = 64;
constexpr double kOtherTitlePenalty = 64;

double sizeDistance(const QRectF& a, const QRectF& b) {
    return std::abs(a.width() - b.width()) + std::abs(a.height() - b.height());
}

double frameDistance(const QRectF& a, const QRectF& b) {
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) + sizeDistance(a, b);
}

QString displayTitle(const RemoteWindow& window) {
    return window.title.isEmpty() ? window.appName : window.title;
}

// Plain code-point order of UTF-16 text: compare by scalar, so characters beyond the basic plane
// sort after every character of it, as the code points do.
bool codePointLess(const QString& a, const QString& b) {
    const auto ua = a.toUcs4();
    const auto ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

}  // namespace

std::optional<std::size_t> host::WindowCandidate::bestMatch(const QString& captureTitle,
                                                      const std::vector<WindowCandidate>& candidates,
                                                      const QRectF& captureFrame) {
    if (!captureTitle.isEmpty()) {
        std::vector<std::size_t> exact;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (candidates[i].title == captureTitle &&
                sizeDistance(candidates[i].frame, captureFrame) < kExactSizeTolerance) {
                exact.push_back(i);
            }
        }
        if (exact.size() == 1) {
            return exact.front();
        }
    }
    struct Scored {
        std::size_t index;
        double score;
    };
    std::vector<Scored> scored;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double d = frameDistance(candidates[i].frame, captureFrame);
        if (!std::isfinite(d)) {
            continue;
        }
        if (candidates[i].title == captureTitle) {
            if (d < kSameTitleDistance) {
                scored.push_back({i, d});
            }
        } else if (d < kOtherTitleDistance) {
            scored.push_back({i, d + kOtherTitlePenalty});
        }
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score < b.score; });
    if (scored.empty() || scored.front().score >= kSameTitleDistance) {
        return std::nullopt;
    }
    if (scored.size() >= 2 && scored[1].score < scored[0].score + 1) {
        return std::nullopt;  // two windows fit about as well: better none than the wrong one
    }
    return scored.front().index;
}

bool remoteWindowOrder(const RemoteWindow& a, const RemoteWindow& b) {
    if (a.appName != b.appName) {
        return codePointLess(a.appName, b.appName);
    }
    const QString titleA = displayTitle(a);
    const QString titleB = displayTitle(b);
    if (titleA != titleB) {
        return codePointLess(titleA, titleB);
    }
    return a.id < b.id;
}

}  // namespace brimvale
