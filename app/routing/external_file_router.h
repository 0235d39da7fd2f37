#pragma once

#include "canvas/canvas_tool_kind.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace brimvale {


// The tool a file opened from outside belongs to. `canvasKind` is set only for `canvas`.
struct ExternalFileTarget {
    enum class Kind { canvas, pdf, note, archive };

    Kind kind = Kind::pdf;
    std::optional<CanvasToolKind> canvasKind;

    static ExternalFileTarget canvas(CanvasToolKind tool) { return {Kind::canvas, tool}; }
    static ExternalFileTarget pdf() { return {Kind::pdf, std::nullopt}; }
    static ExternalFileTarget note() { return {Kind::note, std::nullopt}; }
    static ExternalFileTarget archive() { return {Kind::archive, std::nullopt}; }

    friend bool operator==(const ExternalFileTarget&, const ExternalFileTarget&) = default;
};

// One accepted file: its URL with "." and ".." resolved, and its tool.
struct ExternalFileRequest {
    QUrl url;
    ExternalFileTarget target;

    friend bool operator==(const ExternalFileRequest&, const ExternalFileRequest&) = default;
};

// Decides by name which tool a file opened from outside belongs to and keeps the accepted files
// until a window takes them. One per process, main thread only. Observers react to
// `pendingRevision`, never to the queue itself.
class ExternalFileRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 pendingRevision READ pendingRevision NOTIFY pendingRevisionChanged)

public:
    explicit ExternalFileRouter(QObject* parent = nullptr);

    // The process-wide router, made on first use.
    static ExternalFileRouter& shared();

    // Queues the URLs that a tool takes, in order, and returns how many it took. The revision
    // goes up by one for the whole call when at least one was taken. Nothing is merged: a file
    // given twice is queued twice.
    int enqueue(const QList<QUrl>& urls);

    // When the queue is not empty and holds only PDFs: their URLs in queue order, and the queue
    // is emptied. Otherwise nothing, and the queue is left alone.
    std::optional<QList<QUrl>> takePDFRequests();

    // The queued files, oldest first.
    const std::vector<ExternalFileRequest>& pending() const { return pending_; }

    // Reads the whole queue and empties it in the same step; the main window's content hands
    // each file to its tool.
    std::vector<ExternalFileRequest> takePending();

    qint64 pendingRevision() const { return pendingRevision_; }

    // The tool a URL belongs to, or nothing for non-file URLs, folders and unknown extensions.
    static std::optional<ExternalFileTarget> classify(const QUrl& url);
    // Every name ending a tool takes ("pdf", "tar.gz"), lower case, for the desktop entry's check.
    static QStringList takenNameEndings();

Q_SIGNALS:
    void pendingRevisionChanged(qint64 revision);

private:
    std::vector<ExternalFileRequest> pending_;
    qint64 pendingRevision_ = 0;
};

}  // namespace brimvale
