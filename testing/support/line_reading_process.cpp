#include "testing/support/line_reading_process.h"

#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <cstdio>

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
        process_.kill();
        process_.waitForFinished(10'000);
    }
}

QByteArray LineReadingProcess::waitForLine(const QByteArray& prefix, std::chrono::milliseconds timeout) {
    QByteArray found;
    waitUntil(
        [&] {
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
    raw_ += process_.readAllStandardOutput();
    return raw_;
}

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
