#include "apidebugger/workspace/api_response_view.h"

#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "platform/http/fake_http_client.h"
#include "testing/support/wait_until.h"

#include <QPlainTextEdit>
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

}  // namespace
}  // namespace brimvale
