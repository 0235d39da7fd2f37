#pragma once

#include "link/wire/screenshot_wire.h"
#include "sharing/assistant/screenshot_assembly.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The host's end of screenshot paste: feeds the records to the assembly and, once a verified PNG
// is complete, runs one paste at a time through the session's paste action and answers with one
// "result". One per host session, main thread; reset() whenever the stream changes state.
class ScreenshotPasteHost : public QObject {
    Q_OBJECT

public:
    // Must not be a capturing lambda coroutine; throws Error (its sentence reaches the
    // controller) or CancellationError (no reply).
    using PasteAction = std::function<QCoro::Task<>(QByteArray png)>;
    using Reply = std::function<void(const ScreenshotWire&)>;

    static constexpr int kMaxCompleted = 1000;

    explicit ScreenshotPasteHost(std::function<double()> now, QObject* parent = nullptr);

    void handle(const ScreenshotWire& wire, PasteAction paste, Reply reply);
    void reset();
    // Throws TolmError unless the file is one PNG image of sensible size.
    static void validateScreenshot(const QByteArray& file);

    bool isPasting() const { return pasting_; }

private:
    QCoro::Task<> runPaste(QByteArray png, QString id, PasteAction paste, Reply reply, std::uint64_t generation);

    std::function<double()> now_;
    ScreenshotAssembly assembly_;
    QSet<QString> completed_;
    bool pasting_ = false;
    QTimer expiry_;
    // Bumped by reset(): a paste of an older generation sends nothing.
    std::uint64_t generation_ = 0;
};

}  // namespace brimvale
