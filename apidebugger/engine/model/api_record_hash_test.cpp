/*
 * Checks that the hashes of requests, environments and history entries follow the records'
 * equality: equal records must hash alike, and a changed field must give another hash. Most checks
 * start from one filled request and alter copies of it, because a copy keeps the random ids that a
 * second build would not. Where hashes are to agree, the records are usually first asserted equal,
 * so that a failure tells a broken equality from a broken hash. The last test goes through real Qt
 * and standard sets, which use both together.
 */
#include "apidebugger/engine/model/api_record_hash.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

namespace brimvale {
namespace {

// One word in two spellings: four characters with U+00E9, or five with a plain e followed by
// U+0301. A plain QString comparison tells them apart, while NFC turns the second into the first.
const QString kPrecomposed = QString::fromUtf8("caf\u00e9");
const QString kDecomposed = QString::fromUtf8("cafe\u0301");

// A request with something in every field, so that a change anywhere shows.
ApiRequest filledRequest() {
    // make() draws a new random id, and so does each row below, so two calls of this function
    // never give equal requests.
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.name = QStringLiteral("Orders");
    request.url = QStringLiteral("https://example.test/orders");
    // The tests index the first element of params, headers, urlEncoded and protoFiles, so these
    // lists must not be empty.
    request.params = {ApiKeyValue::make(QStringLiteral("page"), QStringLiteral("2"))};
    request.headers = {ApiKeyValue::make(QStringLiteral("Accept"), QStringLiteral("text/plain"))};
    request.body.mode = ApiBodyMode::urlEncoded;
    request.body.urlEncoded = {ApiKeyValue::make(QStringLiteral("a"), QStringLiteral("1"))};
    request.body.multipart = {ApiKeyValue::make(QStringLiteral("f"), QStringLiteral("/tmp/f"), true)};
    request.auth.kind = ApiAuthKind::basic;
    request.auth.username = QStringLiteral("ann");
    request.graphQL.query = QStringLiteral("{ a }");
    request.grpc.method = QStringLiteral("pkg.Service/Call");
    request.grpc.protoFiles = {QStringLiteral("a.proto")};
    request.webSocket.message = QStringLiteral("hello");
    return request;
}

TEST(ApiRecordHash, CanonicallyEquivalentTextsAndSignedZeroHashAlikeWhereverTheyAre) {
    struct Case {
        const char* where;
        std::function<void(ApiRequest&, const QString&)> set;
    };
    const Case cases[] = {
        {"name", [](ApiRequest& r, const QString& t) { r.name = t; }},
        {"a header's value", [](ApiRequest& r, const QString& t) { r.headers[0].value = t; }},
        {"a form row's key", [](ApiRequest& r, const QString& t) { r.body.urlEncoded[0].key = t; }},
        {"the password", [](ApiRequest& r, const QString& t) { r.auth.password = t; }},
        {"a proto file", [](ApiRequest& r, const QString& t) { r.grpc.protoFiles[0] = t; }},
        {"the socket message", [](ApiRequest& r, const QString& t) { r.webSocket.message = t; }},
    };
    // Both requests are copies of one original, so the spelling of a single text is their only
    // difference.
    for (const Case& c : cases) {
        ApiRequest a = filledRequest();
        ApiRequest b = a;
        c.set(a, kPrecomposed);
        c.set(b, kDecomposed);
        ASSERT_EQ(a, b) << c.where;
        EXPECT_EQ(qHash(a), qHash(b)) << c.where;
    }
    ApiRequest positive = filledRequest();
    ApiRequest negative = positive;
    // The two zeros compare equal but differ in their sign bit, so a hash over the raw bytes of
    // the double would separate equal requests.
    positive.options.timeout = 0.0;
    negative.options.timeout = -0.0;
    ASSERT_EQ(positive, negative);
    EXPECT_EQ(qHash(positive), qHash(negative));

    ApiEnvironment environment = ApiEnvironment::named(kPrecomposed);
    ApiEnvironment same = environment;
    same.name = kDecomposed;
    EXPECT_EQ(qHash(environment), qHash(same));
}

TEST(ApiRecordHash, AChangeOfAnyFieldChangesTheHash) {
    // Two entries guard the borders between lists. The swapped lists hold one row each, so only
    // their order can show the change. The moved proto path leaves the same texts in the same
    // sequence, so only the list lengths, 1 and 0 against 0 and 1, mark the difference.
    const std::pair<const char*, std::function<void(ApiRequest&)>> changes[] = {
        {"id", [](ApiRequest& r) { r.id = QUuid::createUuid(); }},
        {"kind", [](ApiRequest& r) { r.kind = ApiProtocolKind::grpc; }},
        {"method", [](ApiRequest& r) { r.method = QStringLiteral("POST"); }},
        {"a disabled row", [](ApiRequest& r) { r.params[0].enabled = false; }},
        {"a row's id", [](ApiRequest& r) { r.headers[0].id = QUuid::createUuid(); }},
        {"one more row", [](ApiRequest& r) { r.headers.push_back(ApiKeyValue::make(QStringLiteral("X"), {})); }},
        {"rows swapped between lists",
         [](ApiRequest& r) { std::swap(r.body.urlEncoded, r.body.multipart); }},
        {"the raw format", [](ApiRequest& r) { r.body.rawFormat = ApiRawFormat::xml; }},
        {"the key placement", [](ApiRequest& r) { r.auth.apiKeyPlacement = ApiKeyPlacement::query; }},
        {"the timeout", [](ApiRequest& r) { r.options.timeout = 31; }},
        {"redirects", [](ApiRequest& r) { r.options.followRedirects = false; }},
        {"GraphQL of an HTTP request", [](ApiRequest& r) { r.graphQL.operationName = QStringLiteral("Op"); }},
        {"gRPC defaults", [](ApiRequest& r) { r.grpc.emitDefaults = true; }},
        {"a proto path moved to imports",
         [](ApiRequest& r) { r.grpc.importPaths = std::exchange(r.grpc.protoFiles, {}); }},
        {"the socket format", [](ApiRequest& r) { r.webSocket.messageFormat = ApiMessageFormat::hex; }},
    };
    const ApiRequest original = filledRequest();
    for (const auto& [what, change] : changes) {
        // A fresh copy for each case keeps the changes from piling up.
        ApiRequest changed = original;
        change(changed);
        ASSERT_NE(changed, original) << what;
        EXPECT_NE(qHash(changed), qHash(original)) << what;
    }
}

TEST(ApiRecordHash, HistoryEntriesAtTheSameInstantInOtherZonesHashAlike) {
    const QDateTime utc(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    ApiHistoryEntry entry = makeHistoryEntry(filledRequest(), 200, QStringLiteral("OK"), true, 0.25, 512, utc);
    ApiHistoryEntry elsewhere = entry;
    // Noon in UTC reads 13:00 at an offset of 3600 seconds: other clock fields, same instant.
    elsewhere.date = utc.toTimeZone(QTimeZone(3600));
    ASSERT_EQ(entry, elsewhere);
    EXPECT_EQ(qHash(entry), qHash(elsewhere));
    ApiHistoryEntry noStatus = entry;
    noStatus.statusCode.reset();
    EXPECT_NE(qHash(noStatus), qHash(entry));
}

TEST(ApiRecordHash, SetsKeepOneOfEqualRecords) {
    ApiRequest a = filledRequest();
    ApiRequest b = a;
    b.name = kDecomposed;
    a.name = kPrecomposed;
    // This one has an id of its own, so it stays apart from a and b, which share one. Were the
    // hashes of a and b to differ, a set could keep both and hold three.
    ApiRequest other = filledRequest();
    const QSet<ApiRequest> qtSet{a, b, other};
    EXPECT_EQ(qtSet.size(), 2);
    const std::unordered_set<ApiRequest> standardSet{a, b, other};
    EXPECT_EQ(standardSet.size(), 2u);
}

}  // namespace
}  // namespace brimvale
