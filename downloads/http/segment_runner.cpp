#include "downloads/http/http_download_engine.h"

#include "core/cancellable_sleep.h"
#include "downloads/errors/download_error.h"
#include "downloads/http/blocking_work.h"
#include "downloads/http/download_part_file.h"
#include "downloads/http/record_save_pacer.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace brimvale {

namespace {

// The live state of one run, shared by its segment tasks, the reporter, the network thread that
// hands chunks over and the writer's thread that writes them. `lock` guards everything here and
// is never held across a write, a flush, a save or an event.
//
// A segment's `received` counts bytes written to the part file, the only ones a record may claim;
// `queued` counts those handed to the writer as well, and places the next chunk. The two meet
// whenever a request ends, since its segment waits for the writer then.
struct SegmentTracker {
    std::mutex lock;
    HTTPResumeState state;
    std::set<int> active;
    // The segments waiting out a back-off, each with the try it waits for (2 for the first retry).
    std::map<int, int> retrying;
    std::vector<std::int64_t> queued;
    // The size the probe announced, for the one segment that follows its answer's framing: its
    // decoded (or chunked) body may not grow past it.
    std::optional<std::int64_t> announced;
    // The coding of a body being decoded, and its format's extension, when it could be kept as
    // sent instead.
    std::optional<std::pair<QString, QString>> keepable;

    DownloadSegment segment(int index) {
        const std::lock_guard guard(lock);
        return state.segments[std::size_t(index)];
    }

    HTTPResumeState snapshot() {
        const std::lock_guard guard(lock);
        return state;
    }

    // A request's segment goes on from what is written.
    void beginRequest(int index) {
        const std::lock_guard guard(lock);
        queued[std::size_t(index)] = state.segments[std::size_t(index)].received;
    }

    // Hands the part of a chunk that belongs to segment `index` to the writer; false once the
    // segment is full. On the network thread.
    bool writeChunk(const QByteArray& chunk, int index, PartFileWriter& writer) {
        std::int64_t start = 0;
        std::optional<std::int64_t> length;
        std::int64_t at = 0;
        qsizetype take = chunk.size();
        std::int64_t remaining = 0;
        {
            const std::lock_guard guard(lock);
            const DownloadSegment& current = state.segments[std::size_t(index)];
            start = current.start;
            length = current.length;
            at = queued[std::size_t(index)];
            if (length) {
                remaining = std::max<std::int64_t>(*length - at, 0);
                take = qsizetype(std::min<std::int64_t>(take, remaining));
            } else if (announced && at + take > *announced) {
                throw DownloadError::largerThanAnnounced(
                    QStringLiteral("The server announced %1 bytes, and the body it sent is larger.")
                        .arg(*announced));
            }
            queued[std::size_t(index)] += take;
        }
        writer.enqueue(index, start + at, QByteArrayView(chunk.constData(), take));
        return !length || take < remaining;
    }

    // On the writer's thread, once bytes of segment `index` are in the file.
    void written(int index, qsizetype bytes) {
        const std::lock_guard guard(lock);
        state.segments[std::size_t(index)].received += bytes;
    }

    // The only segment of an unranged answer whose end is its own framing's (chunked, or
    // decoded from a content encoding): it takes what that framing delivers, and its length
    // and the file's size follow from what arrived, up to the size the probe announced.
    void followFraming(int index) {
        const std::lock_guard guard(lock);
        state.segments[std::size_t(index)].length.reset();
        if (state.totalBytes) {
            announced = state.totalBytes;
        }
        state.totalBytes.reset();
    }

    // Called with `lock` held.
    void closeOpenSegment(int index) {
        DownloadSegment& open = state.segments[std::size_t(index)];
        open.length = open.received;
        if (state.segments.size() == 1) {
            state.totalBytes = open.received;
        }
    }
};

struct SegmentRun {
    HTTPDownloadEngine::Configuration configuration;
    std::function<double()> now;
    std::function<double()> jitter;
    HTTPTransport* transport = nullptr;
    HTTPResumeState begun;  // the state as the run began: url, validators, range support
    SegmentTracker tracker;
    std::unique_ptr<DownloadPartFile> file;
    std::unique_ptr<PartFileWriter> writer;  // after the file and the tracker it writes to and counts in
    QString statePath;
    HTTPDownloadEngine::EventHandler onEvent;
    CancellationSource group;
    std::exception_ptr firstError;
    int finished = 0;
};

// The name the run's file is saved under, which decides whether a content coding is kept.
QString savedName(const HTTPResumeState& state) {
    return state.name.value_or(QFileInfo(state.url.path()).fileName());
}

bool isRetryable(const DownloadError& error) {
    switch (error.kind()) {
        case DownloadError::Kind::network:
        case DownloadError::Kind::incomplete:
        case DownloadError::Kind::timedOut:
        case DownloadError::Kind::unreachable:
            return true;
        case DownloadError::Kind::http: {
            const int s = error.status();
            return s == 408 || s == 425 || s == 429 || s == 500 || s == 502 || s == 503 || s == 504;
        }
        default:
            return false;
    }
}

void saveQuietly(SegmentRun& run, const HTTPResumeState& state) {
    try {
        run.file->sync();
    } catch (const Error&) {
    }
    try {
        state.save(run.statePath);
    } catch (const Error&) {
        // The previous record stays; it claims no more than what was synced then.
    }
}

QCoro::Task<> fetchSegment(std::shared_ptr<SegmentRun> run, int index) {
    int attempts = 0;
    std::int64_t best = 0;
    const HTTPResumeState& begun = run->begun;
    const CancellationToken cancel = run->group.token();
    for (;;) {
        cancel.throwIfCancelled();
        DownloadSegment segment = run->tracker.segment(index);
        if (segment.isComplete()) {
            co_return;
        }
        if (segment.received > 0 && !begun.acceptsRanges) {
            // Without range support every attempt starts at the segment's start.
            const std::lock_guard guard(run->tracker.lock);
            run->tracker.state.segments[std::size_t(index)].received = 0;
            segment.received = 0;
        }
        const std::int64_t startMark = segment.received;
        const std::int64_t offset = segment.start + segment.received;
        run->tracker.beginRequest(index);

        HTTPRequest request;
        request.url = begun.url.toString(QUrl::FullyEncoded);
        request.timeout = run->configuration.requestTimeout;
        request.valve = run->writer->valve();
        request.headers.emplace_back("Accept-Encoding", "identity");
        const QString name = savedName(begun);
        request.keepsCoding = [name](const HttpResponseHead& head) { return keepsContentCoding(head, name); };
        if (!begun.totalBytes) {
            // Nothing announced a size a decoded body could be held to.
            request.maxExpansion = run->configuration.expansion;
        }
        const bool rangeSent = !(begun.segments.size() == 1 && offset == 0);
        if (rangeSent) {
            QByteArray range = "bytes=" + QByteArray::number(qlonglong(offset)) + '-';
            if (segment.length) {
                range += QByteArray::number(qlonglong(segment.start + *segment.length - 1));
            }
            request.headers.emplace_back("Range", range);
            // A weak validator cannot guard a byte range.
            if (begun.etag && !begun.etag->startsWith(QLatin1String("W/"))) {
                request.headers.emplace_back("If-Range", begun.etag->toLatin1());
            } else if (begun.lastModified) {
                request.headers.emplace_back("If-Range", begun.lastModified->toLatin1());
            }
        }

        HTTPTransport::ResponseHandler onHead = [run, index, rangeSent, offset, name,
                                                 &begun](const HttpResponseHead& head) {
            HTTPDownloadEngine::validateSegmentResponse(head, rangeSent, offset, begun);
            if (!rangeSent && head.statusCode == 200 && (isDecoded(head, name) || isTransferCoded(head))) {
                run->tracker.followFraming(index);
            }
            if (const std::optional<QString> extension = codingExtension(head);
                extension && isDecoded(head, name)) {
                const std::lock_guard guard(run->tracker.lock);
                run->tracker.keepable.emplace(
                    headerText(head, "Content-Encoding").value_or(QString()).trimmed().toLower(), *extension);
            }
            return true;
        };
        HTTPTransport::DataHandler onChunk = [run, index](const QByteArray& chunk) {
            return run->tracker.writeChunk(chunk, index, *run->writer);
        };
        QCoro::Task<> transfer =
            run->transport->stream(request, std::move(onHead), std::move(onChunk), cancel);
        std::exception_ptr failure;
        try {
            co_await transfer;
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        // What the request took is on its way to the disk and counts once there. A writer that
        // failed (a full volume, a write error) ends the download: no retry mends it.
        QCoro::Task<> draining = run->writer->drained(cancel);
        co_await draining;
        if (!failure) {
            bool ended = true;
            {
                const std::lock_guard guard(run->tracker.lock);
                DownloadSegment& now = run->tracker.state.segments[std::size_t(index)];
                if (!now.length) {
                    run->tracker.closeOpenSegment(index);
                } else if (now.received < *now.length) {
                    ended = false;
                }
            }
            if (ended) {
                co_return;
            }
            failure = std::make_exception_ptr(DownloadError::incomplete());
        }
        try {
            std::rethrow_exception(failure);
        } catch (const HTTPDownloadEngine::RestartRequired&) {
            throw;
        } catch (const HTTPDownloadEngine::KeepAsSent&) {
            throw;
        } catch (...) {
        }

        const DownloadError mapped = DownloadError::wrapping(failure);
        if (mapped.kind() == DownloadError::Kind::unpacksTooFar) {
            // A body that packs this far may still be real (a log of one line repeated): rather
            // than nothing, the user gets it as the server sent it.
            std::optional<std::pair<QString, QString>> keepable;
            {
                const std::lock_guard guard(run->tracker.lock);
                keepable = run->tracker.keepable;
            }
            if (keepable) {
                throw HTTPDownloadEngine::KeepAsSent(keepable->first, keepable->second);
            }
        }
        const std::int64_t now = run->tracker.segment(index).received;
        const std::int64_t newBest = std::max(best, now);
        const std::int64_t baseline = begun.acceptsRanges ? startMark : best;
        if (now > baseline) {
            attempts = 0;
        }
        const int tries = attempts + 1;
        if (!isRetryable(mapped) || tries >= run->configuration.maxAttempts) {
            throw mapped;
        }
        const double delay = std::min(run->configuration.retryBaseDelay * std::pow(2.0, attempts),
                                      run->configuration.maxRetryDelay) *
                             run->jitter();
        const std::chrono::milliseconds wait(qint64(delay * 1000));
        {
            const std::lock_guard guard(run->tracker.lock);
            run->tracker.retrying[index] = tries + 1;
        }
        QCoro::Task<> backOff = sleepFor(wait, cancel);
        std::exception_ptr stopped;
        try {
            co_await backOff;
        } catch (...) {
            stopped = std::current_exception();
        }
        {
            const std::lock_guard guard(run->tracker.lock);
            run->tracker.retrying.erase(index);
        }
        if (stopped) {
            std::rethrow_exception(stopped);
        }
        attempts = tries;
        best = newBest;
    }
}

QCoro::Task<> segmentTask(std::shared_ptr<SegmentRun> run, int index) {
    {
        const std::lock_guard guard(run->tracker.lock);
        run->tracker.active.insert(index);
    }
    QCoro::Task<> fetching = fetchSegment(run, index);
    try {
        co_await fetching;
        ++run->finished;
    } catch (...) {
        if (!run->firstError) {
            run->firstError = std::current_exception();
        }
        run->group.cancel();
    }
    const std::lock_guard guard(run->tracker.lock);
    run->tracker.active.erase(index);
}

QCoro::Task<> reportProgress(std::shared_ptr<SegmentRun> run) {
    RecordSavePacer saves(run->configuration.stateSaveInterval, run->now(),
                          run->tracker.snapshot().receivedBytes());
    const CancellationToken stop = run->group.token();
    const auto interval = std::chrono::milliseconds(qint64(run->configuration.progressInterval * 1000));
    while (!stop.isCancelled()) {
        QCoro::Task<> waiting = sleepFor(interval, stop);
        try {
            co_await waiting;
        } catch (const CancellationError&) {
        }
        const HTTPResumeState copy = run->tracker.snapshot();
        int connections = 0;
        int retryingTry = 0;
        {
            const std::lock_guard guard(run->tracker.lock);
            connections = int(run->tracker.active.size() - run->tracker.retrying.size());
            // Only while nothing moves: a connection still fetching shows a real speed.
            if (connections == 0) {
                for (const auto& [segment, next] : run->tracker.retrying) {
                    retryingTry = std::max(retryingTry, next);
                }
            }
        }
        HTTPDownloadEngine::Event event;
        event.kind = HTTPDownloadEngine::Event::Kind::progress;
        event.received = copy.receivedBytes();
        event.totalBytes = copy.totalBytes;
        event.connections = connections;
        event.retryingTry = retryingTry;
        event.maxTries = run->configuration.maxAttempts;
        if (run->onEvent) {
            run->onEvent(event);
        }
        const double now = run->now();
        if (saves.due(now, copy.receivedBytes(), copy.totalBytes)) {
            QCoro::Task<> saving = runBlocking([run, copy] { saveQuietly(*run, copy); });
            co_await saving;
            saves.saved(now, run->now());
        }
    }
}

}  // namespace

HTTPDownloadEngine::RestartRequired::RestartRequired()
    : Error(QStringLiteral("The server's file changed; the download starts again.")) {}

HTTPDownloadEngine::KeepAsSent::KeepAsSent(QString coding, QString extension)
    : Error(QStringLiteral("The body is kept as the server sent it.")),
      coding_(std::move(coding)),
      extension_(std::move(extension)) {}

std::vector<DownloadSegment> HTTPDownloadEngine::planSegments(std::optional<std::int64_t> totalBytes,
                                                              int connections,
                                                              std::int64_t minimumSegmentBytes) {
    if (!totalBytes || *totalBytes <= 0) {
        DownloadSegment only;
        if (totalBytes && *totalBytes == 0) {
            only.length = 0;
        }
        return {only};
    }
    const std::int64_t total = *totalBytes;
    std::int64_t count = 1;
    if (connections >= 1 && total >= minimumSegmentBytes) {
        count = std::min<std::int64_t>(connections, total / std::max<std::int64_t>(minimumSegmentBytes, 1));
    }
    count = std::max<std::int64_t>(count, 1);
    const std::int64_t size = total / count;
    std::vector<DownloadSegment> segments;
    for (std::int64_t i = 0; i < count; ++i) {
        DownloadSegment segment;
        segment.start = i * size;
        segment.length = i == count - 1 ? total - segment.start : size;
        segments.push_back(segment);
    }
    return segments;
}

void HTTPDownloadEngine::validateSegmentResponse(const HttpResponseHead& head, bool rangeSent,
                                                 std::int64_t offset, const HTTPResumeState& state) {
    const int status = head.statusCode;
    if (status < 200) {
        return;
    }
    if (status == 200) {
        if (rangeSent) {
            throw RestartRequired();
        }
        const HTTPProbeResult seen = probeResultFrom(head, state.url, savedName(state));
        const std::int64_t announced = seen.contentLength.value_or(-1);
        if (!state.totalBytes || announced < 1 || announced == *state.totalBytes) {
            return;
        }
        throw RestartRequired();
    }
    if (status == 206) {
        if (isDecoded(head, savedName(state))) {
            // Decoded bytes of a range of the encoded file have no place in the part file.
            throw RestartRequired();
        }
        const std::optional<QString> value = headerText(head, "Content-Range");
        const std::optional<ContentRange> range = value ? parseContentRange(*value) : std::nullopt;
        if (!range || !range->start || *range->start != offset) {
            throw RestartRequired();
        }
        if (range->total && state.totalBytes && *range->total != *state.totalBytes) {
            throw RestartRequired();
        }
        // A server that ignores If-Range would splice two versions of the file: its validators
        // must still be the record's.
        const std::optional<QString> etag = headerText(head, "ETag");
        const std::optional<QString> lastModified = headerText(head, "Last-Modified");
        if ((etag && state.etag && *etag != *state.etag) ||
            (lastModified && state.lastModified && *lastModified != *state.lastModified)) {
            throw RestartRequired();
        }
        return;
    }
    if (status == 416) {
        throw RestartRequired();
    }
    if (status < 300) {
        throw DownloadError::invalidResponse();
    }
    throw DownloadError::http(status);
}

QCoro::Task<> HTTPDownloadEngine::runSegments(HTTPResumeState& state, QString partPath,
                                              HTTPTransport& transport, QString statePath,
                                              EventHandler onEvent, CancellationToken cancel) {
    auto run = std::make_shared<SegmentRun>();
    run->configuration = configuration_;
    run->now = [this] { return now(); };
    run->jitter = [this] { return jitter(); };
    run->transport = &transport;
    run->begun = state;
    run->tracker.state = state;
    run->tracker.queued.assign(state.segments.size(), 0);
    run->file = std::make_unique<DownloadPartFile>(partPath);
    SegmentTracker* tracker = &run->tracker;  // outlives the writer, declared after it
    run->writer = std::make_unique<PartFileWriter>(
        *run->file, QFileInfo(partPath).absolutePath(), state.totalBytes, configuration_.writer,
        [tracker](int segment, qsizetype bytes) { tracker->written(segment, bytes); });
    run->statePath = statePath;
    run->onEvent = std::move(onEvent);
    const CancellationRegistration byCaller =
        cancel.onCancel([group = run->group]() mutable { group.cancel(); });

    std::vector<QCoro::Task<>> segmentTasks;
    for (std::size_t i = 0; i < state.segments.size(); ++i) {
        if (!state.segments[i].isComplete()) {
            segmentTasks.push_back(segmentTask(run, int(i)));
        }
    }
    QCoro::Task<> reporter = reportProgress(run);
    for (QCoro::Task<>& task : segmentTasks) {
        co_await task;
    }
    run->group.cancel();
    co_await reporter;
    // Here, not where the last reference goes (maybe on the network thread): the writer's
    // thread ends, and with it any write of a request that was cancelled.
    run->writer->stop();

    state = run->tracker.snapshot();
    const bool whole =
        !run->firstError && std::all_of(state.segments.begin(), state.segments.end(),
                                        [](const DownloadSegment& segment) { return segment.isComplete(); });
    if (!whole) {
        const HTTPResumeState last = state;
        QCoro::Task<> saving = runBlocking([run, last] { saveQuietly(*run, last); });
        co_await saving;
    }
    // A whole file goes into place next and its record is removed: syncing it first would make
    // the download wait for the disk to take every byte (a third of a 500 MB download's time),
    // and the record saved last still claims only bytes that were synced then.
    if (run->firstError) {
        std::rethrow_exception(run->firstError);
    }
    for (const DownloadSegment& segment : state.segments) {
        if (!segment.isComplete()) {
            throw DownloadError::incomplete();
        }
    }
}

}  // namespace brimvale
