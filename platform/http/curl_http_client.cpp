#include "platform/http/http_transfer.h"

#include "platform/dispatch/network_thread.h"
#include "platform/http/curl_multi_driver.h"
#include "platform/http/http_content_decoder.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QLoggingCategory>
#include <QPromise>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include <curl/curl.h>
#include <qcoro/qcorofuture.h>

#include <sys/socket.h>

namespace brimvale {

Q_LOGGING_CATEGORY(lcHttp, "brimvale.Http")

namespace {

// curl opens its sockets without close-on-exec; see platform/process/inherited_descriptors.h.
curl_socket_t openSocketClosedOnExec(void*, curlsocktype, curl_sockaddr* address) {
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One share handle holding the cookies of one owner; libcurl asks for a lock per kind of data.
class CurlCookieJar : public HttpCookieJar {
public:
    CurlCookieJar() {
        share_ = curl_share_init();
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlCookieJar::lock);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlCookieJar::unlock);
        curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
    ~CurlCookieJar() override { curl_share_cleanup(share_); }

    CURLSH* handle() const { return share_; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<CurlCookieJar*>(user)->mutexes_[std::size_t(data) % kLocks].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<CurlCookieJar*>(user)->mutexes_[std::size_t(data) % kLocks].unlock();
    }

    static constexpr std::size_t kLocks = CURL_LOCK_DATA_LAST;
    CURLSH* share_ = nullptr;
    std::array<std::mutex, kLocks> mutexes_;
};

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct EasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// Everything one transfer shares between the awaiting coroutine and the network thread that
// runs it. The coroutine reads it only after `done` has finished, which the thread does last.
struct CurlTransfer {
    HttpTransferRequest request;
    HttpTransferEvents events;
    HttpClientSettings settings;
    std::atomic<bool> cancelled{false};
    QPromise<void> done;
    bool ended = false;  // network thread only

    std::unique_ptr<CURL, EasyFree> handle;
    std::unique_ptr<curl_slist, SlistFree> headerList;
    std::unique_ptr<curl_slist, SlistFree> resolveList;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* easy = nullptr;
    HttpTransferResult result;
    HttpResponseHead pendingHead;
    // The Location of the last redirect answer, to say where a refused redirect pointed.
    QByteArray lastLocation;
    // A redirect answer with nothing to follow, while the transport follows redirects.
    int redirectWithoutAddress = 0;
    // A redirect to follow whose Location is longer than kMaxRedirectTarget.
    bool redirectTooLong = false;
    bool headDelivered = false;
    bool sawStatusLine = false;
    bool stoppedByEvents = false;
    // The bytes of the head being received, and whether it passed the request's limit.
    qsizetype headBytes = 0;
    bool headTooLarge = false;
    // Flow control (events.valve): the transfer's place among the valve's listeners, whether
    // libcurl was told to pause (a delivery was answered CURL_WRITEFUNC_PAUSE), and libcurl's
    // result when it finished while the decoder still held output for the consumer: the
    // transfer ends once that has been handed on.
    std::optional<HttpReceiveValve::Token> valveToken;
    bool curlPaused = false;
    std::optional<CURLcode> finishedWhileHeld;
    // The body's decoding, made with the final head; its failure ends the transfer.
    std::unique_ptr<HttpContentDecoder> decoder;
    QByteArray undecodedEncoding;
    std::exception_ptr contentError;
    // For the request's maxExpansion: wire bytes handed to the decoder, and what it gave out.
    qint64 wireDecoded = 0;
    // Body bytes libcurl handed over and this transfer took (after the chunked framing): its own
    // count lags behind when a read ends in an error.
    qint64 wireTaken = 0;
    qint64 decodedOut = 0;
    // The idle clock: the time of the last byte moving either way, checked by a timer on the
    // network thread (libcurl's low-speed limit measures a rate, which a slow live body fails).
    std::atomic<qint64> lastActivity{0};
    std::unique_ptr<QTimer> idleTimer;
    QByteArray sentHeaderBlock;
    // The request's own phases are timed on one clock, in the debug callback: libcurl's clock
    // starts a little later than ours, and spans across the two would come out short or negative.
    QElapsedTimer clock;
    std::optional<double> firstByteSent;
    std::optional<double> lastByteSent;
    std::optional<double> firstByteReceived;
    std::exception_ptr error;
};

std::optional<QByteArray> headerValue(const HttpHeaderLines& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// Longest Location a followed redirect may name: servers refuse request lines far shorter, and
// libcurl's own limit on a header line (100 KiB) stops longer ones anyway.
constexpr qsizetype kMaxRedirectTarget = 64 * 1024;

bool isFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Every Content-Encoding header of a head, as one list.
QByteArray contentEncodingOf(const HttpHeaderLines& headers) {
    QByteArray joined;
    for (const auto& [key, value] : headers) {
        if (key.compare("Content-Encoding", Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty()) {
            joined += (joined.isEmpty() ? "" : ", ") + value;
        }
    }
    return joined;
}

void noteActivity(CurlTransfer& transfer) {
    transfer.lastActivity = transfer.clock.nsecsElapsed();
}

bool decoderHeld(const CurlTransfer& transfer) {
    return transfer.decoder && transfer.decoder->isHeld();
}

// The consumer holds the body back: the time it takes is not the server's.
bool heldByConsumer(const CurlTransfer& transfer) {
    return transfer.curlPaused || transfer.finishedWhileHeld || decoderHeld(transfer);
}

// An exception must not cross libcurl: a handler that throws stops the transfer instead.
template <typename Handler, typename Argument>
bool callSafely(const Handler& handler, const Argument& argument) {
    try {
        return handler(argument);
    } catch (...) {
        qWarning("An HTTP transfer handler threw; the transfer stops.");
        return false;
    }
}

// Makes the decoder a final head's body needs; a body in an encoding we cannot undo is handed on
// as received.
void prepareDecoding(CurlTransfer& transfer) {
    const int status = transfer.result.head.statusCode;
    if (transfer.request.method == "HEAD" || status == 204 || status == 304) {
        return;
    }
    const QByteArray encoding = contentEncodingOf(transfer.result.head.headers);
    if (encoding.isEmpty()) {
        return;
    }
    if (transfer.events.keepsCoding && callSafely(transfer.events.keepsCoding, transfer.result.head)) {
        transfer.undecodedEncoding = encoding;
        return;
    }
    transfer.decoder = HttpContentDecoder::forEncodings(encoding, &transfer.undecodedEncoding);
    if (transfer.decoder && transfer.events.valve) {
        // A few compressed bytes may stand for gigabytes: the decoding stops at the piece after
        // which the consumer said it is full.
        transfer.decoder->setHold([valve = transfer.events.valve] { return valve->isShut(); });
    }
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    if (transfer.cancelled) {
        return 0;
    }
    const QByteArray line(data, qsizetype(size * count));
    const QByteArray trimmed = line.trimmed();
    const bool statusLine = line.startsWith("HTTP/");
    transfer.headBytes = (statusLine ? 0 : transfer.headBytes) + line.size();
    if (transfer.headBytes > transfer.request.maxHeadBytes) {
        transfer.headTooLarge = true;
        return 0;
    }
    if (statusLine) {
        transfer.sawStatusLine = true;
        transfer.pendingHead = {};
        const QList<QByteArray> parts = trimmed.split(' ');
        transfer.pendingHead.statusCode = parts.size() > 1 ? parts[1].toInt() : 0;
        return line.size();
    }
    if (trimmed.isEmpty()) {
        const int status = transfer.pendingHead.statusCode;
        std::optional<QByteArray> location = headerValue(transfer.pendingHead.headers, "Location");
        // libcurl follows no empty Location either; it would end with the redirect as the answer.
        if (location && location->isEmpty()) {
            location.reset();
        }
        if (isFollowedRedirect(status) && location) {
            transfer.lastLocation = *location;
            if (transfer.request.maxRedirects > 0 && location->size() > kMaxRedirectTarget) {
                transfer.redirectTooLong = true;
                return 0;
            }
            if (transfer.request.maxRedirects > 0) {
                return line.size();  // libcurl goes on to the next hop; this head is not the answer
            }
        }
        if (isFollowedRedirect(status) && !location && transfer.request.maxRedirects > 0) {
            // The caller asked for redirects to be followed: a redirect that names nowhere is
            // not an answer to hand on as if it were the resource.
            transfer.redirectWithoutAddress = status;
            return 0;
        }
        if (status >= 200 || status < 100) {
            char* effective = nullptr;
            if (curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
                effective) {
                transfer.pendingHead.url = QString::fromUtf8(effective);
            }
            transfer.result.head = transfer.pendingHead;
            transfer.headDelivered = true;
            prepareDecoding(transfer);
            if (transfer.events.head && !callSafely(transfer.events.head, transfer.result.head)) {
                transfer.stoppedByEvents = true;
                return 0;
            }
        }
        return line.size();
    }
    const qsizetype colon = trimmed.indexOf(':');
    if (colon > 0) {
        transfer.pendingHead.headers.emplace_back(trimmed.left(colon).trimmed(),
                                                  trimmed.mid(colon + 1).trimmed());
    }
    return line.size();
}

bool deliverPiece(CurlTransfer& transfer, const QByteArray& piece) {
    const HttpTransferRequest::ExpansionBound& bound = transfer.request.maxExpansion;
    if (transfer.decoder && bound.ratio > 0) {
        transfer.decodedOut += piece.size();
        const double limit = double(bound.allowance) + bound.ratio * double(transfer.wireDecoded);
        if (double(transfer.decodedOut) > limit) {
            transfer.contentError = std::make_exception_ptr(
                HttpTransferError(HttpTransferError::Kind::expandedTooFar, int(CURLE_WRITE_ERROR),
                                  HttpSentence{QStringLiteral("The body unpacked past %1 from %2 received."),
                                               {{{}, qint64(limit)}, {{}, transfer.wireDecoded}}}));
            return false;
        }
    }
    return !transfer.events.chunk || callSafely(transfer.events.chunk, piece);
}

size_t onBodyData(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    const size_t length = size * count;
    if (transfer.cancelled) {
        return 0;
    }
    // While the consumer is full nothing is taken: libcurl keeps these bytes, reads no more from
    // the server and hands them over again once the valve opens.
    if (transfer.events.valve && (decoderHeld(transfer) || transfer.events.valve->isShut())) {
        transfer.curlPaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    const auto deliver = [&transfer](const QByteArray& piece) { return deliverPiece(transfer, piece); };
    transfer.wireTaken += qint64(length);
    if (!transfer.decoder) {
        // Handed on without a copy: a handler that keeps bytes copies them (append does).
        if (!deliver(QByteArray::fromRawData(data, qsizetype(length)))) {
            transfer.stoppedByEvents = true;
            return 0;
        }
        return length;
    }
    transfer.wireDecoded += qint64(length);
    try {
        // A hold keeps the rest of these bytes in the decoder; they count as taken.
        if (transfer.decoder->decode(QByteArrayView(data, qsizetype(length)), deliver) ==
            HttpContentDecoder::Flow::stopped) {
            transfer.stoppedByEvents = true;
            return 0;
        }
    } catch (...) {
        transfer.contentError = std::current_exception();
        return 0;
    }
    return length;
}

int onPrerequest(void* user, char* primaryAddress, char*, int, int) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    bool allowed = false;
    try {
        allowed =
            transfer.request.allowPeer(QString::fromLatin1(primaryAddress != nullptr ? primaryAddress : ""));
    } catch (...) {
        allowed = false;
    }
    if (!allowed) {
        transfer.stoppedByEvents = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlTransfer*>(user)->cancelled ? 1 : 0;
}

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto& transfer = *static_cast<CurlTransfer*>(user);
    if (type == CURLINFO_HEADER_OUT) {
        transfer.sentHeaderBlock.append(data, qsizetype(size));
    }
    const double now = transfer.clock.nsecsElapsed() / 1e9;
    if (type == CURLINFO_HEADER_OUT || type == CURLINFO_DATA_OUT) {
        if (!transfer.firstByteSent) {
            transfer.firstByteSent = now;
        }
        transfer.lastByteSent = now;
    }
    if ((type == CURLINFO_HEADER_IN || type == CURLINFO_DATA_IN) && !transfer.firstByteReceived) {
        transfer.firstByteReceived = now;
    }
    if (type != CURLINFO_TEXT) {
        noteActivity(transfer);
    }
    return 0;
}

HttpHeaderLines parseSentHeaders(const QByteArray& block) {
    HttpHeaderLines lines;
    const QList<QByteArray> rows = block.split('\n');
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QByteArray row = rows[i].trimmed();
        const qsizetype colon = row.indexOf(':');
        // The first row of each block is the request line; later blocks (a retried request
        // after 100-continue never happens: Expect is switched off) would repeat it.
        if (row.isEmpty() || colon <= 0 || row.contains(" HTTP/")) {
            if (row.contains(" HTTP/")) {
                lines.clear();
            }
            continue;
        }
        lines.emplace_back(row.left(colon).trimmed(), row.mid(colon + 1).trimmed());
    }
    return lines;
}

QByteArray noProxyList() {
    QByteArray list = qgetenv("no_proxy");
    if (list.isEmpty()) {
        list = qgetenv("NO_PROXY");
    }
    if (list.trimmed() == "*") {
        return list;
    }
    // Loopback never goes through a proxy, whatever the environment says.
    const QByteArray loopback = "localhost,127.0.0.1,::1";
    return list.isEmpty() ? loopback : list + ',' + loopback;
}

std::optional<double> phase(CURL* easy, CURLINFO info) {
    curl_off_t micros = 0;
    if (curl_easy_getinfo(easy, info, &micros) != CURLE_OK || micros <= 0) {
        return std::nullopt;
    }
    return double(micros) / 1e6;
}

QString protocolName(long version) {
    switch (version) {
        case CURL_HTTP_VERSION_1_0:
            return QStringLiteral("http/1.0");
        case CURL_HTTP_VERSION_1_1:
            return QStringLiteral("http/1.1");
        case CURL_HTTP_VERSION_2_0:
            return QStringLiteral("h2");
        case CURL_HTTP_VERSION_3:
            return QStringLiteral("h3");
        default:
            return QString();
    }
}

HttpTransferError::Kind errorKind(CURLcode code) {
    using Kind = HttpTransferError::Kind;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return Kind::timedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
            return Kind::certificateUntrusted;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Kind::cannotConnect;
        case CURLE_PARTIAL_FILE:
            return Kind::cutShort;
        case CURLE_WEIRD_SERVER_REPLY:
            return Kind::badHead;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_GOT_NOTHING:
            return Kind::badResponse;
        default:
            return Kind::other;
    }
}

// "host:port" of an address, as the user typed the host.
QString hostAndPort(const QString& url) {
    const QUrl parsed(url);
    const int port = parsed.port(parsed.scheme() == QLatin1String("https") ? 443 : 80);
    // An IPv6 address keeps its brackets, or its port would read as part of it.
    const QString host = parsed.host().contains(u':') ? u'[' + parsed.host() + u']' : parsed.host();
    return host + u':' + QString::number(port);
}

// The address of the request that failed: after redirects libcurl followed, the last one it was
// sent to, not the first (which answered).
QString failedAddress(CURL* easy, const HttpTransferRequest& request) {
    char* effective = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective != nullptr &&
        effective[0] != '\0') {
        return QString::fromUtf8(effective);
    }
    return request.url;
}

// Why OpenSSL refused the server's certificate, from its verification result (X509_V_ERR_*).
QString certificateSentence(long verifyResult) {
    switch (verifyResult) {
        case 10:  // X509_V_ERR_CERT_HAS_EXPIRED
            return QStringLiteral("The certificate of %1 has expired.");
        case 9:  // X509_V_ERR_CERT_NOT_YET_VALID
            return QStringLiteral("The certificate of %1 is not valid yet.");
        case 18:  // X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT
        case 19:  // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN
            return QStringLiteral("The certificate of %1 is self-signed.");
        case 20:  // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
        case 21:  // X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE
        case 2:   // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT
            return QStringLiteral(
                "The certificate of %1 was issued by an authority this computer does not trust.");
        case 62:  // X509_V_ERR_HOSTNAME_MISMATCH
            return QStringLiteral("The certificate of %1 was made for another name.");
        default:
            return QStringLiteral("The certificate of %1 is not trusted.");
    }
}

// Our sentence for a failure libcurl names by its code; nullopt where only libcurl's words say
// what happened.
std::optional<QString> sentenceFor(CURLcode code, const char* errorText, const HttpTransferRequest& request,
                                   CURL* easy) {
    const QString address = failedAddress(easy, request);
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("Nothing accepted a connection at %1.").arg(hostAndPort(address));
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("The name %1 could not be found.").arg(QUrl(address).host());
        case CURLE_COULDNT_RESOLVE_PROXY:
            return QStringLiteral("The proxy's name could not be found.");
        case CURLE_OPERATION_TIMEDOUT:
            // Set only for connecting: the transfer's own clock ends a transfer that stalls later.
            return QStringLiteral("No connection to %1 could be made within the time-out (%2 s).")
                .arg(hostAndPort(address), QString::number(request.idleTimeout, 'g', 3));
        case CURLE_UNSUPPORTED_PROTOCOL:
            return QStringLiteral("The address %1 is not an http or https address.").arg(address);
        case CURLE_URL_MALFORMAT:
            return QStringLiteral("The address %1 cannot be read.").arg(request.url);
        case CURLE_PEER_FAILED_VERIFICATION: {
            long verifyResult = 0;
            curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
            return certificateSentence(verifyResult).arg(QUrl(address).host());
        }
        case CURLE_WEIRD_SERVER_REPLY:
            // libcurl's one code for a head it will not read; its words tell a NUL byte apart.
            if (QByteArray(errorText).contains("Nul byte")) {
                return QStringLiteral("The server's answer has a NUL byte in a header line.");
            }
            return QStringLiteral("The server's answer breaks the rules of HTTP.");
        case CURLE_GOT_NOTHING:
            return QStringLiteral("The server closed the connection without answering.");
        case CURLE_RECV_ERROR:
            return QStringLiteral("The connection broke while the answer was arriving.");
        case CURLE_SEND_ERROR:
            return QStringLiteral("The connection broke while the request was being sent.");
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return QStringLiteral("The secure connection could not be set up.");
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return QStringLiteral("The server's HTTP/2 stream failed.");
        default:
            return std::nullopt;
    }
}

const QString kNotHTTP = QStringLiteral("The server's answer is not HTTP.");
const QString kRedirectTooLong = QStringLiteral("The server redirected to an address too long to follow.");

QString redirectRefusal(CURLcode code, bool secure, const QByteArray& location) {
    const QString target = QString::fromUtf8(location);
    if (code == CURLE_TOO_MANY_REDIRECTS) {
        return QStringLiteral("The server redirected too many times (the last hop pointed to %1).")
            .arg(target);
    }
    if (secure && location.startsWith("http:")) {
        return QStringLiteral("The server redirected from https to plain http (%1), which is not followed.")
            .arg(target);
    }
    return QStringLiteral("The server redirected to %1, which is not an http or https address.").arg(target);
}

// Requests libcurl may send again on its own, when a reused connection turns out closed
// before any answer came.
bool isSafeToResend(const HttpTransferRequest& request) {
    static const QList<QByteArray> idempotent = {"GET", "HEAD", "OPTIONS", "TRACE", "PUT", "DELETE"};
    return !request.body && idempotent.contains(request.method);
}

void prepareTransfer(CurlTransfer& transfer) {
    transfer.handle.reset(curl_easy_init());
    CURL* easy = transfer.handle.get();
    transfer.easy = easy;
    const HttpTransferRequest& request = transfer.request;
    char* errorText = transfer.errorText;
    const QByteArray url = request.url.toUtf8();
    const QByteArray noProxy = noProxyList();
    const QByteArray certificates = transfer.settings.extraCertificates.toLocal8Bit();

    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &openSocketClosedOnExec);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    // libcurl resends a request whose reused connection died under it; a request that must go
    // out at most once gets a connection of its own.
    if (!isSafeToResend(request)) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    }
    const bool secure = url.startsWith("https:");
    if (request.maxRedirects > 0) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(request.maxRedirects));
        // Once on https, stay on https: a plain hop would hand the rest of the exchange to anyone
        // on the path.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    } else {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    }
    // Bodies are decoded here (HttpContentDecoder), not by libcurl, which has no way to say that
    // a stream stopped in its middle.
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    // libcurl's largest receive buffer: a 16 KiB one costs a wake-up of the network thread, a
    // callback and a write per 16 KiB, which held a download over six connections below one curl.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.constData());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(request.idleTimeout * 1000));
    if (request.insecureTLS) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (!certificates.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, certificates.constData());
    }
    if (auto* jar = dynamic_cast<CurlCookieJar*>(transfer.settings.cookies.get())) {
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(easy, CURLOPT_SHARE, jar->handle());
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBodyData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    if (!transfer.settings.resolve.isEmpty()) {
        curl_slist* entries = nullptr;
        for (const QString& entry : transfer.settings.resolve) {
            entries = curl_slist_append(entries, entry.toLatin1().constData());
        }
        transfer.resolveList.reset(entries);
        curl_easy_setopt(easy, CURLOPT_RESOLVE, entries);
    }
    if (request.allowPeer) {
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &onPrerequest);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    }
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &onDebug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &transfer);

    const QByteArray method = request.method;
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.body) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body->constData());
        if (method != "POST") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        }
    } else if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is libcurl's way to send a header with an empty value; "Name:" would remove it.
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        headers = curl_slist_append(headers, line.constData());
    }
    if (!headerValue(request.headers, "Accept-Encoding")) {
        headers = curl_slist_append(headers, "Accept-Encoding: deflate, gzip, br, zstd");
    }
    headers = curl_slist_append(headers, "Expect:");
    if (request.body && !headerValue(request.headers, "Content-Type")) {
        headers = curl_slist_append(headers, "Content-Type:");
    }
    transfer.headerList.reset(headers);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
}

void concludeTransfer(CurlTransfer& transfer, CURLcode code) {
    CURL* easy = transfer.easy;
    const HttpTransferRequest& request = transfer.request;
    const bool secure = request.url.startsWith(QLatin1String("https:"));
    const char* errorText = transfer.errorText;

    HttpTransferResult& result = transfer.result;
    result.sentHeaders = parseSentHeaders(transfer.sentHeaderBlock);
    long version = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
    result.protocol = protocolName(version);
    char* ip = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip != nullptr) {
        result.remoteAddress = QString::fromLatin1(ip);
    }
    long port = 0;
    curl_easy_getinfo(easy, CURLINFO_PRIMARY_PORT, &port);
    result.remotePort = int(port);
    long connects = 0;
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
    result.reusedConnection = connects == 0 && code == CURLE_OK;
    HttpTransferTimings& timings = result.timings;
    if (!result.reusedConnection) {
        timings.nameLookupDone = phase(easy, CURLINFO_NAMELOOKUP_TIME_T);
        timings.connectDone = phase(easy, CURLINFO_CONNECT_TIME_T);
        timings.tlsDone = phase(easy, CURLINFO_APPCONNECT_TIME_T);
    }
    timings.requestStart = transfer.firstByteSent;
    timings.requestEnd = transfer.lastByteSent;
    timings.firstResponseByte = transfer.firstByteReceived;
    timings.total = transfer.clock.nsecsElapsed() / 1e9;
    curl_off_t wire = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &wire);
    result.wireBodyBytes = qint64(wire);
    result.undecodedEncoding = transfer.undecodedEncoding;

    if (code == CURLE_OK) {
        if (transfer.decoder) {
            try {
                transfer.decoder->finish();  // throws when the body stopped in the middle of its stream
            } catch (HttpTransferError& e) {
                e.setPartial(result);
                throw;
            }
        }
        return;
    }
    if (transfer.cancelled) {
        transfer.error = std::make_exception_ptr(CancellationError());
        return;
    }
    if (transfer.contentError) {
        try {
            std::rethrow_exception(transfer.contentError);
        } catch (HttpTransferError& e) {
            e.setPartial(result);
            transfer.error = std::current_exception();
        } catch (...) {
            transfer.error = std::current_exception();
        }
        return;
    }
    if (transfer.headTooLarge) {
        transfer.error = std::make_exception_ptr(
            HttpTransferError(HttpTransferError::Kind::headTooLarge, int(code),
                              QStringLiteral("The response's headers are larger than %1 KB.")
                                  .arg(request.maxHeadBytes / 1024)));
        return;
    }
    if (transfer.stoppedByEvents) {
        transfer.error =
            std::make_exception_ptr(HttpTransferError(HttpTransferError::Kind::stoppedByCaller, int(code),
                                                      QStringLiteral("The transfer was stopped.")));
        return;
    }
    if (transfer.redirectTooLong) {
        transfer.error = std::make_exception_ptr(
            HttpTransferError(HttpTransferError::Kind::badRedirect, int(code), kRedirectTooLong));
        return;
    }
    if (transfer.redirectWithoutAddress != 0) {
        transfer.error = std::make_exception_ptr(
            HttpTransferError(HttpTransferError::Kind::badRedirect, int(code),
                              QStringLiteral("The server answered %1 without a new address.")
                                  .arg(transfer.redirectWithoutAddress)));
        return;
    }
    // libcurl hands on no status line it could not read (one without "HTTP/", or with a version
    // it does not know); one it read was HTTP, however broken the rest. Its code for an answer
    // that is not HTTP is the one for an unsupported protocol, which a refused redirect or a
    // request to another scheme also gives.
    const bool unreadStatus = !transfer.sawStatusLine && transfer.lastLocation.isEmpty() &&
                              !QByteArray(errorText).startsWith("Protocol");
    if (unreadStatus && (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_WEIRD_SERVER_REPLY)) {
        transfer.error =
            std::make_exception_ptr(HttpTransferError(HttpTransferError::Kind::notHTTP, int(code), kNotHTTP));
        return;
    }
    if (request.maxRedirects > 0 && code == CURLE_OUT_OF_MEMORY && !transfer.headDelivered &&
        isFollowedRedirect(transfer.pendingHead.statusCode)) {
        // libcurl refuses a header line beyond its limit this way: in a redirect, its Location.
        transfer.error = std::make_exception_ptr(
            HttpTransferError(HttpTransferError::Kind::badRedirect, int(code), kRedirectTooLong));
        return;
    }
    if (code == CURLE_OUT_OF_MEMORY && !transfer.headDelivered) {
        // libcurl refuses a header line or a head beyond its limit (100 KiB) this way.
        transfer.error = std::make_exception_ptr(
            HttpTransferError(HttpTransferError::Kind::headTooLarge, int(code),
                              QStringLiteral("The response's headers are too large.")));
        return;
    }
    if (request.maxRedirects > 0 &&
        (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_TOO_MANY_REDIRECTS)) {
        transfer.error =
            std::make_exception_ptr(HttpTransferError(HttpTransferError::Kind::badRedirect, int(code),
                                                      redirectRefusal(code, secure, transfer.lastLocation)));
        return;
    }
    const QString description =
        errorText[0] != '\0' ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
    // libcurl's words go to the log only; the user reads ours, which say where the body broke.
    // libcurl has no code of its own for a broken chunked framing: only its words tell it from a
    // connection that failed.
    if (code == CURLE_RECV_ERROR && QByteArray(errorText).contains("chunked-encod")) {
        qCInfo(lcHttp) << "chunked framing broken:" << description;
        const qint64 bodyBytes = std::max(result.wireBodyBytes, transfer.wireTaken);
        transfer.error = std::make_exception_ptr(HttpTransferError(
            HttpTransferError::Kind::badFraming, int(code),
            bodyBytes == 0
                ? HttpSentence{QStringLiteral(
                                   "The body's chunked framing is broken at the start of the body."),
                               {}}
                : HttpSentence{QStringLiteral("The body's chunked framing is broken %1 into the body."),
                               {{{}, bodyBytes}}}));
        return;
    }
    const HttpTransferError::Kind kind = errorKind(code);
    if (kind == HttpTransferError::Kind::cutShort) {
        qCInfo(lcHttp) << "body cut short:" << description;
        curl_off_t announced = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const qint64 arrived = std::max(result.wireBodyBytes, transfer.wireTaken);
        HttpTransferError error(
            kind, int(code),
            announced > arrived
                ? HttpSentence{QStringLiteral("The response ended %1 short of the %2 it announced."),
                               {{{}, qint64(announced) - arrived}, {{}, qint64(announced)}}}
                : HttpSentence{
                      QStringLiteral("The connection closed after %1, before the body was complete."),
                      {{{}, arrived}}});
        if (transfer.headDelivered) {
            error.setPartial(result);  // what came is the caller's to show
        }
        transfer.error = std::make_exception_ptr(std::move(error));
        return;
    }
    if (const std::optional<QString> sentence = sentenceFor(code, errorText, request, easy)) {
        qCInfo(lcHttp) << "transfer failed:" << description;
        transfer.error = std::make_exception_ptr(HttpTransferError(kind, int(code), *sentence));
        return;
    }
    transfer.error = std::make_exception_ptr(
        HttpTransferError(kind, int(code), description, HttpTransferError::Wording::libcurl));
}

// The last step of a transfer, on the network thread, once it is out of the multi handle: the
// handle goes, then the waiting coroutine is woken.
void endTransfer(CurlTransfer& transfer, std::exception_ptr error) {
    if (transfer.ended) {
        return;
    }
    transfer.ended = true;
    if (error) {
        transfer.error = std::move(error);
    }
    if (transfer.valveToken) {
        transfer.events.valve->forget(*transfer.valveToken);
        transfer.valveToken.reset();
    }
    transfer.idleTimer.reset();
    transfer.easy = nullptr;
    transfer.handle.reset();
    transfer.headerList.reset();
    transfer.resolveList.reset();
    transfer.done.finish();
}

void finishTransfer(CurlTransfer& transfer, std::optional<CURLcode> code) {
    if (!code) {
        endTransfer(transfer, std::make_exception_ptr(HttpTransferError(
                                  HttpTransferError::Kind::other, int(CURLE_ABORTED_BY_CALLBACK),
                                  QStringLiteral("The network thread stopped before the transfer ended."))));
        return;
    }
    if (*code == CURLE_OK && decoderHeld(transfer)) {
        // The wire is done but the decoder still holds output the consumer had no room for.
        transfer.finishedWhileHeld = code;
        return;
    }
    try {
        concludeTransfer(transfer, *code);
    } catch (...) {
        transfer.error = std::current_exception();
    }
    endTransfer(transfer, nullptr);
}

// Ends a transfer from outside libcurl's calls: its decoding failed or was stopped while held, or
// the bytes libcurl handed over as it was unpaused were refused.
void abandonTransfer(CurlTransfer& transfer, CURLcode code = CURLE_WRITE_ERROR) {
    if (!transfer.finishedWhileHeld && transfer.easy != nullptr) {
        if (CurlMultiDriver* driver = CurlMultiDriver::current()) {
            driver->remove(transfer.easy);
        }
    }
    transfer.finishedWhileHeld.reset();
    finishTransfer(transfer, code);
}

// On the network thread, when the consumer's valve opened: first what the decoder held, then,
// with room still left, libcurl goes on (and may hand over the bytes it kept at once).
void resumeTransfer(CurlTransfer& transfer) {
    if (transfer.ended || transfer.cancelled || !transfer.events.valve || transfer.events.valve->isShut()) {
        return;
    }
    noteActivity(transfer);
    if (decoderHeld(transfer)) {
        try {
            const HttpContentDecoder::Flow flow = transfer.decoder->resume(
                [&transfer](const QByteArray& piece) { return deliverPiece(transfer, piece); });
            if (flow == HttpContentDecoder::Flow::held) {
                return;
            }
            if (flow == HttpContentDecoder::Flow::stopped) {
                transfer.stoppedByEvents = true;
                abandonTransfer(transfer);
                return;
            }
        } catch (...) {
            transfer.contentError = std::current_exception();
            abandonTransfer(transfer);
            return;
        }
    }
    if (const std::optional<CURLcode> finished = std::exchange(transfer.finishedWhileHeld, std::nullopt)) {
        finishTransfer(transfer, *finished);
        return;
    }
    if (transfer.curlPaused && transfer.easy != nullptr) {
        transfer.curlPaused = false;
        // The bytes libcurl kept are handed over in here. When the consumer refuses them (it has
        // all it wanted, or failed), libcurl 7.88 returns that and leaves the handle as it was,
        // neither ended nor due: the transfer would wait for its server to hang up.
        const CURLcode resumed = curl_easy_pause(transfer.easy, CURLPAUSE_CONT);
        if (resumed != CURLE_OK) {
            abandonTransfer(transfer, resumed);
        }
    }
}

QString secondsText(double seconds) {
    return QString::number(seconds, 'g', 3);
}

// What a look at the clocks finds wrong with a running transfer: nothing moved for its idle
// time-out, or its response head is still coming after its head time-out. The head's clock starts
// when the request has gone out (an upload is the request's own time) and stops at the final head.
std::optional<HttpTransferError> overdue(const CurlTransfer& transfer) {
    if (heldByConsumer(transfer)) {
        return std::nullopt;
    }
    const qint64 now = transfer.clock.nsecsElapsed();
    const double idle = std::max(1.0, std::ceil(transfer.request.idleTimeout));
    if (now - transfer.lastActivity >= qint64(idle * 1e9)) {
        return HttpTransferError(
            HttpTransferError::Kind::timedOut, int(CURLE_OPERATION_TIMEDOUT),
            QStringLiteral("Nothing arrived within the time-out (%1 s).").arg(secondsText(idle)));
    }
    const double head = transfer.request.headTimeout;
    if (head > 0 && !transfer.headDelivered && transfer.lastByteSent &&
        double(now) / 1e9 - *transfer.lastByteSent >= head) {
        return HttpTransferError(
            HttpTransferError::Kind::headTooSlow, int(CURLE_OPERATION_TIMEDOUT),
            QStringLiteral("The server took more than %1 s to send the response's headers.")
                .arg(secondsText(head)));
    }
    return std::nullopt;
}

// On the network thread: ends a transfer whose clocks ran out (overdue).
void watchIdleness(const std::shared_ptr<CurlTransfer>& transfer) {
    double shortest = std::max(1.0, std::ceil(transfer->request.idleTimeout));
    if (transfer->request.headTimeout > 0) {
        shortest = std::min(shortest, transfer->request.headTimeout);
    }
    transfer->idleTimer = std::make_unique<QTimer>();
    transfer->idleTimer->setInterval(int(std::clamp(shortest * 100, 50.0, 1000.0)));
    const std::weak_ptr<CurlTransfer> weak = transfer;
    QObject::connect(transfer->idleTimer.get(), &QTimer::timeout, [weak] {
        const std::shared_ptr<CurlTransfer> held = weak.lock();
        if (!held || held->ended) {
            return;
        }
        std::optional<HttpTransferError> late = overdue(*held);
        if (!late) {
            return;
        }
        if (CurlMultiDriver* driver = CurlMultiDriver::current();
            driver != nullptr && held->easy != nullptr) {
            driver->remove(held->easy);
        }
        // The timer is deleted inside endTransfer; Qt allows that from its own signal's handler
        // only through deleteLater.
        held->idleTimer.release()->deleteLater();
        endTransfer(*held, std::make_exception_ptr(std::move(*late)));
    });
    transfer->idleTimer->start();
}

// On the network thread.
void startTransfer(const std::shared_ptr<CurlTransfer>& transfer) {
    if (transfer->cancelled) {
        endTransfer(*transfer, std::make_exception_ptr(CancellationError()));
        return;
    }
    CurlMultiDriver* driver = CurlMultiDriver::current();
    if (driver == nullptr) {
        finishTransfer(*transfer, std::nullopt);
        return;
    }
    prepareTransfer(*transfer);
    transfer->clock.start();
    noteActivity(*transfer);
    const bool added = driver->add(
        transfer->easy, [transfer](std::optional<CURLcode> code) { finishTransfer(*transfer, code); });
    if (!added) {
        endTransfer(*transfer, std::make_exception_ptr(
                                   HttpTransferError(HttpTransferError::Kind::other, int(CURLE_FAILED_INIT),
                                                     QStringLiteral("The transfer could not be started."))));
        return;
    }
    if (const std::shared_ptr<HttpReceiveValve>& valve = transfer->events.valve) {
        const std::weak_ptr<CurlTransfer> weak = transfer;
        transfer->valveToken = valve->listen([weak] {
            NetworkThread::instance().run([weak] {
                if (const std::shared_ptr<CurlTransfer> held = weak.lock()) {
                    resumeTransfer(*held);
                }
            });
        });
    }
    watchIdleness(transfer);
}

// On the network thread: a cancelled transfer leaves the multi handle at once, whatever it was
// waiting for.
void stopTransfer(CurlTransfer& transfer) {
    if (transfer.ended) {
        return;
    }
    if (transfer.easy != nullptr) {
        if (CurlMultiDriver* driver = CurlMultiDriver::current()) {
            driver->remove(transfer.easy);
        }
    }
    endTransfer(transfer, std::make_exception_ptr(CancellationError()));
}

// Posted to the network thread; if the thread drops it unrun (it stopped), the transfer still
// ends, so the coroutine waiting for it does not wait for ever.
struct TransferStart {
    std::shared_ptr<CurlTransfer> transfer;
    bool ran = false;

    ~TransferStart() {
        if (!ran && !transfer->ended) {
            transfer->ended = true;
            transfer->error = std::make_exception_ptr(
                HttpTransferError(HttpTransferError::Kind::other, int(CURLE_ABORTED_BY_CALLBACK),
                                  QStringLiteral("The network thread stopped before the transfer started.")));
            transfer->done.finish();
        }
    }
};

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {}

    QCoro::Task<HttpTransferResult> perform(HttpTransferRequest request, HttpTransferEvents events,
                                            CancellationToken cancel) override {
        auto transfer = std::make_shared<CurlTransfer>();
        transfer->request = std::move(request);
        transfer->events = std::move(events);
        transfer->settings = settings_;
        QFuture<void> done = transfer->done.future();
        transfer->done.start();

        auto start = std::make_shared<TransferStart>();
        start->transfer = transfer;
        NetworkThread::instance().run([start] {
            start->ran = true;
            startTransfer(start->transfer);
        });
        // Ends the transfer when this coroutine ends early (its caller went away). Posted, since
        // a cancel may come from inside one of the transfer's own callbacks.
        const auto stop = [transfer] {
            transfer->cancelled = true;
            NetworkThread::instance().run([transfer] { stopTransfer(*transfer); });
        };
        struct StopOnExit {
            std::function<void()> stop;
            bool armed = true;
            ~StopOnExit() {
                if (armed) {
                    stop();
                }
            }
        } stopOnExit{stop};
        const CancellationRegistration registration = cancel.onCancel(stop);
        co_await done;
        stopOnExit.armed = false;

        if (transfer->error) {
            std::rethrow_exception(transfer->error);
        }
        if (cancel.isCancelled()) {
            throw CancellationError();
        }
        co_return transfer->result;
    }

private:
    HttpClientSettings settings_;
};

}  // namespace

std::shared_ptr<HttpClient> makeHttpClient(HttpClientSettings settings) {
    initialiseCurlOnce();
    return std::make_shared<CurlHttpClient>(std::move(settings));
}

std::shared_ptr<HttpCookieJar> makeHttpCookieJar() {
    initialiseCurlOnce();
    return std::make_shared<CurlCookieJar>();
}

}  // namespace brimvale
