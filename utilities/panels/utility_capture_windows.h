#pragma once

#include "platform/capture/screen_source.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The windows the capture utilities put on screen (selection overlays, floating panels), which no
// screenshot or recording may show. X11 cannot hide a window from a grab, so the capture code
// leaves these windows out by their X ids, composing the screen from the other windows' own
// pixels, which the server keeps while any window is registered. One registry per process, main
// thread only.
class UtilityCaptureWindows : public QObject {
    Q_OBJECT

public:
    // Told the window ids whenever a new panel is about to show, so that a running recording can
    // leave it out first. Set by the coordinator; none at start.
    using Handler = std::function<QCoro::Task<>(std::vector<std::uint32_t> windowIDs)>;

    static UtilityCaptureWindows& shared();

    using QObject::QObject;

    // Each change is followed by `changed`. Adding a window twice keeps one entry.
    void add(QWidget* window);
    void remove(QWidget* window);
    bool contains(const QWidget* window) const;

    // The X ids of the registered windows that have one, in the order they were added.
    std::vector<std::uint32_t> windowNumbers() const;

    const Handler& handler() const { return handler_; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // The step before a capture window is shown: awaits the handler, when one is set, with the
    // current window ids, so that a running recording leaves the window out before it appears.
    // Without a handler it finishes at once.
    QCoro::Task<> applyExclusions() const;

Q_SIGNALS:
    void changed();

private:
    std::vector<QPointer<QWidget>> windows_;
    Handler handler_;
    std::unique_ptr<WindowPixelsHold> pixels_;
};

}  // namespace brimvale
