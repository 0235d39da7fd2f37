/*
 * Checks the decoding of status answers, the phase drawn from them and the reading of JSON-RPC
 * bodies, all from literal JSON without a daemon. The status cases run text through the project's
 * parser and decode(), while the client cases call its static functions directly.
 */
#include "downloads/aria2/aria2_rpc_client.h"
#include "downloads/aria2/aria2_status.h"

#include "core/json.h"
#include "downloads/errors/aria2_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

Aria2Status decoded(const char* text) {
    return Aria2Status::decode(json::parse(QByteArray(text)));
}

TEST(Aria2Status, NumbersComeAsDecimalTextOnly) {
    EXPECT_EQ(decoded(R"({"totalLength":"1048576"})").totalLength, 1048576);
    // The same value without quotes is not text, so it falls back to 0.
    EXPECT_EQ(decoded(R"({"totalLength":1048576})").totalLength, 0);
    EXPECT_EQ(decoded(R"({"totalLength":"+5","completedLength":"-3"})").totalLength, 5);
    EXPECT_EQ(decoded(R"({"completedLength":"-3"})").completedLength, -3);
    EXPECT_EQ(decoded(R"({"totalLength":""})").totalLength, 0);
    EXPECT_EQ(decoded(R"({"totalLength":"12a"})").totalLength, 0);
    // All digits, but beyond 64 bits: this reaches the failed conversion and not the character
    // check.
    EXPECT_EQ(decoded(R"({"totalLength":"99999999999999999999999"})").totalLength, 0);
    EXPECT_FALSE(decoded(R"({"seeder":"True"})").seeder);
    EXPECT_THROW(decoded("[]"), Aria2Error);
}

TEST(Aria2Status, PhasesFollowTheStatusTable) {
    using Kind = Aria2Phase::Kind;
    struct Case {
        const char* status;
        Aria2Phase phase;
    };
    // Several rows guard the order of tests in phase(): metadata wins over a set seeder flag, a
    // follower wins over "complete", and a torrent of length 0 is not yet seeding.
    const Case cases[] = {
        {R"({"status":"error","errorMessage":"","errorCode":"3"})", {Kind::failed, "aria2 error 3"}},
        {R"({"status":"error"})", {Kind::failed, "aria2 error ?"}},
        {R"({"status":"error","errorMessage":"gone"})", {Kind::failed, "gone"}},
        {R"({"status":"active","seeder":"true","files":[{"path":"[METADATA]abc"}]})", {Kind::fetchingMetadata, ""}},
        {R"({"status":"complete","followedBy":["2089b05ecca3d829"]})", {Kind::followedBy, "2089b05ecca3d829"}},
        {R"({"status":"active","bittorrent":{},"totalLength":"0"})", {Kind::downloading, ""}},
        {R"({"status":"active","bittorrent":{},"totalLength":"10","completedLength":"10"})", {Kind::seeding, ""}},
        {R"({"status":"waiting"})", {Kind::waiting, ""}},
        {R"({"status":"paused"})", {Kind::paused, ""}},
        {R"({"status":"removed"})", {Kind::removed, ""}},
        {R"({"status":"sleeping"})", {Kind::downloading, ""}},
    };
    for (const Case& c : cases) {
        // The JSON is printed on failure, since the loop gives each row the same source line.
        EXPECT_EQ(decoded(c.status).phase(), c.phase) << c.status;
    }
    // The second file has no path, so it is dropped; the name comes from the first path because
    // there is no "info".
    const Aria2Status torrent = decoded(R"({"bittorrent":{},"files":[{"path":"/d/movie/a.mkv"},{"size":"1"}]})");
    EXPECT_TRUE(torrent.isTorrent);
    EXPECT_EQ(torrent.name, QStringLiteral("a.mkv"));
    EXPECT_EQ(torrent.files, QStringList{"/d/movie/a.mkv"});
    EXPECT_FALSE(decoded(R"({"bittorrent":{}})").name);
    EXPECT_EQ(decoded(R"({"bittorrent":{"info":{"name":"Show"}}})").name, QStringLiteral("Show"));
}

TEST(Aria2RPCClient, ReadsAnswersAsJsonRpc) {
    EXPECT_EQ(Aria2RPCClient::resultFromAnswer(R"({"error":"x","result":"abc"})"), "abc");
    EXPECT_TRUE(Aria2RPCClient::resultFromAnswer(R"({"id":"1","result":null})").is_null());
    try {
        Aria2RPCClient::resultFromAnswer(R"({"error":{"code":1,"message":"Unauthorized"}})");
        // Reached only when nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const Aria2Error& e) {
        EXPECT_EQ(e, Aria2Error::rpc(1, "Unauthorized"));
    }
    try {
        // A code sent as text reads as 0, and the missing message gets the stock words.
        Aria2RPCClient::resultFromAnswer(R"({"error":{"code":"1"}})");
        ADD_FAILURE();
    } catch (const Aria2Error& e) {
        EXPECT_EQ(e, Aria2Error::rpc(0, "aria2 error"));
    }
    // In turn: not JSON, JSON but no object, and an object with neither error nor result.
    for (const QByteArray& text : {QByteArray("<html>"), QByteArray("[1]"), QByteArray("{}")}) {
        EXPECT_THROW(Aria2RPCClient::resultFromAnswer(text), Aria2Error) << text.constData();
    }
    EXPECT_THROW(Aria2RPCClient::gidFromResult(nlohmann::json()), Aria2Error);
    EXPECT_THROW(Aria2RPCClient::gidFromResult(""), Aria2Error);
    EXPECT_EQ(Aria2Error::notRunning("").message(), QStringLiteral("aria2 could not be started."));
}

}  // namespace
}  // namespace brimvale
