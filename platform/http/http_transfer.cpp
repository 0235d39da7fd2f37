/*
 * Holds the table of English sentence formats for failed transfers and builds HttpTransferError
 * from either a finished description or a format with its values. Both ways aim at the same state:
 * the English text in the Error base, and beside it the sentence in parts, which other layers can
 * look up and say in another language. The table serves both the matching done here and the
 * callers of httpTransferSentences(), so a description worded differently from its entry loses its
 * parts.
 */
#include "platform/http/http_transfer.h"

#include "core/sentence_format.h"

#include <QLocale>
#include <QStringList>
#include <QtGlobal>

namespace brimvale {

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
    QT_TRANSLATE_NOOP("Localizable", "No connection to %1 could be made within the time-out (%2 s)."),
    QT_TRANSLATE_NOOP("Localizable", "The proxy's name could not be found."),
    QT_TRANSLATE_NOOP("Localizable", "The address %1 is not an http or https address."),
    QT_TRANSLATE_NOOP("Localizable", "The address %1 cannot be read."),
    QT_TRANSLATE_NOOP("Localizable", "The secure connection could not be set up."),
    QT_TRANSLATE_NOOP("Localizable", "The certificate of %1 has expired."),
    QT_TRANSLATE_NOOP("Localizable", "The certificate of %1 is not valid yet."),
    QT_TRANSLATE_NOOP("Localizable", "The certificate of %1 is self-signed."),
    QT_TRANSLATE_NOOP("Localizable",
                      "The certificate of %1 was issued by an authority this computer does not trust."),
    QT_TRANSLATE_NOOP("Localizable", "The certificate of %1 was made for another name."),
    QT_TRANSLATE_NOOP("Localizable", "The certificate of %1 is not trusted."),
    QT_TRANSLATE_NOOP("Localizable", "The server's HTTP/2 stream failed."),
    QT_TRANSLATE_NOOP("Localizable", "The server redirected too many times (the last hop pointed to %1)."),
    QT_TRANSLATE_NOOP("Localizable",
                      "The server redirected from https to plain http (%1), which is not followed."),
    QT_TRANSLATE_NOOP("Localizable", "The server redirected to %1, which is not an http or https address."),
    QT_TRANSLATE_NOOP("Localizable", "The server redirected to an address too long to follow."),
    QT_TRANSLATE_NOOP("Localizable", "The server answered %1 without a new address."),
    QT_TRANSLATE_NOOP("Localizable", "The response's headers are larger than %1 KB."),
    QT_TRANSLATE_NOOP("Localizable", "The response's headers are too large."),
    QT_TRANSLATE_NOOP("Localizable", "The body's chunked framing is broken %1 into the body."),
    QT_TRANSLATE_NOOP("Localizable", "The body's chunked framing is broken at the start of the body."),
    QT_TRANSLATE_NOOP("Localizable", "The response ended %1 short of the %2 it announced."),
    QT_TRANSLATE_NOOP("Localizable", "The connection closed after %1, before the body was complete."),
    QT_TRANSLATE_NOOP("Localizable", "The body unpacked past %1 from %2 received."),
    QT_TRANSLATE_NOOP("Localizable", "The response's %1 data is damaged."),
    QT_TRANSLATE_NOOP("Localizable", "The response ended in the middle of its %1 data."),
    QT_TRANSLATE_NOOP("Localizable", "Nothing arrived within the time-out (%1 s)."),
    QT_TRANSLATE_NOOP("Localizable", "The server took more than %1 s to send the response's headers."),
    QT_TRANSLATE_NOOP("Localizable", "The transfer was stopped."),
    // Written by earlier versions with libcurl's words in their place, and still found in what
    // they stored.
    QT_TRANSLATE_NOOP("Localizable", "The body's chunked framing is broken: %1"),
    QT_TRANSLATE_NOOP("Localizable", "The response ended before the whole body arrived: %1"),
};

}  // namespace

// Works backwards from the finished text. For example, "The response's gzip data is damaged." fits
// the format "The response's %1 data is damaged." with the value "gzip". The description is copied
// into the base, not moved, because the body still has to read it.
HttpTransferError::HttpTransferError(Kind kind, int code, QString description, Wording wording)
    : Error(description), kind_(kind), code_(code), wording_(wording) {
    // libcurl's words are not in the table, so sentence_ stays empty and sentence() gives none.
    if (wording != Wording::ours) {
        return;
    }
    // A description that fits no format is no error here: the text is kept but sentence_ stays
    // empty, so callers must test sentence() even when the wording is ours.
    if (const std::optional<MatchedSentence> matched = matchSentence(description, kSentences)) {
        HttpSentence sentence{matched->format, {}};
        for (const QString& value : matched->values) {
            // Matching recovers only the text that filled a place, so the second part of the value
            // is left unset. An error built from an HttpSentence keeps whatever its maker put
            // there.
            sentence.values.push_back({value, std::nullopt});
        }
        sentence_ = std::move(sentence);
    }
}

// Needs no matching, since the parts are already known, and the description is made from them. The
// base class is initialised before the members, so english() reads the sentence before it is moved
// into sentence_.
HttpTransferError::HttpTransferError(Kind kind, int code, HttpSentence sentence)
    : Error(sentence.english()),
      kind_(kind),
      code_(code),
      wording_(Wording::ours),
      sentence_(std::move(sentence)) {}

// The span views the static table without copying it, so it stays valid for the whole run of the
// program.
std::span<const char* const> httpTransferSentences() {
    return kSentences;
}

}  // namespace brimvale
