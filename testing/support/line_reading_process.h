#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

namespace brimvale::testing {

// A program a test runs beside itself: its standard output read line by line, lines written to
// its input, its errors passed through to the test's own. Killed when it outlives the test.
class LineReadingProcess {
public:
    LineReadingProcess(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~LineReadingProcess();
    LineReadingProcess(const LineReadingProcess&) = delete;
    LineReadingProcess& operator=(const LineReadingProcess&) = delete;

    // The first line starting with `prefix`, waiting for it; empty when none came before the
    // time-out or the program's end.
    QByteArray waitForLine(const QByteArray& prefix,
                           std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Whether a line starting with `prefix` has come, without waiting.
    bool saw(const QByteArray& prefix);
    void tell(const QByteArray& line);
    QByteArray output();
    QProcess& process() { return process_; }

private:
    const QByteArray* firstLineStartingWith(const QByteArray& prefix);

    QProcess process_;
    QByteArray raw_;
    QList<QByteArray> lines_;
};

}  // namespace brimvale::testing
