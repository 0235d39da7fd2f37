/*
 * Builds the command line for a yt-dlp download and turns the lines the tool prints back into
 * state. The BVPROG, BVPOST and BVFILE markers join the two halves: the arguments ask for them and
 * YTDLPLine::parsing looks for them, so a template and its parser must change together.
 * YTDLPRun::handle splits a line with separated, classifies each piece with parsing and updates
 * state_ under lock_. A reader takes a copy with snapshot and asks that copy for the failure
 * message.
 */
#include "downloads/ytdlp/ytdlp_run.h"

#include "downloads/ytdlp/ytdlp_video_probe.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace brimvale {

namespace {

// Limits the kept errors and the kept tail lines separately; the list of files is not limited.
constexpr qsizetype kRunWindow = 5;

// The blank at the end belongs to each marker, and parsing cuts the marker off by its size, so the
// first field starts without a blank.
const QLatin1String kProgressMarker("BVPROG ");
const QLatin1String kPostprocessMarker("BVPOST ");
const QLatin1String kFileMarker("BVFILE ");

// A field of the progress template as a number: decimal notation only, so yt-dlp's "NA" and
// texts such as "nan" or "inf" are absent.
std::optional<double> progressNumber(const QString& field) {
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    qsizetype first = 0;
    qsizetype last = field.size();
    while (first < last && (field[first] == u' ' || field[first] == u'\t')) {
        ++first;
    }
    while (last > first && (field[last - 1] == u' ' || field[last - 1] == u'\t')) {
        --last;
    }
    const QString text = field.mid(first, last - first);
    if (!decimal.match(text).hasMatch()) {
        return std::nullopt;
    }
    const double value = text.toDouble();
    // The pattern admits a number too large for a double, such as "1e999"; it converts to infinity
    // and counts as absent.
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Truncated toward zero; a number outside the integer's range is absent rather than wrapped.
template <typename Integer>
std::optional<Integer> progressInteger(const QString& field) {
    const std::optional<double> number = progressNumber(field);
    if (!number) {
        return std::nullopt;
    }
    const double truncated = std::trunc(*number);
    // The upper bound as a double rounds up to 2^63 for 64-bit integers, so it is excluded.
    if (truncated < double(std::numeric_limits<Integer>::min()) ||
        truncated >= double(std::numeric_limits<Integer>::max())) {
        return std::nullopt;
    }
    return Integer(truncated);
}

void keepLast(QStringList& list, const QString& entry) {
    list.append(entry);
    while (list.size() > kRunWindow) {
        list.removeFirst();
    }
}

}  // namespace

// Markers count only at the very start of the line. For example, "BVPROG
// downloading|1024|NA|4096|512.5|6|NA|NA" gives 1024 bytes downloaded, a total of 4096 from the
// estimate, a speed of 512.5, an eta of 6 and no playlist numbers.
YTDLPLine YTDLPLine::parsing(const QString& line) {
    if (line.startsWith(kProgressMarker)) {
        const QStringList fields = line.mid(kProgressMarker.size()).split(u'|');
        // The first six fields are required; the two playlist fields after them may be missing.
        if (fields.size() < 6) {
            return {Other{}};
        }
        YTDLPProgress progress;
        progress.status = fields[0];
        progress.downloaded = progressInteger<std::int64_t>(fields[1]);
        progress.total = progressInteger<std::int64_t>(fields[2]);
        // The estimate steps in only when the exact total is not a number at all. A total that is
        // a number but does not fit the integer stays absent.
        if (!progressNumber(fields[2])) {
            progress.total = progressInteger<std::int64_t>(fields[3]);
        }
        progress.speed = progressNumber(fields[4]);
        progress.eta = progressNumber(fields[5]);
        if (fields.size() > 6) {
            progress.playlistIndex = progressInteger<int>(fields[6]);
        }
        if (fields.size() > 7) {
            progress.playlistCount = progressInteger<int>(fields[7]);
        }
        return {progress};
    }
    if (line.startsWith(kPostprocessMarker)) {
        const QString rest = line.mid(kPostprocessMarker.size());
        const qsizetype bar = rest.indexOf(u'|');
        QStringList pieces = bar < 0 ? QStringList{rest} : QStringList{rest.left(bar), rest.mid(bar + 1)};
        // With empty pieces gone, value() supplies an empty string for what is missing, so "BVPOST
        // started" has a status and an empty name.
        pieces.removeAll(QString());
        return {Postprocess{pieces.value(0), pieces.value(1)}};
    }
    if (line.startsWith(kFileMarker)) {
        return {File{line.mid(kFileMarker.size())}};
    }
    if (line.startsWith(QLatin1String("ERROR:"))) {
        return {Error{YtDlpVideoProbe::cleanedErrorMessage(line)}};
    }
    return {Other{}};
}

// Post-processor reports can arrive with the next output joined to them. "BVPOST
// started|MergerBVPOST finished|Merger" comes back as two lines, and a line that does not begin
// with BVPOST comes back whole. Joining the pieces gives the input again.
QStringList YTDLPLine::separated(const QString& line) {
    QStringList lines;
    QString rest = line;
    while (rest.startsWith(kPostprocessMarker)) {
        const qsizetype bar = rest.indexOf(u'|');
        if (bar < 0) {
            break;
        }
        // A post-processor's name is a plain word, so the next report, a warning, an error or a
        // bracketed message ends it.
        qsizetype end = rest.size();
        for (const QLatin1String next : {kPostprocessMarker, QLatin1String("ERROR:"), QLatin1String("WARNING:"),
                                         QLatin1String("[")}) {
            const qsizetype at = rest.indexOf(next, bar + 1);
            // Keeps the nearest of the possible ends. The search starts after the bar, so each cut
            // removes at least the marker and the loop comes to an end.
            if (at >= 0 && at < end) {
                end = at;
            }
        }
        if (end == rest.size()) {
            break;
        }
        lines.append(rest.left(end));
        rest = rest.mid(end);
    }
    lines.append(rest);
    return lines;
}

// Prefers the newest error, then the newest kept line that is not a warning, and names the exit
// status only when neither exists.
QString YTDLPRun::Snapshot::failureMessage(int status) const {
    if (!errors.isEmpty()) {
        return errors.last();
    }
    for (auto it = tail.crbegin(); it != tail.crend(); ++it) {
        if (!it->startsWith(QLatin1String("WARNING:"))) {
            return *it;
        }
    }
    return QStringLiteral("yt-dlp exited with status %1.").arg(status);
}

YTDLPRun::YTDLPRun(std::shared_ptr<DownloadHelperProcess> process) : process_(std::move(process)) {}

void YTDLPRun::handle(const QString& line, bool isStandardError) {
    for (const QString& piece : YTDLPLine::separated(line)) {
        const YTDLPLine classified = YTDLPLine::parsing(piece);
        // Taken for each piece after parsing, so the lock is held only while the state changes. A
        // snapshot may fall between two pieces of one line.
        const std::lock_guard guard(lock_);
        if (const auto* progress = std::get_if<YTDLPProgress>(&classified.value)) {
            state_.progress = *progress;
            // New progress means a transfer is running, so the post-processor reported earlier no
            // longer applies.
            state_.postprocessor.reset();
        } else if (const auto* post = std::get_if<YTDLPLine::Postprocess>(&classified.value)) {
            if (post->status == QLatin1String("finished")) {
                state_.postprocessor.reset();
            } else {
                state_.postprocessor = post->name;
            }
        } else if (const auto* file = std::get_if<YTDLPLine::File>(&classified.value)) {
            // Only standard output carries the file lines; standard error also holds text the
            // tool echoes from the page, which could name any file.
            if (isStandardError) {
                keepLast(state_.tail, piece);
                continue;
            }
            state_.files.append(file->path);
            ++state_.finishedItems;
        } else if (const auto* error = std::get_if<YTDLPLine::Error>(&classified.value)) {
            // A bare "ERROR:" says nothing: the failure keeps the words of another line.
            if (!error->message.isEmpty()) {
                keepLast(state_.errors, error->message);
            }
        } else if (isStandardError) {
            keepLast(state_.tail, piece);
        }
    }
}

// Returns a copy, so later calls of handle do not change what the caller holds.
YTDLPRun::Snapshot YTDLPRun::snapshot() const {
    const std::lock_guard guard(lock_);
    return state_;
}

// The order of the fields is the order of the indexes in YTDLPLine::parsing, from 0 for the status
// to 7 for the number of entries. "download:" tells yt-dlp which template this is and is not
// printed.
const QString& YTDLPRun::progressTemplate() {
    static const QString text = QStringLiteral(
        "download:BVPROG %(progress.status)s|%(progress.downloaded_bytes)s|%(progress.total_bytes)s|"
        "%(progress.total_bytes_estimate)s|%(progress.speed)s|%(progress.eta)s|%(info.playlist_index)s|"
        "%(info.n_entries)s");
    return text;
}

// yt-dlp needs ffmpeg to merge separate video and audio streams ("bv*+ba"), so without it the
// video choices ask for a single file that holds both ("b"). A slash separates alternatives tried
// from left to right.
QStringList YTDLPRun::formatArguments(VideoDownloadQuality quality, bool hasFFmpeg) {
    switch (quality) {
    case VideoDownloadQuality::best:
        return hasFFmpeg ? QStringList{"-f", "bv*+ba/b"} : QStringList{"-f", "b"};
    // The last "/b" drops the height limit, so a video offered only above 1080 lines is still
    // downloaded.
    case VideoDownloadQuality::upTo1080:
        return hasFFmpeg ? QStringList{"-f", "bv*[height<=1080]+ba/b[height<=1080]/b"}
                         : QStringList{"-f", "b[height<=1080]/b"};
    // The sort order puts H.264 ahead of resolution, so a smaller H.264 stream is preferred to a
    // larger one in another codec.
    case VideoDownloadQuality::mp4:
        return hasFFmpeg ? QStringList{"-f", "bv*+ba/b", "-S", "vcodec:h264,res,acodec:aac", "--merge-output-format",
                                       "mp4"}
                         : QStringList{"-f", "b[ext=mp4]/b"};
    case VideoDownloadQuality::audioM4A:
        return hasFFmpeg ? QStringList{"-f", "ba[ext=m4a]/ba/b", "-x", "--audio-format", "m4a"}
                         : QStringList{"-f", "ba[ext=m4a]/ba"};
    case VideoDownloadQuality::audioMP3:
        return {"-f", "ba/b", "-x", "--audio-format", "mp3", "--audio-quality", "0"};
    }
    return {};
}

// --print makes yt-dlp quiet, so --progress is needed to keep the reports coming, and --newline
// puts each on its own line for handle. The file line is printed after the move, so it carries the
// final path and not the one in the work folder. The "B" limits in the name patterns count bytes,
// which keeps long titles in non-Latin scripts within file-name limits.
QStringList YTDLPRun::downloadArguments(const YTDLPDownloadCommand& command) {
    // A yt-dlp.conf in the working folder or the run's "done" folder (yt-dlp's home path) would
    // otherwise be read, and could switch certificate checks off.
    QStringList arguments{"--ignore-config", "--newline", "--progress", "--progress-template", progressTemplate(), "--progress-template",
                          "postprocess:BVPOST %(progress.status)s|%(progress.postprocessor)s", "--print",
                          "after_move:BVFILE %(filepath)s", "-P", command.doneFolder, "-P",
                          "temp:" + command.workFolder, "-o",
                          command.wholePlaylist ? QStringLiteral("%(playlist_title,playlist_id|Playlist).120B/"
                                                                 "%(playlist_index|0)03d - %(title).150B [%(id)s].%(ext)s")
                                                : QStringLiteral("%(title).180B [%(id)s].%(ext)s"),
                          "--no-mtime", "--continue", command.wholePlaylist ? "--yes-playlist" : "--no-playlist",
                          "--download-archive", command.archiveFile};
    if (command.ffmpeg) {
        arguments << "--ffmpeg-location" << *command.ffmpeg;
    }
    arguments << formatArguments(command.quality, command.ffmpeg.has_value());
    // The link must stay last: after "--" yt-dlp reads it as an address even when it begins with a
    // dash.
    arguments << "--" << command.link;
    return arguments;
}

}  // namespace brimvale
