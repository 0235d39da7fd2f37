/*
 * Runs a private BitTorrent swarm on the loopback address: a random payload, a torrent for it, an
 * opentracker process and an aria2c that seeds it. The constructor returns only when the tracker
 * counts the seeder, and throws when that cannot be reached. The tracker's port ties the steps
 * together: it is written into the torrent, so each change of port needs the torrent made again
 * before the seeder starts. The info hash does not cover the announce address, so it is read once
 * and stays valid through those changes.
 */
#include "testing/support/torrent_swarm.h"

#include "platform/process/inherited_descriptors.h"
#include "testing/support/reserved_port.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

#include <cstdio>
#include <stdexcept>

namespace brimvale::testing {

namespace {

// The tracker and the seeder take no port 0: a port no other test takes before they bind it.
int unusedLoopbackPort() {
    return reservedLoopbackPort();
}

QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // A program that cannot be started also makes waitForFinished() return false, so it throws
    // here too; the merged channels put the tool's error output into the message.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        throw std::runtime_error((program + " failed: ").toStdString() + tool.readAll().toStdString());
    }
    return tool.readAll();
}

// The tracker's scrape answer for the hash, bencoded.
QByteArray scrape(int port, const QString& infoHash) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(2000)) {
        return {};
    }
    QByteArray raw;
    // The 40 hex digits become 20 raw bytes, each sent escaped, as a hash may hold bytes a URL
    // cannot: "0aff..." is sent as "%0a%ff...".
    for (const char byte : QByteArray::fromHex(infoHash.toLatin1())) {
        raw += '%' + QByteArray(1, byte).toHex();
    }
    socket.write("GET /scrape?info_hash=" + raw + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    // Ends when the tracker closes the connection or sends nothing for two seconds. What came by
    // then is returned, and the caller asks again if it is not enough.
    while (socket.waitForReadyRead(2000)) {
        answer += socket.readAll();
    }
    return answer;
}

}  // namespace

TorrentSwarm::TorrentSwarm(const QString& fileName, qint64 size) : fileName_(fileName) {
    QDir root(dir_.path());
    root.mkpath(QStringLiteral("seed"));
    root.mkpath(QStringLiteral("tracker"));
    QFile payload(payloadFile());
    if (!payload.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("cannot write the torrent's payload");
    }
    QByteArray block(64 * 1024, Qt::Uninitialized);
    // The last block is cut to what is missing: a size of 100000 is written as 65536 and then
    // 34464 bytes.
    for (qint64 written = 0; written < size; written += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        payload.write(block.constData(), std::min<qint64>(block.size(), size - written));
    }
    payload.close();

    // Chosen before mktorrent runs, because announceURL() puts the port into the torrent.
    trackerPort_ = unusedLoopbackPort();
    runTool(QStringLiteral("mktorrent"), {"-a", announceURL(), "-o", torrentFile(), payloadFile()});
    const QByteArray shown = runTool(QStringLiteral("aria2c"), {"-S", torrentFile()});
    const QRegularExpressionMatch hash =
        QRegularExpression(QStringLiteral("Info Hash: ([0-9a-f]{40})")).match(QString::fromUtf8(shown));
    if (!hash.hasMatch()) {
        throw std::runtime_error("aria2c showed no info hash");
    }
    infoHash_ = hash.captured(1);
    // Should the tracker still not count the seeder, the swarm starts again on a new port
    // rather than fail the test it serves.
    QByteArray log;
    // The first two attempts wait 10 seconds for the seeder and the last one 30. Each failed
    // attempt overwrites the log, so the exception shows the last one's.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            stopProcesses();
            trackerPort_ = unusedLoopbackPort();
            QFile::remove(torrentFile());
            runTool(QStringLiteral("mktorrent"), {"-a", announceURL(), "-o", torrentFile(), payloadFile()});
            std::fprintf(stderr, "the test swarm starts again: the tracker did not count the seeder\n");
        }
        // Must come before startSeeder(): it may move to another port and make the torrent again,
        // and the seeder reads the torrent when it starts.
        startTracker();
        if (startSeeder(attempt < 2 ? std::chrono::seconds(10) : std::chrono::seconds(30), &log)) {
            return;
        }
    }
    throw std::runtime_error("the seeding aria2c did not announce itself; its log ends:\n" + log.toStdString());
}

TorrentSwarm::~TorrentSwarm() {
    stopProcesses();
}

// Waits for each killed process to end, since the same QProcess objects are started again on the
// next attempt. Processes that are not running are skipped, so it can be called at any point.
void TorrentSwarm::stopProcesses() {
    for (QProcess* process : {&seeder_, &tracker_}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

void TorrentSwarm::startTracker() {
    // opentracker takes no port 0 and, as built by Debian, serves only the hashes it lists.
    const QString folder = QDir(dir_.path()).filePath(QStringLiteral("tracker"));
    // QTemporaryDir makes its folder for the owner alone. Group and others get read and search
    // permission here and on the tracker's folder, so that a tracker running as another user can
    // still reach its list.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                           QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    QFile list(QDir(folder).filePath(QStringLiteral("whitelist")));
    if (!list.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("cannot write the tracker's list");
    }
    list.write(infoHash_.toLatin1() + "\n");
    list.close();
    list.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    // A port can be taken between its choice and the tracker's bind, so each further attempt uses
    // a new one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt > 0) {
            trackerPort_ = unusedLoopbackPort();
        }
        tracker_.setWorkingDirectory(folder);
        tracker_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Handed this process's inheritable descriptors (curl's connections to an aria2 daemon
        // that has gone, in CLOSE_WAIT), opentracker spun at full load and answered nothing.
        tracker_.setChildProcessModifier([] { markDescriptorsCloseOnExec(); });
        tracker_.start(QStringLiteral("opentracker"),
                       {"-i", "127.0.0.1", "-p", QString::number(trackerPort_), "-P", QString::number(trackerPort_),
                        "-d", folder, "-w", "whitelist"});
        const bool listening = waitUntil(
            [&] {
                // A tracker that has exited ends the wait at once instead of using up the ten
                // seconds. The result is therefore true in that case as well, and the state is
                // checked again below.
                if (tracker_.state() == QProcess::NotRunning) {
                    return true;
                }
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, quint16(trackerPort_));
                return socket.waitForConnected(200);
            },
            std::chrono::seconds(10));
        if (listening && tracker_.state() != QProcess::NotRunning) {
            // The first attempt uses the port the caller already put into the torrent, so only
            // later ones need a new torrent.
            if (attempt > 0) {
                // Made again so that the torrent announces to the port the tracker has.
                QFile::remove(torrentFile());
                runTool(QStringLiteral("mktorrent"), {"-a", announceURL(), "-o", torrentFile(), payloadFile()});
            }
            return;
        }
        tracker_.kill();
        tracker_.waitForFinished();
    }
    throw std::runtime_error("opentracker did not start");
}

// Returns whether the tracker counted the seeder within `patience`. On failure it fills `log` and
// may leave the seeder running; the constructor stops it before another attempt.
bool TorrentSwarm::startSeeder(std::chrono::milliseconds patience, QByteArray* log) {
    const QString logFile = QDir(dir_.path()).filePath(QStringLiteral("seeder.log"));
    // Removed so that the log returned on failure holds this run only.
    QFile::remove(logFile);
    seeder_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    seeder_.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, so this process's own descriptors keep their flags.
    seeder_.setChildProcessModifier([] { markDescriptorsCloseOnExec(); });
    // A seed ratio of 0.0 keeps aria2c seeding however much it has uploaded, and
    // --stop-with-process ends it if this process dies without running the destructor.
    seeder_.start(QStringLiteral("aria2c"),
                  {"--dir=" + QDir(dir_.path()).filePath(QStringLiteral("seed")), "--seed-ratio=0.0",
                   "--bt-seed-unverified=true", "--enable-dht=false", "--bt-enable-lpd=false",
                   "--listen-port=" + QString::number(unusedLoopbackPort()), "--quiet=true",
                   "--log=" + logFile, "--log-level=info",
                   // An announce the tracker leaves unanswered is given up after five seconds and
                   // made again a second later, on a new connection, instead of after aria2's
                   // minute and the tracker's interval.
                   "--bt-tracker-timeout=5", "--bt-tracker-connect-timeout=5", "--bt-tracker-interval=1",
                   "--stop-with-process=" + QString::number(QCoreApplication::applicationPid()), torrentFile()});
    // Ready once the tracker counts it as a complete peer, so a downloader's first announce
    // already finds it.
    const bool announced = waitUntil(
        [&] {
            // Bencode for the key "complete" with the value 1. The length prefix matters:
            // "10:incompletei1e" also holds "completei1e", but not "8:completei1e".
            return seeder_.state() == QProcess::NotRunning || scrape(trackerPort_, infoHash_).contains("8:completei1e");
        },
        patience);
    if (announced && seeder_.state() != QProcess::NotRunning) {
        return true;
    }
    QFile file(logFile);
    *log = file.open(QIODevice::ReadOnly) ? file.readAll().right(4000) : QByteArray();
    return false;
}

QString TorrentSwarm::torrentFile() const {
    return QDir(dir_.path()).filePath(QStringLiteral("payload.torrent"));
}

QString TorrentSwarm::payloadFile() const {
    // The seeder's --dir is this same "seed" folder, where it looks for the payload under the name
    // the torrent gives.
    return QDir(dir_.path()).filePath(QStringLiteral("seed/") + fileName_);
}

QString TorrentSwarm::announceURL() const {
    // Built from the port at the time of the call, so an address taken before a change of port no
    // longer matches the tracker.
    return QStringLiteral("http://127.0.0.1:%1/announce").arg(trackerPort_);
}

QString TorrentSwarm::magnet() const {
    // All three values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, the "%20" of an encoded name such as "a%20b" would itself be taken for a
    // marker.
    return QStringLiteral("magnet:?xt=urn:btih:%1&dn=%2&tr=%3")
        .arg(infoHash_, QString::fromLatin1(QUrl::toPercentEncoding(fileName_)),
             QString::fromLatin1(QUrl::toPercentEncoding(announceURL())));
}

}  // namespace brimvale::testing
