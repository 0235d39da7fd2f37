#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

namespace brimvale::testing {

// A torrent of one generated file, made by mktorrent, announced to an opentracker on loopback
// and seeded by an aria2c of its own, for the tests of downloads through aria2. Needs a network
// namespace whose only interface is loopback (the tracker and the seeder bind ports there).
// Throws std::runtime_error when a tool does not start.
class TorrentSwarm {
public:
    TorrentSwarm(const QString& fileName, qint64 size);
    ~TorrentSwarm();
    TorrentSwarm(const TorrentSwarm&) = delete;
    TorrentSwarm& operator=(const TorrentSwarm&) = delete;

    QString torrentFile() const;
    QString payloadFile() const;
    // Forty lower-case hexadecimal digits.
    const QString& infoHash() const { return infoHash_; }
    QString announceURL() const;
    // "magnet:?xt=urn:btih:<hash>&dn=<name>&tr=<announce>"
    QString magnet() const;

private:
    void startTracker();
    // Whether the tracker counted the seeder within `patience`; the seeder's log when it did not.
    bool startSeeder(std::chrono::milliseconds patience, QByteArray* log);
    void stopProcesses();

    QTemporaryDir dir_;
    QString fileName_;
    QString infoHash_;
    int trackerPort_ = 0;
    QProcess tracker_;
    QProcess seeder_;
};

}  // namespace brimvale::testing
