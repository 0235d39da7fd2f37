#pragma once

#include "core/cancellation_token.h"
#include "core/error.h"
#include "core/kept_sentence.h"
#include "platform/http/http_receive_valve.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

using HttpHeaderLines = std::vector<std::pair<QByteArray, QByteArray>>;

// One HTTP exchange to perform exactly as described: no redirect is followed (the caller decides
// each hop), no header is added but the ones the transport must add (Host, Content-Length, and
// Accept-Encoding for the decodings it can undo, unless the request names its own), and a body is
// never sent twice.
struct HttpTransferRequest {
    QString url;
    QByteArray method = "GET";
    HttpHeaderLines headers;
    std::optional<QByteArray> body;
    // Seconds without a byte moving either way (connecting included) after which the transfer
    // fails; a slow body that keeps moving never does.
    double idleTimeout = 60;
    // Seconds the server has, once the request is sent, to deliver the whole response head; a
    // head that trickles in a line at a time fails with Kind::headTooSlow however it moves.
    double headTimeout = 60;
    // Bytes one response head may hold (status line and header lines); a larger one fails with
    // Kind::headTooLarge.
    static constexpr qsizetype kMaxHeadBytes = 256 * 1024;
    qsizetype maxHeadBytes = kMaxHeadBytes;
    // How far a body decoded from its content encoding may grow past what came over the wire:
    // at most `ratio` times the wire bytes taken so far, plus `allowance`; a body that unpacks
    // further fails with Kind::expandedTooFar (a few compressed bytes may stand for gigabytes).
    // A ratio of 0 sets no bound.
    struct ExpansionBound {
        double ratio = 0;
        qint64 allowance = 0;
    };
    ExpansionBound maxExpansion;
    // Accept any server certificate, for this transfer only.
    bool insecureTLS = false;
    // Redirects followed by the transport itself, at most this many (0: none, each hop is the
    // caller's). Only to http and https addresses, and never from https down to http: such a
    // redirect fails the transfer with Kind::badRedirect, and so does a redirect answer without
    // an address to go to (no Location, or an empty one).
    int maxRedirects = 0;
    // When set, called on the network thread once a connection is up (new or reused) and before
    // the request goes out, with the numeric address connected to; false stops the transfer
    // before anything is sent (Kind::stoppedByCaller). Judges where a request really goes,
    // whatever the host name resolved to.
    std::function<bool(const QString& address)> allowPeer;
};

struct HttpResponseHead {
    int statusCode = 0;
    HttpHeaderLines headers;  // in the order received; for HTTP/2 the names are lower case
    QString url;              // the address that answered, after any redirects followed
};

// Seconds from the start of the transfer; nullopt for a phase that did not happen. The connection
// phases are libcurl's; the request's own (first and last byte sent, first byte received, total)
// are measured on the transfer's clock.
struct HttpTransferTimings {
    std::optional<double> nameLookupDone;
    std::optional<double> connectDone;
    std::optional<double> tlsDone;
    std::optional<double> requestStart;
    std::optional<double> requestEnd;  // the last byte of the request went out
    std::optional<double> firstResponseByte;
    double total = 0;
};

struct HttpTransferResult {
    HttpResponseHead head;
    HttpHeaderLines sentHeaders;  // the header lines that really went out
    HttpTransferTimings timings;
    QString protocol;       // "http/1.0", "http/1.1", "h2"
    QString remoteAddress;  // empty when unknown
    int remotePort = 0;
    bool reusedConnection = false;
    // Body bytes as they came over the wire (after the chunked framing, before any decoding).
    qint64 wireBodyBytes = 0;
    // The Content-Encoding the body was handed on in: one that cannot be undone here (for example
    // "compress"), or one the events kept (keepsCoding); empty when the body was decoded or had
    // no encoding.
    QByteArray undecodedEncoding;
};

// A sentence of ours about a transfer: its English format, one of httpTransferSentences, and the
// values of its places (an address, a coding's name, sizes as byte counts).
using HttpSentence = KeptSentence;

// What stopped a transfer. The code numbers are libcurl's. The description is a sentence of ours
// (one of httpTransferSentences, filled) for every failure a server or the network can cause that
// libcurl names by a code of its own; only for the rest is it libcurl's words (saysLibcurlWords).
class HttpTransferError : public Error {
public:
    // badContent: the body's content encoding is damaged; cutShort: the body ended before its
    // length or in the middle of its encoded stream; notHTTP: the server's answer does not start
    // as HTTP does; badHead: the response head breaks HTTP's rules (a NUL byte in a header line);
    // headTooSlow, headTooLarge: the response head broke its time or size limit; badFraming: the
    // body's chunked framing is broken; expandedTooFar: the decoded body grew past the request's
    // maxExpansion; badResponse: the connection broke, or closed without an answer.
    enum class Kind {
        timedOut,
        headTooSlow,
        headTooLarge,
        certificateUntrusted,
        cannotConnect,
        badResponse,
        badHead,
        badRedirect,
        badContent,
        badFraming,
        expandedTooFar,
        cutShort,
        notHTTP,
        stoppedByCaller,
        other
    };
    enum class Wording { ours, libcurl };

    // A description of ours is one of httpTransferSentences filled, and kept as that sentence too.
    HttpTransferError(Kind kind, int code, QString description, Wording wording = Wording::ours);
    HttpTransferError(Kind kind, int code, HttpSentence sentence);

    Kind kind() const { return kind_; }
    int code() const { return code_; }
    // The description is libcurl's own text, which only libcurl's code number names exactly.
    bool saysLibcurlWords() const { return wording_ == Wording::libcurl; }
    // The description as our sentence with its values (sizes as byte counts), for the layers that
    // say it in their user's language; none for libcurl's words.
    const std::optional<HttpSentence>& sentence() const { return sentence_; }
    // For badContent and cutShort once the head was delivered: the exchange as far as it went,
    // for callers that show what arrived.
    const std::shared_ptr<const HttpTransferResult>& partial() const { return partial_; }
    void setPartial(HttpTransferResult result) {
        partial_ = std::make_shared<const HttpTransferResult>(std::move(result));
    }

private:
    Kind kind_;
    int code_;
    Wording wording_;
    std::optional<HttpSentence> sentence_;
    std::shared_ptr<const HttpTransferResult> partial_;
};

// The English formats of every description of ours, "%1" and "%2" standing for the texts that fill
// them (an address, a size, libcurl's words about a body cut short): the keys under which callers
// find them in their tables to say them in the user's language (matchSentence of core).
std::span<const char* const> httpTransferSentences();

// The calls a transfer makes while it runs, on the network thread (which drives every transfer),
// in order. They must not block for long: every other transfer and socket of the process waits
// meanwhile. Returning false from either, or throwing, stops the transfer, which then fails with
// Kind::stoppedByCaller.
struct HttpTransferEvents {
    std::function<bool(const HttpResponseHead&)> head;  // the final (non-1xx) response head
    // Asked with the final head, before `head`, when its body is in a content coding: true hands
    // the body on as it came over the wire (the coding is the file's own format, a ".gz" served
    // as "gzip"), and the result's undecodedEncoding names the coding. Unset or false decodes.
    std::function<bool(const HttpResponseHead&)> keepsCoding;
    // Body bytes as they arrive, decoded (gzip, deflate, br, zstd), in pieces of at most 512 KiB.
    // The bytes may be libcurl's own buffer: valid during the call only (keep a copy, as
    // QByteArray::append makes).
    std::function<bool(const QByteArray&)> chunk;
    // A consumer slower than the network shuts this (from any thread) to hold the body back, and
    // opens it to have the rest; meanwhile the transfer reads nothing, decodes nothing and does
    // not count the wait against its idle time-out. A piece or two may still arrive after the
    // shut: the one being delivered, and the one decoded from it.
    std::shared_ptr<HttpReceiveValve> valve;
};

// Cookies shared by the transfers of one owner (one debugger model): kept in memory only.
class HttpCookieJar {
public:
    virtual ~HttpCookieJar() = default;
};

struct HttpClientSettings {
    // Certificates trusted besides the system's (a PEM file); empty for the system's alone.
    QString extraCertificates;
    std::shared_ptr<HttpCookieJar> cookies;
    // "host:port:address" entries answered in place of name lookup, as curl's --resolve (tests
    // give a public-looking name a loopback address this way).
    QStringList resolve;
};

// Performs HTTP transfers. Proxies come from http_proxy, https_proxy and no_proxy, and are never
// used for loopback addresses. HTTP/2 is negotiated by ALPN on TLS. Every client of the process
// shares one pool of connections: an idle one to the same origin (and the same TLS and proxy
// settings) is reused, at most 16 are open to one host, and a request that may not go out twice
// (one with a body, or a method other than GET, HEAD, OPTIONS, TRACE, PUT, DELETE) always opens
// its own.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Throws HttpTransferError, or CancellationError when `cancel` fires first.
    virtual QCoro::Task<HttpTransferResult> perform(HttpTransferRequest request, HttpTransferEvents events,
                                                    CancellationToken cancel) = 0;
};

// The libcurl client.
std::shared_ptr<HttpClient> makeHttpClient(HttpClientSettings settings = {});
// A cookie jar for makeHttpClient.
std::shared_ptr<HttpCookieJar> makeHttpCookieJar();

}  // namespace brimvale
