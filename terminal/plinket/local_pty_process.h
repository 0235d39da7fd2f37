#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace brimvale {

// What to launch on a pseudo-terminal.
struct PlinketProcessSpec {
    // Both the program exec runs and its first argument.
    QString executablePath;
    QStringList arguments;
    // Laid over the inherited environment; wins over the terminal's own variables.
    std::map<QString, QString> environment;
    QString workingDirectory;

    bool operator==(const PlinketProcessSpec&) const = default;

    // The user's login shell ("-l") in the home folder: the shell of the user's account entry,
    // else `SHELL`, else /bin/sh, whichever exists first.
    static PlinketProcessSpec loginShell();
};

class PTYError : public Error {
public:
    static PTYError unableToCreatePseudoTerminal(int error);
    static PTYError unableToLaunch(const QString& message);

private:
    using Error::Error;
};

// One program on a pseudo-terminal: it launches the child, delivers what it prints, writes
// input without blocking, passes window sizes to the driver, stops it (hang-up, then kill one
// second later) and reports its exit code. All work happens on the shared terminal I/O thread;
// `onOutput` and `onExit` are called there, so owners move the data to their own thread.
// Releasing the object neither stops the child nor loses its exit report: owners that want the
// child gone call terminate() or stopAndWait() first.
class PlinketLocalPTYProcess {
public:
    struct Size {
        std::int64_t columns = 0;
        std::int64_t rows = 0;
        bool operator==(const Size&) const = default;
    };
    static constexpr Size defaultSize{120, 34};
    static constexpr int kReadSize = 4096;
    static constexpr int kBatchSize = 8192;
    // Output handed over but not yet reported consumed, beyond which reading stops: the child
    // then blocks on its terminal, so an interrupt stops it while its output is still on screen
    // instead of behind seconds of queued output.
    static constexpr int kReadAhead = 65536;
    static constexpr int kWriteChunk = 16384;

    PlinketLocalPTYProcess();
    ~PlinketLocalPTYProcess();
    PlinketLocalPTYProcess(const PlinketLocalPTYProcess&) = delete;
    PlinketLocalPTYProcess& operator=(const PlinketLocalPTYProcess&) = delete;

    // Set before start() and not changed while a child runs. Each batch given to `onOutput`
    // counts against the read-ahead until its owner passes its size to the function that
    // outputConsumer() returns.
    std::function<void(const QByteArray&)> onOutput;
    std::function<void(int)> onExit;

    // Launches the child; throws PTYError. Waits for the I/O thread, so it is never called there.
    void start(const PlinketProcessSpec& spec, Size size);
    void write(const QByteArray& bytes);
    void resize(Size size);
    // Reports output as consumed; callable from any thread, and after the process is gone.
    std::function<void(qsizetype)> outputConsumer() const;
    void terminate();
    // Stops the child and finishes once it has been reaped and `onExit` has run; at once when
    // there is no child. Awaited on the main thread.
    QCoro::Task<> stopAndWait();

    // The environment a child gets, sorted by name ("NAME=value").
    static QStringList childEnvironment(const std::map<QString, QString>& inherited,
                                        const std::map<QString, QString>& overrides);

private:
    class Core;
    std::shared_ptr<Core> core_;
};

}  // namespace brimvale
