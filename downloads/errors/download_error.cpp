/*
 * Describes every download failure as a kind with a fixed English message, an optional detail and,
 * where the words are known, a sentence split into format and values. The factories build an error
 * from a kind and its text, and the constructor looks that text up among the known formats.
 * wrapping() is the way in for exceptions of other layers: it picks a kind by the exception's type
 * and sends transfer errors through ofTransfer(). failure() is the way out, rebuilding the parts
 * to show from the stored fields.
 */
#include "downloads/errors/download_error.h"

#include "core/file_error.h"
#include "core/sentence_format.h"
#include "downloads/errors/aria2_error.h"
#include "platform/http/http_transfer.h"

#include <QLoggingCategory>

#include <cerrno>
#include <iterator>
#include <utility>
#include <vector>

namespace brimvale {

// Used for libcurl's own words, which are logged and not put in the detail shown to users.
Q_LOGGING_CATEGORY(lcDownloadErrors, "brimvale.Downloads.Errors")

namespace {

// The switch has no default, so compilers can warn when a tool is added without a hint. The null
// string after it serves only a value outside the enumeration.
QString installHint(DownloadHelperTool tool) {
    switch (tool) {
        case DownloadHelperTool::ytDLP:
            return QStringLiteral("sudo apt install yt-dlp");
        case DownloadHelperTool::ffmpeg:
            return QStringLiteral("sudo apt install ffmpeg");
        case DownloadHelperTool::aria2c:
            return QStringLiteral("sudo apt install aria2");
    }
    return {};
}

// Without a detail, descriptionOf() falls back to the kind's message; an empty but present detail
// would give an empty description.
std::optional<QString> detailOf(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The one table from kind to message, detail and tool, used both for the exception's description
// and for failure(), so the two cannot drift apart. QT_TRANSLATE_NOOP only marks a literal for
// translation and leaves it English.
DownloadFailure failureOf(DownloadError::Kind kind, int status, const QString& text,
                          std::optional<DownloadHelperTool> tool) {
    using Kind = DownloadError::Kind;
    switch (kind) {
        // The only kind that uses the status: 404 gives the detail "HTTP 404".
        case Kind::http:
            return {
                QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The server responded with an error.")),
                QStringLiteral("HTTP %1").arg(status),
                {}};
        case Kind::network:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The connection failed.")), text, {}};
        case Kind::fileSystem:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The file could not be saved.")),
                    text,
                    {}};
        // Reads `tool` without a test, so this kind must come with one, as missingTool() ensures.
        case Kind::missingTool:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "A helper tool is not installed.")),
                    installHint(*tool), tool};
        case Kind::tool:
            return {
                QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The download helper reported an error.")),
                text,
                {}};
        case Kind::invalidResponse:
            return {QString::fromUtf8(
                        QT_TRANSLATE_NOOP("Localizable", "The server sent an unexpected response.")),
                    detailOf(text),
                    {}};
        case Kind::incomplete:
            return {QString::fromUtf8(
                        QT_TRANSLATE_NOOP("Localizable", "The download ended before the file was complete.")),
                    detailOf(text),
                    {}};
        case Kind::diskFull:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP(
                        "Localizable", "There is not enough free space in the destination folder.")),
                    detailOf(text),
                    {}};
        // This kind, pageTooLarge and noPeers ignore the text: their message says it all and
        // becomes the description.
        case Kind::unsupportedLink:
            return {
                QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "This link is not supported.")), {}, {}};
        case Kind::pageTooLarge:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The web page is too large to scan.")),
                    {},
                    {}};
        case Kind::noPeers:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP(
                        "Localizable", "No peers were found for this torrent. Try again later.")),
                    {},
                    {}};
        case Kind::timedOut:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The server did not answer in time.")),
                    detailOf(text),
                    {}};
        case Kind::unreachable:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "The server could not be reached.")),
                    detailOf(text),
                    {}};
        case Kind::untrusted:
            return {QString::fromUtf8(
                        QT_TRANSLATE_NOOP("Localizable", "The server's certificate is not trusted.")),
                    detailOf(text),
                    {}};
        case Kind::badRedirect:
            return {QString::fromUtf8(
                        QT_TRANSLATE_NOOP("Localizable", "The server's redirect cannot be followed.")),
                    detailOf(text),
                    {}};
        case Kind::largerThanAnnounced:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP(
                        "Localizable", "The file is larger than the server said it would be.")),
                    detailOf(text),
                    {}};
        case Kind::unpacksTooFar:
            return {QString::fromUtf8(QT_TRANSLATE_NOOP(
                        "Localizable", "The server's compressed answer unpacks to far more than it sent.")),
                    detailOf(text),
                    {}};
    }
    return {};
}

// The same words stand in kOwnFormats and must stay identical there, or the filled sentence could
// not be recognised from its plain text.
const char* const kLibcurlFailure =
    QT_TRANSLATE_NOOP("Localizable", "The network library stopped the transfer with its error %1.");

// A sentence is recognised by the first format it fills: each longer form stands before the
// shorter one it begins with.
const char* const kOwnFormats[] = {
    QT_TRANSLATE_NOOP("Localizable", "Free at least %1 more in %2. Brimvale keeps %3 free there."),
    QT_TRANSLATE_NOOP(
        "Localizable",
        "Free at least %1 more in %2. Downloads running there still need %3, and Brimvale keeps %4 free."),
    QT_TRANSLATE_NOOP("Localizable", "Free some space in %1. Brimvale keeps %2 free there."),
    QT_TRANSLATE_NOOP("Localizable", "Free at least %1 more in %2."),
    QT_TRANSLATE_NOOP("Localizable", "Free some space in %1."),
    QT_TRANSLATE_NOOP(
        "Localizable",
        "There is not enough free space in \"%1\", where Brimvale keeps the progress of its downloads."),
    QT_TRANSLATE_NOOP(
        "Localizable",
        "Nothing can be written in \"%1\", where Brimvale keeps the progress of its downloads."),
    QT_TRANSLATE_NOOP("Localizable", "The server announced %1 bytes, and the body it sent is larger."),
    QT_TRANSLATE_NOOP("Localizable",
                      "Saved as the server sent it, packed with %1: it unpacks to far more than it sent."),
    QT_TRANSLATE_NOOP("Localizable", "The torrent file could not be read."),
    QT_TRANSLATE_NOOP("Localizable", "The torrent file is too large."),
    QT_TRANSLATE_NOOP("Localizable", "The network library stopped the transfer with its error %1."),
    // The download helpers' and the queue's own words.
    QT_TRANSLATE_NOOP("Localizable", "The downloads queue closed."),
    QT_TRANSLATE_NOOP("Localizable", "Timed out while reading video information."),
    QT_TRANSLATE_NOOP("Localizable", "aria2 could not be started."),
    QT_TRANSLATE_NOOP("Localizable", "aria2 sent an unexpected response."),
    QT_TRANSLATE_NOOP("Localizable", "No free local port for aria2."),
    QT_TRANSLATE_NOOP("Localizable", "The private aria2 settings could not be written."),
    QT_TRANSLATE_NOOP(
        "Localizable",
        "aria2 found nothing it can download in this link. Copy the whole link again and add it."),
    QT_TRANSLATE_NOOP("Localizable", "An unknown error occurred."),
};

// Built once, on first use, and never changed afterwards, so references and spans to it stay
// valid. The pointers are kept, not the characters, so every format must live as long as the
// program.
const std::vector<const char*>& allFormats() {
    static const std::vector<const char*> formats = [] {
        std::vector<const char*> all(std::begin(kOwnFormats), std::end(kOwnFormats));
        const std::span<const char* const> transfer = httpTransferSentences();
        // Appended after this file's own formats, which are therefore tried first.
        all.insert(all.end(), transfer.begin(), transfer.end());
        return all;
    }();
    return formats;
}

// Splits a finished text back into format and values: "The server announced 100 bytes, and the
// body it sent is larger." gives the format with %1 and the value "100". Text that fits no format
// gives nullopt and stays usable as a plain detail.
std::optional<DownloadSentence> sentenceIn(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<MatchedSentence> matched = matchSentence(text, allFormats());
    if (!matched) {
        return std::nullopt;
    }
    DownloadSentence sentence{matched->format, {}};
    for (const QString& value : matched->values) {
        sentence.values.push_back({value, std::nullopt});
    }
    return sentence;
}

QString descriptionOf(DownloadError::Kind kind, int status, const QString& text,
                      std::optional<DownloadHelperTool> tool) {
    const DownloadFailure failure = failureOf(kind, status, text, tool);
    // The detail wins because it is the more specific: a 404 is described as "HTTP 404", an
    // unsupported link by its message.
    return failure.detail.value_or(failure.message);
}

}  // namespace

// The base class is built first, while `text` still holds its words; the move into text_ comes
// after. The sentence is read from text_, so text_ has to be declared before sentence_ in the
// class.
DownloadError::DownloadError(Kind kind, int status, QString text, std::optional<DownloadHelperTool> tool)
    : Error(descriptionOf(kind, status, text, tool)),
      kind_(kind),
      status_(status),
      text_(std::move(text)),
      tool_(tool),
      sentence_(sentenceIn(text_)) {}

// Delegates with the English text, then replaces the sentence guessed from it by the one given,
// which may hold more than plain text can tell. It is assigned in the body because a delegating
// constructor cannot initialise members as well.
DownloadError::DownloadError(Kind kind, DownloadSentence detail)
    : DownloadError(kind, 0, detail.english(), std::nullopt) {
    sentence_ = std::move(detail);
}

// The one factory that sets a status; the others pass 0.
DownloadError DownloadError::http(int status) {
    return {Kind::http, status, {}, {}};
}
DownloadError DownloadError::network(QString text) {
    return {Kind::network, 0, std::move(text), {}};
}
DownloadError DownloadError::fileSystem(QString text) {
    return {Kind::fileSystem, 0, std::move(text), {}};
}
// Keeps the sentence as given, where the overload for plain text depends on finding it among the
// known formats.
DownloadError DownloadError::fileSystem(DownloadSentence detail) {
    return {Kind::fileSystem, std::move(detail)};
}
// The one factory that passes a tool, which failureOf() needs for this kind.
DownloadError DownloadError::missingTool(DownloadHelperTool tool) {
    return {Kind::missingTool, 0, {}, tool};
}
DownloadError DownloadError::tool(QString text) {
    return {Kind::tool, 0, std::move(text), {}};
}
DownloadError DownloadError::invalidResponse(QString detail) {
    return {Kind::invalidResponse, 0, std::move(detail), {}};
}
DownloadError DownloadError::incomplete(QString detail) {
    return {Kind::incomplete, 0, std::move(detail), {}};
}
DownloadError DownloadError::diskFull(QString detail) {
    return {Kind::diskFull, 0, std::move(detail), {}};
}
DownloadError DownloadError::diskFull(DownloadSentence detail) {
    return {Kind::diskFull, std::move(detail)};
}
DownloadError DownloadError::unsupportedLink() {
    return {Kind::unsupportedLink, 0, {}, {}};
}
DownloadError DownloadError::pageTooLarge() {
    return {Kind::pageTooLarge, 0, {}, {}};
}
DownloadError DownloadError::noPeers() {
    return {Kind::noPeers, 0, {}, {}};
}
DownloadError DownloadError::timedOut(QString detail) {
    return {Kind::timedOut, 0, std::move(detail), {}};
}
DownloadError DownloadError::unreachable(QString detail) {
    return {Kind::unreachable, 0, std::move(detail), {}};
}
DownloadError DownloadError::untrusted(QString detail) {
    return {Kind::untrusted, 0, std::move(detail), {}};
}
DownloadError DownloadError::badRedirect(QString detail) {
    return {Kind::badRedirect, 0, std::move(detail), {}};
}
DownloadError DownloadError::largerThanAnnounced(QString detail) {
    return {Kind::largerThanAnnounced, 0, std::move(detail), {}};
}
DownloadError DownloadError::largerThanAnnounced(DownloadSentence detail) {
    return {Kind::largerThanAnnounced, std::move(detail)};
}
DownloadError DownloadError::unpacksTooFar(QString detail) {
    return {Kind::unpacksTooFar, 0, std::move(detail), {}};
}

// The detail is worked out again from the stored fields. For http and missingTool it does not come
// from text_, which is empty, so there is no sentence to go with it.
DownloadFailure DownloadError::failure() const {
    DownloadFailure failure = failureOf(kind_, status_, text_, tool_);
    if (failure.detail) {
        failure.detailSentence = sentence_;
    }
    return failure;
}

// The sentence is compared too: errors with equal English text differ when their sentences do.
bool DownloadError::operator==(const DownloadError& other) const {
    return kind_ == other.kind_ && status_ == other.status_ && text_ == other.text_ && tool_ == other.tool_ &&
           sentence_ == other.sentence_;
}

DownloadFailure failureFor(const DownloadError& error) {
    return error.failure();
}

// The span points into the static list of allFormats(), so callers may keep it.
std::span<const char* const> downloadDetailFormats() {
    return allFormats();
}

// Chooses the most exact detail the transfer error offers: libcurl's code in a fixed sentence, the
// error's own sentence, or its plain message.
DownloadError DownloadError::ofTransfer(Kind kind, const HttpTransferError& error) {
    if (error.saysLibcurlWords()) {
        // Only libcurl's code names these exactly; its English words stay in the log.
        qCWarning(lcDownloadErrors).noquote()
            << "transfer failed with libcurl's" << error.code() << error.message();
        // The code is filled in as %1, so code 56 reads "... with its error 56."
        return {kind,
                DownloadSentence{QString::fromUtf8(kLibcurlFailure), {{QString::number(error.code()), {}}}}};
    }
    if (!error.sentence()) {
        // The constructor chosen here still searches the known formats, so a plain message can
        // gain a sentence after all.
        return {kind, 0, error.message(), {}};
    }
    return {kind, *error.sentence()};
}

// Needs a pointer that holds an exception, since a null one may not be rethrown. The first handler
// that fits wins, so the handler for Error has to stay below those for classes derived from it,
// such as DownloadError and Aria2Error.
DownloadError DownloadError::wrapping(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const DownloadError& e) {
        // Returned unchanged, so wrapping an error a second time does not alter its kind or
        // detail.
        return e;
    } catch (const HttpTransferError& e) {
        using Transfer = HttpTransferError::Kind;
        // Has no default, so compilers can point out a transfer kind that is not yet mapped; a
        // value outside the cases ends as a network failure below the switch.
        switch (e.kind()) {
            case Transfer::cutShort:
                return ofTransfer(Kind::incomplete, e);
            // Both are a server too slow to answer, so they share one kind; the detail still tells
            // them apart where their sentences differ.
            case Transfer::timedOut:
            case Transfer::headTooSlow:
                return ofTransfer(Kind::timedOut, e);
            case Transfer::cannotConnect:
                return ofTransfer(Kind::unreachable, e);
            case Transfer::certificateUntrusted:
                return ofTransfer(Kind::untrusted, e);
            case Transfer::badRedirect:
                return ofTransfer(Kind::badRedirect, e);
            case Transfer::expandedTooFar:
                return ofTransfer(Kind::unpacksTooFar, e);
            // These five share the kind for an answer that arrived but could not be used.
            case Transfer::badContent:
            case Transfer::badHead:
            case Transfer::badFraming:
            case Transfer::notHTTP:
            case Transfer::headTooLarge:
                return ofTransfer(Kind::invalidResponse, e);
            case Transfer::badResponse:
            case Transfer::stoppedByCaller:
            case Transfer::other:
                return ofTransfer(Kind::network, e);
        }
        return ofTransfer(Kind::network, e);
    } catch (const Aria2Error& e) {
        // Only the message is kept, not aria2's code or kind. Fixed sentences such as "aria2 sent
        // an unexpected response." are in kOwnFormats and so are recognised again.
        return tool(e.message());
    } catch (const FileError& e) {
        // A full disk and a used-up quota both mean there is no room left. No detail is passed, so
        // the kind's message becomes the description.
        if (e.code() == ENOSPC || e.code() == EDQUOT) {
            return diskFull();
        }
        return fileSystem(e.message());
    } catch (const Error& e) {
        // Project errors without a handler of their own are reported as a failure to save, with
        // their message as the detail.
        return fileSystem(e.message());
    } catch (const std::exception& e) {
        return fileSystem(QString::fromUtf8(e.what()));
    } catch (...) {
        // The words match an entry in kOwnFormats, so even this last resort gets a sentence.
        return fileSystem(QStringLiteral("An unknown error occurred."));
    }
}

}  // namespace brimvale
