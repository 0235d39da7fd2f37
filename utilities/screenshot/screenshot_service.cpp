#include "utilities/screenshot/screenshot_service.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "platform/capture/capture_error.h"
#include "utilities/model/utility_capture_error.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace brimvale {

namespace {

const char* const kWindowGone = QT_TRANSLATE_NOOP("Localizable", "The selected window is no longer available. Select it again.");
const char* const kDisplayGone = QT_TRANSLATE_NOOP("Localizable", "The selected display was disconnected. Select it again.");
const char* const kAreaGone = QT_TRANSLATE_NOOP("Localizable", "The capture area is no longer on this display. Select it again.");
const char* const kNoPicture = QT_TRANSLATE_NOOP("Localizable", "The screenshot could not be captured. Try again.");

QImage imageOf(const VideoPicture& picture) {
    if (!picture.isValid()) {
        throw UtilityCaptureError(kNoPicture);
    }
    // The server's 32-bit layout is QImage's RGB32 on a little-endian machine.
    const QImage shared(reinterpret_cast<const uchar*>(picture.pixels.constData()), picture.size.width(),
                        picture.size.height(), picture.stride, QImage::Format_RGB32);
    return shared.copy();
}

QRectF scaled(const QRectF& rect, double factor) {
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}

}  // namespace

ScreenshotService::Dependencies ScreenshotService::x11Dependencies(const QByteArray& displayName) {
    return {[displayName] { return readMonitors(displayName); },
            [displayName](const QRect& area, ScreenSourceOptions options) {
                return makeScreenSource(area, displayName, options);
            },
            [displayName](std::uint32_t window, ScreenSourceOptions options) {
                return makeWindowSource(window, displayName, options);
            },
            [displayName](const QRect& area, std::function<bool(std::uint32_t)> include, ScreenSourceOptions options) {
                return makeComposedSource(area, std::move(include), displayName, options);
            }};
}

ScreenshotService::ScreenshotService(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

QSize ScreenshotService::pixelSize(QSizeF points, double scale) {
    const auto side = [scale](double length) { return std::max(1, int(std::round(length * scale))); };
    return QSize(side(points.width()), side(points.height()));
}

QCoro::Task<QImage> ScreenshotService::capture(ScreenshotRequest request, CancellationToken token) {
    if (request.delay > 0) {
        co_await sleepFor(std::chrono::milliseconds(std::llround(request.delay * 1000)), token);
    }
    if (token.isCancelled()) {
        throw CancellationError();
    }
    co_return captureNow(request);
}

QImage ScreenshotService::captureNow(const ScreenshotRequest& request) const {
    const CaptureTarget& target = request.target;
    const double scale = target.scale > 0 ? target.scale : 1.0;
    const ScreenSourceOptions options{request.showsCursor};
    if (target.mode == CaptureMode::window) {
        if (!target.windowID) {
            throw UtilityCaptureError(kWindowGone);
        }
        std::unique_ptr<ScreenSource> source;
        try {
            source = dependencies_.window(*target.windowID, options);
        } catch (const CaptureError& error) {
            if (error.cause() == CaptureError::Cause::windowGone) {
                throw UtilityCaptureError(kWindowGone);
            }
            throw;
        }
        const QImage image = imageOf(source->capture());
        const QSize wanted = pixelSize(QSizeF(source->area().size()) / scale, scale);
        return image.size() == wanted ? image : image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    const std::vector<Monitor> monitors = dependencies_.monitors();
    const auto monitor = std::find_if(monitors.begin(), monitors.end(),
                                      [&](const Monitor& candidate) { return candidate.id == target.displayID; });
    if (monitor == monitors.end()) {
        throw UtilityCaptureError(kDisplayGone);
    }
    // The monitor's bounds in points; X reports pixels.
    const QRectF bounds = scaled(QRectF(monitor->geometry), 1.0 / scale);
    QRectF sourceRect(QPointF(0, 0), bounds.size());
    if (target.mode == CaptureMode::area) {
        sourceRect = target.rect.translated(-bounds.topLeft()).intersected(sourceRect);
        if (sourceRect.isNull() || sourceRect.width() < 1 || sourceRect.height() < 1) {
            throw UtilityCaptureError(kAreaGone);
        }
    }
    const QSize wanted = pixelSize(sourceRect.size(), scale);
    const QPoint origin = monitor->geometry.topLeft() +
                          QPoint(int(std::round(sourceRect.x() * scale)), int(std::round(sourceRect.y() * scale)));
    // Cut to the monitor, which rounding at its far edge could pass by a pixel.
    const QRect area = QRect(origin, wanted).intersected(monitor->geometry);
    std::unique_ptr<ScreenSource> source;
    if (request.excludedWindowIDs.empty()) {
        source = dependencies_.screen(area, options);
    } else {
        source = dependencies_.composed(
            area,
            [excluded = request.excludedWindowIDs](std::uint32_t window) {
                return std::find(excluded.begin(), excluded.end(), window) == excluded.end();
            },
            options);
    }
    const QImage image = imageOf(source->capture());
    return image.size() == wanted ? image : image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace brimvale
