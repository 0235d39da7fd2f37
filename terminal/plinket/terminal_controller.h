#pragma once

#include <QByteArray>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

class QKeyEvent;

namespace brimvale {

struct PlinketTerminalSize {
    int columns = 0;
    int rows = 0;
    int cellWidthPixels = 0;
    int cellHeightPixels = 0;
    bool operator==(const PlinketTerminalSize&) const = default;
};

struct PlinketSurfaceDiagnostics {
    QStringList lines;
    bool operator==(const PlinketSurfaceDiagnostics&) const = default;
    QString text() const { return lines.join(u'\n'); }
};

// The host's handle on one terminal surface: it carries output to the surface and hands the
// host the surface's input, focus, key presses and sizes. The surface binds itself by
// installing the `…Impl` closures; output given before a surface binds is held. Main thread.
class PlinketTerminalController : public QObject {
    Q_OBJECT

public:
    // Output held while no surface is bound; beyond it the oldest bytes go.
    static constexpr qsizetype kMaximumPendingOutput = 4 * 1024 * 1024;

    using QObject::QObject;

    // Host side.
    void processRemoteOutput(const QByteArray& bytes);
    void insertText(const QString& text);
    // Gives text as a paste: bracketed when the program asked for it, so that a shell editing a
    // line takes its line breaks as text instead of running each line.
    void pasteText(const QString& text);
    void focus();
    void blur();
    std::optional<PlinketTerminalSize> currentSize() const;
    std::optional<QString> visibleText() const;
    std::optional<PlinketSurfaceDiagnostics> diagnostics() const;
    std::optional<QRect> cursorRect() const;

    std::function<void(const QString&)> onInputText;
    std::function<void()> onDeleteBackward;
    std::function<void(const QByteArray&)> onTransportWrite;
    std::function<void(bool)> onFocusChange;
    // Offered every key press first; true means the host took it.
    std::function<bool(QKeyEvent*)> onKeyDown;
    // Assigning through this setter delivers a size already known.
    void setOnSizeChange(std::function<void(const PlinketTerminalSize&)> callback);

    // Surface side.
    std::function<void(const QByteArray&)> processRemoteOutputImpl;
    std::function<void()> focusImpl;
    std::function<void()> blurImpl;
    std::function<std::optional<PlinketTerminalSize>()> currentSizeImpl;
    std::function<std::optional<QString>()> visibleTextImpl;
    std::function<std::optional<PlinketSurfaceDiagnostics>()> diagnosticsImpl;
    std::function<void(const QString&)> insertTextImpl;
    std::function<void(const QString&)> pasteTextImpl;
    std::function<std::optional<QRect>()> cursorRectImpl;

    // Takes the held output, oldest first.
    std::deque<QByteArray> takePendingOutput();
    qsizetype pendingOutputSize() const { return pendingSize_; }
    std::optional<PlinketTerminalSize> latestSize() const { return latestSize_; }
    void setLatestSize(const PlinketTerminalSize& size) { latestSize_ = size; }
    void recordSize(const PlinketTerminalSize& size);
    void scheduleSizeNotification();

private:
    std::deque<QByteArray> pendingOutput_;
    qsizetype pendingSize_ = 0;
    std::optional<PlinketTerminalSize> latestSize_;
    bool sizeNotificationScheduled_ = false;
    std::function<void(const PlinketTerminalSize&)> onSizeChange_;
};

}  // namespace brimvale
