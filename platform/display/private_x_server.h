#pragma once

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace brimvale {

// An X server of its own for a test or a benchmark; it picks a free display number itself, so
// programs running at the same time never share one. Ends with the object.
class PrivateXServer {
public:
    enum class Kind {
        // Xvfb: a root of the given size shown by its one output, which uses its one CRTC.
        xvfb,
        // Xorg on the dummy video driver (testing/desktop/xorg-dummy.conf): sixteen outputs with
        // a CRTC each, as a computer with spare connectors; DUMMY0 shows the given size at the
        // top left and is the screen, the others show nothing, and the root can grow.
        dummyXorg,
    };

    // Throws std::runtime_error when the server cannot start, with its log's end.
    PrivateXServer(Kind kind, QSize size);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N".
    const QByteArray& displayName() const { return displayName_; }
    Kind kind() const { return kind_; }
    QString log() const;

    // Runs xrandr on this server; false (with its error output in `error`) when it failed.
    bool xrandr(const QStringList& arguments, QString* output = nullptr, QString* error = nullptr) const;

private:
    Kind kind_;
    QTemporaryDir folder_;
    QProcess process_;
    QByteArray displayName_;
};

}  // namespace brimvale
