/*
 * Runs a program beside a test and turns the way it ended into a test result. The constructor
 * starts it, output() gathers all it has printed so far, and waitForLine() and saw() search that
 * whole text from its start, so a line that came earlier is still found. finish() and the
 * destructor hand an ended program to judgeEnd(), where judged_ and stoppedByTest_ decide whether
 * its end still counts.
 */
#include "testing/support/line_reading_process.h"

#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <sys/types.h>

namespace brimvale::testing {

LineReadingProcess::LineReadingProcess(const QString& program, const QStringList& arguments,
                                       const QProcessEnvironment& environment) {
    process_.setProgram(program);
    process_.setArguments(arguments);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    EXPECT_TRUE(process_.waitForStarted(10'000)) << program.toStdString();
}

LineReadingProcess::~LineReadingProcess() {
    // What the program said is the best clue to a failed wait; it is lost with the process.
    if (::testing::Test::HasFailure()) {
        const QByteArray said = output();
        std::fprintf(stderr, "--- standard output of %s ---\n%s\n--- end ---\n",
                     qPrintable(process_.program()), said.constData());
    }
    if (process_.state() != QProcess::NotRunning) {
        // Still running when the test is over: it is ended here, and not judged.
        stoppedByTest_ = true;
        process_.kill();
        process_.waitForFinished(10'000);
        return;
    }
    judgeEnd();
}

bool LineReadingProcess::judgeEnd() {
    // A failed start was already reported by the constructor's own expectation, so it is not
    // reported again here.
    if (judged_ || stoppedByTest_ || process_.error() == QProcess::FailedToStart) {
        return true;
    }
    // Set before the checks: when finish() has reported a bad end, the destructor's later call
    // adds no second failure.
    judged_ = true;
    const QString program = process_.program();
    if (process_.exitStatus() == QProcess::CrashExit) {
        ADD_FAILURE() << program.toStdString() << " ended by a signal it was not sent by the test";
        return false;
    }
    if (process_.exitCode() != expectedExitCode_) {
        ADD_FAILURE() << program.toStdString() << " ended with status " << process_.exitCode() << ", not "
                      << expectedExitCode_ << " (a sanitizer's report in its error output is one cause)";
        return false;
    }
    return true;
}

void LineReadingProcess::stop(int signal) {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    // Set before the signal goes out, so the destructor does not judge an end the test itself
    // caused.
    stoppedByTest_ = true;
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    // A program that outlasts the signal by ten seconds is killed, so stop() may block for about
    // twenty seconds.
    if (!process_.waitForFinished(10'000)) {
        process_.kill();
        process_.waitForFinished(10'000);
    }
}

bool LineReadingProcess::finish(std::chrono::milliseconds timeout) {
    if (process_.state() != QProcess::NotRunning &&
        !process_.waitForFinished(static_cast<int>(timeout.count()))) {
        ADD_FAILURE() << process_.program().toStdString() << " did not end within " << timeout.count()
                      << " ms";
        return false;
    }
    return judgeEnd();
}

QByteArray LineReadingProcess::waitForLine(const QByteArray& prefix, std::chrono::milliseconds timeout) {
    QByteArray found;
    waitUntil(
        [&] {
            // The text is searched before the state is looked at, so a last line printed just
            // before the program ended is still found.
            if (const QByteArray* line = firstLineStartingWith(prefix)) {
                found = *line;
                return true;
            }
            return process_.state() == QProcess::NotRunning;
        },
        timeout);
    return found;
}

bool LineReadingProcess::saw(const QByteArray& prefix) {
    return firstLineStartingWith(prefix) != nullptr;
}

void LineReadingProcess::tell(const QByteArray& line) {
    process_.write(line + '\n');
}

QByteArray LineReadingProcess::output() {
    // Reading empties the process's buffer, so raw_ must keep everything for later searches.
    raw_ += process_.readAllStandardOutput();
    return raw_;
}

// The pointer leads into lines_, which the next call replaces; waitForLine() therefore copies the
// line.
const QByteArray* LineReadingProcess::firstLineStartingWith(const QByteArray& prefix) {
    lines_ = output().split('\n');
    for (const QByteArray& line : lines_) {
        if (line.startsWith(prefix)) {
            return &line;
        }
    }
    return nullptr;
}

}  // namespace brimvale::testing
