#include "platform/web/web_message_bridge.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "platform/web/canvas_scheme_handler.h"
#include "platform/web/local_request_interceptor.h"
#include "platform/web/page_text.h"
#include "platform/web/web_profile.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

const QByteArray kTestScheme = "brimvale-webtest";

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A page of ours in a folder, loaded in an off-the-record profile with the bridge installed.
struct TestPage {
    explicit TestPage(const QByteArray& connectSources = "'none'") {
        writeText(folder.path() + QStringLiteral("/index.html"),
                  "<!doctype html><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                  "script-src brimvale-webtest:; img-src data:; connect-src " + connectSources +
                      "\"><script src=\"page.js\"></script>");
        writeText(folder.path() + QStringLiteral("/page.js"),
                  "window.answer = () => new Promise((resolve) => setTimeout(() => resolve({ok: 42}), 10));\n"
                  "window.fail = () => Promise.reject(new Error('no way'));\n"
                  "window.ask = (body) => window.brimvale.messageHandlers.note.postMessage(body);\n");
        profile = makeLocalPageProfile(kTestScheme, folder.path(), nullptr);
        page = new QWebEnginePage(profile, profile);
        bridge = new WebMessageBridge(page, {QStringLiteral("note")}, page);
        QObject::connect(page, &QWebEnginePage::loadFinished, [this](bool ok) { loaded = ok ? 1 : -1; });
        page->load(QUrl(QStringLiteral("brimvale-webtest://app/index.html")));
        EXPECT_TRUE(testing::waitUntil([this] { return loaded != 0; }, std::chrono::seconds(60)));
        EXPECT_EQ(loaded, 1);
    }
    ~TestPage() {
        delete page;
        delete profile;
    }

    QTemporaryDir folder;
    QWebEngineProfile* profile = nullptr;
    QWebEnginePage* page = nullptr;
    WebMessageBridge* bridge = nullptr;
    int loaded = 0;
};

TEST(WebMessageBridge, PageMessagesGetRepliesAndPageCallsAreAwaited) {
    TestPage test;
    test.bridge->setHandler([](const QString& name, const QString& body, WebMessageBridge::Reply reply) {
        if (body.contains(QLatin1String("boom"))) {
            reply(false, QStringLiteral("invalid"));
        } else {
            reply(true, QStringLiteral("{\"echo\":%1,\"via\":\"%2\"}").arg(body, name));
        }
    });
    EXPECT_EQ(runSync(test.bridge->evaluate(QStringLiteral("window.answer()"))), QStringLiteral("{\"ok\":42}"));
    EXPECT_EQ(runSync(test.bridge->evaluate(QStringLiteral("window.ask({op: 'list'})"))),
              QStringLiteral("{\"echo\":{\"op\":\"list\"},\"via\":\"note\"}"));
    EXPECT_THROW(runSync(test.bridge->evaluate(QStringLiteral("window.ask({op: 'boom'})"))), WebScriptError);
    try {
        runSync(test.bridge->evaluate(QStringLiteral("window.fail()")));
        ADD_FAILURE() << "the failing call settled";
    } catch (const WebScriptError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("no way"));
    }
}

// The outcome of an evaluation launched without waiting for it: its value or its error text.
using Outcome = std::shared_ptr<std::optional<std::pair<bool, QString>>>;

QCoro::Task<> evaluateInto(WebMessageBridge& bridge, QString expression, Outcome outcome) {
    try {
        *outcome = std::pair{true, co_await bridge.evaluate(std::move(expression))};
    } catch (const WebScriptError& error) {
        *outcome = std::pair{false, error.message()};
    }
}

Outcome launchEvaluation(WebMessageBridge& bridge, const QString& expression) {
    auto outcome = std::make_shared<std::optional<std::pair<bool, QString>>>();
    launch(evaluateInto(bridge, expression, outcome), [](std::exception_ptr) {});
    return outcome;
}

TEST(WebMessageBridge, AnEvaluationEndsWithAReasonWhenThePagesProcessIsGone) {
    TestPage test;
    const Outcome waiting = launchEvaluation(*test.bridge, QStringLiteral("new Promise(() => {})"));
    bool ended = false;
    QObject::connect(test.page, &QWebEnginePage::renderProcessTerminated, [&] { ended = true; });
    ASSERT_GT(test.page->renderProcessPid(), 0);
    ::kill(static_cast<pid_t>(test.page->renderProcessPid()), SIGKILL);
    ASSERT_TRUE(testing::waitUntil([&] { return ended; }, std::chrono::seconds(60)));
    ASSERT_TRUE(testing::waitUntil([&] { return waiting->has_value(); }, std::chrono::seconds(10)))
        << "the evaluation under way never ended";
    EXPECT_FALSE((*waiting)->first);
    EXPECT_FALSE((*waiting)->second.isEmpty());
    // Nothing is there to run an evaluation asked for afterwards, until the page loads again.
    const Outcome later = launchEvaluation(*test.bridge, QStringLiteral("1"));
    ASSERT_TRUE(testing::waitUntil([&] { return later->has_value(); }, std::chrono::seconds(10)))
        << "the evaluation asked of no page never ended";
    EXPECT_FALSE((*later)->first);
}

TEST(WebMessageBridge, AnEvaluationInAnUnloadingDocumentEndsWithAReason) {
    TestPage test;
    test.loaded = 0;
    bool started = false;
    Outcome waiting;
    // Asked for once the next load has begun, before its document replaces this one.
    QObject::connect(test.page, &QWebEnginePage::loadStarted, [&] {
        started = true;
        waiting = launchEvaluation(*test.bridge, QStringLiteral("new Promise(() => {})"));
    });
    test.page->load(QUrl(QStringLiteral("brimvale-webtest://app/index.html")));
    ASSERT_TRUE(testing::waitUntil([&] { return test.loaded != 0; }, std::chrono::seconds(60)));
    ASSERT_TRUE(started);
    ASSERT_TRUE(testing::waitUntil([&] { return waiting->has_value(); }, std::chrono::seconds(10)))
        << "the evaluation left in the old document never ended";
    EXPECT_FALSE((*waiting)->first);
    // The new document answers as ever.
    EXPECT_EQ(runSync(test.bridge->evaluate(QStringLiteral("window.answer()"))), QStringLiteral("{\"ok\":42}"));
}

TEST(WebMessageBridge, ThePageLoadsOnlyFlatFilesOfItsFolder) {
    TestPage test;
    const QString load = QStringLiteral(
        "new Promise((done) => { const script = document.createElement('script'); script.src = %1; "
        "script.onload = () => done('reached'); script.onerror = () => done('refused'); "
        "document.head.appendChild(script); })");
    EXPECT_EQ(runSync(test.bridge->evaluate(load.arg(jsonStringLiteral(QStringLiteral("page.js"))))),
              QStringLiteral("\"reached\""));
    EXPECT_EQ(runSync(test.bridge->evaluate(load.arg(jsonStringLiteral(QStringLiteral("sub/page.js"))))),
              QStringLiteral("\"refused\""));
}

TEST(LocalRequestInterceptor, LetsOnlyTheAllowedSchemesThrough) {
    const LocalRequestInterceptor interceptor({QStringLiteral("brimvale-note"), QStringLiteral("data")});
    EXPECT_TRUE(interceptor.allows(QUrl(QStringLiteral("brimvale-note://app/index.html"))));
    EXPECT_TRUE(interceptor.allows(QUrl(QStringLiteral("data:image/png;base64,AA=="))));
    for (const char* address : {"http://127.0.0.1/", "https://example.org/", "file:///etc/passwd", "ws://127.0.0.1/",
                                "qrc:/x", "blob:brimvale-note://app/1"}) {
        EXPECT_FALSE(interceptor.allows(QUrl(QString::fromLatin1(address)))) << address;
    }
}

TEST(CanvasSchemeHandler, ServesOnlyFlatPageFilesOfTheFolder) {
    QTemporaryDir folder;
    writeText(folder.path() + QStringLiteral("/index.html"), "x");
    writeText(folder.path() + QStringLiteral("/pic.png"), "x");
    const QString app = QStringLiteral("app");
    EXPECT_TRUE(CanvasSchemeHandler::resolve(folder.path(), app, QStringLiteral("/index.html")));
    EXPECT_FALSE(CanvasSchemeHandler::resolve(folder.path(), QStringLiteral("other"), QStringLiteral("/index.html")));
    for (const QString& path : {QStringLiteral("/pic.png"), QStringLiteral("/a b.html"), QStringLiteral("/sub/index.html"),
                                QStringLiteral("/../index.html"), QStringLiteral("/missing.js"),
                                QStringLiteral("/office-apps/../index.html")}) {
        EXPECT_FALSE(CanvasSchemeHandler::resolve(folder.path(), app, path)) << path.toStdString();
    }
}

TEST(PageText, LanguagesAndLiterals) {
    EXPECT_EQ(pageLanguage(QLocale(QStringLiteral("de_DE"))), QStringLiteral("en"));
    EXPECT_EQ(pageLanguage(QLocale(QStringLiteral("zh_CN"))), QStringLiteral("zh-Hans"));
    EXPECT_EQ(pageLanguage(QLocale(QStringLiteral("zh_TW"))), QStringLiteral("zh-Hant"));
    EXPECT_EQ(pageLanguage(QLocale(QStringLiteral("zh_Hant_HK"))), QStringLiteral("zh-Hant"));
    EXPECT_EQ(jsonStringLiteral(QStringLiteral("zh-Hans")), QStringLiteral("\"zh-Hans\""));
    EXPECT_EQ(jsonStringLiteral(QStringLiteral("a\"</script>\n")), QStringLiteral("\"a\\\"<\\/script>\\n\""));
}

}  // namespace
}  // namespace brimvale
