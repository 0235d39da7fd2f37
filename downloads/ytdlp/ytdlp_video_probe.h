#pragma once

#include "core/cancellation_token.h"
#include "downloads/model/download_item.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What a video link holds, asked of yt-dlp before it is queued: title, length, uploader,
// playlist size and the tallest picture. The probe is interrupted (SIGINT, SIGTERM, SIGKILL
// three seconds apart) when it runs past its time-out or `cancel` fires.
namespace YtDlpVideoProbe {

// Throws DownloadError::tool ("Timed out while reading video information.", yt-dlp's own
// error, or its exit status), DownloadError::invalidResponse, JsonError for output that is not
// JSON, and CancellationError.
QCoro::Task<VideoInfo> probe(QString executable, QString link, double timeout, CancellationToken cancel = {});

// yt-dlp's --dump-single-json document as VideoInfo; mistyped members count as absent.
VideoInfo decode(const QByteArray& dumpJSON);

// The failure text of a probe that exited with `status`, from its last standard-error lines.
QString failureMessage(const QStringList& lines, int status);

// A yt-dlp "ERROR:" line without its prefix, extractor tag, video id and report-this advice.
QString cleanedErrorMessage(const QString& line);

}  // namespace YtDlpVideoProbe

}  // namespace brimvale
