#pragma once

#include "core/cancellation_token.h"
#include "core/error.h"
#include "downloads/http/http_probe_result.h"
#include "downloads/http/http_resume_state.h"
#include "downloads/http/http_transport.h"
#include "downloads/http/part_file_writer.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Fetches one file over HTTP(S) into a destination folder: probes the server, splits a file of
// known size into byte ranges fetched over parallel connections when ranges are served, writes
// each chunk at its offset in a preallocated "<name>.part", keeps a resume record so a paused or
// crashed download continues, restarts from zero over one connection when the server's file
// changed, and finally moves the part file to a free name.
//
// The engine holds only its configuration; any number of downloads may run on it at once. A
// download runs on the calling thread's event loop (its events are delivered there); its
// transfers run on the network thread of platform/http, which hands each chunk to the run's disk
// writer (PartFileWriter) and pauses while the writer is behind, so memory stays bounded however
// fast the server and slow the disk.
class HTTPDownloadEngine {
public:
    struct Configuration {
        HTTPTransport::Configuration transport;
        // Attempts of one segment in a row without progress before the download fails.
        int maxAttempts = 6;
        double retryBaseDelay = 1.0;
        double maxRetryDelay = 30.0;
        std::int64_t minimumSegmentBytes = 1024 * 1024;
        double progressInterval = 0.25;
        double stateSaveInterval = 1.0;
        // Seconds every request may go without a byte moving, and that its response head may
        // take once the request is sent.
        double requestTimeout = 60;
        // How far a body decoded from a content encoding may unpack past what arrived when no
        // size was announced for it: real text packs tenfold or so, a bomb a thousandfold.
        HttpTransferRequest::ExpansionBound expansion{100, 16 * 1024 * 1024};
        // The disk writer of each run: how much may wait for the disk, the free space kept.
        PartFileWriter::Settings writer;
        // Seconds on a monotonic clock; the system's when empty.
        std::function<double()> uptime;
        // The jitter factor of a back-off wait, in [0.8, 1.2]; uniform random when empty.
        std::function<double()> jitter;
    };

    struct Job {
        QUrl url;
        QString directory;                // created with its parents when missing
        std::optional<QString> name;      // else the record's, else the probe's suggestion
        std::optional<QString> partPath;  // the part file of an earlier attempt
        QString statePath;                // where the resume record lives
        int connections = 6;
        std::optional<HTTPProbeResult> probe;  // else the engine probes first
    };

    struct Event {
        enum class Kind { started, progress };
        Kind kind = Kind::started;
        QString name;      // started
        QString partPath;  // started
        std::optional<std::int64_t> totalBytes;
        std::int64_t received = 0;
        int segments = 0;     // started
        int connections = 0;  // progress: connections fetching
        // progress: while every connection waits out a back-off after a failure, the try they
        // wait for (2 for the first retry) of `maxTries`; 0 otherwise.
        int retryingTry = 0;
        int maxTries = 0;
        // started: the content coding the body is kept in, as the server sent it, because it
        // unpacked past the bound (the name then ends in the coding's extension); empty otherwise.
        QString keptCoding;
    };
    using EventHandler = std::function<void(const Event&)>;

    // The server's answer shows the bytes in the part file cannot be continued.
    class RestartRequired : public Error {
    public:
        RestartRequired();
    };

    // A body decoded from its content coding unpacked past the bound, in a coding that is a file
    // format of its own: the download starts again and keeps the body as the server sent it.
    class KeepAsSent : public Error {
    public:
        KeepAsSent(QString coding, QString extension);
        const QString& coding() const { return coding_; }
        const QString& extension() const { return extension_; }

    private:
        QString coding_;
        QString extension_;
    };

    struct FetchResult {
        QByteArray body;
        HttpResponseHead head;
    };

    HTTPDownloadEngine();
    explicit HTTPDownloadEngine(Configuration configuration);

    const Configuration& configuration() const { return configuration_; }

    // The finished file's path. Throws DownloadError, FileError and CancellationError as they
    // come (DownloadError::wrapping maps them). After a cancellation, and after a failure of a
    // download the server serves in ranges, the part file and the record stay for a later call
    // with the same statePath; after a failure of one that would start again from its first byte
    // anyway, both are removed.
    //
    // A body without an announced size that unpacks past `expansion` from a coding that is a file
    // format of its own (gzip, zstd, br) is fetched again and kept as sent, under its name with the
    // coding's extension ("log.txt.gz"); the started event names the coding.
    QCoro::Task<QString> download(Job job, EventHandler onEvent, CancellationToken cancel);

    // Learns a link's size, range support, validators, type and name with at most two requests
    // (HEAD, then a GET of byte 0 when the HEAD left something open). `savedAs` is the name the
    // body will be saved under, when chosen already (see probeResultFrom).
    QCoro::Task<HTTPProbeResult> probe(QUrl url, HTTPTransport& transport, CancellationToken cancel,
                                       std::optional<QString> savedAs = std::nullopt);

    // The whole body of a small resource; DownloadError::pageTooLarge beyond `limit` bytes.
    QCoro::Task<FetchResult> fetch(QUrl url, std::int64_t limit, CancellationToken cancel);

    static std::vector<DownloadSegment> planSegments(std::optional<std::int64_t> totalBytes, int connections,
                                                     std::int64_t minimumSegmentBytes);

    // Throws RestartRequired, DownloadError::http or DownloadError::invalidResponse for an
    // answer a segment cannot use.
    static void validateSegmentResponse(const HttpResponseHead& head, bool rangeSent, std::int64_t offset,
                                        const HTTPResumeState& state);

    // Runs every unfinished segment of `state` (updated in place) to completion; the record is
    // saved however the run ends.
    QCoro::Task<> runSegments(HTTPResumeState& state, QString partPath, HTTPTransport& transport,
                              QString statePath, EventHandler onEvent, CancellationToken cancel);

private:
    double now() const;
    double jitter() const;

    Configuration configuration_;
};

}  // namespace brimvale
