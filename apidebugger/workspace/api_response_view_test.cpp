#include "apidebugger/workspace/api_response_view.h"

#include "apidebugger/controls/api_notice.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "platform/http/fake_http_client.h"
#include "platform/http/http_transfer.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ApiResponseViewTest, AHugeBodyShowsRawAndCutOnACharacterAndHostileHeadersShowLiterally) {
    // 25 MB of JSON made of characters outside the basic plane, so a careless cut would split one.
    QByteArray body = "[\"";
    const QByteArray face = QStringLiteral("\U0001F600").toUtf8();
    while (body.size() < 25 * 1000 * 1000) {
        body += face;
    }
    body += "\"]";
    auto client = std::make_shared<FakeHttpClient>([&](const HttpTransferRequest&) {
        FakeHttpClient::Answer answer;
        answer.head.statusCode = 200;
        answer.head.headers = {{"Content-Type", "application/json"}, {"X-Note", "<b>bold</b> <a href=x>link</a>"}};
        answer.chunks = {body};
        return answer;
    });
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = QStringLiteral("http://127.0.0.1:9/huge");
    ApiRequestSession session(request, ApiSessionConfiguration{client}, ApiGrpcurlLocator{});
    ApiResponseView view(session);
    view.resize(800, 600);
    view.show();
    session.send();
    ASSERT_TRUE(testing::waitUntil([&] { return session.formatted().has_value() && !session.isSending(); },
                                   std::chrono::seconds(60)));
    auto* shown = view.findChild<QPlainTextEdit*>(QStringLiteral("apiResponseBody"));
    const QString text = shown->toPlainText();
    EXPECT_LE(text.size(), 2000000);
    EXPECT_GT(text.size(), 1999990);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[\""))) << "raw, not re-indented";
    EXPECT_FALSE(text.back().isHighSurrogate());
    auto* headers = view.findChild<QTreeWidget*>(QStringLiteral("apiResponseHeaders"));
    const auto found = headers->findItems(QStringLiteral("X-Note"), Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->text(1), "<b>bold</b> <a href=x>link</a>");
}

// The content's states in order: waiting (with Cancel), the failure (a cancel is information,
// anything else an error), nothing sent yet, the response.
TEST(ApiResponseViewTest, WaitingCancelAndTheFailuresToneFollowTheSession) {
    testing::ApiTestServers servers;
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = servers.url(QStringLiteral("http"), QStringLiteral("/stall"));
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    ApiResponseView view(session);
    view.resize(700, 420);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* idle = view.findChild<QWidget*>(QStringLiteral("apiResponsePlaceholder"));
    auto* waiting = view.findChild<QWidget*>(QStringLiteral("apiResponseWaiting"));
    auto* failure = view.findChild<ApiNotice*>(QStringLiteral("apiResponseFailure"));
    EXPECT_TRUE(idle->isVisible());
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("apiResponseTitle"))->isVisible());
    session.send();
    ASSERT_TRUE(testing::waitUntil([&] { return waiting->isVisible(); }));
    EXPECT_FALSE(idle->isVisible());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        view.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("api-response-waiting.png")));
    }
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("apiCancelInline")), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return !session.isSending() && failure->isVisible(); }));
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(failure->message(), QStringLiteral("Request cancelled."));
    EXPECT_EQ(failure->tone(), ApiNotice::Tone::info);

    // Any other failure is an error.
    ApiRequest refused = session.request();
    refused.url = QStringLiteral("http://127.0.0.1:1/");
    session.setRequest(refused);
    session.send();
    ASSERT_TRUE(testing::waitUntil([&] { return !session.isSending(); }));
    ASSERT_TRUE(session.failure().has_value());
    EXPECT_EQ(failure->tone(), ApiNotice::Tone::error);
}

TEST(ApiResponseViewTest, TheRedirectsNoteFollowsTheRequestsOptionWithoutANewSend) {
    auto client = std::make_shared<FakeHttpClient>([](const HttpTransferRequest&) {
        FakeHttpClient::Answer answer;
        answer.head.statusCode = 200;
        answer.chunks = {"ok"};
        return answer;
    });
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = QStringLiteral("http://127.0.0.1:9/plain");
    ApiRequestSession session(request, ApiSessionConfiguration{client}, ApiGrpcurlLocator{});
    ApiResponseView view(session);
    view.show();
    session.send();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return session.response().has_value() && !session.isSending() && session.formatted().has_value(); }));
    session.setResponsePane(ApiResponsePane::redirects);
    auto* note = view.findChild<QLabel*>(QStringLiteral("apiNoRedirects"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("The request was not redirected."));
    ApiRequest changed = session.request();
    changed.options.followRedirects = false;
    session.setRequest(changed);
    EXPECT_EQ(note->text(), QStringLiteral("Redirects are not followed for this request."));
    // A pane value of another protocol shows the body.
    session.setResponsePane(ApiResponsePane::log);
    EXPECT_TRUE(view.findChild<QPlainTextEdit*>(QStringLiteral("apiResponseBody"))->isVisible());
}

}  // namespace
}  // namespace brimvale
