#include "testing/support/shown_window.h"

#include "testing/support/wait_until.h"

#include <QEvent>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace brimvale::testing {
namespace {

// The last size the window system reported for a window since this object was made.
class ReportedSize : public QObject {
public:
    explicit ReportedSize(QWindow& window) { window.installEventFilter(this); }

    std::optional<QSize> size;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the window system's answers reach a window as spontaneous resize events.
        if (event->type() == QEvent::Resize && event->spontaneous()) {
            size = static_cast<const QResizeEvent*>(event)->size();
        }
        return QObject::eventFilter(watched, event);
    }
};

QString describe(QSize size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

}  // namespace

::testing::AssertionResult resizeShownWindow(QWidget& window, QSize size, std::chrono::milliseconds timeout) {
    QWindow* const handle = window.windowHandle();
    const bool answeredLater = window.isWindow() && window.isVisible() && handle != nullptr;
    if (!answeredLater || window.size() == size) {
        window.resize(size);
    } else {
        const ReportedSize reported(*handle);
        window.resize(size);
        // The size the window asked for, once its own limits have been applied.
        const QSize asked = window.size();
        waitUntil([&] { return reported.size == asked && window.size() == asked; }, timeout);
    }
    if (window.size() == size) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the window is " << describe(window.size()).toStdString()
                                         << ", not the " << describe(size).toStdString() << " asked for";
}

}  // namespace brimvale::testing
