/*
 * Turns a web link in the queue into a list of the files it names, and turns the user's picks into
 * queue entries. scanPage fetches the page, has it parsed in the background and stores the scan in
 * pages_, then asks for a prompt and starts a run of HEAD requests whose sizes land in
 * resourceSizes_. downloadResources and savePage later work from that stored scan without fetching
 * the page again. The coroutines can outlive the model, so after waiting they check that it still
 * exists before touching its state.
 */
#include "downloads/queue/downloads_model.h"

#include "core/error.h"
#include "core/launch.h"
#include "downloads/errors/download_error.h"
#include "downloads/links/download_link.h"
#include "downloads/names/download_file_name.h"
#include "downloads/queue/download_origin_mark.h"
#include "downloads/queue/downloads_background.h"
#include "downloads/web/web_page_link_scanner.h"
#include "downloads/web/web_page_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include <qcoro/qcorofuture.h>

namespace brimvale {

namespace {

// Pages larger than this are refused: a big file labelled as a page costs little to scan.
constexpr std::int64_t kLargestPage = 5 * 1024 * 1024;
// How many files of one page are measured, how many requests run at once, and how long each
// may go without an answer.
constexpr int kMeasuredFiles = 80;
constexpr int kSizeProbesInFlight = 6;
constexpr double kSizeProbeTimeout = 10;

// An exception_ptr can only be examined by rethrowing it. The pointer must not be null, so
// scanPage tests it before calling this.
bool endedByCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<QUrl> pageAddress(const QString& source) {
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        return std::nullopt;
    }
    return url;
}

// Header names are compared without regard to case, and the first match wins when a header is
// repeated. An absent header gives nullopt, while a header sent with no value gives an empty
// string.
std::optional<QString> headerValue(const HttpHeaderLines& headers, const QString& name) {
    for (const auto& [key, value] : headers) {
        if (QString::fromLatin1(key).compare(name, Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(value);
        }
    }
    return std::nullopt;
}

// Writes the bytes to a new file, never over an existing one.
bool writeNewFile(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes the check and the creation one step: if another process takes the name after
    // savePage looked for a free one, open fails instead of replacing that file.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    qsizetype written = 0;
    // write may take fewer bytes than offered: if 4 of 10 are written, the next round starts at
    // offset 4 with 6 left. Empty input skips the loop and leaves an empty file, which counts as
    // success.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A result of zero counts as failure too, since retrying it could loop forever. The
        // partial file is removed so that its name is free again.
        if (n <= 0) {
            ::close(fd);
            ::unlink(native.constData());
            return false;
        }
        written += n;
    }
    // Some file systems report a failed write only at close, so its result decides the outcome.
    return ::close(fd) == 0;
}

}  // namespace

// The id and the token are taken by value because the coroutine keeps using its parameters after
// the caller's own variables may be gone.
QCoro::Task<> DownloadsModel::scanPage(QUuid id, CancellationToken cancel) {
    const std::optional<DownloadItem> entry = item(id);
    if (!entry || entry->status != DownloadStatus::probing) {
        co_return;
    }
    const std::optional<QUrl> url = pageAddress(entry->source);
    if (!url) {
        fail(id, std::make_exception_ptr(DownloadError::unsupportedLink()));
        co_return;
    }
    // The model can be destroyed while this coroutine is suspended, and a bare this would not show
    // it.
    const QPointer<DownloadsModel> self(this);
    // Failures are kept here and dealt with after the try block, because fail() may only be called
    // once the model and the entry are known to be still there.
    std::exception_ptr error;
    WebPageScan scan;
    try {
        QCoro::Task<HTTPDownloadEngine::FetchResult> fetching = engine_.fetch(*url, kLargestPage, cancel);
        HTTPDownloadEngine::FetchResult page = co_await fetching;
        const QUrl answered(page.head.url);
        // Links are resolved against the address the response reports, which can differ from the
        // one asked for. The asked address is used when the reported one is empty or invalid.
        scan.pageURL = answered.isValid() && !page.head.url.isEmpty() ? answered : *url;
        scan.html = std::move(page.body);
        const std::optional<QString> contentType = headerValue(page.head.headers, QStringLiteral("Content-Type"));
        // Decoding and link extraction are the costly part; they never run on the main thread.
        QFuture<WebPageLinkExtractor::PageLinks> scanning =
            downloadsInBackground([html = scan.html, contentType, pageURL = scan.pageURL] {
                return WebPageLinkExtractor::extractLinks(WebPageLinkExtractor::decodePageText(html, contentType),
                                                          pageURL);
            });
        WebPageLinkExtractor::PageLinks links = co_await scanning;
        scan.title = std::move(links.title);
        scan.resources = std::move(links.resources);
    } catch (...) {
        error = std::current_exception();
    }
    if (self.isNull()) {
        co_return;
    }
    // The entry is looked up again because the copy taken at the start is out of date by now: it
    // may have been removed, or given another status, while the page was being fetched.
    DownloadItem* current = find(id);
    if (!current || current->status != DownloadStatus::probing) {
        co_return;
    }
    if (error) {
        // A cancelled scan is no failure, so the entry is left exactly as it stands.
        if (!endedByCancellation(error)) {
            fail(id, error);
        }
        co_return;
    }
    current->kind = DownloadKind::webpage;
    // The title is shown as the page wrote it, slashes included; savePage cleans it before using
    // it as a file name. Without a title the host serves as the name.
    if (scan.title && !scan.title->isEmpty()) {
        current->name = *scan.title;
    } else if (!scan.pageURL.host().isEmpty()) {
        current->name = scan.pageURL.host();
    }
    current->inspected = true;
    current->status = DownloadStatus::needsInput;
    // The scan and the needsInput status must both be in place before enqueuePrompt, since
    // showNextPrompt drops a web page entry that lacks either one. measureResourceSizes looks up
    // the stored scan as well.
    pages_.insert(id, std::move(scan));
    changed();
    Q_EMIT pagesChanged();
    scheduleSave();
    enqueuePrompt(id);
    measureResourceSizes(id);
}

// State of one measuring run, shared by the model and the probes in flight, so it lives until the
// last of them lets go. next is the first address not yet asked, and running counts the probes
// that have not ended.
struct DownloadsModel::SizeProbes {
    QList<QUrl> addresses;
    qsizetype next = 0;
    int running = 0;
    bool localPage = false;
    bool finished = false;
    CancellationSource cancel;
    // Follows no redirect: a size is the answer of the address asked.
    std::unique_ptr<HTTPTransport> transport;
};

// Starts a new run for this page and ends the one in progress, so the model tracks one run at a
// time.
void DownloadsModel::measureResourceSizes(const QUuid& id) {
    const WebPageScan* scan = page(id);
    if (scan == nullptr) {
        return;
    }
    stopSizeProbes();
    const bool localPage = DownloadLink::isLocalNetworkHost(scan->pageURL.host());
    QList<QUrl> addresses;
    // Only the front of the list is looked at. With 200 links the first 80 are considered, and
    // those skipped below still count towards the 80.
    const std::size_t considered = std::min<std::size_t>(scan->resources.size(), kMeasuredFiles);
    for (std::size_t index = 0; index < considered; ++index) {
        const QUrl& url = scan->resources[index].url;
        // Sizes are kept by address and not by page, so a file already measured for another page
        // is not asked about again.
        if (resourceSizes_.contains(url) || addresses.contains(url)) {
            continue;
        }
        // A page from outside the local network must not cause requests to hosts inside it. This
        // judges the name alone; probeOneSize also checks the address the connection reaches.
        if (!localPage && DownloadLink::isLocalNetworkHost(url.host())) {
            continue;
        }
        addresses << url;
    }
    if (addresses.isEmpty()) {
        return;
    }
    auto run = std::make_shared<SizeProbes>();
    run->addresses = std::move(addresses);
    run->localPage = localPage;
    // The engine's transport settings are copied, so name resolution stays the same for both while
    // the redirect limit changes for this run only.
    HTTPTransport::Configuration configuration = engine_.configuration().transport;
    configuration.maxRedirects = 0;
    run->transport = std::make_unique<HTTPTransport>(std::move(configuration));
    // Stored before the first probe starts, because startSizeProbes clears sizeProbes_ only if it
    // still holds this run.
    sizeProbes_ = run;
    startSizeProbes(run);
}

// Fills the free slots, and ends the run when nothing is left. With 8 addresses, 6 probes start at
// once; the first two to end call back here and start the seventh and eighth, and the last one to
// end finds running at 0 and closes the run.
void DownloadsModel::startSizeProbes(const std::shared_ptr<SizeProbes>& run) {
    while (!run->cancel.isCancelled() && run->running < kSizeProbesInFlight && run->next < run->addresses.size()) {
        const QUrl url = run->addresses[run->next++];
        // Counted before the launch, because the probe takes itself off the count when it ends.
        ++run->running;
        launch(probeOneSize(QPointer<DownloadsModel>(this), run, url), [](std::exception_ptr) {});
    }
    // A cancelled run ends here too, even with addresses left over. finished keeps the signal to
    // one emission per run.
    if (run->running == 0 && !run->finished && (run->cancel.isCancelled() || run->next >= run->addresses.size())) {
        run->finished = true;
        run->transport->invalidateAndCancel();
        // A newer run may already have taken this place, and it must stay.
        if (sizeProbes_ == run) {
            sizeProbes_.reset();
        }
        Q_EMIT sizeProbesFinished();
    }
}

void DownloadsModel::stopSizeProbes() {
    if (sizeProbes_) {
        // The probes in flight end at once; the last one to end closes the transport.
        sizeProbes_->cancel.cancel();
        sizeProbes_->transport->invalidateAndCancel();
        // Only the model's reference is dropped. The probes hold their own, so the last one still
        // reaches the end of startSizeProbes and emits sizeProbesFinished for the stopped run.
        sizeProbes_.reset();
    }
}

// Asks for one file's size and then hands its slot back through startSizeProbes. It reaches the
// model only through the QPointer, and owns the run and the address by value, because it may
// resume after the model is gone.
QCoro::Task<> DownloadsModel::probeOneSize(QPointer<DownloadsModel> model, std::shared_ptr<SizeProbes> run, QUrl url) {
    std::optional<std::int64_t> size;
    try {
        HTTPRequest request;
        request.url = url.toString(QUrl::FullyEncoded);
        request.method = "HEAD";
        // Asks for the plain bytes, since the length of a compressed answer would not be the size
        // of the file.
        request.headers = {{"Accept-Encoding", "identity"}};
        request.timeout = kSizeProbeTimeout;
        if (!run->localPage) {
            // Where the request really goes counts, not what the name looks like.
            request.allowPeer = [](const QString& address) {
                return !address.isEmpty() && !DownloadLink::isLocalNetworkHost(address);
            };
        }
        const CancellationToken token = run->cancel.token();
        QCoro::Task<HttpResponseHead> asking = run->transport->response(std::move(request), token);
        const HttpResponseHead head = co_await asking;
        if (head.statusCode <= 399) {
            const std::optional<std::int64_t> length = probeResultFrom(head, url).contentLength;
            // A length of zero is treated as unknown and not stored.
            if (length && *length > 0) {
                size = length;
            }
        }
    } catch (...) {
        // Any failure leaves the file without a size.
    }
    // Must come before the checks below, which read running to tell whether this was the last
    // probe.
    --run->running;
    // Without the model nobody calls startSizeProbes again, so the last probe closes the transport
    // itself.
    if (model.isNull()) {
        if (run->running == 0) {
            run->transport->invalidateAndCancel();
        }
        co_return;
    }
    // A size that arrives after the run was stopped is dropped.
    if (size && !run->cancel.isCancelled()) {
        model->resourceSizes_.insert(url, *size);
        Q_EMIT model->pagesChanged();
    }
    model->startSizeProbes(run);
}

// Gives null when the page has no stored scan. The pointer leads into pages_, so it must not be
// used after the scan is removed, as downloadResources does.
const WebPageScan* DownloadsModel::page(const QUuid& id) const {
    const auto found = pages_.constFind(id);
    return found == pages_.constEnd() ? nullptr : &found.value();
}

std::optional<QUrl> DownloadsModel::savedPage(const QUuid& id) const {
    const auto found = savedPages_.constFind(id);
    return found == savedPages_.constEnd() ? std::nullopt : std::optional<QUrl>(found.value());
}

// Replaces the page's entry with one entry per chosen file, in the order given. An unknown page or
// an empty choice changes nothing. The list is last read before pages_.remove, so it may belong to
// the scan itself.
void DownloadsModel::downloadResources(const std::vector<WebPageResource>& resources, const QUuid& pageId) {
    const auto position = std::find_if(items_.begin(), items_.end(),
                                       [&](const DownloadItem& entry) { return entry.id == pageId; });
    if (position == items_.end() || resources.empty()) {
        return;
    }
    const DownloadItem pageEntry = *position;
    const QDateTime at = QDateTime::currentDateTimeUtc();
    std::vector<DownloadItem> files;
    files.reserve(resources.size());
    for (std::size_t index = 0; index < resources.size(); ++index) {
        const WebPageResource& resource = resources[index];
        DownloadItem file;
        file.id = QUuid::createUuid();
        file.source = resource.url.toString(QUrl::FullyEncoded);
        file.kind = DownloadKind::file;
        file.name = DownloadFileName::sanitize(resource.name, QStringLiteral("download"));
        file.destination = pageEntry.destination;
        file.status = DownloadStatus::queued;
        file.inspected = true;
        // A file without a measured size keeps the entry's default total.
        if (const auto size = resourceSizes_.constFind(resource.url); size != resourceSizes_.constEnd()) {
            file.totalBytes = size.value();
        }
        // Oldest first is the driver's order, so the chosen order is kept a millisecond apart.
        file.createdAt = at.addMSecs(qint64(index));
        // The referrer is the link as it was added, not the address that finally answered.
        referrers_.insert(file.id, pageEntry.source);
        files.push_back(std::move(file));
    }
    // Erasing and inserting invalidate iterators, so the place is kept as a number. With the page
    // at index 2 of a, b, page, c, two files give a, b, first, second, c.
    const auto offset = position - items_.begin();
    items_.erase(items_.begin() + offset);
    items_.insert(items_.begin() + offset, files.begin(), files.end());
    pages_.remove(pageId);
    savedPages_.remove(pageId);
    store_->removeFiles(pageId, std::nullopt, false);
    finishPrompt(pageId);
    changed();
    Q_EMIT pagesChanged();
    scheduleSave();
    pump();
}

// Writes the bytes already fetched, so the file matches what was scanned. Without an entry or a
// scan it returns nullopt quietly; when the folder or the file cannot be made it also sets the
// notice. The page's entry keeps its status, so files can still be chosen.
std::optional<QUrl> DownloadsModel::savePage(const QUuid& id) {
    const std::optional<DownloadItem> entry = item(id);
    const WebPageScan* scan = page(id);
    if (!entry || scan == nullptr) {
        return std::nullopt;
    }
    const QString host = scan->pageURL.host().isEmpty() ? QStringLiteral("page") : scan->pageURL.host();
    const QString base = scan->title ? DownloadFileName::sanitize(*scan->title, host) : host;
    // The full name goes through sanitize once more, which also covers a host used directly
    // because the page has no title.
    const QString name = DownloadFileName::sanitize(base + QStringLiteral(".html"), QStringLiteral("download"));
    const QString folder = entry->destination.toLocalFile();
    const QString failed = QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The page could not be saved."));
    // toLocalFile gives an empty string for an address that is not a local file, and an empty
    // folder would otherwise mean the working directory.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        setNotice(failed);
        return std::nullopt;
    }
    const DownloadFileName::Split split = DownloadFileName::splitExtension(name);
    QString candidate = QDir(folder).filePath(name);
    // exists() follows links and says no for a dangling one, yet writeNewFile would refuse that
    // name, hence the second test. If "a.html" and "a (1).html" are taken, the result is "a
    // (2).html"; the number is always put on the original stem.
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
        QString variant = split.stem + QStringLiteral(" (%1)").arg(n);
        if (split.extension) {
            variant += u'.' + *split.extension;
        }
        candidate = QDir(folder).filePath(variant);
    }
    if (!writeNewFile(candidate, scan->html)) {
        setNotice(failed);
        return std::nullopt;
    }
    markDownloadOrigin(candidate, scan->pageURL.toString(QUrl::FullyEncoded));
    const QDateTime at = QDateTime::currentDateTimeUtc();
    DownloadItem saved;
    saved.id = QUuid::createUuid();
    saved.source = scan->pageURL.toString(QUrl::FullyEncoded);
    saved.kind = DownloadKind::file;
    saved.name = QFileInfo(candidate).fileName();
    saved.destination = entry->destination;
    saved.status = DownloadStatus::completed;
    saved.inspected = true;
    saved.receivedBytes = scan->html.size();
    saved.totalBytes = scan->html.size();
    saved.outputURL = QUrl::fromLocalFile(candidate);
    saved.createdAt = at;
    saved.finishedAt = at;
    // The new entry goes directly below the page, so after two saves the later one stands above
    // the earlier.
    const auto position =
        std::find_if(items_.begin(), items_.end(), [&](const DownloadItem& other) { return other.id == id; });
    if (position != items_.end()) {
        items_.insert(position + 1, std::move(saved));
    }
    // A later save replaces the earlier address, so savedPage gives the latest file.
    savedPages_.insert(id, QUrl::fromLocalFile(candidate));
    changed();
    Q_EMIT pagesChanged();
    scheduleSave();
    return QUrl::fromLocalFile(candidate);
}

}  // namespace brimvale
