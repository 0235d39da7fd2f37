#pragma once

#include "downloads/model/download_item.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace brimvale {

class DownloadHelperProcess;

// One progress report of yt-dlp, as its progress template prints it.
struct YTDLPProgress {
    QString status;
    std::optional<std::int64_t> downloaded;
    std::optional<std::int64_t> total;
    std::optional<double> speed;
    std::optional<double> eta;
    std::optional<int> playlistIndex;
    std::optional<int> playlistCount;

    bool operator==(const YTDLPProgress&) const = default;
};

// One output line of a yt-dlp download, classified by the markers its command line asks for.
struct YTDLPLine {
    struct Postprocess {
        QString status;
        QString name;
        bool operator==(const Postprocess&) const = default;
    };
    struct File {
        QString path;
        bool operator==(const File&) const = default;
    };
    struct Error {
        QString message;
        bool operator==(const Error&) const = default;
    };
    struct Other {
        bool operator==(const Other&) const = default;
    };
    std::variant<YTDLPProgress, Postprocess, File, Error, Other> value;

    bool operator==(const YTDLPLine&) const = default;

    static YTDLPLine parsing(const QString& line);
    // yt-dlp (up to at least 2023.03) prints its post-processing template without a line end, so
    // one read line may hold several "BVPOST " reports followed by whatever came next on
    // standard error. Cuts such a line into the lines it stands for; any other line is itself.
    static QStringList separated(const QString& line);
};

// The folders, output template and choices of one yt-dlp download's command line.
struct YTDLPDownloadCommand {
    QString link;
    QString doneFolder;
    QString workFolder;
    QString archiveFile;
    bool wholePlaylist = false;
    VideoDownloadQuality quality = VideoDownloadQuality::best;
    std::optional<QString> ffmpeg;
};

// The state of one yt-dlp download: every output line folded into a snapshot that the queue
// copies while the process runs and once after it ended. handle() may be called from several
// threads; the run never starts, signals or waits for the process.
class YTDLPRun {
public:
    struct Snapshot {
        std::optional<YTDLPProgress> progress;
        std::optional<QString> postprocessor;
        QStringList files;
        QStringList errors;
        QStringList tail;
        int finishedItems = 0;

        bool operator==(const Snapshot&) const = default;
        // The text for a run that exited with the non-zero `status`.
        QString failureMessage(int status) const;
    };

    explicit YTDLPRun(std::shared_ptr<DownloadHelperProcess> process);

    const std::shared_ptr<DownloadHelperProcess>& process() const { return process_; }
    void handle(const QString& line, bool isStandardError);
    Snapshot snapshot() const;

    static const QString& progressTemplate();
    static QStringList formatArguments(VideoDownloadQuality quality, bool hasFFmpeg);
    // The arguments after the executable, ending with "--" and the link.
    static QStringList downloadArguments(const YTDLPDownloadCommand& command);

private:
    std::shared_ptr<DownloadHelperProcess> process_;
    mutable std::mutex lock_;
    Snapshot state_;
};

}  // namespace brimvale
