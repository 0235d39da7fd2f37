#include "apidebugger/engine/curl/curl_import.h"

#include "apidebugger/engine/prepare/prepare_error.h"
#include "apidebugger/engine/testing/qt_print.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// What bash makes of the same words: printf prints each argument ended by a NUL.
QStringList bashWords(const QString& words) {
    QProcess bash;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    bash.setProcessEnvironment(environment);
    bash.start("/bin/bash", {"--norc", "--noprofile", "-c", "printf '%s\\0' " + words});
    EXPECT_TRUE(bash.waitForFinished(30000));
    QByteArray out = bash.readAllStandardOutput();
    EXPECT_TRUE(out.endsWith('\0'));
    out.chop(1);
    QStringList result;
    for (const QByteArray& part : out.split('\0')) {
        result.push_back(QString::fromUtf8(part));
    }
    return result;
}

TEST(ApiCurlImport, TokenizerAgreesWithBash) {
    const char* cases[] = {
        R"(one two   three)",
        R"('it'\''s' "a b" c\ d)",
        R"("x\"y\\z\$w\`v" "\q")",
        R"(a\
b 'q'\
r)",
        R"($'tab\there' $'\x41\u00e9' $'\xZZ' $'\'\"\\' $'\U0001F600')",
        R"(mixed'single'"double"$'ansi' '' end)",
        R"("multi
line")",
        R"(-H'X-A: 1' --data=a=b)",
    };
    for (const char* words : cases) {
        const QString text = QString::fromUtf8(words);
        EXPECT_EQ(tokenizeCommand("curl " + text).mid(1), bashWords(text)) << words;
    }
    EXPECT_EQ(tokenizeCommand("curl a\r\nb"), QStringList({"curl", "a", "b"}));
}

TEST(ApiCurlImport, Failures) {
    using Kind = ApiCurlError::Kind;
    struct Case {
        QString text;
        ApiCurlError expected;
    };
    const Case cases[] = {
        {"", ApiCurlError(Kind::notCurl)},
        {"CURL http://h", ApiCurlError(Kind::notCurl)},
        {"wget http://h", ApiCurlError(Kind::notCurl)},
        {"curl 'http://h", ApiCurlError(Kind::unterminatedQuote)},
        {"curl \"http://h", ApiCurlError(Kind::unterminatedQuote)},
        {"curl $'http://h", ApiCurlError(Kind::unterminatedQuote)},
        {"curl http://h -X", ApiCurlError(Kind::missingValue, "-X")},
        {"curl http://h --output", ApiCurlError(Kind::missingValue, "--output")},
        {"curl -s -v", ApiCurlError(Kind::missingURL)},
        {"curl --url ''", ApiCurlError(Kind::missingURL)},
    };
    for (const Case& c : cases) {
        try {
            importCommand(c.text);
            ADD_FAILURE() << c.text.toStdString();
        } catch (const ApiCurlError& error) {
            EXPECT_EQ(error, c.expected) << c.text.toStdString() << ": " << error.what();
        }
    }
    EXPECT_EQ(importCommand("/usr/bin/curl http://h").url, "http://h");
}

TEST(ApiCurlImport, OptionsAndClusters) {
    const ApiRequest plain = importCommand("curl http://h/p -H 'Accept: text/plain'");
    EXPECT_EQ(plain.method, "GET");
    ASSERT_EQ(plain.headers.size(), 1u);
    EXPECT_EQ(plain.headers[0].key, "Accept");
    EXPECT_EQ(plain.body.mode, ApiBodyMode::none);
    EXPECT_FALSE(plain.options.followRedirects);
    EXPECT_EQ(plain.options.timeout, 30);
    EXPECT_TRUE(plain.name.isEmpty());

    const ApiRequest clustered = importCommand("curl -sSLk -XPUT -m 2.5 http://h --compressed other");
    EXPECT_TRUE(clustered.options.followRedirects);
    EXPECT_TRUE(clustered.options.allowInsecureTLS);
    EXPECT_EQ(clustered.method, "PUT");
    EXPECT_EQ(clustered.options.timeout, 2.5);
    EXPECT_EQ(clustered.url, "http://h");

    const ApiRequest auth = importCommand(
        "curl -u 'ann:pa:ss' -A agent -e ref -b 'a=1' -b nocookie -H 'X-Empty;' -H 'bad' -m ' 3' http://h");
    EXPECT_EQ(auth.auth.kind, ApiAuthKind::basic);
    EXPECT_EQ(auth.auth.username, "ann");
    EXPECT_EQ(auth.auth.password, "pa:ss");
    EXPECT_EQ(auth.options.timeout, 30);
    QStringList names;
    for (const ApiKeyValue& row : auth.headers) {
        names.push_back(row.key + "=" + row.value);
    }
    EXPECT_EQ(names, QStringList({"User-Agent=agent", "Referer=ref", "Cookie=a=1", "X-Empty="}));
    EXPECT_EQ(importCommand("curl --oauth2-bearer t http://h").auth.token, "t");
}

TEST(ApiCurlImport, Bodies) {
    const ApiRequest form = importCommand("curl http://h -d a=1 -d b=2");
    EXPECT_EQ(form.method, "POST");
    EXPECT_EQ(form.body.mode, ApiBodyMode::urlEncoded);
    ASSERT_EQ(form.body.urlEncoded.size(), 2u);
    EXPECT_EQ(form.body.urlEncoded[1].key, "b");
    EXPECT_TRUE(form.headers.empty());

    const ApiRequest rawJson = importCommand(R"(curl http://h -d '{"a":1}')");
    EXPECT_EQ(rawJson.body.mode, ApiBodyMode::raw);
    EXPECT_EQ(rawJson.body.rawFormat, ApiRawFormat::json);
    ASSERT_EQ(rawJson.headers.size(), 1u);
    EXPECT_EQ(rawJson.headers[0].value, "application/x-www-form-urlencoded");

    const ApiRequest json = importCommand(R"(curl http://h --json '{"a":' --json '1}')");
    EXPECT_EQ(json.body.raw, R"({"a":1})");
    EXPECT_EQ(json.body.rawFormat, ApiRawFormat::json);
    EXPECT_EQ(json.headers.size(), 2u);

    const ApiRequest get = importCommand("curl 'http://h/?x=1#f' -G -d q=2 http://other");
    EXPECT_EQ(get.url, "http://h/?x=1&q=2#f");
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.body.mode, ApiBodyMode::none);
    ASSERT_EQ(get.params.size(), 2u);
    EXPECT_EQ(get.params[1].key, "q");

    const ApiRequest encoded = importCommand("curl http://h --data-urlencode 'q=a b&c'");
    EXPECT_EQ(encoded.body.mode, ApiBodyMode::urlEncoded);
    ASSERT_EQ(encoded.body.urlEncoded.size(), 1u);
    EXPECT_EQ(encoded.body.urlEncoded[0].value, "a b&c");

    const ApiRequest multipart = importCommand(
        "curl http://h -H 'Content-Type: multipart/form-data; boundary=x' -F 'f=@/tmp/a.png;type=image/png' "
        "-F n=v --form-string 's=@literal' -F novalue");
    EXPECT_EQ(multipart.body.mode, ApiBodyMode::multipart);
    ASSERT_EQ(multipart.body.multipart.size(), 3u);
    EXPECT_TRUE(multipart.body.multipart[0].isFile);
    EXPECT_EQ(multipart.body.multipart[0].value, "/tmp/a.png");
    EXPECT_FALSE(multipart.body.multipart[2].isFile);
    EXPECT_EQ(multipart.body.multipart[2].value, "@literal");
    EXPECT_TRUE(multipart.headers.empty());

    const ApiRequest upload = importCommand("curl -T file.bin http://h");
    EXPECT_EQ(upload.method, "PUT");
    EXPECT_EQ(upload.body.binaryPath, "file.bin");
    const ApiRequest dataFile = importCommand("curl -d @body.json http://h");
    EXPECT_EQ(dataFile.method, "POST");
    EXPECT_EQ(dataFile.body.mode, ApiBodyMode::binary);
    EXPECT_EQ(dataFile.body.binaryPath, "body.json");
    EXPECT_EQ(importCommand("curl -I -X POST http://h").method, "HEAD");
}

TEST(ApiCurlImport, FilesAreNamedBeforeTheyAreReadAndOnlyThoseAreRead) {
    QTemporaryDir dir;
    QFile file(dir.filePath("q.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a b");
    file.close();
    const QString command = "curl http://h --url-query 'n@" + dir.filePath("q.txt") +
                            "' --url-query +raw=1 --data-urlencode 'm@" + dir.filePath("q.txt") +
                            "' -d @/never/opened -F 'f=@/never/opened/either'";
    EXPECT_EQ(filesReadOnImport(command), QStringList({dir.filePath("q.txt"), dir.filePath("q.txt")}));
    const ApiRequest request = importCommand(command);
    EXPECT_EQ(request.url, "http://h?n=a%20b&raw=1");
    try {
        importCommand("curl http://h --data-urlencode @/no/such/file");
        ADD_FAILURE();
    } catch (const ApiPrepareError& error) {
        EXPECT_EQ(error, ApiPrepareError(ApiPrepareError::Kind::unreadableFile, "/no/such/file"));
    }
}

TEST(ApiCurlImport, BrowserCopyAsCurl) {
    const QString chrome =
        "curl 'https://api.example.test/v1/items?page=2' \\\n"
        "  -H 'accept: application/json' \\\n"
        "  -H 'authorization: Bearer abc' \\\n"
        "  -H 'content-type: application/json' \\\n"
        "  --data-raw '{\"name\":\"it'\\''s\"}' \\\n"
        "  --compressed";
    const ApiRequest request = importCommand(chrome);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://api.example.test/v1/items?page=2");
    EXPECT_EQ(request.headers.size(), 3u);
    EXPECT_EQ(request.body.mode, ApiBodyMode::raw);
    EXPECT_EQ(request.body.raw, "{\"name\":\"it's\"}");
    EXPECT_EQ(request.body.rawFormat, ApiRawFormat::json);

    const QString firefox = "curl 'https://h/form' -X POST -H 'Content-Type: application/x-www-form-urlencoded' "
                            "--data-raw 'a=1&b=x%20y'";
    const ApiRequest form = importCommand(firefox);
    EXPECT_EQ(form.body.mode, ApiBodyMode::urlEncoded);
    EXPECT_EQ(form.body.urlEncoded[1].value, "x y");
    EXPECT_TRUE(form.headers.empty());
}

}  // namespace
}  // namespace brimvale
