/*
 * Tests the probe in two ways: decode() and the message functions get literal input, while probe()
 * runs small shell scripts in place of yt-dlp. The scripts fix the output, exit status and running
 * time, so time-out, failure and empty output can be produced without a network.
 */
#include "downloads/ytdlp/ytdlp_video_probe.h"

#include "core/json_error.h"
#include "core/run_sync.h"
#include "downloads/errors/download_error.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace YtDlpVideoProbe;

TEST(YtDlpVideoProbe, DecodesTheMembersItReads) {
    // The maximum height is 720: the 1080 format has no picture, and "2160" is a string and so
    // counts as absent. The playlist_count of 12 wins over the three entries.
    const VideoInfo full = decode(R"({"fulltitle":"Full","duration":75,"channel":"Chan","_type":"playlist",
        "playlist_count":12,"entries":[1,2,3],"formats":[{"height":720,"vcodec":"avc1"},{"height":1080,"vcodec":"none"},
        {"height":"2160"}]})");
    EXPECT_EQ(full.title, QStringLiteral("Full"));
    EXPECT_EQ(full.duration, 75.0);
    EXPECT_EQ(full.uploader, QStringLiteral("Chan"));
    EXPECT_TRUE(full.isPlaylist);
    EXPECT_EQ(full.entryCount, 12);
    EXPECT_EQ(full.maxHeight, 720);

    const VideoInfo counted = decode(R"({"_type":"playlist","entries":[1,2,3],"height":480})");
    EXPECT_EQ(counted.entryCount, 3);
    EXPECT_EQ(counted.maxHeight, 480);
    EXPECT_FALSE(counted.title);
    // Entries are not counted unless the type is "playlist".
    EXPECT_FALSE(decode(R"({"_type":"video","entries":[1]})").entryCount);
    EXPECT_THROW(decode("[]"), DownloadError);
    EXPECT_THROW(decode(""), json::JsonError);
}

TEST(YtDlpVideoProbe, FailureTexts) {
    EXPECT_EQ(failureMessage({"ERROR: [youtube] abc123: Video unavailable. Please report this issue on github",
                              "line after", "another"},
                             1),
              QStringLiteral("Video unavailable"));
    EXPECT_EQ(failureMessage({"WARNING: slow"}, 2), QStringLiteral("yt-dlp exited with status 2."));
    EXPECT_EQ(failureMessage({"plain trouble", "WARNING: x"}, 2), QStringLiteral("plain trouble"));
    EXPECT_EQ(cleanedErrorMessage("ERROR: Unable to download (caused by HTTPError 404)"),
              QStringLiteral("Unable to download"));
}

class YtDlpStubTest : public ::testing::Test {
protected:
    // Writes the script with the owner's execute permission, without which it could not be
    // started. A second call in one test replaces the first script.
    QString stub(const char* body) {
        const QString path = dir_.filePath("yt-dlp");
        testing::writeFile(path, QByteArray("#!/bin/sh\n") + body, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(YtDlpStubTest, AProbePastItsTimeOutIsInterrupted) {
    try {
        // "exec" replaces the shell with sleep, so the signal reaches sleep itself and no child is
        // left holding the output open.
        runSync(probe(stub("exec sleep 30\n"), "https://v.test/x", 0.2));
        ADD_FAILURE();
    } catch (const DownloadError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Timed out while reading video information."));
    }
}

TEST_F(YtDlpStubTest, AFailedProbeReportsYtDlpsError) {
    try {
        // "done" comes after the error yet does not replace it. Only "x: " is dropped as an id;
        // the later colon belongs to the message.
        runSync(probe(stub("echo 'ERROR: [generic] x: Unsupported URL: https://v.test/x' >&2\necho done >&2\nexit 1\n"),
                      "https://v.test/x", 30));
        ADD_FAILURE();
    } catch (const DownloadError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Unsupported URL: https://v.test/x"));
    }
    // Status 0 with no output counts as a finished run, so the failure comes from parsing empty
    // text.
    EXPECT_THROW(runSync(probe(stub("exit 0\n"), "https://v.test/x", 30)), json::JsonError);
}

}  // namespace
}  // namespace brimvale
