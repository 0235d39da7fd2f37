/*
 * Drives the response view through a request session and checks what its widgets then show. The
 * session is the shared state: a test puts a request in it and sends it, the view follows through
 * the reference it holds, and child widgets are looked up by object name. Replies come either from
 * a fake client with a canned answer or from the local test servers. Sending finishes later, so
 * the tests wait on the session's state or on a widget before they read results. The notice, the
 * address line and the header are also tested alone, without a session.
 */
#include "apidebugger/workspace/api_response_view.h"

#include "apidebugger/controls/api_address_line.h"
#include "apidebugger/controls/api_colors.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/curl/curl_error.h"
#include "apidebugger/engine/http/graphql_schema.h"
#include "apidebugger/engine/session/api_failure.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/workspace/api_response_header.h"
#include "platform/http/fake_http_client.h"
#include "platform/http/http_transfer.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/shown_window.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Does nothing unless the environment variable names a directory, so an ordinary run writes no
// files. The result of the save is not checked: a picture that cannot be written does not fail the
// test.
void saveResponseShot(QWidget* widget, const QString& name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        widget->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(name));
    }
}

// Two limits of the view are checked with one answer: how much of a large body reaches the text
// widget, and that markup in a header value stays text.
TEST(ApiResponseViewTest, AHugeBodyShowsRawAndCutOnACharacterAndHostileHeadersShowLiterally) {
    // 25 MB of JSON made of characters outside the basic plane, so a careless cut would split one.
    QByteArray body = "[\"";
    // One face is four bytes in UTF-8 but two units, a surrogate pair, in the UTF-16 of a QString.
    // The byte size of the body and the size of the shown text are therefore counted differently.
    const QByteArray face = QStringLiteral("\U0001F600").toUtf8();
    // The body starts with 2 bytes and grows by 4, so the loop ends after 6,250,000 faces at
    // 25,000,002 bytes. With the closing two it is still valid JSON, about 12.5 million UTF-16
    // units long, far over the 2,000,000 checked below.
    while (body.size() < 25 * 1000 * 1000) {
        body += face;
    }
    body += "\"]";
    // The lambda captures the body by reference, so the body has to stay alive and unchanged until
    // the request has been answered.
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
    // The view keeps a reference to the session, so the session is declared first and destroyed
    // last. The other tests keep the same order.
    ApiResponseView view(session);
    view.resize(800, 600);
    view.show();
    session.send();
    // The formatted result is waited for as well as the end of the transfer, since the choice
    // between raw and pretty text depends on it. The limit is a minute because the body is so
    // large.
    ASSERT_TRUE(testing::waitUntil([&] { return session.formatted().has_value() && !session.isSending(); },
                                   std::chrono::seconds(60)));
    auto* shown = view.findChild<QPlainTextEdit*>(QStringLiteral("apiResponseBody"));
    const QString text = shown->toPlainText();
    // The two bounds together allow 1,999,991 to 2,000,000 units: the cut may drop a few units to
    // end on a whole character, but it may not give up a noticeable part of the text.
    EXPECT_LE(text.size(), 2000000);
    EXPECT_GT(text.size(), 1999990);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[\""))) << "raw, not re-indented";
    // A high surrogate is the first half of a pair. As the last unit it would mean that the cut
    // had separated a face from its second half.
    EXPECT_FALSE(text.back().isHighSurrogate());
    auto* headers = view.findChild<QTreeWidget*>(QStringLiteral("apiResponseHeaders"));
    // The search runs over column 0, the header names, and this match flag ignores case. The value
    // is then read from column 1. Exactly one hit is required before the first one is used.
    const auto found = headers->findItems(QStringLiteral("X-Note"), Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->text(1), "<b>bold</b> <a href=x>link</a>");
}

// The content's states in order: waiting (with Cancel), the failure (a cancel is information,
// anything else an error), nothing sent yet, the response.
TEST(ApiResponseViewTest, WaitingCancelAndTheFailuresToneFollowTheSession) {
    testing::ApiTestServers servers;
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    // This address keeps the request in flight, which leaves time to look at the waiting state and
    // to press Cancel.
    request.url = servers.url(QStringLiteral("http"), QStringLiteral("/stall"));
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    ApiResponseView view(session);
    view.resize(700, 420);
    view.show();
    // Visibility and widths are compared below, so the window has to be on screen and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testing::kWindowSystemPatienceMs));
    // These pointers are taken once and used across several sends, so the view has to switch
    // between the same widgets and not create new ones for each state.
    auto* idle = view.findChild<QWidget*>(QStringLiteral("apiResponsePlaceholder"));
    auto* waiting = view.findChild<QWidget*>(QStringLiteral("apiResponseWaiting"));
    auto* failure = view.findChild<ApiNotice*>(QStringLiteral("apiResponseFailure"));
    EXPECT_TRUE(idle->isVisible());
    EXPECT_TRUE(view.findChild<QLabel*>(QStringLiteral("apiResponseTitle"))->isVisible());
    session.send();
    ASSERT_TRUE(testing::waitUntil([&] { return waiting->isVisible(); }));
    EXPECT_FALSE(idle->isVisible());
    // The title keeps its whole width beside the busy bar that joined it.
    auto* title = view.findChild<QLabel*>(QStringLiteral("apiResponseTitle"));
    auto* titleBusy = view.findChild<QWidget*>(QStringLiteral("apiResponseTitleBusy"));
    ASSERT_TRUE(titleBusy->isVisible());
    EXPECT_GE(title->width(), title->sizeHint().width());
    // Both edges are mapped into the view's coordinates, because the two widgets need not share a
    // parent. The bar has to start at or after the title's right edge.
    EXPECT_GE(titleBusy->mapTo(&view, QPoint(0, 0)).x(), title->mapTo(&view, QPoint(title->width(), 0)).x());
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        view.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(QStringLiteral("api-response-waiting.png")));
    }
    // The cancel goes through the button and not through the session, so the connection between
    // the two is tested as well.
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("apiCancelInline")), Qt::LeftButton);
    ASSERT_TRUE(testing::waitUntil([&] { return !session.isSending() && failure->isVisible(); }));
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(failure->message(), QStringLiteral("Request cancelled."));
    EXPECT_EQ(failure->tone(), ApiNotice::Tone::info);

    // Any other failure is an error.
    ApiRequest refused = session.request();
    // The rest of the request is kept and only the address changes. Nothing is expected to listen
    // on port 1, so the connection is refused. The same notice must then turn from the information
    // tone of the cancel to the error tone.
    refused.url = QStringLiteral("http://127.0.0.1:1/");
    session.setRequest(refused);
    session.send();
    ASSERT_TRUE(testing::waitUntil([&] { return !session.isSending(); }));
    ASSERT_TRUE(session.failure().has_value());
    EXPECT_EQ(failure->tone(), ApiNotice::Tone::error);
    EXPECT_EQ(failure->message(), QStringLiteral("The request failed."));

    // The page built again after a language switch says the same failure in the new language.
    testing::TestLanguages languages;
    languages.use(AppLanguage::simplifiedChinese);
    // No new request is sent here: the constructor alone has to fill the notice from the failure
    // the session still holds. This view is never shown, so the checks below read its message and
    // do not ask whether it is visible.
    ApiResponseView rebuilt(session);
    auto* shown = rebuilt.findChild<ApiNotice*>(QStringLiteral("apiResponseFailure"));
    // The failure was made while the app spoke English. It can read in Chinese only if the
    // sentence is translated when it is shown, not when the failure is stored.
    EXPECT_EQ(shown->message(), QStringLiteral("请求失败。"));
    // Its detail is a sentence of ours too, said in the new language with the address as it was.
    EXPECT_EQ(shown->detail(), QStringLiteral("127.0.0.1:1 上没有任何程序接受连接。"));
    // A request refused before it is sent says why in Chinese too.
    ApiRequest empty = session.request();
    empty.url.clear();
    session.setRequest(empty);
    session.send();
    EXPECT_TRUE(testing::waitUntil([&] { return shown->message() == QStringLiteral("请输入 URL。"); }))
        << shown->message().toStdString();
    // So do GraphQL variables that are no object, the parser's words kept as the detail.
    ApiRequest graphQL = ApiRequest::make(ApiProtocolKind::graphQL);
    graphQL.url = QStringLiteral("http://127.0.0.1:1/graphql");
    // This is valid JSON, but an array. The refusal is therefore about the kind of value and not
    // about a syntax error.
    graphQL.graphQL.variables = QStringLiteral("[1]");
    session.setRequest(graphQL);
    session.send();
    EXPECT_TRUE(testing::waitUntil([&] {
        return shown->message() == QStringLiteral("GraphQL 变量必须是 JSON 对象。");
    })) << shown->message().toStdString();
}

// The engine's own refusals, made while the app spoke English (a cURL command it cannot read, an
// answer that is no schema), read in the new language where a pane shows them after a switch.
TEST(ApiResponseViewTest, TheEnginesRefusalsReadInTheNewLanguageAfterASwitch) {
    // Each case pairs an engine error, held as an exception pointer, with the sentence expected
    // after the switch. Only the main message is compared, so the option name given to the missing
    // value case does not appear in the expected text.
    const struct {
        std::exception_ptr error;
        QString chinese;
    } cases[] = {
        {std::make_exception_ptr(ApiCurlError(ApiCurlError::Kind::notCurl)),
         QStringLiteral("请粘贴以 curl 开头的命令。")},
        {std::make_exception_ptr(ApiCurlError(ApiCurlError::Kind::unterminatedQuote)),
         QStringLiteral("该命令中有未闭合的引号。")},
        {std::make_exception_ptr(ApiCurlError(ApiCurlError::Kind::missingURL)),
         QStringLiteral("该命令中没有 URL。")},
        {std::make_exception_ptr(ApiCurlError(ApiCurlError::Kind::missingValue, QStringLiteral("-H"))),
         QStringLiteral("一个 cURL 选项缺少取值。")},
        {std::make_exception_ptr(ApiGraphQL::SchemaError()), QStringLiteral("该响应不是 GraphQL 内省结果。")},
    };
    // The failures have to be made before the language changes. Made afterwards, they could pick
    // up Chinese at once, and the test would no longer show that an older failure is translated.
    // They are stored in the order of the cases, so one index serves both lists.
    std::vector<ApiFailure> failures;
    for (const auto& c : cases) {
        failures.push_back(ApiFailure::from(c.error));
    }
    testing::TestLanguages languages;
    languages.use(AppLanguage::simplifiedChinese);
    ApiNotice notice(ApiNotice::Tone::error);
    for (std::size_t i = 0; i < failures.size(); ++i) {
        // A failure may have no detail to show; an empty string then stands in for it.
        notice.setMessage(failures[i].message, failures[i].shownDetail().value_or(QString()));
        EXPECT_EQ(notice.message(), cases[i].chinese) << failures[i].message.toStdString();
    }
}

// A body that broke off is marked where the status is shown, not only in the note under it.
TEST(ApiResponseViewTest, ABodyCutShortIsMarkedIncompleteBesideItsStatus) {
    testing::ApiTestServers servers;
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    ApiResponseView view(session);
    view.resize(800, 500);
    view.show();
    auto* incomplete = view.findChild<ApiStatusPill*>(QStringLiteral("apiResponseIncomplete"));
    ASSERT_NE(incomplete, nullptr);
    struct Case {
        QString path;
        bool partial;
    };
    // The broken answer comes first and the whole one second, on the same view. The second round
    // thus also proves that the mark disappears again when a complete body arrives.
    for (const Case& c : {Case{QStringLiteral("/gzipcut"), true}, Case{QStringLiteral("/echo"), false}}) {
        request.url = servers.url(c.partial ? QStringLiteral("fault") : QStringLiteral("http"), c.path);
        session.setRequest(request);
        session.send();
        ASSERT_TRUE(
            testing::waitUntil([&] { return session.response().has_value() && !session.isSending(); }));
        // Both rounds expect the same status: a body that breaks off does not change what the
        // server reported, which is why the mark is a pill of its own.
        EXPECT_EQ(view.findChild<ApiStatusPill*>(QStringLiteral("apiResponseStatus"))->text(),
                  QStringLiteral("200 OK"));
        EXPECT_EQ(incomplete->isVisible(), c.partial) << c.path.toStdString();
        if (c.partial) {
            EXPECT_EQ(incomplete->text(), QStringLiteral("Incomplete"));
            // The English check looks for the gzip sentence alone. The Chinese one below compares
            // the whole tooltip, which is that reason followed by the sentence saying that the
            // part received before the error is shown.
            EXPECT_TRUE(incomplete->toolTip().contains(
                QStringLiteral("The response ended in the middle of its gzip data.")));
            saveResponseShot(&view, QStringLiteral("api-response-incomplete.png"));
            // The page made anew after a switch says the transfer's note and the engine's in the
            // new language.
            testing::TestLanguages languages;
            languages.use(AppLanguage::simplifiedChinese);
            ApiResponseView rebuilt(session);
            const QString tip =
                rebuilt.findChild<ApiStatusPill*>(QStringLiteral("apiResponseIncomplete"))->toolTip();
            EXPECT_EQ(tip,
                      QStringLiteral("响应在其 gzip 数据的中途结束。正文不完整：显示的是出错前收到的部分。"));
        }
    }
}

// The note about missing redirects has two wordings, and which one shows depends on the session's
// current request, not on the one that was sent.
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
    // The pane is chosen in the session and not by clicking a tab. The view has to follow that
    // change before the next lines run, since nothing waits in between.
    session.setResponsePane(ApiResponsePane::redirects);
    auto* note = view.findChild<QLabel*>(QStringLiteral("apiNoRedirects"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("The request was not redirected."));
    ApiRequest changed = session.request();
    // The answer already received stays as it is; only the option in the request differs. The new
    // wording is checked right after the request is set, so the view must update during that call.
    changed.options.followRedirects = false;
    session.setRequest(changed);
    EXPECT_EQ(note->text(), QStringLiteral("Redirects are not followed for this request."));
    // A pane value of another protocol shows the body.
    session.setResponsePane(ApiResponsePane::log);
    EXPECT_TRUE(view.findChild<QPlainTextEdit*>(QStringLiteral("apiResponseBody"))->isVisible());
}

// A followed redirect lists each step with its status and both addresses, then where the request
// ended; the tabs count the headers and the steps; the Request pane starts with the final address.
TEST(ApiResponseViewTest, RedirectStepsShowAsPillRowsAndTheRequestPaneShowsTheFinalAddress) {
    testing::ApiTestServers servers;
    const QString target = servers.url(QStringLiteral("http"), QStringLiteral("/echo/landed"));
    const QString start = servers.url(QStringLiteral("http"), QStringLiteral("/redirect/302?to=")) +
                          QString::fromLatin1(QUrl::toPercentEncoding(target));
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = start;
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    ApiResponseView view(session);
    view.resize(900, 520);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testing::kWindowSystemPatienceMs));
    session.send();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return session.response().has_value() && !session.isSending() && session.formatted().has_value(); }));
    const ApiHTTPResponse& response = *session.response();
    ASSERT_EQ(response.redirects.size(), 1u);

    // Tabs are addressed by position: 0 is the body, 1 the headers and 3 the redirects. The body
    // has nothing to count and so shows no badge.
    auto* tabs = view.findChild<ApiTabStrip*>(QStringLiteral("apiResponseTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Headers"));
    EXPECT_EQ(tabs->badge(1), static_cast<int>(response.headers.size()));
    EXPECT_EQ(tabs->badge(3), 1);
    EXPECT_FALSE(tabs->showsBadge(0));

    session.setResponsePane(ApiResponsePane::redirects);
    auto* scroller = view.findChild<QScrollArea*>(QStringLiteral("apiResponseRedirects"));
    ASSERT_NE(scroller, nullptr);
    ASSERT_TRUE(scroller->isVisible());
    const QList<QWidget*> rows = scroller->widget()->findChildren<QWidget*>(QStringLiteral("apiRedirectRow"));
    // One redirect gives two rows: the 302 step and the final 200. The badge above counts steps
    // only, so it says 1 while the list has 2 entries.
    ASSERT_EQ(rows.size(), 2);
    const auto pillOf = [](QWidget* row) { return row->findChild<ApiStatusPill*>(); };
    // Besides collecting the texts, this checks that each label is set to plain text, so an
    // address from a server cannot be rendered as markup. The labels come in child order, which is
    // why a step's own address is expected before its target.
    const auto linesOf = [](QWidget* row) {
        QStringList lines;
        for (QLabel* label : row->findChildren<QLabel*>()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            lines << label->text();
        }
        return lines;
    };
    EXPECT_EQ(pillOf(rows[0])->text(), QStringLiteral("302"));
    EXPECT_EQ(pillOf(rows[0])->color().light, apiStatusColor(302).light);
    EXPECT_EQ(linesOf(rows[0]), (QStringList{start, QStringLiteral("→ ") + target}));
    EXPECT_EQ(pillOf(rows[1])->text(), QStringLiteral("200"));
    EXPECT_EQ(pillOf(rows[1])->color().light, apiStatusColor(200).light);
    // The last row has a single address and no arrow, because nothing follows it.
    EXPECT_EQ(linesOf(rows[1]), QStringList{target});
    saveResponseShot(&view, QStringLiteral("api-response-redirects.png"));

    session.setResponsePane(ApiResponsePane::request);
    auto* address = view.findChild<ApiAddressLine*>(QStringLiteral("apiRequestAddress"));
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->isVisible());
    // After the redirect this is the address that answered, not the one that was typed.
    EXPECT_EQ(address->toPlainText(), target);
    EXPECT_TRUE(address->isReadOnly());
    saveResponseShot(&view, QStringLiteral("api-response-request.png"));
}

// A long address wraps anywhere but stays within three lines; the view never grows for it.
TEST(ApiResponseViewTest, TheAddressLineWrapsAndStopsAtThreeLines) {
    ApiAddressLine line;
    line.resize(300, 10);
    line.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line, testing::kWindowSystemPatienceMs));
    line.setAddress(QStringLiteral("http://127.0.0.1:9/short"));
    // The height is read after the address is set, since the line fits its own height to the text.
    // The 10 pixels given above are only a starting value.
    const int one = line.height();
    EXPECT_EQ(line.lineCount(), 1);
    line.setAddress(QStringLiteral("http://127.0.0.1:9/") + QString(400, QLatin1Char('a')));
    // The line count reports how far the text really wraps, beyond the three lines that the height
    // allows. The limit is therefore checked through the height: 2000 characters must give the
    // same height as 400.
    EXPECT_GT(line.lineCount(), 3) << "no spaces, yet it wraps";
    const int capped = line.height();
    EXPECT_GT(capped, one);
    line.setAddress(QStringLiteral("http://127.0.0.1:9/") + QString(2000, QLatin1Char('b')));
    EXPECT_EQ(line.height(), capped);
}

// The header keeps the status and the tabs on one line while they fit, then puts the tabs under
// the status, then lets the tabs scroll sideways.
TEST(ApiResponseViewTest, ANarrowHeaderMovesTheTabsUnderTheStatusThenIntoAScroller) {
    auto* title = new QLabel(QStringLiteral("Response"));
    auto* status = new ApiStatusPill;
    status->setStatus(QStringLiteral("200 OK"), apiStatusColor(200));
    auto* tabs = new ApiTabStrip;
    for (const char* name : {"Body", "Headers", "Timing", "Redirects", "Request"}) {
        tabs->addTab(QString::fromLatin1(name));
    }
    tabs->setBadge(1, 12);
    ApiResponseHeader header(title, status, tabs);
    header.setShowsResponse(true);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header, testing::kWindowSystemPatienceMs));
    auto* scroller = header.findChild<QScrollArea*>(QStringLiteral("apiResponseTabsScroller"));
    ASSERT_NE(scroller, nullptr);
    // The widths to test are built from the size hints, so the cases hold with whatever font the
    // machine uses.
    const int statusWidth = status->sizeHint().width();
    const int tabsWidth = tabs->sizeHint().width();
    struct Case {
        int width;
        ApiResponseHeader::Arrangement arrangement;
    };
    // The 32 pixels are the padding of 16 on both sides. With a status 80 wide and tabs 400 wide,
    // the cases are 552, 436 and 232. At 552 both fit on one line, at 436 the tabs fit only on a
    // line of their own, and at 232 just 200 pixels remain for 400 of tabs.
    const Case cases[] = {{32 + statusWidth + 40 + tabsWidth, ApiResponseHeader::Arrangement::row},
                          {32 + tabsWidth + 4, ApiResponseHeader::Arrangement::column},
                          {32 + tabsWidth / 2, ApiResponseHeader::Arrangement::scrolling}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The height is asked for at the new width, because stacking the tabs under the status
        // makes the header taller. Pending events are then processed so that the geometry read
        // below is the final one.
        ASSERT_TRUE(testing::resizeShownWindow(header, {c.width, header.heightForWidth(c.width)}));
        QCoreApplication::processEvents();
        EXPECT_EQ(header.arrangement(), c.arrangement);
        const QRect pill = status->geometry();
        const QRect strip = scroller->geometry();
        EXPECT_LE(strip.right(), header.width() - 16) << "never past the padding";
        if (c.arrangement == ApiResponseHeader::Arrangement::row) {
            EXPECT_GT(strip.left(), pill.right() + 8);
            // The top of the tabs lies above the bottom of the pill, so the two overlap vertically
            // and share a line.
            EXPECT_LT(strip.top(), pill.bottom());
            EXPECT_EQ(strip.width(), tabsWidth);
        } else {
            EXPECT_GT(strip.top(), pill.bottom()) << "the tabs sit under the status";
            EXPECT_EQ(strip.left(), pill.left());
            // Comparing two truths checks both directions: stacked tabs must have their full
            // width, and scrolling tabs must not.
            EXPECT_EQ(strip.width() == tabsWidth, c.arrangement == ApiResponseHeader::Arrangement::column);
            EXPECT_GE(header.heightForWidth(c.width), pill.height() + tabs->height() + 9);
        }
        // The arrangement's number goes into the name, so each of the three cases writes a picture
        // of its own.
        saveResponseShot(&header, QStringLiteral("api-response-header-%1.png").arg(static_cast<int>(c.arrangement)));
    }
    // Choosing the last tab scrolls it into view.
    tabs->setCurrentIndex(4);
    // The tab's rectangle is in the strip's coordinates, and adding the strip's position turns it
    // into the viewport's. If the strip is scrolled to -200, a tab centred at 370 lands at 170,
    // inside a viewport 200 wide. Only the centre is checked, so a tab cut slightly at its edge
    // still passes.
    const QRect last = tabs->tabRect(4).translated(tabs->pos());
    EXPECT_TRUE(scroller->viewport()->rect().contains(last.center()));
}

}  // namespace
}  // namespace brimvale
