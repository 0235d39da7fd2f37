#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What the desktop portal's screen cast hands over: the PipeWire remote to connect through and
// the node that carries the chosen screen or window, with its place and size as the desktop
// reports them.
struct PortalScreenCastStream {
    QDBusUnixFileDescriptor remote;
    std::uint32_t nodeID = 0;
    QPoint position;
    QSize size;
};

// Screen capture on a Wayland desktop, where no program may read the screen itself: through
// the desktop portal's Screenshot and ScreenCast interfaces on the session bus. The desktop asks
// the user what to share; a refusal is a CaptureError. Main thread.
class PortalCapture : public QObject {
    Q_OBJECT

public:
    enum class SourceKind { display, window };

    explicit PortalCapture(QDBusConnection bus = QDBusConnection::sessionBus(),
                           std::chrono::milliseconds answerWait = std::chrono::minutes(5));
    ~PortalCapture() override;

    // The whole screen as the desktop gives it: the encoded picture file's bytes (PNG on the
    // desktops in use). The file the desktop wrote for it is removed once read, so captures leave
    // nothing behind in the user's pictures. Areas and windows are cut from it by the caller.
    // Throws CaptureError.
    QCoro::Task<QByteArray> screenshot();

    // Asks for one display or window to cast and opens the PipeWire remote for it. One cast at a
    // time; a new one ends the previous. Throws CaptureError.
    QCoro::Task<PortalScreenCastStream> startScreenCast(SourceKind kind, bool showsCursor);
    // Ends the cast; nothing when none runs.
    void stopScreenCast();

private:
    struct Answer {
        std::uint32_t response = 2;
        QVariantMap results;
    };
    QCoro::Task<Answer> request(const QString& interface, const QString& method, QVariantList arguments,
                                QVariantMap options);
    QString requestPath(const QString& token) const;

    QDBusConnection bus_;
    std::chrono::milliseconds answerWait_;
    std::optional<QString> session_;
};

}  // namespace brimvale
