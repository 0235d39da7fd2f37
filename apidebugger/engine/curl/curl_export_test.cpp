/*
 * Checks the exported command text exactly where layout matters, and by fragments elsewhere. The
 * cases cover the choice of opening line, body and header lines, the redirect rule, the option
 * flags and the quoting helpers. The resolver passed is empty throughout.
 */
#include "apidebugger/engine/curl/curl_export.h"

#include "apidebugger/engine/testing/qt_print.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

ApiRequest requestTo(const QString& url, const QString& method = "GET") {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = url;
    request.method = method;
    return request;
}

TEST(ApiCurlExport, CommandLines) {
    ApiRequest get = requestTo("https://h.test/a");
    EXPECT_EQ(exportCommand(get, {}), "curl https://h.test/a \\\n  --location");
    get.options.followRedirects = false;
    EXPECT_EQ(exportCommand(get, {}), "curl https://h.test/a");
    EXPECT_EQ(exportCommand(requestTo("h.test/?a=1&b"), {}), "curl 'http://h.test/?a=1&b' \\\n  --location");

    ApiRequest post = requestTo("https://h.test/a", "POST");
    post.body.mode = ApiBodyMode::raw;
    // The quote inside the JSON exercises the close, escape and reopen sequence within a real body
    // line.
    post.body.raw = R"({"it's":1})";
    EXPECT_EQ(exportCommand(post, {}),
              "curl https://h.test/a \\\n  -H 'Content-Type: application/json' \\\n"
              "  --data-raw '{\"it'\\''s\":1}' \\\n  --location");

    struct Case {
        QString method;
        bool body;
        QString firstLine;
    };
    const Case cases[] = {
        {"PUT", false, "curl -X PUT http://h"},
        {"HEAD", false, "curl --head http://h"},
        {"DELETE", true, "curl -X DELETE http://h"},
        {"POST", false, "curl -X POST http://h"},
    };
    // Just the opening line is compared, so header and flag lines can't affect these cases.
    for (const Case& c : cases) {
        ApiRequest r = requestTo("h", c.method);
        if (c.body) {
            r.body.mode = ApiBodyMode::raw;
        }
        EXPECT_EQ(exportCommand(r, {}).split(" \\\n  ").first(), c.firstLine);
    }
    // Raw mode with no text still counts as a body, so an explicit empty argument is expected.
    ApiRequest empty = requestTo("h", "POST");
    empty.body.mode = ApiBodyMode::raw;
    EXPECT_TRUE(exportCommand(empty, {}).contains("--data-raw ''"));
}

TEST(ApiCurlExport, MultipartRedirectsAndOptions) {
    ApiRequest request = requestTo("h", "POST");
    request.body.mode = ApiBodyMode::multipart;
    // The disabled row and the row with empty key and value must both vanish from the output.
    ApiKeyValue off = ApiKeyValue::make("off", "1");
    off.enabled = false;
    request.body.multipart = {ApiKeyValue::make("t", "x y"), off, ApiKeyValue::make("", ""),
                              ApiKeyValue::make("f", "/tmp/a b.png", true)};
    // Content-Type must be dropped for multipart, and X-Api-Key must suppress --location.
    request.headers = {ApiKeyValue::make("Content-Type", "text/plain"), ApiKeyValue::make("X-Api-Key", "k")};
    request.options.allowInsecureTLS = true;
    request.options.timeout = 12.5;
    EXPECT_EQ(exportCommand(request, {}),
              "curl http://h \\\n  -H 'X-Api-Key: k' \\\n  --form-string 't=x y' \\\n  -F 'f=@/tmp/a b.png' \\\n"
              "  --insecure \\\n  --max-time 12.5");
    // Authorization alone doesn't suppress --location.
    request.headers = {ApiKeyValue::make("Authorization", "Bearer x")};
    EXPECT_TRUE(exportCommand(request, {}).contains("--location"));
    request.options.timeout = 0;
    EXPECT_FALSE(exportCommand(request, {}).contains("--max-time"));

    ApiRequest graphQL = ApiRequest::make(ApiProtocolKind::graphQL);
    graphQL.url = "h/graphql";
    graphQL.graphQL.query = "{ a }";
    // No -X appears, since a query is sent as POST with a body.
    EXPECT_TRUE(exportCommand(graphQL, {}).startsWith("curl http://h/graphql \\\n"));
}

TEST(ApiCurlExport, Quoting) {
    EXPECT_FALSE(needsShellQuoting("a-Z_0./:@%+,"));
    EXPECT_TRUE(needsShellQuoting("a b"));
    // A non-ASCII letter is quoted even though it is a letter.
    EXPECT_TRUE(needsShellQuoting(QString::fromUtf8("\u00e9")));
    EXPECT_EQ(shellQuote(""), "''");
    EXPECT_EQ(shellQuote("it's"), "'it'\\''s'");
}

}  // namespace
}  // namespace brimvale
