/*
 * Passes the host's calls on to the closures a surface installs, and does nothing or answers with
 * nothing while a closure is missing. Output is the exception: it waits in pendingOutput_, with
 * its byte count kept in pendingSize_, until takePendingOutput hands the queue over. Sizes go the
 * other way: they are recorded here and reach the host's callback on a later turn of the event
 * loop.
 */
#include "terminal/plinket/terminal_controller.h"

#include <QMetaObject>
#include <QPointer>

namespace brimvale {

void PlinketTerminalController::processRemoteOutput(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    if (processRemoteOutputImpl) {
        processRemoteOutputImpl(bytes);
        return;
    }
    pendingOutput_.push_back(bytes);
    pendingSize_ += bytes.size();
    // Drops whole chunks from the front, then trims the one that straddles the limit. With 3 MiB
    // held and 2 MiB added, the excess is 1 MiB, so the first chunk loses its first 1 MiB.
    while (pendingSize_ > kMaximumPendingOutput) {
        QByteArray& oldest = pendingOutput_.front();
        const qsizetype excess = pendingSize_ - kMaximumPendingOutput;
        if (oldest.size() <= excess) {
            pendingSize_ -= oldest.size();
            pendingOutput_.pop_front();
        } else {
            oldest.remove(0, excess);
            pendingSize_ -= excess;
        }
    }
}

// Installing processRemoteOutputImpl does not send what is held; whoever binds must take it here
// and feed it before newer output to keep the order.
std::deque<QByteArray> PlinketTerminalController::takePendingOutput() {
    pendingSize_ = 0;
    return std::exchange(pendingOutput_, {});
}

void PlinketTerminalController::pasteText(const QString& text) {
    if (!text.isEmpty() && pasteTextImpl) {
        pasteTextImpl(text);
    }
}

void PlinketTerminalController::insertText(const QString& text) {
    if (!text.isEmpty() && insertTextImpl) {
        insertTextImpl(text);
    }
}

void PlinketTerminalController::focus() {
    if (focusImpl) {
        focusImpl();
    }
}

void PlinketTerminalController::blur() {
    if (blurImpl) {
        blurImpl();
    }
}

std::optional<PlinketTerminalSize> PlinketTerminalController::currentSize() const {
    return currentSizeImpl ? currentSizeImpl() : std::nullopt;
}

std::optional<QString> PlinketTerminalController::visibleText() const {
    return visibleTextImpl ? visibleTextImpl() : std::nullopt;
}

std::optional<PlinketSurfaceDiagnostics> PlinketTerminalController::diagnostics() const {
    return diagnosticsImpl ? diagnosticsImpl() : std::nullopt;
}

std::optional<QRect> PlinketTerminalController::cursorRect() const {
    return cursorRectImpl ? cursorRectImpl() : std::nullopt;
}

void PlinketTerminalController::setOnSizeChange(std::function<void(const PlinketTerminalSize&)> callback) {
    onSizeChange_ = std::move(callback);
    scheduleSizeNotification();
}

void PlinketTerminalController::recordSize(const PlinketTerminalSize& size) {
    latestSize_ = size;
    scheduleSizeNotification();
}

void PlinketTerminalController::scheduleSizeNotification() {
    if (!latestSize_ || sizeNotificationScheduled_) {
        return;
    }
    sizeNotificationScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the callback runs, so a size recorded inside the callback can queue
            // another delivery.
            sizeNotificationScheduled_ = false;
            if (latestSize_ && onSizeChange_) {
                onSizeChange_(*latestSize_);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace brimvale
