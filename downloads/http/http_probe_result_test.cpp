/*
 * Checks, without opening a connection, how response heads become probe results, how resume
 * records compare and survive JSON, how a size is split into segments, and how the answer to a
 * segment request is judged. Response heads are built in memory by headOf(), so each case shows
 * exactly the status and headers it depends on. The resume tests and the segment validation share
 * HTTPResumeState as the description of the file being continued. Failures are expected as
 * exceptions, both from reading a record and from validating a response.
 */
#include "downloads/http/http_download_engine.h"
#include "downloads/http/http_probe_result.h"
#include "downloads/http/http_resume_state.h"

#include "downloads/errors/download_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

HttpResponseHead headOf(int status, HttpHeaderLines headers) {
    HttpResponseHead head;
    head.statusCode = status;
    head.headers = std::move(headers);
    return head;
}

// An asterisk must come back as nullopt, not 0, so that an unknown total cannot be mistaken for an
// empty file. The refused values are a range ending at 2 before its start at 5, a unit other than
// bytes, and a range with no total after a slash.
TEST(ContentRange, ParsesTheFormsServersSend) {
    EXPECT_EQ(parseContentRange("bytes 0-0/5000"), (ContentRange{0, 0, 5000}));
    EXPECT_EQ(parseContentRange("bytes */5000"), (ContentRange{std::nullopt, std::nullopt, 5000}));
    EXPECT_EQ(parseContentRange(" Bytes 0-99/* "), (ContentRange{0, 99, std::nullopt}));
    EXPECT_FALSE(parseContentRange("bytes 5-2/10"));
    EXPECT_FALSE(parseContentRange("items 0-1/2"));
    EXPECT_FALSE(parseContentRange("bytes 0-1"));
}

TEST(ProbeResult, ReadsSizeRangesTypeAndName) {
    // The 206 carries one byte of a 5000-byte resource, so the size has to come from the total in
    // Content-Range. The path ends in "page" with no extension, and the expected name gains
    // ".html" from the type.
    const HTTPProbeResult partial = probeResultFrom(
        headOf(206, {{"content-range", "bytes 0-0/5000"}, {"Content-Type", "Text/HTML; charset=utf-8"}}),
        QUrl("http://h.test/page"));
    EXPECT_EQ(partial.contentLength, 5000);
    EXPECT_TRUE(partial.acceptsRanges);
    EXPECT_EQ(partial.mimeType, QStringLiteral("text/html"));
    EXPECT_TRUE(partial.isHTML());
    EXPECT_EQ(partial.suggestedName, QStringLiteral("page.html"));

    // Spaces around the length are ignored, while the quotes of the ETag are kept as part of its
    // value. The head is given no address of its own, so finalURL is expected to equal the probed
    // one.
    const HTTPProbeResult whole = probeResultFrom(
        headOf(200, {{"Content-Length", " 12 "}, {"Accept-Ranges", "none"}, {"ETag", "\"x\""}}), QUrl("http://h.test/a.bin"));
    EXPECT_EQ(whole.contentLength, 12);
    EXPECT_FALSE(whole.acceptsRanges);
    EXPECT_EQ(whole.etag, QStringLiteral("\"x\""));
    EXPECT_EQ(whole.finalURL, QUrl("http://h.test/a.bin"));
}

TEST(ResumeState, MatchesOnlyTheSameFile) {
    HTTPResumeState record;
    record.totalBytes = 100;
    record.etag = QStringLiteral("\"a\"");
    // Ten received bytes make range support matter: with nothing received, the last check below
    // would match.
    record.segments = {{0, 100, 10}};
    HTTPProbeResult probe;
    probe.contentLength = 100;
    probe.acceptsRanges = true;
    probe.etag = QStringLiteral("\"a\"");
    EXPECT_TRUE(record.matches(probe));
    probe.etag = QStringLiteral("\"b\"");
    EXPECT_FALSE(record.matches(probe));
    // A validator missing on one side is no evidence of a change, so the record matches again. It
    // stays absent from here on, which leaves the size and then the range support as the only
    // difference in the checks that follow.
    probe.etag.reset();
    EXPECT_TRUE(record.matches(probe));
    probe.contentLength = 101;
    EXPECT_FALSE(record.matches(probe));
    probe.contentLength = 100;
    probe.acceptsRanges = false;
    EXPECT_FALSE(record.matches(probe));
}

TEST(ResumeState, RoundTripsAndRejectsRecordsWithoutRequiredKeys) {
    HTTPResumeState record;
    // The spaces in the address, the part file and the name check that percent-encoding is undone
    // on reading. The second segment has no length, which must return as absent and not as 0.
    record.url = QUrl("http://h.test/a b.bin");
    record.partURL = QUrl::fromLocalFile("/tmp/a b.bin.part");
    record.name = QStringLiteral("a b.bin");
    record.acceptsRanges = true;
    record.segments = {{0, 10, 4}, {10, std::nullopt, 0}};
    EXPECT_EQ(HTTPResumeState::fromJson(record.toJson()), record);
    // In order: no segments, a string where a boolean belongs, a segment without its received
    // count, and a negative start.
    const QByteArray broken[] = {
        R"({"version":1,"url":"http://h.test/","acceptsRanges":true})",
        R"({"version":1,"url":"http://h.test/","acceptsRanges":"yes","segments":[]})",
        R"({"version":1,"url":"http://h.test/","acceptsRanges":true,"segments":[{"start":0}]})",
        R"({"version":1,"url":"http://h.test/","acceptsRanges":true,"segments":[{"start":-5,"received":0}]})",
    };
    for (const QByteArray& text : broken) {
        EXPECT_THROW(HTTPResumeState::fromJson(text), Error) << text.constData();
    }
}

TEST(PlanSegments, SplitsIntoEqualRangesAboveTheMinimum) {
    const std::int64_t mib = 1024 * 1024;
    // 10,485,761 / 6 gives 1,747,626 with 5 bytes left over, and the last segment takes them:
    // 1,747,626 + 5 = 1,747,631. The minimum caps the count, so 3.5 MiB yields 3 segments although
    // 6 are allowed, and anything below two minimums stays whole.
    const auto plan = HTTPDownloadEngine::planSegments(10'485'761, 6, mib);
    ASSERT_EQ(plan.size(), 6u);
    EXPECT_EQ(plan[0].length, 1'747'626);
    EXPECT_EQ(plan[5].start, 5 * 1'747'626);
    EXPECT_EQ(plan[5].length, 1'747'631);
    EXPECT_EQ(HTTPDownloadEngine::planSegments(mib * 7 / 2, 6, mib).size(), 3u);
    EXPECT_EQ(HTTPDownloadEngine::planSegments(mib / 2, 6, mib).size(), 1u);
    EXPECT_EQ(HTTPDownloadEngine::planSegments(mib, 6, mib).size(), 1u);
    // An empty file still gets one segment, of length 0, which differs from the open-ended one
    // planned when the size is unknown.
    EXPECT_EQ(HTTPDownloadEngine::planSegments(0, 6, mib), (std::vector<DownloadSegment>{{0, 0, 0}}));
    EXPECT_EQ(HTTPDownloadEngine::planSegments(std::nullopt, 6, mib),
              (std::vector<DownloadSegment>{{0, std::nullopt, 0}}));
}

TEST(ValidateSegmentResponse, DecidesBetweenGoingOnRestartingAndFailing) {
    HTTPResumeState state;
    state.totalBytes = 1000;
    state.etag = QStringLiteral("\"v1\"");
    enum Outcome { goOn, restart, httpError, invalid };
    struct Case {
        HttpResponseHead head;
        bool rangeSent;
        Outcome outcome;
        const char* why;
    };
    // Every case is judged as a request starting at byte 100 of a 1000-byte file whose ETag is
    // "v1". A 200 answering a range begins at byte 0, so writing its body at offset 100 would
    // corrupt the file; the same head is fine when no range was sent.
    const Case cases[] = {
        {headOf(200, {{"Content-Length", "1000"}}), true, restart, "whole file for a range"},
        {headOf(200, {{"Content-Length", "1000"}}), false, goOn, "whole file asked for"},
        {headOf(200, {{"Content-Length", "999"}}), false, restart, "another size"},
        {headOf(206, {{"Content-Range", "bytes 100-199/1000"}}), true, goOn, "the range asked for"},
        {headOf(206, {{"Content-Range", "bytes 101-199/1000"}}), true, restart, "another start"},
        {headOf(206, {{"Content-Range", "bytes 100-199/2000"}}), true, restart, "another total"},
        {headOf(206, {{"Content-Range", "bytes 100-199/*"}}), true, goOn, "unknown total"},
        {headOf(206, {}), true, restart, "no Content-Range"},
        {headOf(206, {{"Content-Range", "bytes 100-199/1000"}, {"ETag", "\"v2\""}}), true, restart,
         "If-Range ignored: another version"},
        {headOf(416, {}), true, restart, "range not satisfiable"},
        {headOf(204, {}), true, invalid, "no content"},
        {headOf(404, {}), true, httpError, "not found"},
        {headOf(100, {}), true, goOn, "informational"},
    };
    for (const Case& c : cases) {
        // Acceptance has no return value to inspect: a call that throws nothing leaves this at
        // goOn.
        Outcome seen = goOn;
        try {
            HTTPDownloadEngine::validateSegmentResponse(c.head, c.rangeSent, 100, state);
        } catch (const HTTPDownloadEngine::RestartRequired&) {
            seen = restart;
        } catch (const DownloadError& e) {
            // Any DownloadError kind other than http counts as invalid here.
            seen = e.kind() == DownloadError::Kind::http ? httpError : invalid;
        }
        EXPECT_EQ(seen, c.outcome) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
