/*
 * Runs prepared requests through the executor and checks both what arrives at the other end and
 * what the user would be told. Most tests build an ApiRequest and pass it to the fixture's `send`,
 * which prepares it, runs the coroutine to its end and returns the response. `failureOf` wraps
 * that same path and turns the thrown error into an ApiFailure. An echo route answers with a JSON
 * account of the request, so tests can compare it with the prepared request and with a real curl
 * run. Environment variables belong to the whole process, so tests that set one put it back at
 * their end. The last two tests need no server.
 */
#include "apidebugger/engine/http/http_executor.h"

#include "apidebugger/engine/curl/curl_export.h"
#include "apidebugger/engine/http/graphql_schema.h"
#include "apidebugger/engine/session/api_failure.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "core/json.h"
#include "core/run_sync.h"
#include "core/sentence_format.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_string.h"
#include "platform/http/fake_http_client.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/refused_port.h"
#include "testing/support/test_languages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::ApiTestServers;

// What the echo route saw of one request.
struct Echoed {
    QString method;
    // Holds the query string too: the tests append it to the server's address and expect the full
    // prepared URL.
    QString path;
    QMap<QString, QString> headers;  // lower-case names
    QByteArray body;
};

// Input that isn't a JSON object yields an Echoed with empty fields, so a wrong reply shows up as
// a mismatch in the caller's checks, not as a parse error. Headers arrive as [name, value] pairs.
// Names are lowered because QMap lookups are case-sensitive, and if a name repeats, the last value
// wins.
Echoed readEcho(const QByteArray& json) {
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    Echoed echoed;
    echoed.method = object.value("method").toString();
    echoed.path = object.value("path").toString();
    for (const QJsonValue& pair : object.value("headers").toArray()) {
        echoed.headers.insert(pair.toArray().at(0).toString().toLower(), pair.toArray().at(1).toString());
    }
    // The body travels as base64 because a JSON string can't carry arbitrary bytes such as 00 01
    // fe ff. Base64 is plain ASCII, so toLatin1 loses nothing.
    echoed.body = QByteArray::fromBase64(object.value("body").toString().toLatin1());
    return echoed;
}

// GoogleTest constructs a new fixture for each test, so the servers and the resolver aren't
// carried over from one test to the next.
class ApiHTTPExecutorTest : public ::testing::Test {
protected:
    // Each call makes its own executor and, unless the caller passes a client, its own client, so
    // connections and cookies from one call don't reach the next. Errors from the run leave
    // through runSync unchanged, which `failureOf` and the tests with their own catch blocks rely
    // on.
    ApiHTTPResponse send(const ApiRequest& request, ApiSessionConfiguration configuration = {},
                         const QStringList& credentials = {}) {
        if (!configuration.client) {
            configuration.client = makeHttpClient();
        }
        // The boundary is fixed so that a test preparing the same request itself gets the same
        // multipart bytes and can compare them exactly.
        const ApiPreparedRequest prepared = makeURLRequest(request, resolver_, "BrimvaleTestBoundary");
        ApiHTTPExecutor executor(request.options, configuration, credentials);
        return runSync(executor.run(prepared));
    }

    // Catches everything, since a run can throw several unrelated types. std::current_exception
    // must be called inside the handler, while the exception is still being handled.
    ApiFailure failureOf(const ApiRequest& request, ApiSessionConfiguration configuration = {}) {
        try {
            send(request, configuration);
        } catch (...) {
            return ApiFailure::from(std::current_exception());
        }
        // ADD_FAILURE, not FAIL: FAIL returns without a value and wouldn't compile in a function
        // that returns one. The test goes on with an empty failure, so its later comparisons fail
        // as well.
        ADD_FAILURE() << "the request succeeded";
        return {};
    }

    // Runs the exported command with the real curl and returns what the echo route saw.
    Echoed sendWithCurl(const ApiRequest& request) {
        QProcess bash;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A proxy configured on the developer's machine would draw curl away from the local
        // server. HTTP_PROXY needs no entry, as curl reads that variable in lower case only.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            environment.remove(name);
        }
        bash.setProcessEnvironment(environment);
        // The exported command is shell text, so bash has to parse its quoting just as a user's
        // terminal would. The two added options turn off the progress meter but keep error
        // messages, so standard error holds something useful when the exit code isn't 0.
        bash.start("/bin/bash", {"-c", exportCommand(request, resolver_) + " --silent --show-error"});
        EXPECT_TRUE(bash.waitForFinished(60000));
        EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
        return readEcho(bash.readAllStandardOutput());
    }

    // The path may name any route of the plain HTTP server, not just the echo one. Tests also pass
    // /redirect, /bytes, /trickle and /stall through here.
    ApiRequest echoRequest(const QString& method, const QString& path = "/echo/items?q=1") {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
        request.method = method;
        request.url = servers_.url("http", path);
        return request;
    }

    ApiTestServers servers_;
    ApiVariableResolver resolver_;
};

// Headers that curl or our transport add on their own.
bool addedByTransport(const QString& name) {
    // The comparison is case-sensitive, so these names must stay in lower case like the keys of
    // Echoed::headers.
    return QStringList{"host", "user-agent", "accept", "accept-encoding", "content-length", "expect"}.contains(name);
}

// Two senders choose different multipart boundaries, so each body has its own replaced by one
// fixed word before they are compared. In "multipart/form-data; boundary=abc" the match is at 21,
// and skipping the 9 characters of "boundary=" leaves "abc". Everything to the end of the header
// is taken, so the boundary has to be the last parameter and unquoted. A body whose type has no
// boundary comes back unchanged.
QByteArray withoutBoundary(QByteArray body, const QMap<QString, QString>& headers) {
    const QString type = headers.value("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at >= 0) {
        body.replace(type.mid(at + 9).toUtf8(), "BOUNDARY");
    }
    return body;
}

// Each case is checked in two steps: what arrived against what was prepared, then what curl
// delivered against what arrived. A case added to the list gets both without further code.
TEST_F(ApiHTTPExecutorTest, EveryKindOfRequestArrivesAsPreparedAndTheSameThroughCurl) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // "~/blob.bin" below has to resolve into this temporary directory both in this process and in
    // the bash child, which inherits the variable through the system environment copied in
    // sendWithCurl.
    qputenv("HOME", home.path().toUtf8());
    QFile text(home.filePath("note.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("file text\n");
    // Closing flushes QFile's buffer. The file is read through its path later, by the preparation
    // and by curl, and both must find the bytes on disk.
    text.close();
    QFile binary(home.filePath("blob.bin"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the first byte is NUL: without it QByteArray would stop there
    // and hold nothing. The last two bytes aren't valid UTF-8, so a detour through text anywhere
    // would change them.
    binary.write(QByteArray("\x00\x01\xfe\xff", 4));
    binary.close();

    std::vector<std::pair<const char*, ApiRequest>> cases;
    // The escape %20 and the parameter without "=" both have to arrive as written, not normalised.
    ApiRequest query = echoRequest("GET", "/echo/search?q=a%20b&x");
    // A header with an empty value is still a header to be sent. curl's plain form "X-Empty:"
    // would remove it instead, so the exported command has to use another spelling.
    query.headers = {ApiKeyValue::make("X-Trace", "t1"), ApiKeyValue::make("X-Empty", "")};
    cases.emplace_back("query", query);
    ApiRequest json = echoRequest("POST");
    json.body.mode = ApiBodyMode::raw;
    // The apostrophe would end a single-quoted shell string, so this body also tests the quoting
    // of the exported command.
    json.body.raw = R"({"name":"it's","n":1})";
    cases.emplace_back("json", json);
    ApiRequest form = echoRequest("PUT");
    form.body.mode = ApiBodyMode::urlEncoded;
    // A space, an ampersand and a non-ASCII letter all need encoding. A bare "&" in the value
    // would split it into two pairs.
    form.body.urlEncoded = {ApiKeyValue::make("a b", "1&2"), ApiKeyValue::make("c", QString::fromUtf8("\u00e9"))};
    cases.emplace_back("url-encoded", form);
    ApiRequest multipart = echoRequest("POST");
    multipart.body.mode = ApiBodyMode::multipart;
    multipart.body.multipart = {ApiKeyValue::make("field", "value"),
                                ApiKeyValue::make("upload", home.filePath("note.txt"), true)};
    cases.emplace_back("multipart", multipart);
    ApiRequest blob = echoRequest("POST");
    blob.body.mode = ApiBodyMode::binary;
    blob.body.binaryPath = "~/blob.bin";
    cases.emplace_back("binary under ~", blob);
    ApiRequest basic = echoRequest("GET");
    basic.auth.kind = ApiAuthKind::basic;
    basic.auth.username = "ann";
    // Basic credentials are joined with a colon and split at the first one, so "ann:s3cret:x"
    // still means user "ann" and password "s3cret:x".
    basic.auth.password = "s3cret:x";
    cases.emplace_back("basic", basic);
    ApiRequest bearer = echoRequest("DELETE");
    bearer.auth.kind = ApiAuthKind::bearer;
    bearer.auth.token = "tok";
    cases.emplace_back("bearer", bearer);
    ApiRequest key = echoRequest("GET");
    key.auth.kind = ApiAuthKind::apiKey;
    key.auth.apiKeyPlacement = ApiKeyPlacement::query;
    // The URL already has "?q=1", so the key must join an existing query, and the space and "&"
    // must be escaped to stay inside its name and value.
    key.auth.apiKeyName = "api key";
    key.auth.apiKeyValue = "v&1";
    cases.emplace_back("API key in the query", key);
    ApiRequest custom = echoRequest("purge");
    custom.options.followRedirects = false;
    cases.emplace_back("custom method", custom);

    for (const auto& [name, request] : cases) {
        const ApiPreparedRequest prepared = makeURLRequest(request, resolver_, "BrimvaleTestBoundary");
        const ApiHTTPResponse response = send(request);
        ASSERT_EQ(response.statusCode, 200) << name;
        const Echoed ours = readEcho(response.body);
        EXPECT_EQ(ours.method, prepared.method) << name;
        // The echo route reports path and query without scheme or host, so the server's address is
        // put back before comparing with the absolute prepared URL.
        EXPECT_EQ(servers_.url("http", ours.path), prepared.url) << name;
        EXPECT_EQ(ours.body, prepared.body.value_or(QByteArray())) << name;
        for (const ApiHeader& header : prepared.headers) {
            // The "(missing)" default tells an absent header from an empty one. With the usual
            // default, X-Empty would pass even if it had never been sent.
            EXPECT_EQ(ours.headers.value(header.name.toLower(), "(missing)"), header.value) << name;
        }
        // The loop above finds headers that were lost; this one finds headers that nobody asked
        // for.
        for (const QString& header : ours.headers.keys()) {
            EXPECT_TRUE(addedByTransport(header) || prepared.header(header)) << name << ": " << header.toStdString();
        }
        // `requestHeaders` is what the executor says it sent, so it's held against what the server
        // received.
        for (const ApiHeader& sent : response.requestHeaders) {
            EXPECT_EQ(ours.headers.value(sent.name.toLower()), sent.value) << name << " reports " << sent.name.toStdString();
        }

        const Echoed theirs = sendWithCurl(request);
        EXPECT_EQ(theirs.method, ours.method) << name;
        EXPECT_EQ(theirs.path, ours.path) << name;
        EXPECT_EQ(withoutBoundary(theirs.body, theirs.headers), withoutBoundary(ours.body, ours.headers)) << name;
        for (const QString& header : ours.headers.keys()) {
            if (!addedByTransport(header) && header != "content-type") {
                EXPECT_EQ(theirs.headers.value(header), ours.headers.value(header)) << name << ": " << header.toStdString();
            }
        }
        // Multipart types differ in their boundary, so just the part before the first ";" is
        // compared: "multipart/form-data; boundary=abc" gives "multipart/form-data". That's why
        // the loop above passes over this header.
        EXPECT_EQ(theirs.headers.value("content-type").section(';', 0, 0),
                  ours.headers.value("content-type").section(';', 0, 0)) << name;
    }
    qputenv("HOME", oldHome);
}

// Three runs: a POST redirected to another origin, a PUT through two redirects on one origin, and
// a redirect that the options say not to follow.
TEST_F(ApiHTTPExecutorTest, RedirectsAcrossOriginsDropCredentialsAndFollowTheMethodRules) {
    const QString target = servers_.url("http2nd", "/echo/landed");
    // The target is percent-encoded so that it stays one value of "to", whatever "?" or "&" it
    // contains.
    ApiRequest request = echoRequest("POST", "/redirect/302?to=" + QUrl::toPercentEncoding(target));
    request.body.mode = ApiBodyMode::raw;
    request.body.raw = "payload";
    request.headers = {ApiKeyValue::make("Cookie", "c=1"), ApiKeyValue::make("X-API-Key", "k"),
                       ApiKeyValue::make("Accept", "text/x-kept"), ApiKeyValue::make("X-Own", "secret")};
    // X-Own isn't recognisable as a credential by its name, so it's dropped just because the
    // caller lists it. The list says "x-own" and the request "X-Own": the match ignores case.
    const ApiHTTPResponse response = send(request, {}, {"x-own"});
    ASSERT_EQ(response.statusCode, 200);
    ASSERT_EQ(response.redirects.size(), 1u);
    EXPECT_EQ(response.redirects[0].statusCode, 302);
    EXPECT_EQ(response.url->toString(), target);
    const Echoed landed = readEcho(response.body);
    // A 302 answer to a POST is followed with a GET without a body. Content-Type described that
    // body, so it has to go as well, while the harmless Accept survives the change of origin.
    EXPECT_EQ(landed.method, "GET");
    EXPECT_TRUE(landed.body.isEmpty());
    EXPECT_FALSE(landed.headers.contains("cookie"));
    EXPECT_FALSE(landed.headers.contains("x-api-key"));
    EXPECT_FALSE(landed.headers.contains("x-own"));
    EXPECT_FALSE(landed.headers.contains("content-type"));
    EXPECT_EQ(landed.headers.value("accept"), "text/x-kept");

    const QString sameOrigin = servers_.url("http", "/echo/same");
    // The inner address is encoded twice, and each redirect undoes one layer: the 307 leads to
    // /redirect/308?to=…, and that leads to /echo/same. Both codes keep the method and the body,
    // and as the origin stays the same, Authorization is kept too.
    ApiRequest keep = echoRequest("PUT", "/redirect/307?to=" + QUrl::toPercentEncoding(
        servers_.url("http", "/redirect/308?to=" + QUrl::toPercentEncoding(sameOrigin))));
    keep.body.mode = ApiBodyMode::raw;
    keep.body.raw = "kept";
    keep.headers = {ApiKeyValue::make("Authorization", "Bearer a")};
    const ApiHTTPResponse kept = send(keep);
    ASSERT_EQ(kept.redirects.size(), 2u);
    EXPECT_EQ(kept.redirects[1].statusCode, 308);
    const Echoed same = readEcho(kept.body);
    EXPECT_EQ(same.method, "PUT");
    EXPECT_EQ(same.body, "kept");
    EXPECT_EQ(same.headers.value("authorization"), "Bearer a");

    // With following switched off, the 302 is itself the result, body included, and the list of
    // redirects stays empty.
    ApiRequest off = echoRequest("GET", "/redirect/302?to=" + QUrl::toPercentEncoding(target));
    off.options.followRedirects = false;
    const ApiHTTPResponse unfollowed = send(off);
    EXPECT_EQ(unfollowed.statusCode, 302);
    EXPECT_EQ(unfollowed.body, "moving");
    EXPECT_TRUE(unfollowed.redirects.empty());
}

TEST_F(ApiHTTPExecutorTest, InsecureTLSIsTheRequestsOwnOriginOnly) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = servers_.url("untrusted", "/echo/x");
    EXPECT_EQ(failureOf(request).message,
              "The server's certificate isn't trusted. For a self-signed certificate, enable Allow insecure TLS in Options.");
    request.options.allowInsecureTLS = true;
    const ApiHTTPResponse accepted = send(request);
    EXPECT_EQ(accepted.statusCode, 200);
    ASSERT_TRUE(accepted.timing);
    // These fields are optionals, so the checks ask whether the phase was measured, not whether it
    // took longer than zero.
    EXPECT_TRUE(accepted.timing->tls);
    EXPECT_TRUE(accepted.timing->connect);
    EXPECT_EQ(accepted.timing->remoteAddress, "127.0.0.1:" + QString::number(servers_.port("untrusted")));

    // The first hop is on the request's own origin, where the option applies. The redirect leads
    // to another port whose certificate the default client doesn't trust, so the failure comes
    // from the second hop. Only the first sentence with its trailing space, 40 characters, is
    // compared.
    request.url = servers_.url("untrusted", "/redirect/302?to=") +
                  QUrl::toPercentEncoding(servers_.url("https", "/echo/other"));
    EXPECT_EQ(failureOf(request).message.left(40), "The server's certificate isn't trusted. ")
        << "the second origin is verified";

    ApiRequest trusted = ApiRequest::make(ApiProtocolKind::http);
    trusted.url = servers_.url("https", "/echo/x");
    // The same server succeeds once the client knows its CA, without the insecure option. That
    // shows the refusal above came from certificate verification and not from the server.
    HttpClientSettings settings;
    settings.extraCertificates = servers_.caFile();
    EXPECT_EQ(send(trusted, {makeHttpClient(settings)}).statusCode, 200);
}

TEST_F(ApiHTTPExecutorTest, HTTP2ByALPNWithEveryPhaseTimed) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = servers_.url("h2", "/hello");
    HttpClientSettings settings;
    settings.extraCertificates = servers_.caFile();
    const ApiHTTPResponse response = send(request, {makeHttpClient(settings)});
    EXPECT_EQ(response.body, "hello over h2\n");
    ASSERT_TRUE(response.timing);
    const ApiTiming& timing = *response.timing;
    EXPECT_EQ(timing.networkProtocol, "h2");
    EXPECT_FALSE(timing.reusedConnection);
    // A new client has no connection to reuse, so each phase must have taken place and hold a
    // value. Zero is allowed, since a phase on loopback can be too short to measure.
    for (const auto& [label, duration] : timing.phases()) {
        EXPECT_TRUE(duration && *duration >= 0) << label.toStdString();
    }
    EXPECT_GE(timing.total, *timing.tls);
    EXPECT_EQ(response.duration, timing.total);
    // HTTP/2 sends the host as the pseudo-header ":authority", yet the reported headers must show
    // it under the name Host.
    bool sentAuthority = false;
    for (const ApiHeader& header : response.requestHeaders) {
        sentAuthority = sentAuthority || header.name.compare("Host", Qt::CaseInsensitive) == 0;
    }
    EXPECT_TRUE(sentAuthority) << "the headers that went out are reported";
}

TEST_F(ApiHTTPExecutorTest, ProxyFromTheEnvironmentButNeverForLoopback) {
    // Set before `send` makes its client, so it takes effect whether it's read when the client is
    // made or when the transfer starts.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(servers_.port("proxy")).toUtf8());
    ApiRequest away = ApiRequest::make(ApiProtocolKind::http);
    // The .test domain is reserved and has no public addresses, so an answer can only have come
    // through the proxy. It repeats the absolute URL, which is the form a proxy is asked with.
    away.url = "http://api.example.test/v1/items?q=1";
    const ApiHTTPResponse proxied = send(away);
    EXPECT_EQ(proxied.body, "proxied http://api.example.test/v1/items?q=1");
    // The variable is still set here. Had the proxy answered, its plain text wouldn't parse as
    // JSON and the method would read as empty.
    const ApiHTTPResponse direct = send(echoRequest("GET"));
    EXPECT_EQ(readEcho(direct.body).method, "GET");
    qunsetenv("http_proxy");
}

// Where an address or a size meets the words, each language's sentence reads as written: an IPv6
// address keeps its brackets before its port, a framing broken before any data says so, and
// Chinese sets no space between a byte count's unit and the next character.
TEST_F(ApiHTTPExecutorTest, AddressesAndSizesReadRightInTheSentencesOfBothLanguages) {
    const testing::RefusedPort refused(true);
    const QString port = QString::number(refused.port());
    // Both languages are written out in full, not built with the app's own formatting as in the
    // next test, so wrong spacing or a lost bracket can't hide in the expected value.
    const struct {
        QString url;
        QString english;
        QString chinese;
    } cases[] = {
        {"http://[::1]:" + port + "/", "Nothing accepted a connection at [::1]:" + port + ".",
         "[::1]:" + port + " 上没有任何程序接受连接。"},
        {servers_.url("fault", "/badchunk"), "The body's chunked framing is broken at the start of the body.",
         "正文的分块编码在正文开头就已损坏。"},
        {servers_.url("fault", "/badchunklater"),
         "The body's chunked framing is broken 5 bytes into the body.",
         "正文的分块编码在收到 5 字节后损坏。"},
    };
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        // The language has to be in force when shownDetail is called, because that's when the
        // words are chosen. One object per round keeps the rounds apart.
        testing::TestLanguages languages;
        languages.use(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.url.toStdString());
            ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
            request.url = c.url;
            // value_or turns a missing detail into an ordinary mismatch instead of a read from an
            // empty optional.
            EXPECT_EQ(failureOf(request).shownDetail().value_or(QString()),
                      language == AppLanguage::english ? c.english : c.chinese);
        }
    }
}

// Each way a server or the network breaks an exchange has a sentence of its own, in the app's
// language, with no number of libcurl's after it.
TEST_F(ApiHTTPExecutorTest, BrokenRepliesEachSayWhatBrokeInTheAppsLanguage) {
    const testing::RefusedPort refused;
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(refused.port());
    struct Case {
        QString url;
        // Has to match the app's format exactly, "%1" included, because it's the key for looking
        // up the translation.
        QString english;  // the detail's English format, filled with `values`
        QStringList values;
    };
    const Case cases[] = {
        {servers_.url("fault", "/nulheader"), "The server's answer has a NUL byte in a header line.", {}},
        {servers_.url("fault", "/nocolon"), "The server's answer breaks the rules of HTTP.", {}},
        {servers_.url("fault", "/empty"), "The server closed the connection without answering.", {}},
        {servers_.url("fault", "/reset"), "The connection broke while the answer was arriving.", {}},
        {"http://" + nowhere + "/", "Nothing accepted a connection at %1.", {nowhere}},
    };
    for (const AppLanguage language : {AppLanguage::simplifiedChinese, AppLanguage::english}) {
        testing::TestLanguages languages;
        languages.use(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.url.toStdString());
            ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
            request.url = c.url;
            const ApiFailure failure = failureOf(request);
            EXPECT_EQ(failure.message, "The request failed.") << "kept as the key, said when shown";
            EXPECT_EQ(failure.shownDetail(),
                      fillSentence(localizedStringForAppLanguage(c.english), c.values));
            // The expected sentence above comes from the same lookup as the real one, so both
            // would agree even if it returned the English unchanged. This check demands that the
            // Chinese differs.
            if (language != AppLanguage::english) {
                EXPECT_NE(failure.shownDetail(), fillSentence(c.english, c.values)) << "translated";
            }
        }
    }
    ApiRequest broken = ApiRequest::make(ApiProtocolKind::http);
    broken.url = servers_.url("fault", "/badchunk");
    const ApiFailure framing = failureOf(broken);
    // In our words, with how far into the body it broke: nothing of libcurl's.
    EXPECT_EQ(framing.shownDetail(), "The body's chunked framing is broken at the start of the body.");
    EXPECT_FALSE(framing.shownDetail()->endsWith(u')')) << framing.shownDetail()->toStdString();
    ApiRequest badStatus = ApiRequest::make(ApiProtocolKind::http);
    badStatus.url = servers_.url("fault", "/badstatus");
    // The message says all there is to say, so the failure must carry no detail. Comparing whole
    // values checks both parts at once.
    EXPECT_EQ(failureOf(badStatus),
              (ApiFailure{"The server did not return an HTTP response.", std::nullopt}));
    // libcurl refuses a header line beyond its limit as if memory had run out; many short lines
    // pass that and meet the head's own limit.
    ApiRequest bigHeader = ApiRequest::make(ApiProtocolKind::http);
    bigHeader.url = servers_.url("fault", "/bigheader");
    const ApiFailure tooBig = failureOf(bigHeader);
    EXPECT_TRUE(tooBig.shownDetail().value_or("").startsWith("The response's headers are too large."))
        << tooBig.shownDetail().value_or("").toStdString();
    bigHeader.url = servers_.url("fault", "/manyheaders");
    const ApiFailure tooMany = failureOf(bigHeader);
    EXPECT_TRUE(
        tooMany.shownDetail().value_or("").startsWith("The response's headers are larger than 256 KB."))
        << tooMany.shownDetail().value_or("").toStdString();
    ApiRequest tlsToPlain = ApiRequest::make(ApiProtocolKind::http);
    // Speaks TLS to the plain HTTP port, so the handshake can't succeed. Just the general message
    // is checked, not the detail.
    tlsToPlain.url = QStringLiteral("https://127.0.0.1:%1/").arg(servers_.port("http"));
    EXPECT_EQ(failureOf(tlsToPlain).message, "The request failed.");

    ApiRequest tooLarge = echoRequest("GET", QString("/bytes/%1?length=none").arg(ApiHTTPExecutor::kMaxBodyBytes + 1));
    try {
        send(tooLarge);
        ADD_FAILURE();
    } catch (const ApiHTTPError& error) {
        EXPECT_EQ(error.kind(), ApiHTTPError::Kind::tooLarge);
        // Greater than, not equal: the count includes the chunk that crossed the limit, and its
        // size depends on how the network split the body. The test with the fake client checks the
        // exact number.
        EXPECT_GT(error.byteCount(), ApiHTTPExecutor::kMaxBodyBytes);
        EXPECT_EQ(ApiFailure::from(std::current_exception()),
                  (ApiFailure{"The response is larger than the 256 MB limit.", std::nullopt}));
    }
}

TEST_F(ApiHTTPExecutorTest, OddAnswersAreShownWithNotesOfWhatWasNotDone) {
    // Must be the same text that the /gzipcut route compresses, since the decoded part is checked
    // as a beginning of it.
    QByteArray text;
    for (int i = 0; i < 400; ++i) {
        text += "line " + QByteArray::number(i) + " of the text\n";
    }
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);

    request.url = servers_.url("fault", "/gzipcut");
    const ApiHTTPResponse cut = send(request);
    EXPECT_EQ(cut.statusCode, 200);
    // A broken body doesn't throw. What could be decoded before the cut is returned, marked as
    // partial and explained in a note.
    EXPECT_TRUE(cut.isPartial);
    EXPECT_FALSE(cut.body.isEmpty());
    EXPECT_LT(cut.body.size(), text.size());
    EXPECT_TRUE(text.startsWith(cut.body));
    // QStringList::value returns an empty string when there is no such entry, so a missing note
    // fails the comparison instead of reading out of range.
    EXPECT_EQ(cut.notes.value(0), "The response ended in the middle of its gzip data.");

    // Cut before its announced length: what came, marked the same way.
    request.url = servers_.url("fault", "/truncated");
    const ApiHTTPResponse shortened = send(request);
    EXPECT_EQ(shortened.statusCode, 200);
    EXPECT_TRUE(shortened.isPartial);
    EXPECT_EQ(shortened.body, "only part");
    // "only part" is 9 bytes long, and 100 - 9 = 91.
    EXPECT_EQ(shortened.notes.value(0), "The response ended 91 bytes short of the 100 bytes it announced.");

    request.url = servers_.url("fault", "/badgzip");
    const ApiHTTPResponse damaged = send(request);
    EXPECT_TRUE(damaged.isPartial);
    EXPECT_EQ(damaged.notes.value(0), "The response's gzip data is damaged.");

    // An empty Location would resolve to the same address again and again.
    for (const char* path : {"/emptyloc", "/noloc"}) {
        request.url = servers_.url("fault", path);
        const ApiHTTPResponse moved = send(request);
        EXPECT_EQ(moved.statusCode, 302) << path;
        EXPECT_TRUE(moved.redirects.empty()) << path;
        EXPECT_EQ(
            moved.notes,
            QStringList{"The server answered 302 without a new address, so the redirect was not followed."})
            << path;
        // The redirect wasn't followed, but its own body came in full, so the response isn't
        // partial.
        EXPECT_FALSE(moved.isPartial);
    }

    request.url = servers_.url("fault", "/unknownenc");
    const ApiHTTPResponse unknown = send(request);
    EXPECT_EQ(unknown.body, "abc");
    EXPECT_EQ(unknown.notes,
              QStringList{"The body is shown as received: its content encoding \"snappy\" is not "
                          "one the debugger can decode."});
}

TEST_F(ApiHTTPExecutorTest, ASlowBodyThatKeepsMovingIsNotCutButSilenceIs) {
    // Under one byte a second, each gap well inside the time-out.
    ApiRequest slow = echoRequest("GET", "/trickle?every=1.5&count=4");
    // Four bytes 1.5 s apart need at least 4.5 s, longer than the 3 s time-out. The run succeeds
    // because the limit applies to the silence between bytes, not to the whole transfer.
    slow.options.timeout = 3;
    EXPECT_EQ(send(slow).body, "tttt");
    ApiRequest stalled = echoRequest("GET", "/stall");
    stalled.options.timeout = 1;
    const ApiFailure failure = failureOf(stalled);
    EXPECT_EQ(failure.message, "The request timed out.");
    EXPECT_EQ(failure.shownDetail(), "Nothing arrived within the time-out (1 s).");
    // A head that comes a line every 0.2 s is never idle, but has no more time than the request.
    ApiRequest slowHead = ApiRequest::make(ApiProtocolKind::http);
    slowHead.url = servers_.url("fault", "/slowhead");
    slowHead.options.timeout = 1;
    const ApiFailure late = failureOf(slowHead);
    EXPECT_EQ(late.message, "The request timed out.");
    // The detail differs from that of the stalled request, so a slow head can be told from silence
    // although both share one message.
    EXPECT_EQ(late.shownDetail(), "The server took more than 1 s to send the response's headers.");
}

TEST_F(ApiHTTPExecutorTest, TheCapCountsHeldBytesAndTheRejectedChunk) {
    // 1 << 20 is 1048576 bytes, and 256 of these make 268435456, exactly kMaxBodyBytes. QByteArray
    // shares its data between copies, so the fake answer's chunks don't take 256 MiB by
    // themselves.
    const QByteArray mebibyte(1 << 20, 'x');
    auto answer = [&](int mebibytes, int extra) {
        FakeHttpClient::Answer a;
        a.head.statusCode = 200;
        a.chunks.assign(std::size_t(mebibytes), mebibyte);
        if (extra > 0) {
            a.chunks.push_back(QByteArray(extra, 'y'));
        }
        return a;
    };
    ApiRequest request = echoRequest("GET");
    // A body of exactly the limit is accepted; it takes at least one byte more to be refused.
    auto exact = std::make_shared<FakeHttpClient>([&](const HttpTransferRequest&) { return answer(256, 0); });
    EXPECT_EQ(send(request, {exact}).body.size(), ApiHTTPExecutor::kMaxBodyBytes);
    auto over = std::make_shared<FakeHttpClient>([&](const HttpTransferRequest&) { return answer(256, 10); });
    try {
        send(request, {over});
        ADD_FAILURE();
    } catch (const ApiHTTPError& error) {
        // The 256 MiB already held plus the refused chunk of 10 bytes give 268435466. The number
        // can be exact because the fake client fixes the size of the chunks.
        EXPECT_EQ(error.byteCount(), ApiHTTPExecutor::kMaxBodyBytes + 10);
    }
}

TEST_F(ApiHTTPExecutorTest, CancellingWhileTheBodyStreamsEndsTheRun) {
    // 200000000 bytes stay below the cap of 268435456, so the run can't end with tooLarge in place
    // of the cancellation.
    const ApiRequest request = echoRequest("GET", "/bytes/200000000");
    const ApiPreparedRequest prepared = makeURLRequest(request, resolver_, "B");
    ApiHTTPExecutor executor(request.options, {makeHttpClient()}, {});
    CancellationSource source;
    // A zero timer fires once the event loop turns, and that happens inside runSync, so the
    // cancellation meets a run already started. The executor is used directly because `send` takes
    // no token.
    QTimer::singleShot(0, [&] { source.cancel(); });
    EXPECT_THROW(runSync(executor.run(prepared, source.token())), CancellationError);
}

TEST_F(ApiHTTPExecutorTest, GraphQLSchemaAndErrorsFromARealServer) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::graphQL);
    request.url = servers_.url("http", "/graphql");
    request.graphQL.query = ApiGraphQL::introspectionQuery();
    request.graphQL.operationName = "IntrospectionQuery";
    const ApiGraphQL::Schema schema = ApiGraphQL::parseSchema(send(request).body);
    EXPECT_EQ(schema.queryType, "Query");
    EXPECT_EQ(schema.mutationType, "Mutation");
    ASSERT_EQ(schema.queries.size(), 3u);
    EXPECT_EQ(schema.queries[0].signature, "hello(name: String!): String");
    // A field without arguments is written without parentheses, unlike `hello` above.
    EXPECT_EQ(schema.queries[2].signature, "tags: [String!]!");

    request.graphQL.query = "query { hello(name: $n) broken }";
    request.graphQL.query = "query Q($n: String!) { hello(name: $n) broken }";
    request.graphQL.variables = R"({"n":"ann"})";
    // The request is reused, so the earlier operation name has to be cleared: the new document
    // contains no "IntrospectionQuery". With a single operation in it, no name is needed.
    request.graphQL.operationName = "";
    const ApiHTTPResponse response = send(request);
    const auto errors = ApiGraphQL::parseResponseErrors(response.body);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "broken on purpose");
    // A GraphQL answer can carry errors and data together: `broken` fails while `hello` still
    // returns its result.
    EXPECT_TRUE(response.body.contains("hello ann"));
}

TEST(ApiHTTPOrigins, SameOriginAndStripping) {
    EXPECT_TRUE(isSameOrigin(QUrl("https://h.test/a"), QUrl("https://H.test:443/b")));
    EXPECT_TRUE(isSameOrigin(QUrl("ws://h.test:8080"), QUrl("http://h.test:8080/x")));
    EXPECT_TRUE(isSameOrigin(QUrl("wss://h.test"), QUrl("https://h.test")));
    EXPECT_FALSE(isSameOrigin(QUrl("http://h.test"), QUrl("https://h.test")));
    EXPECT_FALSE(isSameOrigin(QUrl("http://h.test"), QUrl("http://h.test:81")));
    const ApiHeaderList headers{{"Authorization", "a"}, {"Cookie", "c"}, {"X-API-Key", "k"}, {"Monkey", "m"},
                                {"Accept", "x"}, {"Content-Type", "t"}, {"Sec-WebSocket-Protocol", "p"},
                                {"Sec-WebSocket-Key", "s"}, {" X-Mine ", "v"}};
    // "Monkey" is dropped because its name contains "key", while Sec-WebSocket-Key, which a
    // handshake needs, is kept. " X-Mine " matches "x-mine", so names are compared without
    // surrounding spaces and without regard to case.
    EXPECT_EQ(stripCredentialsOnRedirect(headers, QUrl("http://a.test"), QUrl("http://b.test"), {"x-mine"}),
              (ApiHeaderList{{"Accept", "x"}, {"Content-Type", "t"}, {"Sec-WebSocket-Protocol", "p"},
                             {"Sec-WebSocket-Key", "s"}}));
    // Port 443 is the default for https, so this is the same origin and the list comes back whole,
    // credentials included.
    EXPECT_EQ(stripCredentialsOnRedirect(headers, QUrl("https://a.test"), QUrl("https://a.test:443/x"), {}), headers);
    EXPECT_EQ(sortedHeaders({{"b", "1"}, {"A", "2"}, {"a", "3"}}), (ApiHeaderList{{"A", "2"}, {"a", "3"}, {"b", "1"}}));
}

TEST(ApiHTTPTiming, PhasesKeepTheirOrderAndLabels) {
    ApiTiming timing;
    timing.tls = 0.5;
    const auto phases = timing.phases();
    // All six phases are listed even though just one was measured. The others have no value, so a
    // phase keeps its position: TLS is at index 2 whatever else is known.
    ASSERT_EQ(phases.size(), 6u);
    EXPECT_EQ(phases[2].first, "TLS Handshake");
    EXPECT_EQ(phases[2].second, 0.5);
    EXPECT_EQ(phases[4].first, "Waiting (TTFB)");
    EXPECT_FALSE(phases[0].second);
}

}  // namespace
}  // namespace brimvale
