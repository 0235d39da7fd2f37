#pragma once

// The private PulseAudio daemon as the recording tests drive it, through its own tool. Included
// by test files only.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace brimvale::pulse_for_tests {

inline QString pactl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    EXPECT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A module loaded for the test's length, or until the test unloads it: a test that stops early
// leaves no source behind for the next one to find under the same name.
class LoadedModule {
public:
    explicit LoadedModule(const QStringList& arguments)
        : index_(pactl(QStringList{QStringLiteral("load-module")} + arguments)) {}
    ~LoadedModule() { unload(); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    void unload() {
        if (!index_.isEmpty()) {
            pactl({QStringLiteral("unload-module"), index_});
            index_.clear();
        }
    }

private:
    QString index_;
};

}  // namespace brimvale::pulse_for_tests
