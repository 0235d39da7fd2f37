/*
 * Asks yt-dlp for a link's metadata as one JSON document and turns it into a VideoInfo. probe()
 * starts the tool along with a detached watchdog that interrupts it after the time-out, and
 * gathers standard output and the last error lines while it runs. Exit status 0 leads to decode(),
 * any other to an exception worded by failureMessage(). Cancellation is checked before the status,
 * since an interrupted process also ends with a failure.
 */
#include "downloads/ytdlp/ytdlp_video_probe.h"

#include "core/cancellable_sleep.h"
#include "core/json.h"
#include "core/launch.h"
#include "downloads/errors/download_error.h"
#include "downloads/tools/download_helper_process.h"
#include "downloads/tools/download_tools.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace brimvale::YtDlpVideoProbe {

namespace {

// Tested before a line is added, so the last accepted line may run past it. Later lines are
// dropped.
constexpr qsizetype kMaxOutputBytes = 64 * 1024 * 1024;

std::optional<QString> stringOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? std::optional<QString>(QString::fromStdString(it->get<std::string>()))
                                                 : std::nullopt;
}

// Reads 64 bits first so that the range can be tested before narrowing: 3000000000 counts as
// absent instead of wrapping. A number written with a fraction, such as 12.0, is no integer here.
std::optional<int> integerOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    const auto value = it->get<std::int64_t>();
    return value >= INT_MIN && value <= INT_MAX ? std::optional<int>(int(value)) : std::nullopt;
}

// Removes blanks and tabs only, and text made of nothing else becomes empty.
QString trimmedBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t')) {
        ++first;
    }
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t')) {
        --last;
    }
    return text.mid(first, last - first);
}

QString cutAt(const QString& text, const char* marker) {
    const qsizetype at = text.indexOf(QLatin1String(marker));
    return at >= 0 ? text.left(at) : text;
}

// Stops the probe when its time is up; does nothing once cancelled.
QCoro::Task<> watchdog(std::shared_ptr<DownloadHelperProcess> process, double timeout, CancellationToken stop) {
    // The time-out is in seconds, so 0.2 becomes 200 ms. The coroutine holds its own shared
    // pointer, which keeps the process object alive even if probe() has already returned.
    QCoro::Task<> waiting = sleepFor(std::chrono::milliseconds(qint64(timeout * 1000)), stop);
    co_await waiting;
    process->interrupt(3);
}

}  // namespace

// "ERROR: [youtube] abc123: Video unavailable. Please report this issue on github" loses the
// prefix, then the tag, then the id and last the advice, leaving "Video unavailable".
QString cleanedErrorMessage(const QString& line) {
    QString text = line;
    if (text.startsWith(QLatin1String("ERROR:"))) {
        text.remove(0, 6);
    }
    text = trimmedBlanks(text);
    if (text.startsWith(u'[') && text.contains(u']')) {
        text = trimmedBlanks(text.mid(text.indexOf(u']') + 1));
        const qsizetype colon = text.indexOf(QLatin1String(": "));
        // An id is a single word. Text with a blank before its first ": " is part of the message
        // and stays.
        if (colon >= 0 && !text.left(colon).contains(u' ')) {
            text = text.mid(colon + 2);
        }
    }
    text = cutAt(text, " (caused by ");
    text = cutAt(text, "; please report this issue");
    text = cutAt(text, ". Please report this issue");
    return trimmedBlanks(text);
}

// Searches from the newest line back, in two passes, so that an error wins over plain lines
// printed after it. With no lines, or warnings alone, the status is all there is to report.
QString failureMessage(const QStringList& lines, int status) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].startsWith(QLatin1String("ERROR:"))) {
            return cleanedErrorMessage(lines[i]);
        }
    }
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (!lines[i].startsWith(QLatin1String("WARNING:"))) {
            return lines[i];
        }
    }
    return QStringLiteral("yt-dlp exited with status %1.").arg(status);
}

VideoInfo decode(const QByteArray& dumpJSON) {
    const nlohmann::json document = json::parse(dumpJSON);
    // Text that is not JSON has already thrown in json::parse; this catches valid JSON of another
    // kind, such as "[]".
    if (!document.is_object()) {
        throw DownloadError::invalidResponse();
    }
    VideoInfo info;
    info.title = stringOf(document, "title");
    if (!info.title) {
        info.title = stringOf(document, "fulltitle");
    }
    if (const auto duration = document.find("duration"); duration != document.end() && duration->is_number()) {
        info.duration = duration->get<double>();
    }
    info.uploader = stringOf(document, "uploader");
    if (!info.uploader) {
        info.uploader = stringOf(document, "channel");
    }
    info.isPlaylist = stringOf(document, "_type") == QLatin1String("playlist");
    if (info.isPlaylist) {
        info.entryCount = integerOf(document, "playlist_count");
        // The entries are counted only when playlist_count gave nothing.
        if (const auto entries = document.find("entries"); !info.entryCount && entries != document.end() && entries->is_array()) {
            info.entryCount = int(entries->size());
        }
    }
    if (const auto formats = document.find("formats"); formats != document.end() && formats->is_array()) {
        for (const nlohmann::json& format : *formats) {
            // "none" marks a format without a picture. A format that does not name its codec is
            // still considered.
            if (!format.is_object() || stringOf(format, "vcodec") == QLatin1String("none")) {
                continue;
            }
            if (const std::optional<int> height = integerOf(format, "height")) {
                // value_or() lets the first height found stand as the maximum.
                info.maxHeight = std::max(info.maxHeight.value_or(*height), *height);
            }
        }
    }
    if (!info.maxHeight) {
        info.maxHeight = integerOf(document, "height");
    }
    return info;
}

QCoro::Task<VideoInfo> probe(QString executable, QString link, double timeout, CancellationToken cancel) {
    auto process = std::make_shared<DownloadHelperProcess>(
        executable,
        QStringList{"--ignore-config", "--dump-single-json", "--no-warnings", "--flat-playlist", "--no-playlist", "--", link},
        DownloadTools::childEnvironment(DownloadTools::processEnvironment()));
    CancellationSource stopWatchdog;
    launch(watchdog(process, timeout, stopWatchdog.token()), [](std::exception_ptr) {});
    // The destructor cancels the watchdog on every way out, exceptions included. Otherwise it
    // would sleep on and interrupt a process that had already ended.
    struct StopOnExit {
        CancellationSource source;
        ~StopOnExit() { source.cancel(); }
    } stopOnExit{stopWatchdog};

    // Shared ownership, because the handler is moved into the process and may outlive this
    // coroutine's locals.
    auto output = std::make_shared<QByteArray>();
    auto errors = std::make_shared<QStringList>();
    DownloadHelperProcess::LineHandler onLine = [output, errors](const QString& line, bool fromError) {
        if (fromError) {
            errors->append(line);
            // Keeps the newest 20 lines, the end from which failureMessage() searches.
            while (errors->size() > 20) {
                errors->removeFirst();
            }
        } else if (output->size() < kMaxOutputBytes) {
            output->append(line.toUtf8());
        }
    };
    QCoro::Task<int> running = process->run(std::move(onLine), cancel);
    const int status = co_await running;
    // Has to come before isStopping() is asked: cancelling stops the process too and would
    // otherwise be reported as a time-out.
    cancel.throwIfCancelled();
    if (status == 0) {
        const VideoInfo info = decode(*output);
        co_return info;
    }
    // With cancellation ruled out, a process that is stopping was interrupted by the watchdog. A
    // run that still ended with status 0 has been decoded above.
    if (process->isStopping()) {
        throw DownloadError::tool(QStringLiteral("Timed out while reading video information."));
    }
    throw DownloadError::tool(failureMessage(*errors, status));
}

}  // namespace brimvale::YtDlpVideoProbe
