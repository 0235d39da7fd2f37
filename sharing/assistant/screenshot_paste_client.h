#pragma once

#include "link/wire/screenshot_wire.h"
#include "link/wire/tolm_message.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>
#include <optional>

namespace brimvale {

// The controller's end of screenshot paste: sends one PNG as "begin", chunks and "commit", and
// completes the one outstanding request when the host's "result" arrives, the session ends or it
// times out. One per controller, main thread.
class ScreenshotPasteClient : public QObject {
    Q_OBJECT

public:
    // `nullptr` on success; otherwise a TolmError with the host's sentence, or CancellationError.
    using Completion = std::function<void(std::exception_ptr error)>;

    static constexpr qsizetype kChunkBytes = 24'576;
    static constexpr int kTimeoutMilliseconds = 60'000;

    using QObject::QObject;

    // Finishes an outstanding request with a cancellation first. A file the host would refuse
    // by size is refused here with its sentence.
    void paste(const QByteArray& png, const std::function<void(const TolmMessage&)>& transmit, Completion done);
    void handleResult(const ScreenshotWire& wire);
    void cancel();
    void finish(const QString& requestID, std::exception_ptr error);

    const std::optional<QString>& requestID() const { return requestID_; }

private:
    std::optional<QString> requestID_;
    Completion continuation_;
    QTimer* timeout_ = nullptr;
};

}  // namespace brimvale
