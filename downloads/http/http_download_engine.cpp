#include "downloads/http/http_download_engine.h"

#include "core/data_folder.h"
#include "downloads/errors/download_error.h"
#include "downloads/http/blocking_work.h"
#include "downloads/http/download_part_file.h"
#include "downloads/http/download_space_claims.h"
#include "downloads/names/download_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <memory>
#include <mutex>
#include <random>

namespace brimvale {

namespace {

const QString kDefaultFileName = QStringLiteral("download");

// A part file named by a record or a caller is only ever continued inside the destination
// folder: a damaged record must not steer writes anywhere else.
std::optional<QString> partFileInside(const QString& directory, const std::optional<QString>& candidate) {
    if (!candidate || candidate->isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo info(*candidate);
    if (!info.isFile() || info.isSymLink()) {
        return std::nullopt;
    }
    if (QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(directory).canonicalFilePath()) {
        return std::nullopt;
    }
    return info.absoluteFilePath();
}

HTTPDownloadEngine::Event startedEvent(const HTTPResumeState& state, const QString& name,
                                       const QString& partPath) {
    HTTPDownloadEngine::Event event;
    event.kind = HTTPDownloadEngine::Event::Kind::started;
    event.name = name;
    event.partPath = partPath;
    event.totalBytes = state.totalBytes;
    event.received = state.receivedBytes();
    event.segments = int(state.segments.size());
    return event;
}

void emitTo(const HTTPDownloadEngine::EventHandler& handler, const HTTPDownloadEngine::Event& event) {
    if (handler) {
        handler(event);
    }
}

bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Ends every request of a download however it leaves.
struct TransportCloser {
    HTTPTransport& transport;
    ~TransportCloser() { transport.invalidateAndCancel(); }
};

}  // namespace

HTTPDownloadEngine::HTTPDownloadEngine() : HTTPDownloadEngine(Configuration()) {}

HTTPDownloadEngine::HTTPDownloadEngine(Configuration configuration)
    : configuration_(std::move(configuration)) {}

double HTTPDownloadEngine::now() const {
    if (configuration_.uptime) {
        return configuration_.uptime();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double HTTPDownloadEngine::jitter() const {
    if (configuration_.jitter) {
        return configuration_.jitter();
    }
    static std::mutex lock;
    static std::mt19937_64 generator{std::random_device{}()};
    const std::lock_guard guard(lock);
    return std::uniform_real_distribution<double>(0.8, 1.2)(generator);
}

QCoro::Task<HTTPProbeResult> HTTPDownloadEngine::probe(QUrl url, HTTPTransport& transport,
                                                       CancellationToken cancel,
                                                       std::optional<QString> savedAs) {
    std::optional<HTTPProbeResult> headResult;
    std::exception_ptr headError;
    // One time-out for the whole check, however many requests it takes: the ranged GET has what
    // the HEAD left of it (a HEAD whose head never came used it all).
    const auto began = std::chrono::steady_clock::now();

    HTTPRequest head;
    head.url = url.toString(QUrl::FullyEncoded);
    head.method = "HEAD";
    head.timeout = configuration_.requestTimeout;
    head.headers.emplace_back("Accept-Encoding", "identity");
    std::optional<HttpResponseHead> headAnswer;
    try {
        QCoro::Task<HttpResponseHead> asking = transport.response(head, cancel);
        headAnswer = co_await asking;
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        headError = std::current_exception();
    }
    if (headAnswer) {
        if (headAnswer->statusCode >= 400) {
            headError = std::make_exception_ptr(DownloadError::http(headAnswer->statusCode));
        } else {
            HTTPProbeResult result = probeResultFrom(*headAnswer, url, savedAs);
            // A HEAD announcing 0 bytes says nothing about the size.
            if (result.contentLength == 0) {
                result.contentLength.reset();
            }
            const std::optional<QString> ranges = headerText(*headAnswer, "Accept-Ranges");
            if ((ranges && ranges->toLower() == QLatin1String("none")) || result.isHTML() ||
                (result.acceptsRanges && result.contentLength)) {
                co_return result;
            }
            headResult = result;
        }
    }

    const double left = configuration_.requestTimeout -
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (left <= 0) {
        if (headResult) {
            co_return *headResult;
        }
        throw DownloadError::wrapping(headError);
    }
    HTTPRequest ranged;
    ranged.url = head.url;
    ranged.timeout = left;
    ranged.headers.emplace_back("Range", "bytes=0-0");
    ranged.headers.emplace_back("Accept-Encoding", "identity");
    std::exception_ptr rangedError;
    try {
        QCoro::Task<HttpResponseHead> asking = transport.response(ranged, cancel);
        const HttpResponseHead answer = co_await asking;
        if (answer.statusCode < 400) {
            HTTPProbeResult result = probeResultFrom(answer, url, savedAs);
            if (headResult) {
                if (!result.contentLength) {
                    result.contentLength = headResult->contentLength;
                }
                if (!result.etag) {
                    result.etag = headResult->etag;
                }
                if (!result.lastModified) {
                    result.lastModified = headResult->lastModified;
                }
            }
            co_return result;
        }
        rangedError = std::make_exception_ptr(DownloadError::http(answer.statusCode));
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        rangedError = std::current_exception();
    }
    if (headResult) {
        co_return *headResult;
    }
    throw DownloadError::wrapping(headError ? headError : rangedError);
}

QCoro::Task<HTTPDownloadEngine::FetchResult> HTTPDownloadEngine::fetch(QUrl url, std::int64_t limit,
                                                                       CancellationToken cancel) {
    HTTPTransport transport(configuration_.transport);
    const TransportCloser closer{transport};
    // Filled on a transfer thread, read here once the transfer has ended.
    auto result = std::make_shared<FetchResult>();
    auto gotHead = std::make_shared<bool>(false);
    HTTPRequest request;
    request.url = url.toString(QUrl::FullyEncoded);
    request.timeout = configuration_.requestTimeout;
    HTTPTransport::ResponseHandler onHead = [result, gotHead, limit](const HttpResponseHead& head) {
        if (head.statusCode >= 400) {
            throw DownloadError::http(head.statusCode);
        }
        const HTTPProbeResult seen = probeResultFrom(head, QUrl(head.url));
        if (head.statusCode != 206 && seen.contentLength.value_or(-1) > limit) {
            throw DownloadError::pageTooLarge();
        }
        result->head = head;
        *gotHead = true;
        return true;
    };
    HTTPTransport::DataHandler onChunk = [result, limit](const QByteArray& chunk) {
        if (std::int64_t(result->body.size()) + chunk.size() > limit) {
            throw DownloadError::pageTooLarge();
        }
        result->body.append(chunk);
        return true;
    };
    QCoro::Task<> work = transport.stream(request, std::move(onHead), std::move(onChunk), cancel);
    co_await work;
    if (!*gotHead) {
        throw DownloadError::invalidResponse();
    }
    FetchResult fetched = std::move(*result);
    co_return fetched;
}

QCoro::Task<QString> HTTPDownloadEngine::download(Job job, EventHandler onEvent, CancellationToken cancel) {
    HTTPTransport transport(configuration_.transport);
    const TransportCloser closer{transport};

    std::optional<HTTPResumeState> record = HTTPResumeState::load(job.statePath);
    // A name chosen already decides, with the answer, whether a content coding is the file's own.
    const std::optional<QString> chosen = job.name ? job.name : record ? record->name : std::nullopt;
    std::optional<HTTPProbeResult> given = job.probe;
    if (!given) {
        QCoro::Task<HTTPProbeResult> probing = probe(job.url, transport, cancel, chosen);
        given = co_await probing;
    }
    const HTTPProbeResult probed = *given;
    QString name = chosen ? *chosen : probed.suggestedName;
    name = DownloadFileName::sanitize(name, kDefaultFileName);

    ensureFolder(job.directory, kSharedFolderMode);
    const QString directory = QFileInfo(job.directory).absoluteFilePath();

    std::optional<QString> candidate = job.partPath;
    if (!candidate && record && record->partURL) {
        candidate = record->partURL->toLocalFile();
    }
    const std::optional<QString> existing = partFileInside(directory, candidate);
    const bool continued = existing && record && record->matches(probed);

    const QString partPath =
        existing ? *existing : DownloadPartFile::reserve(directory, name + QStringLiteral(".part"));
    const int connections = std::clamp(job.connections, 1, 16);
    HTTPResumeState state;
    if (continued) {
        state = *record;
        state.partURL = QUrl::fromLocalFile(partPath);
        state.name = name;
    } else {
        state.url = probed.url;
        state.partURL = QUrl::fromLocalFile(partPath);
        state.name = name;
        state.totalBytes = probed.contentLength;
        state.acceptsRanges = probed.acceptsRanges;
        state.etag = probed.etag;
        state.lastModified = probed.lastModified;
        const bool split = probed.contentLength && probed.acceptsRanges;
        state.segments =
            planSegments(probed.contentLength, split ? connections : 1, configuration_.minimumSegmentBytes);
        const HTTPResumeState fresh = state;
        const QString statePath = job.statePath;
        const bool reserved = !existing;
        QCoro::Task<> preparing = runBlocking([fresh, statePath, partPath, reserved] {
            try {
                fresh.save(statePath);
                DownloadPartFile::prepare(partPath, fresh.totalBytes);
            } catch (...) {
                // Nothing was received into the part file reserved for this run: it goes, so a
                // later attempt leaves no empty file beside the one it finishes.
                if (reserved) {
                    QFile::remove(partPath);
                }
                throw;
            }
        });
        co_await preparing;
    }

    // The whole rest must fit, beside what the downloads already running there still need, and
    // the volume keeps its reserve besides. The rest is what the part file has not taken yet: its
    // holes, as the writer counts them later. The claim is made in the same turn of the event
    // loop as the check, so a download started beside this one counts it.
    DownloadSpaceClaims::Claim claim;
    try {
        std::optional<std::int64_t> rest;
        if (state.totalBytes) {
            rest = std::max<std::int64_t>(0, *state.totalBytes - DownloadPartFile(partPath).allocatedBytes());
        }
        DownloadPartFile::ensureFreeSpace(directory, rest, configuration_.writer.freeSpaceReserve,
                                          DownloadSpaceClaims::othersNeed(directory, partPath));
        claim = DownloadSpaceClaims::claim(partPath, state.totalBytes);
    } catch (...) {
        if (!existing) {
            QFile::remove(partPath);
        }
        throw;
    }
    if (continued) {
        // A new record was saved just above as it stands; a continued one is saved here first.
        const HTTPResumeState current = state;
        const QString statePath = job.statePath;
        QCoro::Task<> saving = runBlocking([current, statePath] { current.save(statePath); });
        co_await saving;
    }
    emitTo(onEvent, startedEvent(state, name, partPath));

    std::exception_ptr failure;
    try {
        QString keptCoding;
        int restarts = 0;
        for (;;) {
            bool restart = false;
            std::optional<KeepAsSent> keep;
            QCoro::Task<> running = runSegments(state, partPath, transport, job.statePath, onEvent, cancel);
            try {
                co_await running;
            } catch (const RestartRequired&) {
                restart = true;
            } catch (const KeepAsSent& kept) {
                keep = kept;
            }
            if (!restart && !keep) {
                break;
            }
            if (keep) {
                if (!keptCoding.isEmpty()) {
                    throw DownloadError::invalidResponse();  // a kept body is never unpacked
                }
                keptCoding = keep->coding();
                name = name + u'.' + keep->extension();
            } else if (restarts == 2) {
                throw DownloadError::invalidResponse();
            } else {
                ++restarts;
            }
            QCoro::Task<HTTPProbeResult> probing = probe(job.url, transport, cancel, name);
            const HTTPProbeResult fresh = co_await probing;
            HTTPResumeState again;
            again.url = fresh.url;
            again.partURL = QUrl::fromLocalFile(partPath);
            again.name = name;
            again.totalBytes = fresh.contentLength;
            again.etag = fresh.etag;
            again.lastModified = fresh.lastModified;
            if (keep) {
                // The packed bytes are the file now: their length and ranges are its own.
                again.acceptsRanges = fresh.acceptsRanges;
                const bool split = fresh.contentLength && fresh.acceptsRanges;
                again.segments = planSegments(fresh.contentLength, split ? connections : 1,
                                              configuration_.minimumSegmentBytes);
            } else {
                again.acceptsRanges = false;  // from zero, in one piece, without a Range header
                again.segments = planSegments(fresh.contentLength, 1, 1024 * 1024);
            }
            state = again;
            state.save(job.statePath);
            DownloadPartFile::prepare(partPath, state.totalBytes);
            claim = DownloadSpaceClaims::claim(partPath, state.totalBytes);
            Event started = startedEvent(state, name, partPath);
            started.keptCoding = keptCoding;
            emitTo(onEvent, started);
        }

        const std::int64_t finalSize = state.totalBytes.value_or(state.receivedBytes());
        DownloadPartFile file(partPath);
        if (file.size() < finalSize) {
            throw DownloadError::incomplete();
        }
        file.truncate(finalSize);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Bytes that a later attempt would fetch again from the first one are worth nothing: a
        // part file of a download the server does not serve in ranges goes with its record
        // (after a pause too it would start over, but a paused entry keeps what it shows).
        if (!isCancellation(failure) && !state.acceptsRanges) {
            QFile::remove(partPath);
            QFile::remove(job.statePath);
        }
        std::rethrow_exception(failure);
    }
    const std::int64_t finalSize = state.totalBytes.value_or(state.receivedBytes());
    Event done;
    done.kind = Event::Kind::progress;
    done.received = finalSize;
    done.totalBytes = finalSize;
    done.connections = 0;
    emitTo(onEvent, done);
    const QString finalPath = DownloadPartFile::moveIntoPlace(partPath, directory, name);
    QFile::remove(job.statePath);
    co_return finalPath;
}

}  // namespace brimvale
