/*
 * Puts the WebSocket composer and log on one page, over one request session, and checks what they
 * show against local test servers. The fixture fills in the request before it builds the widgets;
 * the tests then drive the session directly or through button clicks and read the result back from
 * labels found by object name. New rows reach the log a moment after the session has them, so the
 * tests poll with waitUntil() before they read them. The last test needs neither window nor
 * server: it checks the log's wording for events made by hand.
 */
#include "apidebugger/panes/api_websocket_pane.h"

#include "apidebugger/controls/api_notice.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/workspace/api_address_bar.h"
#include "platform/http/http_transfer.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;
using Connection = ApiWebSocketConnection;

// Searches at any depth below the widget. isVisible() holds only when the label and its ancestors
// are shown, so a row that is built but hidden is left out, and the list is empty until the window
// itself is shown.
QStringList shownTexts(QWidget* log, const QString& name) {
    QStringList texts;
    for (QLabel* label : log->findChildren<QLabel*>(name)) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    return texts;
}

// gtest builds a new fixture for each test, so servers, session and log entries do not carry over
// from one to the next.
class ApiWebSocketPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::webSocket);
        request.url = QStringLiteral("ws://127.0.0.1:%1/echo").arg(servers_.port("websocket"));
        // The first test looks for this name in the log's protocol label and in its connected
        // line, so the server has to agree to it.
        request.webSocket.subprotocols = QStringLiteral("superchat");
        session_ = std::make_unique<ApiRequestSession>(request, ApiSessionConfiguration{makeHttpClient()},
                                                       ApiGrpcurlLocator{});
        page_ = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(page_.get());
        // Composer and log share the session and nothing else here: what the composer sends shows
        // up in the log by way of the session's entries.
        composer_ = new ApiWebSocketComposer(*session_, page_.get());
        log_ = new ApiWebSocketLog(*session_, page_.get());
        row->addWidget(composer_);
        row->addWidget(log_, 1);
        page_->resize(1000, 560);
        page_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }
    // The page goes before the session, because its composer and log were built on a reference to
    // that session.
    void TearDown() override {
        page_.reset();
        session_.reset();
    }

    // Puts the message into the session's request, clicks the real Send button and waits for the
    // rows it causes. It needs an open connection, since the button is disabled without one. A
    // failed ASSERT leaves this helper only; the calling test goes on with its next line.
    void sendMessage(ApiMessageFormat format, const QString& text) {
        ApiRequest request = session_->request();
        request.webSocket.messageFormat = format;
        request.webSocket.message = text;
        session_->setRequest(request);
        // Counted before the click, so that rows already in the log do not satisfy the wait: with
        // 5 entries before, it waits for 7.
        const std::size_t before = session_->webSocket().entries().size();
        QTest::mouseClick(composer_->findChild<QPushButton*>(QStringLiteral("apiWebSocketSend")), Qt::LeftButton);
        ASSERT_FALSE(session_->composerFailure()) << text.toStdString();
        // The sent row and the echo.
        ASSERT_TRUE(waitUntil([&] { return session_->webSocket().entries().size() >= before + 2; }));
    }

    // Declared first, so the servers start before the session and are destroyed after it.
    testing::ApiTestServers servers_;
    std::unique_ptr<ApiRequestSession> session_;
    std::unique_ptr<QWidget> page_;
    // Owned by page_ as child widgets; both pointers dangle once TearDown() has reset the page.
    ApiWebSocketComposer* composer_ = nullptr;
    ApiWebSocketLog* log_ = nullptr;
};

TEST_F(ApiWebSocketPaneTest, ConnectsSendsEveryFormatPingsAndShowsTheServersClose) {
    // The same button is checked through the whole test: disabled before connecting, enabled while
    // connected, disabled again after the close.
    auto* send = composer_->findChild<QPushButton*>(QStringLiteral("apiWebSocketSend"));
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(composer_->findChild<QLabel*>(QStringLiteral("apiWebSocketHint"))->text(),
              "Connect to send messages.");
    EXPECT_TRUE(log_->findChild<QLabel*>(QStringLiteral("apiWebSocketEmpty"))->isVisible());
    EXPECT_FALSE(log_->findChild<QPushButton*>(QStringLiteral("apiWebSocketClear"))->isEnabled());

    // Connects through the session, since this page has no address bar to press.
    session_->send();
    ASSERT_TRUE(waitUntil([&] { return session_->webSocket().state() == Connection::State::connected; }));
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(log_->findChild<QLabel*>(QStringLiteral("apiWebSocketProtocol"))->text(), "superchat");
    EXPECT_EQ(log_->findChild<ApiConnectionBadge*>()->text(), "Connected");
    // The log shows a row once it has laid it out, a moment after the state it tells.
    EXPECT_TRUE(waitUntil([&] {
        return shownTexts(log_, QStringLiteral("apiWebSocketEventLine"))
            .contains(QStringLiteral("Connected with subprotocol superchat"));
    }));

    // Text that looks like markup: a label that read it as rich text would still return the same
    // string from text(), so this checks the stored text of both rows.
    sendMessage(ApiMessageFormat::text, QStringLiteral("<b>hello</b>"));
    sendMessage(ApiMessageFormat::json, QStringLiteral("{\"a\": 1}"));
    // Four byte pairs, which the check for a binary entry of 4 bytes further down relies on. The
    // base64 message cannot meet it: four characters give at most three bytes.
    sendMessage(ApiMessageFormat::hex, QStringLiteral("de ad be ef"));
    sendMessage(ApiMessageFormat::base64, QStringLiteral("AAEC"));
    // Four messages, each sent and echoed, make 4 × 2 = 8. The connected line is in the log too
    // but does not add to the count.
    waitUntil([&] { return log_->findChild<QLabel*>(QStringLiteral("apiWebSocketCount"))->text() == u"8 messages"; });
    const QStringList messages = shownTexts(log_, QStringLiteral("apiWebSocketMessageText"));
    EXPECT_EQ(messages.count(QStringLiteral("<b>hello</b>")), 2) << "sent and echoed, shown literally";
    EXPECT_EQ(log_->findChild<QLabel*>(QStringLiteral("apiWebSocketCount"))->text(), "8 messages");
    EXPECT_TRUE(std::any_of(session_->webSocket().entries().begin(), session_->webSocket().entries().end(),
                            [](const Connection::Entry& entry) { return entry.isBinary && entry.bytes == 4; }));

    QTest::mouseClick(composer_->findChild<QPushButton*>(QStringLiteral("apiWebSocketPing")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        // The measured time differs from run to run, so only the start of the line is matched; a
        // size of 1 also rules out a second pong line for the one ping.
        return shownTexts(log_, QStringLiteral("apiWebSocketEventLine")).filter(QStringLiteral("Pong received after ")).size() == 1;
    }));

    // A message that does not fit its format shows the engine's failure instead of the hint.
    ApiRequest bad = session_->request();
    bad.webSocket.messageFormat = ApiMessageFormat::json;
    bad.webSocket.message = QStringLiteral("{not json");
    session_->setRequest(bad);
    // Clicked directly and not through sendMessage(), which asserts that there is no composer
    // failure and waits for two new rows.
    QTest::mouseClick(send, Qt::LeftButton);
    auto* failure = composer_->findChild<ApiNotice*>(QStringLiteral("apiWebSocketComposerFailure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->message(), "The message is not valid for the selected format.");

    // Runs only when the variable names a directory. Pending events are handled first so that the
    // picture includes the notice just shown.
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        page_->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("api-debugger-websocket.png"));
    }

    // Replaces the bad message left in the request, and sendMessage() asserts that the earlier
    // failure is gone. Its wait counts rows and not their kind, so the sent row and any one other
    // new row are enough.
    sendMessage(ApiMessageFormat::text, QStringLiteral("close-me"));
    ASSERT_TRUE(waitUntil([&] { return session_->webSocket().state() == Connection::State::disconnected; }));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList lines = shownTexts(log_, QStringLiteral("apiWebSocketEventLine"));
        // The close code and the reason are two separate lines, and either may be laid out first,
        // so the wait asks for both at once.
        return lines.contains(QStringLiteral("Closed by the server with code 4001")) && lines.contains(QStringLiteral("bye"));
    }));
    EXPECT_FALSE(send->isEnabled());

    // Clearing empties the session's own entries, not just the view, and brings back the label for
    // an empty log.
    QTest::mouseClick(log_->findChild<QPushButton*>(QStringLiteral("apiWebSocketClear")), Qt::LeftButton);
    EXPECT_TRUE(session_->webSocket().entries().empty());
    EXPECT_TRUE(log_->findChild<QLabel*>(QStringLiteral("apiWebSocketEmpty"))->isVisible());
}

TEST_F(ApiWebSocketPaneTest, ARefusedHandshakeShowsTheFailure) {
    ApiRequest refused = session_->request();
    refused.url = QStringLiteral("ws://127.0.0.1:%1/forbidden").arg(servers_.port("websocket"));
    session_->setRequest(refused);
    session_->send();
    ASSERT_TRUE(waitUntil([&] {
        return shownTexts(log_, QStringLiteral("apiWebSocketEventLine")).contains(QStringLiteral("Connection failed"));
    }));
    // The status is looked for in any event line, since its wording around the number is not what
    // is tested here.
    EXPECT_TRUE(shownTexts(log_, QStringLiteral("apiWebSocketEventLine")).filter(QStringLiteral("403")).size() >= 1);
    EXPECT_EQ(session_->webSocket().state(), Connection::State::disconnected);
}

// A failure in our words, logged before a language switch, reads in the new language after it:
// the log built again says it, with the values it had, and sets no space after a Chinese stop.
TEST_F(ApiWebSocketPaneTest, AFailureLoggedBeforeALanguageSwitchReadsInTheNewLanguage) {
    ApiRequest dropped = session_->request();
    // This address belongs to the "fault" server, not the WebSocket one; the connection ends
    // before a handshake is complete.
    dropped.url = QStringLiteral("ws://127.0.0.1:%1/empty").arg(servers_.port("fault"));
    session_->setRequest(dropped);
    session_->send();
    ASSERT_TRUE(waitUntil([&] {
        return shownTexts(log_, QStringLiteral("apiWebSocketEventLine"))
            .contains(QStringLiteral("The server closed the connection during the handshake."));
    }));

    testing::TestLanguages languages;
    // The failure is already stored by now, so Chinese text for it can come only from wording the
    // stored event again.
    languages.use(AppLanguage::simplifiedChinese);
    // A second log on the same session, with no parent. As a local it is destroyed before
    // TearDown() resets the session.
    ApiWebSocketLog rebuilt(*session_);
    rebuilt.resize(600, 400);
    rebuilt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rebuilt));
    // Kept outside the lambda so that a timeout can print the lines last seen.
    QStringList lines;
    EXPECT_TRUE(waitUntil([&] {
        lines = shownTexts(&rebuilt, QStringLiteral("apiWebSocketEventLine"));
        return lines.contains(QStringLiteral("连接失败"));
    })) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("服务器在握手期间关闭了连接。")))
        << lines.join(u'|').toStdString();

    Connection::Event broken{Connection::Event::Kind::failed,
                             {},
                             std::nullopt,
                             0,
                             std::nullopt,
                             0,
                             {KeptSentence{QStringLiteral("The server sent a damaged close frame."), {}},
                              KeptSentence{QStringLiteral("The connection was closed with code %1."),
                                           {SentenceValue{QStringLiteral("1002"), std::nullopt}}}}};
    EXPECT_EQ(ApiWebSocketLog::eventLines(broken).value(1),
              QStringLiteral("服务器发送的关闭帧已损坏。连接已以代码 1002 关闭。"));
}

TEST(ApiWebSocketLogTextTest, EventLinesAndSizes) {
    using Kind = Connection::Event::Kind;
    struct Case {
        Connection::Event event;
        QStringList lines;
    };
    // The numbers can be traced by hand: a pong of 0.25 seconds reads 250 ms, and a connecting
    // event reads as a redirect once it carries a status such as 302, but as a plain connect when
    // the status is 0.
    const Case cases[] = {
        {{Kind::closed, {}, std::nullopt, 1000, std::nullopt, 0}, {"Closed by the server with code 1000"}},
        {{Kind::closed, {}, std::nullopt, 4001, QString(""), 0}, {"Closed by the server with code 4001", ""}},
        {{Kind::failed, QString(), std::nullopt, 0, std::nullopt, 0}, {"Connection failed"}},
        {{Kind::pong, {}, std::nullopt, 0, std::nullopt, 0.25}, {"Pong received after 250 ms"}},
        {{Kind::connected, {}, QString("chat"), 0, std::nullopt, 0}, {"Connected with subprotocol chat"}},
        {{Kind::connecting, QString("ws://a/x"), std::nullopt, 0, std::nullopt, 0},
         {"Connecting to ws://a/x"}},
        {{Kind::connecting, QString("ws://b/y"), std::nullopt, 302, std::nullopt, 0},
         {"Redirected (HTTP 302) to ws://b/y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApiWebSocketLog::eventLines(c.event), c.lines);
    }
    Connection::Entry binary;
    binary.direction = Connection::Direction::received;
    binary.isBinary = true;
    binary.bytes = 1024;
    // Only the marker for binary data is fixed here; the wording of the size after it is left
    // open.
    EXPECT_TRUE(ApiWebSocketLog::sizeLabel(binary).startsWith(QStringLiteral("bin · ")));
    Connection::Entry event;
    event.event = Connection::Event{};
    // An entry that holds an event is not a message, so it gets no size.
    EXPECT_TRUE(ApiWebSocketLog::sizeLabel(event).isEmpty());
}

}  // namespace
}  // namespace brimvale
