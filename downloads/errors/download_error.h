#pragma once

#include "core/error.h"
#include "downloads/model/download_item.h"

#include <QString>

#include <exception>
#include <optional>
#include <span>

namespace brimvale {

class HttpTransferError;

// Every failure of a download path. message() is the description a plain error shows: the
// failure's detail when it has one, else its message.
class DownloadError : public Error {
public:
    enum class Kind {
        http,
        network,
        fileSystem,
        missingTool,
        tool,
        invalidResponse,
        incomplete,
        diskFull,
        unsupportedLink,
        pageTooLarge,
        noPeers,
        // Failure classes of a transfer, each with its own sentence (the transfer's text, ours
        // or libcurl's, is the detail).
        timedOut,
        unreachable,
        untrusted,
        badRedirect,
        largerThanAnnounced,
        unpacksTooFar,
    };

    static DownloadError http(int status);
    static DownloadError network(QString text);
    static DownloadError fileSystem(QString text);
    static DownloadError fileSystem(DownloadSentence detail);
    static DownloadError missingTool(DownloadHelperTool tool);
    static DownloadError tool(QString text);
    // `detail` says what was wrong when the server's answer could be read at all.
    static DownloadError invalidResponse(QString detail = {});
    static DownloadError incomplete(QString detail = {});
    // `detail` names the folder and the space still needed.
    static DownloadError diskFull(QString detail = {});
    static DownloadError diskFull(DownloadSentence detail);
    static DownloadError unsupportedLink();
    static DownloadError pageTooLarge();
    static DownloadError noPeers();
    static DownloadError timedOut(QString detail);
    static DownloadError unreachable(QString detail);
    static DownloadError untrusted(QString detail);
    static DownloadError badRedirect(QString detail);
    static DownloadError largerThanAnnounced(QString detail);
    static DownloadError largerThanAnnounced(DownloadSentence detail);
    // A body decoded from its content encoding grew far past the bytes that arrived, and no size
    // was announced that it could be held to.
    static DownloadError unpacksTooFar(QString detail);

    // Any error as one DownloadError: itself; a transfer failure of platform/http by its kind,
    // with the transfer's sentence as the detail (a body cut short as incomplete, a time-out of
    // the connection or of the response head as timedOut, a server out of reach as unreachable,
    // a certificate refused as untrusted, a redirect that cannot be followed as badRedirect, a
    // damaged encoding or chunked framing, an oversized head or an answer that is not HTTP as
    // invalidResponse, a head that breaks HTTP's rules as invalidResponse, a body that unpacked too
    // far as unpacksTooFar, the rest as network); an aria2 failure
    // as tool; a file error whose cause is a full volume or an exhausted quota (ENOSPC, EDQUOT) as diskFull;
    // anything else as fileSystem with its sentence.
    static DownloadError wrapping(std::exception_ptr error);

    Kind kind() const { return kind_; }
    int status() const { return status_; }
    const QString& text() const { return text_; }
    // The detail as a sentence of ours, when it is one: given so, or found among
    // downloadDetailFormats.
    const std::optional<DownloadSentence>& sentence() const { return sentence_; }
    std::optional<DownloadHelperTool> tool() const { return tool_; }

    DownloadFailure failure() const;

    bool operator==(const DownloadError& other) const;

private:
    DownloadError(Kind kind, int status, QString text, std::optional<DownloadHelperTool> tool);
    DownloadError(Kind kind, DownloadSentence detail);
    // A transfer's failure of `kind`, its detail the transfer's sentence with its sizes as byte
    // counts, or ours in place of libcurl's words.
    static DownloadError ofTransfer(Kind kind, const HttpTransferError& error);

    Kind kind_;
    int status_ = 0;
    QString text_;
    std::optional<DownloadHelperTool> tool_;
    std::optional<DownloadSentence> sentence_;
};

// A failure made from an error, as stored with the entry.
DownloadFailure failureFor(const DownloadError& error);

// The English formats of every detail of ours a failure or a finished entry may carry, the
// transfer's included: the keys under which the downloads page finds them in the string tables,
// and by which a detail stored as English text alone (by an older version) is recognised.
std::span<const char* const> downloadDetailFormats();

}  // namespace brimvale
