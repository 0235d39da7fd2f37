#include "apidebugger/engine/prepare/request_headers.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

ApiHeaderList headersOf(const ApiRequest& request, std::optional<QString> contentType = std::nullopt) {
    return preparedHeaders(request, {}, contentType);
}

TEST(ApiRequestHeaders, AuthenticationHeaderReplacesTheUsersAndComesLast) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.headers = {ApiKeyValue::make("authorization", "old"), ApiKeyValue::make(" X-A ", "1")};
    request.auth.kind = ApiAuthKind::bearer;
    request.auth.token = " \n";
    EXPECT_EQ(headersOf(request), (ApiHeaderList{{"X-A", "1"}, {"Authorization", "Bearer "}}));

    request.auth.kind = ApiAuthKind::basic;
    request.auth.username = QString::fromUtf8("j\u00f6");
    request.auth.password = "";
    EXPECT_EQ(headersOf(request).back(), (ApiHeader{"Authorization", "Basic asO2Og=="}));

    request.auth.kind = ApiAuthKind::apiKey;
    request.auth.apiKeyName = "  ";
    EXPECT_EQ(headersOf(request).size(), 2u) << "an API key without a name adds nothing";
    request.auth.apiKeyName = "X-Key";
    request.auth.apiKeyValue = "k";
    EXPECT_EQ(headersOf(request).back(), (ApiHeader{"X-Key", "k"}));

    request.kind = ApiProtocolKind::grpc;
    EXPECT_EQ(headersOf(request).size(), 2u) << "gRPC gets no authentication header here";
}

TEST(ApiRequestHeaders, CookieRowsMergeAtTheFirstOnesPlace) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    ApiKeyValue disabled = ApiKeyValue::make("Cookie", "off=1");
    disabled.enabled = false;
    request.headers = {ApiKeyValue::make("A", "1"), ApiKeyValue::make("cookie", "a=1"), disabled,
                       ApiKeyValue::make("B", "2"), ApiKeyValue::make("COOKIE", "b=2")};
    EXPECT_EQ(headersOf(request), (ApiHeaderList{{"A", "1"}, {"cookie", "a=1; b=2"}, {"B", "2"}}));
}

TEST(ApiRequestHeaders, ContentTypeDefaultsAndTheUsersOwn) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.headers = {ApiKeyValue::make("content-type", "text/csv")};
    request.body.mode = ApiBodyMode::raw;
    EXPECT_EQ(headersOf(request, "application/json"), (ApiHeaderList{{"content-type", "text/csv"}}));
    request.body.mode = ApiBodyMode::multipart;
    EXPECT_EQ(headersOf(request, "multipart/form-data; boundary=B"),
              (ApiHeaderList{{"Content-Type", "multipart/form-data; boundary=B"}}));

    struct Case {
        ApiBodyMode mode;
        ApiRawFormat format;
        QString path;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {ApiBodyMode::none, ApiRawFormat::json, "", std::nullopt},
        {ApiBodyMode::raw, ApiRawFormat::xml, "", "application/xml"},
        {ApiBodyMode::raw, ApiRawFormat::javascript, "", "application/javascript"},
        {ApiBodyMode::urlEncoded, ApiRawFormat::json, "", "application/x-www-form-urlencoded"},
        {ApiBodyMode::binary, ApiRawFormat::json, "~/a.png", "image/png"},
        {ApiBodyMode::binary, ApiRawFormat::json, "/tmp/data.unknownext", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        ApiRequest r = ApiRequest::make(ApiProtocolKind::http);
        r.body.mode = c.mode;
        r.body.rawFormat = c.format;
        r.body.binaryPath = c.path;
        EXPECT_EQ(defaultContentType(r, {}, "B"), c.expected) << c.path.toStdString();
    }
    EXPECT_EQ(defaultContentType(ApiRequest::make(ApiProtocolKind::graphQL), {}, ""), "application/json");
    EXPECT_EQ(defaultContentType(ApiRequest::make(ApiProtocolKind::webSocket), {}, ""), std::nullopt);
}

TEST(ApiRequestHeaders, GraphQLAcceptAndWebSocketSubprotocols) {
    ApiRequest graphQL = ApiRequest::make(ApiProtocolKind::graphQL);
    EXPECT_EQ(headersOf(graphQL).back(),
              (ApiHeader{"Accept", "application/graphql-response+json, application/json"}));
    graphQL.headers = {ApiKeyValue::make("accept", "x")};
    EXPECT_EQ(headersOf(graphQL), (ApiHeaderList{{"accept", "x"}}));

    ApiRequest socket = ApiRequest::make(ApiProtocolKind::webSocket);
    socket.headers = {ApiKeyValue::make("Sec-WebSocket-Protocol", "mine")};
    socket.webSocket.subprotocols = " , ,  ";
    EXPECT_EQ(headersOf(socket), (ApiHeaderList{{"Sec-WebSocket-Protocol", "mine"}}));
    socket.webSocket.subprotocols = "chat, ,{{v}} ,,  ";
    ApiVariableResolver resolver;
    resolver.values.insert("v", " superchat ");
    EXPECT_EQ(preparedHeaders(socket, resolver, std::nullopt),
              (ApiHeaderList{{"Sec-WebSocket-Protocol", "chat, superchat"}}));
}

TEST(ApiRequestHeaders, SensitiveNames) {
    struct Case {
        QString name;
        bool sensitive;
    };
    const Case cases[] = {
        {"Authorization", true}, {"Cookie", true},          {"X-API-Key", true},
        {"Monkey", true},        {"Sec-WebSocket-Key", false}, {"Accept", false},
        {"X-Trace-Id", false},   {" x-custom ", true},      {"Content-Type", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSensitiveHeaderName(c.name, {"x-custom"}), c.sensitive) << c.name.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
