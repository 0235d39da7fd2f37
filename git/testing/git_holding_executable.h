#pragma once

#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A stand-in for /usr/bin/git that passes every run through, except the first whose arguments
// contain the word given to hold(): that run marks itself held and sleeps until it is stopped.
// Tests use it to end a scope while a real request is inside git.
namespace brimvale::git_testing {

class HoldingGit {
public:
    HoldingGit() {
        QFile script(executable());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(R"(#!/bin/sh
if [ -n "$BRIMVALE_TEST_HOLD_DIR" ] && [ -e "$BRIMVALE_TEST_HOLD_DIR/hold" ]; then
    word=$(cat "$BRIMVALE_TEST_HOLD_DIR/hold")
    for argument in "$@"; do
        if [ "$argument" = "$word" ]; then
            rm -f "$BRIMVALE_TEST_HOLD_DIR/hold"
            : > "$BRIMVALE_TEST_HOLD_DIR/held"
            exec sleep 600
        fi
    done
fi
exec /usr/bin/git "$@"
)");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString executable() const { return folder_.path() + QStringLiteral("/git"); }
    // `environment` with the variable that tells the script where its marks are.
    QProcessEnvironment environment(QProcessEnvironment environment) const {
        environment.insert(QStringLiteral("BRIMVALE_TEST_HOLD_DIR"), folder_.path());
        return environment;
    }
    void hold(const QByteArray& word) const {
        QFile::remove(folder_.path() + QStringLiteral("/held"));
        QFile mark(folder_.path() + QStringLiteral("/hold"));
        EXPECT_TRUE(mark.open(QIODevice::WriteOnly));
        mark.write(word);
    }
    bool held() const { return QFile::exists(folder_.path() + QStringLiteral("/held")); }

private:
    QTemporaryDir folder_;
};

}  // namespace brimvale::git_testing
