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
//
// How it ended is part of the test: a program that ends by itself must end with status 0 (or the
// status the test expects), never by a signal, so a sanitizer's report in the child (a leak, a
// use after free, which make its status non-zero) fails the test that ran it. A program the test
// stops itself (stop()) or that is still running when the test ends is not judged.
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

    // The program is meant to end by itself with this status (0 unless told).
    void expectExitCode(int code) { expectedExitCode_ = code; }
    // Sends `signal` (SIGTERM, SIGKILL) to the program on the test's behalf and waits for its end;
    // how it then ends is not held against it.
    void stop(int signal);
    // Waits for the program to end by itself (after "QUIT", its input closed, its work done) and
    // checks how it ended; false, with a test failure, when it did not end in time or ended badly.
    bool finish(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    const QByteArray* firstLineStartingWith(const QByteArray& prefix);
    // Adds a failure when the program ended by itself otherwise than expected; once.
    bool judgeEnd();

    QProcess process_;
    QByteArray raw_;
    QList<QByteArray> lines_;
    int expectedExitCode_ = 0;
    bool stoppedByTest_ = false;
    bool judged_ = false;
};

}  // namespace brimvale::testing
