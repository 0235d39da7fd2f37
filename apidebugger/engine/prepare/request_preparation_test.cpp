#include "apidebugger/engine/prepare/request_preparation.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "core/json.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

ApiRequest httpRequest(const QString& url, const QString& method = "GET") {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = url;
    request.method = method;
    return request;
}

ApiPrepareError prepareFailure(const ApiRequest& request) {
    try {
        makeURLRequest(request, {}, "B");
    } catch (const ApiPrepareError& error) {
        return error;
    }
    ADD_FAILURE() << "preparation succeeded";
    return ApiPrepareError(ApiPrepareError::Kind::emptyURL);
}

TEST(ApiRequestPreparation, Addresses) {
    struct Case {
        QString url;
        ApiProtocolKind kind;
        QString expected;
    };
    const Case cases[] = {
        {"  example.test/a?b=1 ", ApiProtocolKind::http, "http://example.test/a?b=1"},
        {"example.test:8080", ApiProtocolKind::webSocket, "ws://example.test:8080"},
        {"https://example.test/s", ApiProtocolKind::webSocket, "wss://example.test/s"},
        {"HTTP://example.test/s", ApiProtocolKind::webSocket, "ws://example.test/s"},
        {"https://example.test/a%2Fb?x=%41", ApiProtocolKind::http, "https://example.test/a%2Fb?x=%41"},
        {QString::fromUtf8("h.test/a b?q=\u00e9&p=50%"), ApiProtocolKind::http, "http://h.test/a%20b?q=%C3%A9&p=50%25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((normalizedRequestURL(c.url, c.kind, {})), c.expected) << c.url.toStdString();
    }
    using Kind = ApiPrepareError::Kind;
    struct Failure {
        QString url;
        ApiProtocolKind kind;
        ApiPrepareError expected;
    };
    const Failure failures[] = {
        {"   ", ApiProtocolKind::http, ApiPrepareError(Kind::emptyURL)},
        {"http://", ApiProtocolKind::http, ApiPrepareError(Kind::invalidURL, "http://")},
        {"example.test/?next=http://x", ApiProtocolKind::http,
         ApiPrepareError(Kind::invalidURL, "example.test/?next=http://x")},
        {"ws://example.test", ApiProtocolKind::http, ApiPrepareError(Kind::unsupportedScheme, "ws")},
        {"FTP://example.test", ApiProtocolKind::webSocket, ApiPrepareError(Kind::unsupportedScheme, "ftp")},
    };
    for (const Failure& f : failures) {
        try {
            normalizedRequestURL(f.url, f.kind, {});
            ADD_FAILURE() << f.url.toStdString();
        } catch (const ApiPrepareError& error) {
            EXPECT_EQ(error, f.expected) << f.url.toStdString() << " gave " << error.payload().toStdString();
        }
    }
}

TEST(ApiRequestPreparation, ApiKeyInTheQuery) {
    ApiRequest request = httpRequest("http://h/p?x=1#frag");
    request.auth.kind = ApiAuthKind::apiKey;
    request.auth.apiKeyPlacement = ApiKeyPlacement::query;
    request.auth.apiKeyName = " k&=+# ";
    request.auth.apiKeyValue = "v a&=+#/?";
    EXPECT_EQ((requestURL(request, {})), "http://h/p?x=1&k%26%3D%2B%23=v%20a%26%3D%2B%23/?#frag");
    request.auth.apiKeyName = " ";
    EXPECT_EQ((requestURL(request, {})), "http://h/p?x=1#frag");
}

TEST(ApiRequestPreparation, MethodTimeoutAndBodyRule) {
    ApiRequest request = httpRequest("h.test", " get ");
    request.options.timeout = 0;
    const ApiPreparedRequest prepared = makeURLRequest(request, {}, "B");
    EXPECT_EQ(prepared.method, "GET");
    EXPECT_EQ(prepared.timeout, 604800);
    EXPECT_FALSE(prepared.body);

    request.body.mode = ApiBodyMode::raw;
    EXPECT_EQ(prepareFailure(request), ApiPrepareError(ApiPrepareError::Kind::bodyNotAllowed, "GET"));
    request.method = "HEAD";
    EXPECT_EQ(prepareFailure(request).kind(), ApiPrepareError::Kind::bodyNotAllowed);
    request.method = "POST";
    EXPECT_EQ(makeURLRequest(request, {}, "B").body, QByteArray(""));
}

TEST(ApiRequestPreparation, RefusesMethodsAndHeadersThatWouldSplitTheRequest) {
    using Kind = ApiPrepareError::Kind;
    ApiRequest request = httpRequest("h.test", "GET\r\nX-Evil: 1");
    EXPECT_EQ(prepareFailure(request).kind(), Kind::invalidMethod);
    request.method = "GET";
    request.headers = {ApiKeyValue::make("X-A", "1\r\nX-Evil: 2")};
    EXPECT_EQ(prepareFailure(request), ApiPrepareError(Kind::invalidHeader, "X-A"));
    request.headers = {ApiKeyValue::make("X A", "1")};
    EXPECT_EQ(prepareFailure(request), ApiPrepareError(Kind::invalidHeader, "X A"));
    request.headers = {ApiKeyValue::make("X-A", QString("a") + QChar(u'\0'))};
    EXPECT_EQ(prepareFailure(request).kind(), Kind::invalidHeader);
}

TEST(ApiRequestPreparation, FormAndGraphQLBodies) {
    EXPECT_EQ(formURLEncodedText({{"a b", "x+y&z=~*-._"}, {"", QString::fromUtf8("\u00e9")}}),
              "a+b=x%2By%26z%3D%7E*-._&=%C3%A9");

    EXPECT_EQ(graphQLRequestBody(" query { a } ", " {\"b\":{\"z\":1,\"a\":\"/\"}} ", " Op "),
              R"({"operationName":"Op","query":" query { a } ","variables":{"b":{"a":"/","z":1}}})");
    EXPECT_EQ(graphQLRequestBody("q", "  \n", ""), R"({"query":"q"})");
    try {
        graphQLRequestBody("q", "[1]", "");
        ADD_FAILURE();
    } catch (const ApiPrepareError& error) {
        EXPECT_EQ(error, ApiPrepareError(ApiPrepareError::Kind::invalidGraphQLVariables, ""));
    }
    EXPECT_TRUE(graphQLVariablesProblem("{oops")->size() > 0);
    EXPECT_FALSE(graphQLVariablesProblem("{}"));

    ApiRequest graphQL = ApiRequest::make(ApiProtocolKind::graphQL);
    graphQL.url = "h.test/graphql";
    graphQL.method = "GET";
    graphQL.graphQL.query = "{ me }";
    const ApiPreparedRequest prepared = makeURLRequest(graphQL, {}, "B");
    EXPECT_EQ(prepared.method, "POST");
    EXPECT_EQ(prepared.body, QByteArray(R"({"query":"{ me }"})"));
    EXPECT_EQ(prepared.header("content-type"), "application/json");
}

TEST(ApiRequestPreparation, MultipartWithFilesAndTextRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PNGDATA");
    file.close();

    ApiRequest request = httpRequest("h.test", "POST");
    request.body.mode = ApiBodyMode::multipart;
    ApiKeyValue off = ApiKeyValue::make("off", "1");
    off.enabled = false;
    request.body.multipart = {ApiKeyValue::make("a\"b", "text"), off, ApiKeyValue::make("", ""),
                              ApiKeyValue::make("", "noname"), ApiKeyValue::make("f", path, true)};
    request.headers = {ApiKeyValue::make("Content-Type", "text/plain")};
    const ApiPreparedRequest prepared = makeURLRequest(request, {}, "BND");
    EXPECT_EQ(*prepared.body, QByteArray("--BND\r\nContent-Disposition: form-data; name=\"a%22b\"\r\n\r\ntext\r\n"
                                         "--BND\r\nContent-Disposition: form-data; name=\"\"\r\n\r\nnoname\r\n"
                                         "--BND\r\nContent-Disposition: form-data; name=\"f\"; filename=\"pic.png\"\r\n"
                                         "Content-Type: image/png\r\n\r\nPNGDATA\r\n--BND--\r\n"));
    EXPECT_EQ(prepared.header("Content-Type"), "multipart/form-data; boundary=BND");
    EXPECT_EQ(multipartBody({}, "X"), QByteArray("--X--\r\n"));

    request.body.multipart = {ApiKeyValue::make("f", "", true)};
    EXPECT_EQ(prepareFailure(request), ApiPrepareError(ApiPrepareError::Kind::unreadableFile, ""));
}

TEST(ApiRequestPreparation, BinaryBodyUnderTheHomeFolder) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QFile file(home.filePath("body.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\1\2", 3));
    file.close();
    ApiRequest request = httpRequest("h.test", "PUT");
    request.body.mode = ApiBodyMode::binary;
    request.body.binaryPath = "~/body.bin";
    const ApiPreparedRequest prepared = makeURLRequest(request, {}, "B");
    EXPECT_EQ(*prepared.body, QByteArray("\0\1\2", 3));
    EXPECT_EQ(prepared.header("Content-Type"), "application/octet-stream");
    request.body.binaryPath = "~/missing.bin";
    EXPECT_EQ(prepareFailure(request).kind(), ApiPrepareError::Kind::unreadableFile);
    qputenv("HOME", oldHome);
}

TEST(ApiRequestPreparation, WebSocketMessages) {
    EXPECT_EQ(webSocketMessage("0x01, 0XfF\n 10", ApiMessageFormat::hex).data, QByteArray("\x01\xff\x10", 3));
    EXPECT_TRUE(webSocketMessage("", ApiMessageFormat::hex).isBinary);
    EXPECT_EQ(webSocketMessage("aGVs\nbG8=", ApiMessageFormat::base64).data, QByteArray("hello"));
    EXPECT_EQ(webSocketMessage("42", ApiMessageFormat::json).text, "42");
    EXPECT_FALSE(webSocketMessage("x", ApiMessageFormat::text).isBinary);
    for (const auto& [text, format] : std::vector<std::pair<QString, ApiMessageFormat>>{
             {"abc", ApiMessageFormat::hex},
             {"zz", ApiMessageFormat::hex},
             {"%%%", ApiMessageFormat::base64},
             {"{oops", ApiMessageFormat::json}}) {
        EXPECT_THROW(webSocketMessage(text, format), ApiPrepareError) << text.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
