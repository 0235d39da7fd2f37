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
    // Qt holds a window at its least size at once; what the layout makes of the new size can
    // lower that least size afterwards, so it is read at the call.
    const QSize least = window.minimumSize();
    QSize asked;
    if (!answeredLater || window.size() == size) {
        window.resize(size);
        asked = window.size();
    } else {
        const ReportedSize reported(*handle);
        window.resize(size);
        // The size the window asked for, once its own limits have been applied.
        asked = window.size();
        waitUntil([&] { return reported.size == asked && window.size() == asked; }, timeout);
    }
    if (window.size() == size) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure()
                                         << "the window is " << describe(window.size()).toStdString() << ", not the "
                                         << describe(size).toStdString() << " asked for";
    // A window held at its least size is the page's doing, not the window manager's.
    if (asked != size) {
        failure << ": its least size was " << describe(least).toStdString();
    }
    return failure;
}

}  // namespace brimvale::testing
