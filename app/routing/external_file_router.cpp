/*
 * Sorts files opened from outside by the ending of their name and queues the accepted ones.
 * enqueue() runs each URL through classify(), stores it with a cleaned path and announces the
 * whole batch with one new revision. The queue is then emptied either by takePDFRequests(), which
 * succeeds only when it holds nothing but PDFs, or by takePending(), which takes everything.
 * Taking does not change the revision, so observers hear of additions only.
 */
#include "app/routing/external_file_router.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace brimvale {

namespace {

struct ExtensionTarget {
    const char* extension;
    ExternalFileTarget target;
};

// Extensions must be lower case, since classify() lowers the name and then compares exactly. The
// array size has to equal the number of rows: a larger one would add entries with a null
// extension.
const std::array<ExtensionTarget, 19>& extensionTable() {
    static const std::array<ExtensionTarget, 19> table = {{
        {"pdf", ExternalFileTarget::pdf()},
        {"docx", ExternalFileTarget::canvas(CanvasToolKind::word)},
        {"xlsx", ExternalFileTarget::canvas(CanvasToolKind::excel)},
        {"xls", ExternalFileTarget::canvas(CanvasToolKind::excel)},
        {"csv", ExternalFileTarget::canvas(CanvasToolKind::excel)},
        {"tsv", ExternalFileTarget::canvas(CanvasToolKind::excel)},
        {"ods", ExternalFileTarget::canvas(CanvasToolKind::excel)},
        {"pptx", ExternalFileTarget::canvas(CanvasToolKind::powerPoint)},
        {"xmind", ExternalFileTarget::canvas(CanvasToolKind::mindMap)},
        {"mm", ExternalFileTarget::canvas(CanvasToolKind::mindMap)},
        {"opml", ExternalFileTarget::canvas(CanvasToolKind::mindMap)},
        {"bvboard", ExternalFileTarget::canvas(CanvasToolKind::whiteboard)},
        {"md", ExternalFileTarget::note()},
        {"markdown", ExternalFileTarget::note()},
        {"zip", ExternalFileTarget::archive()},
        {"7z", ExternalFileTarget::archive()},
        {"rar", ExternalFileTarget::archive()},
        {"tgz", ExternalFileTarget::archive()},
        {"gz", ExternalFileTarget::archive()},
    }};
    return table;
}

// A file URL naming another machine ("file://server/x.pdf") would otherwise be read as the local
// "/x.pdf", a different file.
bool namesThisMachine(const QUrl& url) {
    const QString host = url.host();
    return host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0;
}

QUrl standardized(const QUrl& url) {
    return QUrl::fromLocalFile(QDir::cleanPath(url.path()));
}

}  // namespace

ExternalFileRouter::ExternalFileRouter(QObject* parent) : QObject(parent) {}

ExternalFileRouter& ExternalFileRouter::shared() {
    // Never deleted, so references to it hold until the process ends.
    static ExternalFileRouter* const instance = new ExternalFileRouter;
    return *instance;
}

std::optional<ExternalFileTarget> ExternalFileRouter::classify(const QUrl& url) {
    if (!url.isValid() || url.scheme().compare(u"file", Qt::CaseInsensitive) != 0 || !namesThisMachine(url)) {
        return std::nullopt;
    }
    const QString path = url.path();
    if (path.isEmpty() || path.endsWith(u'/')) {
        return std::nullopt;
    }
    // A failed look-up (the file is gone) is not a refusal: the name still decides.
    if (QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    // Looks at the last part of the path only, so the dot in "/v1.2/readme" does not count as the
    // start of an extension.
    const QString name = path.section(u'/', -1).toLower();
    if (name.endsWith(u".tar.gz")) {
        return ExternalFileTarget::archive();
    }
    // The last dot decides: "a.pdf.bak" has the extension "bak" and is refused, while a file named
    // just ".pdf" is taken as a PDF.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        return std::nullopt;
    }
    const QString extension = name.mid(dot + 1);
    const auto& table = extensionTable();
    const auto found = std::find_if(table.begin(), table.end(), [&](const ExtensionTarget& entry) {
        return extension == QLatin1String(entry.extension);
    });
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->target;
}

QStringList ExternalFileRouter::takenNameEndings() {
    // Added by hand because classify() tests this ending outside the table; the two places must
    // stay in step.
    QStringList endings{QStringLiteral("tar.gz")};
    for (const ExtensionTarget& entry : extensionTable()) {
        endings << QString::fromLatin1(entry.extension);
    }
    return endings;
}

int ExternalFileRouter::enqueue(const QList<QUrl>& urls) {
    int count = 0;
    for (const QUrl& url : urls) {
        const auto target = classify(url);
        if (!target) {
            continue;
        }
        pending_.push_back(ExternalFileRequest{standardized(url), *target});
        ++count;
    }
    // Announced after the loop, so an observer finds the complete batch. It may empty the queue
    // during the signal, which is why the result is the separate count and not the queue's size.
    if (count > 0) {
        ++pendingRevision_;
        Q_EMIT pendingRevisionChanged(pendingRevision_);
    }
    return count;
}

std::optional<QList<QUrl>> ExternalFileRouter::takePDFRequests() {
    // std::all_of is true for an empty range, so without this test an empty queue would give an
    // empty list instead of nothing.
    if (pending_.empty()) {
        return std::nullopt;
    }
    const bool onlyPDFs = std::all_of(
        pending_.begin(), pending_.end(),
        [](const ExternalFileRequest& request) { return request.target == ExternalFileTarget::pdf(); });
    if (!onlyPDFs) {
        return std::nullopt;
    }
    QList<QUrl> urls;
    urls.reserve(static_cast<qsizetype>(pending_.size()));
    for (const auto& request : pending_) {
        urls.append(request.url);
    }
    pending_.clear();
    return urls;
}

std::vector<ExternalFileRequest> ExternalFileRouter::takePending() {
    std::vector<ExternalFileRequest> taken;
    // The swap leaves the queue empty, so files queued while the caller works through the result
    // are kept for the next call.
    taken.swap(pending_);
    return taken;
}

}  // namespace brimvale
