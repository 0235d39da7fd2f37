#pragma once

// An application window of one flat colour over the test desktop's whole work area, and the
// screen's own pixels, for the capture tests that look at what a picture holds. Included by test
// files only.

#include "platform/capture/screen_source.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace brimvale::testing {

class DesktopBackdrop : public QWidget {
public:
    static constexpr QRgb kColour = 0x3366cc;

    // Frameless, so its colour reaches the top of the screen, where the selection's hint shows.
    DesktopBackdrop() : QWidget(nullptr, Qt::FramelessWindowHint) {
        setWindowTitle(QStringLiteral("Backdrop"));
        showMaximized();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(kColour)); }
};

// The pixel the screen shows at `at` (root coordinates), pointer left out.
inline QRgb pixelOnScreen(QPoint at) {
    const VideoPicture picture = makeScreenSource(QRect(at, QSize(1, 1)), {}, ScreenSourceOptions{false})->capture();
    std::uint32_t value = 0;
    std::memcpy(&value, picture.pixels.constData(), 4);
    return value & 0xFFFFFFu;
}

inline bool nearColour(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace brimvale::testing
