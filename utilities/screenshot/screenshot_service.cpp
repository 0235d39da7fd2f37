/*
 * Works out which pixels a capture target covers and fetches them, from X sources or by cutting a
 * portal's picture of the desktop. capture() waits, checks for cancellation and then takes
 * cutFromDesktop() if wholeDesktop is set, captureNow() otherwise; both leave display and area
 * targets to placeOnMonitor(). Target rectangles are in points, monitor geometry is in pixels, and
 * the target's scale converts between them. Both ways end in fitted(), which brings the picture to
 * the pixel size the target asks for.
 */
#include "utilities/screenshot/screenshot_service.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "platform/capture/capture_error.h"
#include "platform/capture/portal_capture.h"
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
    // shared only points into the picture's bytes; the deep copy lets the result outlive them.
    return shared.copy();
}

QRectF scaled(const QRectF& rect, double factor) {
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}

double scaleOf(const CaptureTarget& target) {
    // placeOnMonitor() and captureNow() divide by the scale, so zero and negative values count as
    // 1.
    return target.scale > 0 ? target.scale : 1.0;
}

// Where a display or area target lies in root pixels, and the picture's size.
struct Placement {
    QRect area;
    QSize wanted;
};

// Example at scale 2 with a monitor of 2000 × 1600 pixels at x 1000: its bounds are 1000 × 800
// points from x 500. An area at (1400, 700) of 400 × 50 points starts at (900, 700) inside the
// monitor and is clipped to 100 × 50. The result is 200 × 100 pixels at root pixel (2800, 1400).
Placement placeOnMonitor(const CaptureTarget& target, const std::vector<Monitor>& monitors) {
    const double scale = scaleOf(target);
    const auto monitor = std::find_if(monitors.begin(), monitors.end(), [&](const Monitor& candidate) {
        return candidate.id == target.displayID;
    });
    if (monitor == monitors.end()) {
        throw UtilityCaptureError(kDisplayGone);
    }
    // The monitor's bounds in points; X reports pixels.
    const QRectF bounds = scaled(QRectF(monitor->geometry), 1.0 / scale);
    QRectF sourceRect(QPointF(0, 0), bounds.size());
    if (target.mode == CaptureMode::area) {
        sourceRect = target.rect.translated(-bounds.topLeft()).intersected(sourceRect);
        // The limit is one point, not one pixel: at scale 2 a strip 0.5 points high would make one
        // pixel and is still refused.
        if (sourceRect.isNull() || sourceRect.width() < 1 || sourceRect.height() < 1) {
            throw UtilityCaptureError(kAreaGone);
        }
    }
    // wanted is not cut with the area below. At scale 1 on a monitor 1000 wide, x 989.5 and width
    // 10.5 round to 990 and 11, one pixel too far; the area becomes 10 wide and fitted() stretches
    // the picture back to 11.
    const QSize wanted = ScreenshotService::pixelSize(sourceRect.size(), scale);
    // Only the offset inside the monitor is scaled and rounded; the monitor's corner is already in
    // whole pixels.
    const QPoint origin = monitor->geometry.topLeft() + QPoint(int(std::round(sourceRect.x() * scale)),
                                                               int(std::round(sourceRect.y() * scale)));
    // Cut to the monitor, which rounding at its far edge could pass by a pixel.
    return {QRect(origin, wanted).intersected(monitor->geometry), wanted};
}

QImage fitted(const QImage& image, QSize wanted) {
    // An image of the right size is returned unscaled, so its pixels stay exact. Otherwise the
    // size wins over the proportions.
    return image.size() == wanted ? image
                                  : image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

ScreenshotService::Dependencies ScreenshotService::x11Dependencies(const QByteArray& displayName) {
    // The lambdas hold their own copy of the name, as they are called long after the argument may
    // be gone. wholeDesktop stays empty, which sends capture() to captureNow().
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

ScreenshotService::Dependencies ScreenshotService::portalDependencies(PortalCapture& portal) {
    // screen, window and composed stay empty, and calling an empty std::function throws;
    // cutFromDesktop() uses none of them.
    Dependencies dependencies;
    dependencies.monitors = [] { return readMonitors(); };
    dependencies.wholeDesktop = [&portal] { return portal.screenshot(); };
    return dependencies;
}

ScreenshotService::ScreenshotService(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

QSize ScreenshotService::pixelSize(QSizeF points, double scale) {
    // Without the lower limit a thin side would give an empty image: 0.2 points at scale 1 round
    // to 0 and become 1.
    const auto side = [scale](double length) { return std::max(1, int(std::round(length * scale))); };
    return QSize(side(points.width()), side(points.height()));
}

// Request and token are taken by value so that the coroutine keeps them across its suspensions,
// when the caller's temporaries may no longer exist.
QCoro::Task<QImage> ScreenshotService::capture(ScreenshotRequest request, CancellationToken token) {
    if (request.delay > 0) {
        co_await sleepFor(std::chrono::milliseconds(std::llround(request.delay * 1000)), token);
    }
    // Reached without a delay as well, so a token cancelled before the call takes no picture.
    if (token.isCancelled()) {
        throw CancellationError();
    }
    if (dependencies_.wholeDesktop) {
        const QByteArray encoded = co_await dependencies_.wholeDesktop();
        // The portal call does not get the token; a cancellation during it is noticed here and the
        // picture is dropped.
        if (token.isCancelled()) {
            throw CancellationError();
        }
        co_return cutFromDesktop(encoded, request);
    }
    co_return captureNow(request);
}

QImage ScreenshotService::captureNow(const ScreenshotRequest& request) const {
    const CaptureTarget& target = request.target;
    const double scale = scaleOf(target);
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
        // The source's area is in pixels. Dividing and multiplying by the same scale gives its
        // size back, so 801 pixels at scale 2 are 400.5 points and 801 again.
        return fitted(imageOf(source->capture()), pixelSize(QSizeF(source->area().size()) / scale, scale));
    }

    const Placement placement = placeOnMonitor(target, dependencies_.monitors());
    const QRect& area = placement.area;
    const QSize& wanted = placement.wanted;
    std::unique_ptr<ScreenSource> source;
    if (request.excludedWindowIDs.empty()) {
        source = dependencies_.screen(area, options);
    } else {
        // The predicate says which windows to keep. It owns a copy of the list, so it does not
        // depend on how long the request lives.
        source = dependencies_.composed(
            area,
            [excluded = request.excludedWindowIDs](std::uint32_t window) {
                return std::find(excluded.begin(), excluded.end(), window) == excluded.end();
            },
            options);
    }
    return fitted(imageOf(source->capture()), wanted);
}

// Example: monitors spanning 1000 × 400 and a picture of 500 × 200 give the factor 0.5. A monitor
// at x 400 of 600 × 400 is cut at x 200 as 300 × 200 and then enlarged to 600 × 400.
QImage ScreenshotService::cutFromDesktop(const QByteArray& encoded, const ScreenshotRequest& request) const {
    QImage desktop = QImage::fromData(encoded);
    if (desktop.isNull()) {
        throw UtilityCaptureError(kNoPicture);
    }
    // Brings the portal's picture to the format imageOf() also returns, whatever the encoded file
    // used.
    desktop = desktop.convertToFormat(QImage::Format_RGB32);
    const CaptureTarget& target = request.target;
    const std::vector<Monitor> monitors = dependencies_.monitors();
    // The portal's picture spans every monitor; a desktop that scales its screenshots gives it
    // another size than the monitors' union, in the same proportions.
    QRect desktopArea;
    for (const Monitor& monitor : monitors) {
        desktopArea = desktopArea.united(monitor.geometry);
    }
    // Without monitors a display or area target still fails in placeOnMonitor(). For a window the
    // picture's own rectangle is used, and the division below never meets a zero width.
    if (desktopArea.isEmpty()) {
        desktopArea = desktop.rect();
    }
    const double factor = double(desktop.width()) / desktopArea.width();
    QRect area;
    QSize wanted;
    if (target.mode == CaptureMode::window) {
        const double scale = scaleOf(target);
        // The window's frame as the selection saw it; the portal knows no windows.
        area = scaled(target.rect, scale).toAlignedRect().intersected(desktopArea);
        // The ID is not looked up; it only shows that a window was selected. An empty area means
        // that its frame lies outside the desktop.
        if (!target.windowID || area.isEmpty()) {
            throw UtilityCaptureError(kWindowGone);
        }
        wanted = pixelSize(target.rect.size(), scale);
    } else {
        const Placement placement = placeOnMonitor(target, monitors);
        area = placement.area;
        wanted = placement.wanted;
    }
    // The union of the monitors need not start at (0, 0) but the picture does, hence the shift.
    // toAlignedRect() rounds outwards to keep partly covered pixels, and the intersection trims
    // what that adds beyond the picture's edge.
    const QRect inPicture = scaled(QRectF(area.translated(-desktopArea.topLeft())), factor)
                                .toAlignedRect()
                                .intersected(desktop.rect());
    if (inPicture.isEmpty()) {
        throw UtilityCaptureError(target.mode == CaptureMode::window ? kWindowGone : kAreaGone);
    }
    return fitted(desktop.copy(inPicture), wanted);
}

}  // namespace brimvale
