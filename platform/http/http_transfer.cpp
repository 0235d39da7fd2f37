#include "platform/http/http_transfer.h"

#include <QtGlobal>

namespace brimvale {

HttpTransferError::HttpTransferError(Kind kind, int code, QString description, Wording wording)
    : Error(std::move(description)), kind_(kind), code_(code), wording_(wording) {}

namespace {

// Marked for the "Localizable" tables: the layers that show these sentences look them up there.
const char* const kSentences[] = {
    QT_TRANSLATE_NOOP("Localizable", "The server's answer is not HTTP."),
    QT_TRANSLATE_NOOP("Localizable", "The server's answer has a NUL byte in a header line."),
    QT_TRANSLATE_NOOP("Localizable", "The server's answer breaks the rules of HTTP."),
    QT_TRANSLATE_NOOP("Localizable", "The server closed the connection without answering."),
    QT_TRANSLATE_NOOP("Localizable", "The connection broke while the answer was arriving."),
    QT_TRANSLATE_NOOP("Localizable", "The connection broke while the request was being sent."),
    QT_TRANSLATE_NOOP("Localizable", "Nothing accepted a connection at %1."),
    QT_TRANSLATE_NOOP("Localizable", "The name %1 could not be found."),
    QT_TRANSLATE_NOOP("Localizable", "The secure connection could not be set up."),
    QT_TRANSLATE_NOOP("Localizable", "The server's HTTP/2 stream failed."),
    QT_TRANSLATE_NOOP("Localizable", "The server redirected too many times (the last hop pointed to %1)."),
    QT_TRANSLATE_NOOP("Localizable",
                      "The server redirected from https to plain http (%1), which is not followed."),
    QT_TRANSLATE_NOOP("Localizable", "The server redirected to %1, which is not an http or https address."),
    QT_TRANSLATE_NOOP("Localizable", "The server redirected to an address too long to follow."),
    QT_TRANSLATE_NOOP("Localizable", "The server answered %1 without a new address."),
    QT_TRANSLATE_NOOP("Localizable", "The response's headers are larger than %1 KB."),
    QT_TRANSLATE_NOOP("Localizable", "The response's headers are too large."),
    QT_TRANSLATE_NOOP("Localizable", "The body's chunked framing is broken: %1"),
    QT_TRANSLATE_NOOP("Localizable", "The response ended before the whole body arrived: %1"),
    QT_TRANSLATE_NOOP("Localizable", "The body unpacked past %1 from %2 received."),
    QT_TRANSLATE_NOOP("Localizable", "The response's %1 data is damaged."),
    QT_TRANSLATE_NOOP("Localizable", "The response ended in the middle of its %1 data."),
    QT_TRANSLATE_NOOP("Localizable", "Nothing arrived within the time-out (%1 s)."),
    QT_TRANSLATE_NOOP("Localizable", "The server took more than %1 s to send the response's headers."),
    QT_TRANSLATE_NOOP("Localizable", "The transfer was stopped."),
};

}  // namespace

std::span<const char* const> httpTransferSentences() {
    return kSentences;
}

}  // namespace brimvale
