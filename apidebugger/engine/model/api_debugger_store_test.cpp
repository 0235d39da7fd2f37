#include "apidebugger/engine/model/api_debugger_store.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "core/json.h"
#include "platform/crypto/sha256.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brimvale {
namespace {

// Keeps the record in a public field so that tests can inspect or reset it. While failing is set,
// read and write throw but remove still works.
class MemorySecret : public SecureDataStore {
public:
    std::optional<QByteArray> read() override {
        if (failing) {
            throw Error("locked");
        }
        return value;
    }
    void write(const QByteArray& data) override {
        if (failing) {
            throw Error("locked");
        }
        value = data;
    }
    void remove() override { value.reset(); }

    std::optional<QByteArray> value;
    bool failing = false;
};

// Creates the folder itself, because in these tests no save may have run yet. A failed ASSERT here
// leaves this helper, not the calling test.
void writeText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
QByteArray readText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ApiDebuggerStore, FileLocationAndOwnerOnlyWrites) {
    QTemporaryDir base;
    const ApiDebuggerStore store(base.path(), "abc", nullptr);
    // The first 24 hex digits are the first 12 bytes of the digest, reached here by cutting after
    // toHex instead of before it.
    EXPECT_EQ(store.path(), base.path() + "/APIDebugger/" + QString::fromLatin1(Sha256::hash("abc").toHex().left(24)) + ".json");
    EXPECT_EQ(store.load().library, ApiDebuggerLibrary{});

    ApiDebuggerLibrary library;
    // Differs from the default of 1, so a version lost on the way would show.
    library.version = 7;
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = "https://h.test/a/b";
    library.requests.push_back(request);
    store.save(library);
    struct stat file {};
    struct stat folder {};
    ASSERT_EQ(stat(store.path().toLocal8Bit().constData(), &file), 0);
    ASSERT_EQ(stat(QFileInfo(store.path()).path().toLocal8Bit().constData(), &folder), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    const QByteArray text = readText(store.path());
    // The json object sorts its keys, hence environments first, and auth first within the request.
    EXPECT_TRUE(text.startsWith("{\"environments\":[],\"history\":[],\"requests\":[{\"auth\":"));
    EXPECT_TRUE(text.contains("https:\\/\\/h.test\\/a\\/b"));
    EXPECT_FALSE(text.contains("activeEnvironmentID"));
    const ApiDebuggerStore::Loaded loaded = store.load();
    EXPECT_EQ(loaded.library, library);
    EXPECT_EQ(loaded.library.version, 7);
}

TEST(ApiDebuggerStore, DamagedFilesAreSetAsideWhole) {
    struct Case {
        QByteArray text;
        bool setAside;
    };
    // Two rows are accepted: the empty object, and a well-formed active id that no environment
    // carries. The others fail as bad JSON (empty, cut short, not UTF-8) or as the wrong shape: an
    // array at the top, a history entry without its request, a date that is a number or not a
    // date, a numeric kind, a malformed id.
    const Case cases[] = {
        {"{}", false},
        {"", true},
        {"[]", true},
        {"{\"requests\":[", true},
        {"{\"history\":[{\"summary\":\"no request\"}]}", true},
        {"{\"history\":[{\"request\":{},\"date\":12}]}", true},
        {"{\"history\":[{\"request\":{},\"date\":\"yesterday\"}]}", true},
        {"{\"activeEnvironmentID\":\"nope\"}", true},
        {"{\"activeEnvironmentID\":\"0F0F0F0F-0000-4000-8000-000000000000\"}", false},
        {"{\"requests\":[{\"kind\":1}]}", true},
        {"\xff\xfe", true},
    };
    // A fresh folder for each row keeps files set aside earlier out of the next check.
    for (const Case& c : cases) {
        QTemporaryDir base;
        const ApiDebuggerStore store(base.path(), "owner", nullptr);
        writeText(store.path(), c.text);
        const ApiDebuggerStore::Loaded loaded = store.load();
        EXPECT_EQ(loaded.movedTo.has_value(), c.setAside) << c.text.toStdString();
        EXPECT_FALSE(loaded.library.activeEnvironment()) << c.text.toStdString();
        if (loaded.movedTo) {
            EXPECT_FALSE(QFile::exists(store.path()));
            EXPECT_EQ(readText(*loaded.movedTo), c.text) << "nothing of the damaged file is lost";
            EXPECT_TRUE(QFileInfo(*loaded.movedTo).fileName().startsWith(QFileInfo(store.path()).completeBaseName() + ".corrupt-"));
            EXPECT_TRUE(loaded.movedTo->endsWith(".json"));
        }
    }
}

TEST(ApiDebuggerStore, SecretsLiveInTheSecretRecordNotTheFile) {
    QTemporaryDir base;
    // The test shares the record with the store, so it can see what was written and switch on
    // failures.
    auto secret = std::make_shared<MemorySecret>();
    const ApiDebuggerStore store(base.path(), "owner", secret);
    ApiDebuggerLibrary library;
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    // The kind is bearer, yet all three secrets are set: save moves them out whatever the kind.
    request.auth.kind = ApiAuthKind::bearer;
    request.auth.token = "tok-123";
    request.auth.password = "pw-456";
    request.auth.apiKeyValue = "key-789";
    library.requests.push_back(request);
    EXPECT_EQ(store.save(library), std::nullopt);
    const QByteArray text = readText(store.path());
    for (const char* secretText : {"tok-123", "pw-456", "key-789"}) {
        EXPECT_FALSE(text.contains(secretText)) << secretText;
        EXPECT_TRUE(secret->value->contains(secretText)) << secretText;
    }
    // Equality holds because load puts the three values back into the request.
    EXPECT_EQ(store.load().library, library);

    // The record still holds its value, but it can be neither read nor replaced, so load returns
    // the request with an empty token.
    secret->failing = true;
    const ApiDebuggerStore::Loaded unread = store.load();
    EXPECT_TRUE(unread.secretsNotice);
    EXPECT_TRUE(unread.library.requests[0].auth.token.isEmpty());
    EXPECT_TRUE(store.save(library)) << "a vault that fails is reported";
    EXPECT_FALSE(readText(store.path()).contains("tok-123")) << "and the file still holds no secret";

    secret->failing = false;
    secret->value.reset();
    // Serialising the library directly skips the stripping in save, which gives a file with its
    // secrets inside. The record was reset above, so the token can come from nowhere but the file.
    QByteArray older = json::dump(nlohmann::json(library));
    writeText(store.path(), older);
    EXPECT_EQ(store.load().library.requests[0].auth.token, "tok-123") << "an older file's secrets are read";
    store.save(store.load().library);
    EXPECT_FALSE(readText(store.path()).contains("tok-123")) << "and move out at the next save";
    EXPECT_TRUE(secret->value->contains("tok-123"));
}

TEST(ApiHistory, EntriesDropLargeTextsAndBlankSecrets) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    // Exactly the limit is kept and one byte more is dropped; each of these letters is one byte in
    // UTF-8.
    request.body.raw = QString(kApiHistoryTextLimit, u'a');
    request.graphQL.query = QString(kApiHistoryTextLimit + 1, u'b');
    request.auth.kind = ApiAuthKind::apiKey;
    request.auth.apiKeyName = "X-Custom";
    request.auth.token = "literal";
    request.auth.password = "{{pw}}";
    request.auth.apiKeyValue = "k";
    request.auth.username = "ann";
    // A disabled row is still saved with the entry, so it must lose its value too.
    ApiKeyValue disabledCookie = ApiKeyValue::make("Cookie", "c=1");
    disabledCookie.enabled = false;
    request.headers = {ApiKeyValue::make("Authorization", "Bearer {{token}}"),
                       ApiKeyValue::make("X-Auth", "Bearer abc"),
                       ApiKeyValue::make("Sec-WebSocket-Key", "k"),
                       ApiKeyValue::make("X-Trace-Id", "t"),
                       disabledCookie,
                       ApiKeyValue::make(" x-custom", "v")};
    request.url = "https://h.test/p?token=abc&page=2&key={{k}}#frag";
    request.params = {ApiKeyValue::make("token", "abc"), ApiKeyValue::make("page", "2")};
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1714558830, Qt::UTC);
    const ApiHistoryEntry entry = makeHistoryEntry(request, 404, "404 Not Found", false, 0.5, 10, date);
    EXPECT_EQ(entry.request.body.raw.size(), kApiHistoryTextLimit);
    EXPECT_TRUE(entry.request.graphQL.query.isEmpty());
    EXPECT_TRUE(entry.omittedLargeFields);
    EXPECT_EQ(entry.request.auth.token, "");
    EXPECT_EQ(entry.request.auth.password, "{{pw}}");
    EXPECT_EQ(entry.request.auth.apiKeyValue, "");
    EXPECT_EQ(entry.request.auth.username, "ann");
    QStringList values;
    for (const ApiKeyValue& row : entry.request.headers) {
        values.push_back(row.value);
    }
    // In row order: the template stays, the literal bearer goes, two names that are not sensitive
    // keep their values, the disabled cookie goes, and " x-custom" goes because it matches the API
    // key name despite the blank and the letter case.
    EXPECT_EQ(values, QStringList({"Bearer {{token}}", "", "k", "t", "", ""}));
    EXPECT_EQ(entry.request.url, "https://h.test/p?token=&page=2&key={{k}}#frag");
    EXPECT_EQ(entry.request.params[0].value, "");
    EXPECT_EQ(entry.request.params[1].value, "2");

    const nlohmann::json written = entry;
    EXPECT_EQ(written["date"].get<std::string>(), "2024-05-01T10:20:30Z");
    // The round trip is exact because the date has whole seconds and blanking a second time
    // changes nothing.
    EXPECT_EQ(written.get<ApiHistoryEntry>(), entry);
    nlohmann::json minimal = {{"request", nlohmann::json::object()}};
    const ApiHistoryEntry read = minimal.get<ApiHistoryEntry>();
    EXPECT_EQ(read.summary, "");
    EXPECT_FALSE(read.succeeded);
    EXPECT_FALSE(read.statusCode);
    EXPECT_FALSE(read.omittedLargeFields);
    // No text is large here, so the flag can come from nowhere but the stored value.
    minimal["omittedLargeFields"] = true;
    EXPECT_TRUE(minimal.get<ApiHistoryEntry>().omittedLargeFields);

    // With bearer authentication the API key name no longer marks a header, so the last row keeps
    // "v".
    ApiRequest bearer = request;
    bearer.auth.kind = ApiAuthKind::bearer;
    EXPECT_EQ(makeHistoryEntry(bearer, {}, "", true, {}, {}, date).request.headers[5].value, "v");
}

}  // namespace
}  // namespace brimvale
