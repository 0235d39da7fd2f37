/*
 * Pins down how requests are read from and written to JSON, compared, and turned into a method and
 * a title. Most reading tests pass short JSON texts through one helper and compare the result with
 * the defaults, which shows both what is tolerated and what throws. The method and title tests
 * instead set the fields directly and walk through tables of cases. Since ids are random, tests
 * that expect equality copy a request or its id, or carry the id through the JSON.
 */
#include "apidebugger/engine/model/api_request.h"

#include "core/json.h"
#include "core/json_error.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// get() finds from_json() for the request type, so a JsonError from any nested reader reaches the
// caller.
ApiRequest readRequest(const char* text) {
    return json::parse(QByteArray(text)).get<ApiRequest>();
}

TEST(ApiRequestModel, AnEmptyObjectReadsAsANewHttpRequestWithEveryDefault) {
    const ApiRequest request = readRequest("{}");
    ApiRequest expected = ApiRequest::make(ApiProtocolKind::http);
    // Both requests drew an id of their own; without this line they could not be equal.
    expected.id = request.id;
    EXPECT_EQ(request, expected);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.auth.apiKeyName, "X-API-Key");
    EXPECT_EQ(request.options.timeout, 30);
    EXPECT_TRUE(request.options.followRedirects);
    EXPECT_EQ(request.grpc.message, "{}");
    EXPECT_EQ(request.displayName(), "Untitled Request");
    EXPECT_NE(readRequest("{}").id, request.id) << "a missing id is made fresh at each read";
}

TEST(ApiRequestModel, WritesEveryKeyAndReadsBackEqual) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::grpc);
    request.name = QString::fromUtf8("caf\u00e9");
    request.headers.push_back(ApiKeyValue::make("A", "1"));
    request.grpc.protoFiles = {"x.proto"};
    // A negative timeout must survive the round trip unchanged.
    request.options.timeout = -5;
    const nlohmann::json written = request;
    // The counts of keys fail when a field is added to the writer or dropped from it, a reminder
    // to keep the reader and the equality in step.
    EXPECT_EQ(written.size(), 13u);
    EXPECT_EQ(written["body"].size(), 6u);
    EXPECT_EQ(written["auth"].size(), 7u);
    EXPECT_EQ(written["grpc"].size(), 7u);
    EXPECT_EQ(written["headers"][0].size(), 5u);
    // The expected text is built here without apiUuidText(), so a change of the stored form shows.
    EXPECT_EQ(written["id"].get<std::string>(), request.id.toString(QUuid::WithoutBraces).toUpper().toStdString());
    // Goes through dumped text and not just the JSON tree, so the accented name is encoded and
    // decoded as well.
    EXPECT_EQ(json::parse(json::dump(written)).get<ApiRequest>(), request);
}

TEST(ApiRequestModel, ReadsEnumerationsExactlyAndOnlyFailsOnWrongTypes) {
    struct Case {
        const char* json;
        ApiProtocolKind kind;
    };
    // Enumeration texts match exactly, letter case included: "graphql" and "HTTP" are both unknown
    // and give the fallback, which for the kind is http.
    const Case tolerated[] = {
        {R"({"kind":"graphql"})", ApiProtocolKind::http},
        {R"({"kind":"HTTP"})", ApiProtocolKind::http},
        {R"({"kind":null})", ApiProtocolKind::http},
        {R"({"kind":"webSocket"})", ApiProtocolKind::webSocket},
    };
    for (const Case& c : tolerated) {
        EXPECT_EQ(readRequest(c.json).kind, c.kind) << c.json;
    }
    // The wrong types stand at different depths: a top-level member, a nested record, a list and
    // an element of a list. The id is a string as it should be, but its shape is refused.
    const char* failing[] = {
        R"({"kind":1})",
        R"({"options":{"timeout":"30"}})",
        R"({"id":"not-a-uuid"})",
        R"({"headers":{"a":1}})",
        R"({"grpc":{"protoFiles":[1]}})",
    };
    for (const char* text : failing) {
        EXPECT_THROW(readRequest(text), json::JsonError) << text;
    }
}

TEST(ApiRequestModel, DecodedValuesAreTakenAsTheyAre) {
    // The adjacent literals join into one JSON text. Five enumeration texts in it are unknown, and
    // each falls back without disturbing the members around it.
    const ApiRequest request = readRequest(
        R"({"id":"a1b2c3d4-0000-4000-8000-00000000000f","kind":"graphQL","auth":{"apiKeyName":""},)"
        R"("grpc":{"message":"","security":"TLS","source":"files"},"options":{"timeout":0},)"
        R"("webSocket":{"messageFormat":"binary"},"body":{"mode":"form","rawFormat":"yaml"},)"
        R"("headers":[{"key":"k","enabled":null}]})");
    // Lower case on both sides, because QUuid keeps no letter case; upper case appears only on
    // writing.
    EXPECT_EQ(request.id.toString(QUuid::WithoutBraces), "a1b2c3d4-0000-4000-8000-00000000000f");
    EXPECT_EQ(request.method, "GET") << "the default method does not follow the decoded kind";
    EXPECT_EQ(request.effectiveMethod(), "POST");
    EXPECT_EQ(request.auth.apiKeyName, "");
    EXPECT_EQ(request.grpc.message, "");
    EXPECT_EQ(request.grpc.security, ApiGrpcSecurity::plaintext);
    EXPECT_EQ(request.grpc.source, ApiGrpcSource::reflection);
    EXPECT_EQ(request.options.timeout, 0);
    EXPECT_EQ(request.webSocket.messageFormat, ApiMessageFormat::text);
    EXPECT_EQ(request.body.mode, ApiBodyMode::none);
    EXPECT_EQ(request.body.rawFormat, ApiRawFormat::json);
    ASSERT_EQ(request.headers.size(), 1u);
    // A null value keeps the default just as a missing key does, here true for enabled.
    EXPECT_TRUE(request.headers[0].enabled);
    EXPECT_FALSE(request.headers[0].isFile);
}

TEST(ApiRequestModel, EffectiveMethod) {
    struct Case {
        ApiProtocolKind kind;
        QString method;
        QString expected;
    };
    // Only blanks and tabs are trimmed, so the line break in "get\n" stays. A method the code does
    // not know, such as "purge", is passed on in upper case.
    const Case cases[] = {
        {ApiProtocolKind::http, " \tpatch ", "PATCH"},
        {ApiProtocolKind::http, "", "GET"},
        {ApiProtocolKind::http, "   ", "GET"},
        {ApiProtocolKind::http, "get\n", "GET\n"},
        {ApiProtocolKind::http, "purge", "PURGE"},
        {ApiProtocolKind::graphQL, "DELETE", "POST"},
    };
    for (const Case& c : cases) {
        ApiRequest request = ApiRequest::make(c.kind);
        request.method = c.method;
        EXPECT_EQ(request.effectiveMethod(), c.expected) << c.method.toStdString();
    }
    EXPECT_EQ(ApiRequest::make(ApiProtocolKind::graphQL).method, "POST");
    EXPECT_EQ(ApiRequest::make(ApiProtocolKind::webSocket).method, "GET");
}

TEST(ApiRequestModel, DisplayName) {
    struct Case {
        QString name;
        ApiProtocolKind kind;
        QString grpcMethod;
        QString url;
        QString expected;
    };
    // The cases follow the order of the fallbacks: name, gRPC method, last piece of the URL, fixed
    // title. A gRPC request without a method falls through to its URL, and a placeholder such as
    // "{{base}}" is a piece like any other.
    const Case cases[] = {
        {" Users \n", ApiProtocolKind::http, "", "https://x/y", "Users"},
        {"", ApiProtocolKind::grpc, "pkg.S/M", "localhost:1", "pkg.S/M"},
        {"", ApiProtocolKind::grpc, "  ", "", "  "},
        {"", ApiProtocolKind::grpc, "", "host:50051", "host:50051"},
        {"", ApiProtocolKind::http, "", "/", "Untitled Request"},
        {"", ApiProtocolKind::http, "", "", "Untitled Request"},
        {"", ApiProtocolKind::http, "", "https://api.test/v1/items/?q=1#top", "items"},
        {"", ApiProtocolKind::http, "", "https://api.test:8443", "api.test:8443"},
        {"", ApiProtocolKind::http, "", "https://", "https"},
        {"", ApiProtocolKind::http, "", "{{base}}", "{{base}}"},
    };
    for (const Case& c : cases) {
        ApiRequest request = ApiRequest::make(c.kind);
        request.name = c.name;
        request.grpc.method = c.grpcMethod;
        request.url = c.url;
        EXPECT_EQ(request.displayName(), c.expected) << c.url.toStdString();
    }
}

TEST(ApiRequestModel, EqualityCoversEveryFieldAndCanonicalEquivalence) {
    ApiRequest a = ApiRequest::make(ApiProtocolKind::http);
    ApiRequest b = a;
    b.webSocket.message = "other kind's field";
    EXPECT_NE(a, b);
    // Going back to a copy of a leaves each comparison with a single difference.
    b = a;
    ApiKeyValue disabled = ApiKeyValue::make("X", "1");
    disabled.enabled = false;
    b.headers.push_back(disabled);
    EXPECT_NE(a, b);
    b = a;
    a.name = QString::fromUtf8("caf\u00e9");
    b.name = QString::fromUtf8("cafe\u0301");
    EXPECT_EQ(a, b);
}

TEST(ApiRequestModel, EnumerationCasesKeepTheirOrder) {
    // These texts are what the JSON stores. If one were renamed, requests saved with the old text
    // would read back with the fallback instead of failing.
    EXPECT_EQ(apiRawValues<ApiBodyMode>(),
              QStringList({"none", "raw", "urlEncoded", "multipart", "binary"}));
    EXPECT_EQ(apiRawValue(ApiGrpcSecurity::insecureTLS), "insecureTLS");
}

}  // namespace
}  // namespace brimvale
