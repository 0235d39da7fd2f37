#include "downloads/errors/aria2_error.h"
#include "downloads/errors/download_error.h"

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
        std::optional<QString> detail;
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
    };
    for (const Case& c : cases) {
        const DownloadFailure failure = c.error.failure();
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.detail, c.detail);
        EXPECT_EQ(failure.missingTool, c.tool);
        EXPECT_EQ(c.error.message(), c.detail.value_or(c.message));
    }
}

TEST(DownloadError, WrapsAnyErrorIntoOne) {
    const auto wrap = [](auto error) { return DownloadError::wrapping(std::make_exception_ptr(error)); };
    EXPECT_EQ(wrap(DownloadError::http(500)), DownloadError::http(500));
    EXPECT_EQ(wrap(FileError::forErrno("The file", "/x", "could not be written", ENOSPC)), DownloadError::diskFull());
    EXPECT_EQ(wrap(FileError::forErrno("The file", "/x", "could not be written", EDQUOT)), DownloadError::diskFull());
    const FileError denied = FileError::forErrno("The file", "/x", "could not be written", EACCES);
    EXPECT_EQ(wrap(denied), DownloadError::fileSystem(denied.message()));
    EXPECT_EQ(wrap(HttpTransferError(HttpTransferError::Kind::cannotConnect, 7, "refused")),
              DownloadError::network("refused"));
    EXPECT_EQ(wrap(Aria2Error::rpc(1, "Unauthorized")), DownloadError::tool("Unauthorized"));
    EXPECT_NE(DownloadError::network("a"), DownloadError::network("b"));
    EXPECT_NE(DownloadError::network("a"), DownloadError::tool("a"));
}

}  // namespace
}  // namespace brimvale
