#pragma once

// Two devices in two processes (file_transfer_peer, named by BRIMVALE_FILE_TRANSFER_PEER), each
// with a home of its own, linked over loopback: the homes, the peers' switches, and reading what
// the peers report. Checks use sha256sum and jq (BRIMVALE_SHA256SUM_PROGRAM, BRIMVALE_JQ_PROGRAM).
#include "testing/support/line_reading_process.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brimvale::file_transfer_test {

using Child = testing::LineReadingProcess;

inline const QString kPairingCode = QStringLiteral("271828");
constexpr std::chrono::seconds kTransferDeadline{120};

// A device's home: the standard folders the shared roots are made from.
class PeerHome {
public:
    PeerHome() : device_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        for (const char* folder :
             {"Desktop", "Documents", "Downloads/Brimvale", "Pictures", ".config", ".local/share"}) {
            QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
        }
    }
    QString at(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    QString brimvale(const QString& relative = QString()) const {
        return at(QStringLiteral("Downloads/Brimvale") +
                  (relative.isEmpty() ? QString() : QLatin1Char('/') + relative));
    }
    const QString& device() const { return device_; }
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), dir_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), at(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), at(QStringLiteral(".local/share")));
        environment.remove(QStringLiteral("BRIMVALE_HOME"));
        return environment;
    }
    void write(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(at(relative)).path());
        testing::writeFile(at(relative), content);
    }

private:
    QTemporaryDir dir_;
    QString device_;
};

// The exit status and standard output of a tool.
struct ToolRun {
    int status = -1;
    QByteArray output;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60'000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

inline QByteArray sha256Of(const QString& path) {
    return runTool(QStringLiteral(BRIMVALE_SHA256SUM_PROGRAM), {path}).output.split(' ').value(0);
}

inline int countLines(Child& child, const QByteArray& prefix) {
    int count = 0;
    for (const QByteArray& line : child.output().split('\n')) {
        count += line.startsWith(prefix) ? 1 : 0;
    }
    return count;
}

inline bool waitForCount(Child& child, const QByteArray& prefix, int count) {
    return testing::waitUntil([&] { return countLines(child, prefix) >= count; }, kTransferDeadline);
}

inline QByteArray patternedBytes(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = static_cast<quint32>(seed) * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

struct PeerSwitches {
    bool batches = true;
    bool share = false;
    bool deletion = false;
    bool claimDeletion = false;
    std::int64_t stopAfter = -1;
};

inline QStringList peerOptions(const PeerHome& home, const PeerSwitches& switches) {
    QStringList options{QStringLiteral("--device"), home.device()};
    if (!switches.batches) {
        options << QStringLiteral("--no-batches");
    }
    if (switches.share) {
        options << QStringLiteral("--share-folders");
    }
    if (switches.deletion) {
        options << QStringLiteral("--allow-deletion");
    }
    if (switches.claimDeletion) {
        options << QStringLiteral("--announce-deletion");
    }
    if (switches.stopAfter >= 0) {
        options << QStringLiteral("--stop-after") << QString::number(switches.stopAfter);
    }
    return options;
}

// Two running devices: `listener` waits for `connector`, and both have greeted each other.
struct LinkedPair {
    std::unique_ptr<Child> listener;
    std::unique_ptr<Child> connector;
};

inline LinkedPair linkPair(const PeerHome& listening, const PeerSwitches& listeningSwitches,
                           const PeerHome& connecting, const PeerSwitches& connectingSwitches) {
    LinkedPair pair;
    pair.listener = std::make_unique<Child>(
        QStringLiteral(BRIMVALE_FILE_TRANSFER_PEER),
        QStringList{QStringLiteral("listen"), kPairingCode} + peerOptions(listening, listeningSwitches),
        listening.environment());
    // "--stop-after" ends a peer as a crash would, with status 3.
    if (listeningSwitches.stopAfter >= 0) {
        pair.listener->expectExitCode(3);
    }
    const QByteArray port = pair.listener->waitForLine("PORT ").mid(5).trimmed();
    EXPECT_FALSE(port.isEmpty());
    pair.connector = std::make_unique<Child>(
        QStringLiteral(BRIMVALE_FILE_TRANSFER_PEER),
        QStringList{QStringLiteral("connect"), QString::fromLatin1(port), kPairingCode} +
            peerOptions(connecting, connectingSwitches),
        connecting.environment());
    if (connectingSwitches.stopAfter >= 0) {
        pair.connector->expectExitCode(3);
    }
    EXPECT_FALSE(pair.listener->waitForLine("WELCOME ").isEmpty());
    EXPECT_FALSE(pair.connector->waitForLine("WELCOME ").isEmpty());
    return pair;
}

// The journal of the one batch the receiving home holds for its peer.
inline QString onlyJournal(const PeerHome& home) {
    QDirIterator it(home.brimvale(QStringLiteral(".incoming-v2")), {QStringLiteral("journal.json")},
                    QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

}  // namespace brimvale::file_transfer_test
