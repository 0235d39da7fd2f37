#pragma once

#include <QObject>

class QSocketNotifier;

namespace brimvale {

// Turns SIGTERM, SIGINT and SIGHUP into a quit request on the main thread, so the desktop's
// session end or a Ctrl+C in the starting terminal goes through the quit check like the Quit
// menu. A signal handler may do almost nothing, so it only writes a byte into a pipe that the
// event loop watches. One per process.
class QuitSignalWatcher : public QObject {
    Q_OBJECT

public:
    explicit QuitSignalWatcher(QObject* parent = nullptr);
    ~QuitSignalWatcher() override;

    // Whether the handlers are installed (false when the pipe could not be made).
    bool isWatching() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace brimvale
