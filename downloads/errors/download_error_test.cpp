/*
 * Checks how a DownloadError becomes a stored failure and how other errors become a DownloadError.
 * The first test runs a table of factory calls and compares failure() and message() with the
 * expected texts. The second puts file, transfer and aria2 errors into exception pointers, passes
 * them through wrapping() and compares the results with operator==. Since that test rests on the
 * operator, it ends by checking that the operator can tell errors apart.
 */
#include "downloads/errors/download_error.h"
#include "downloads/errors/aria2_error.h"

#include "core/file_error.h"
#include "platform/http/http_transfer.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(DownloadError, EachCaseGivesItsFailureAndDescription) {
    struct Case {
        DownloadError error;
        QString message;
        // Stays nullopt when the failure has nothing to add, as for diskFull() without an
        // argument; an empty string would not match.
        std::optional<QString> detail;
        // Set in the two missingTool rows alone, where the tool also decides the install command
        // expected as the detail.
        std::optional<DownloadHelperTool> tool;
    };
    const Case cases[] = {
        {DownloadError::http(404), "The server responded with an error.", QStringLiteral("HTTP 404"), {}},
        {DownloadError::network("reset"), "The connection failed.", QStringLiteral("reset"), {}},
        {DownloadError::missingTool(DownloadHelperTool::aria2c), "A helper tool is not installed.",
         QStringLiteral("sudo apt install aria2"), DownloadHelperTool::aria2c},
        {DownloadError::missingTool(DownloadHelperTool::ytDLP), "A helper tool is not installed.",
         QStringLiteral("sudo apt install yt-dlp"), DownloadHelperTool::ytDLP},
        {DownloadError::diskFull(), "There is not enough free space in the destination folder.", {}, {}},
        {DownloadError::noPeers(), "No peers were found for this torrent. Try again later.", {}, {}},
        {DownloadError::diskFull("Free at least 2 MB more in /d."),
         "There is not enough free space in the destination folder.",
         QStringLiteral("Free at least 2 MB more in /d."),
         {}},
        {DownloadError::incomplete("transfer closed"),
         "The download ended before the file was complete.",
         QStringLiteral("transfer closed"),
         {}},
        {DownloadError::timedOut("slow"), "The server did not answer in time.", QStringLiteral("slow"), {}},
        {DownloadError::unreachable("refused"),
         "The server could not be reached.",
         QStringLiteral("refused"),
         {}},
        {DownloadError::untrusted("self-signed"),
         "The server's certificate is not trusted.",
         QStringLiteral("self-signed"),
         {}},
        {DownloadError::badRedirect("to ftp:"),
         "The server's redirect cannot be followed.",
         QStringLiteral("to ftp:"),
         {}},
        {DownloadError::largerThanAnnounced("past 10"),
         "The file is larger than the server said it would be.",
         QStringLiteral("past 10"),
         {}},
        {DownloadError::unpacksTooFar("past 100"),
         "The server's compressed answer unpacks to far more than it sent.",
         QStringLiteral("past 100"),
         {}},
    };
    for (const Case& c : cases) {
        const DownloadFailure failure = c.error.failure();
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.detail, c.detail);
        EXPECT_EQ(failure.missingTool, c.tool);
        // For http(404) this wants "HTTP 404", while noPeers() has no detail and falls back to the
        // failure's own sentence.
        EXPECT_EQ(c.error.message(), c.detail.value_or(c.message));
    }
}

TEST(DownloadError, WrapsAnyErrorIntoOne) {
    // The parameter is generic because make_exception_ptr stores a copy of the static type it is
    // given: a base class here would slice the error before wrapping() could see what it was.
    const auto wrap = [](auto error) { return DownloadError::wrapping(std::make_exception_ptr(error)); };
    EXPECT_EQ(wrap(DownloadError::http(500)), DownloadError::http(500));
    // The expected value carries no detail, so the path and the wording of the file error are
    // dropped for a full volume.
    EXPECT_EQ(wrap(FileError::forErrno("The file", "/x", "could not be written", ENOSPC)),
              DownloadError::diskFull());
    EXPECT_EQ(wrap(FileError::forErrno("The file", "/x", "could not be written", EDQUOT)),
              DownloadError::diskFull());
    // EACCES is a cause other than lack of space, so the whole message of the file error has to
    // survive as the text.
    const FileError denied = FileError::forErrno("The file", "/x", "could not be written", EACCES);
    EXPECT_EQ(wrap(denied), DownloadError::fileSystem(denied.message()));
    // Each kind of transfer failure keeps its own class, with the transfer's text as the detail.
    using Transfer = HttpTransferError::Kind;
    // Several kinds share a class: timedOut and headTooSlow both end as timedOut, while
    // headTooLarge, badContent, badFraming and notHTTP all end as invalidResponse.
    const struct {
        Transfer kind;
        DownloadError expected;
    } transfers[] = {
        {Transfer::cannotConnect, DownloadError::unreachable("text")},
        {Transfer::timedOut, DownloadError::timedOut("text")},
        {Transfer::headTooSlow, DownloadError::timedOut("text")},
        {Transfer::headTooLarge, DownloadError::invalidResponse("text")},
        {Transfer::certificateUntrusted, DownloadError::untrusted("text")},
        {Transfer::badRedirect, DownloadError::badRedirect("text")},
        {Transfer::cutShort, DownloadError::incomplete("text")},
        {Transfer::badContent, DownloadError::invalidResponse("text")},
        {Transfer::badFraming, DownloadError::invalidResponse("text")},
        {Transfer::expandedTooFar, DownloadError::unpacksTooFar("text")},
        {Transfer::notHTTP, DownloadError::invalidResponse("text")},
        {Transfer::badResponse, DownloadError::network("text")},
        {Transfer::other, DownloadError::network("text")},
    };
    for (const auto& t : transfers) {
        // The streamed number tells which row failed, since the rows share one text.
        EXPECT_EQ(wrap(HttpTransferError(t.kind, 7, "text")), t.expected) << int(t.kind);
    }
    EXPECT_EQ(wrap(Aria2Error::rpc(1, "Unauthorized")), DownloadError::tool("Unauthorized"));
    // An operator== that ignored the text would fail here, and one that ignored the kind would
    // fail on the next line; either would weaken the comparisons above.
    EXPECT_NE(DownloadError::network("a"), DownloadError::network("b"));
    EXPECT_NE(DownloadError::network("a"), DownloadError::tool("a"));
}

}  // namespace
}  // namespace brimvale
