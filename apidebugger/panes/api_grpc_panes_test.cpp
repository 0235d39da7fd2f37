/*
 * Tests the gRPC side of the debugger at three levels: the functions that turn statuses, logs and
 * names into text, the editor and response panes around one session, and the whole page with its
 * model. Input goes in through clicks, keys or a changed request, and the results are read back
 * from the session and from widgets found by object name. Calls run in grpcurl as a separate
 * process, so a test has to wait for the session's running, loading or describing flag to clear
 * before it looks at the outcome. The panes keep a reference to the session, which must therefore
 * outlive them.
 */
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/panes/api_grpc_request_panes.h"
#include "apidebugger/panes/api_grpc_response_view.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_debugger_view.h"
#include "core/user_defaults.h"
#include "platform/http/http_transfer.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// The labels of a kind that are on screen, in layout order.
QStringList visibleTexts(QWidget* root, const QString& name) {
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>(name)) {
        // isVisibleTo asks whether the label would show if root were shown, so labels on a hidden
        // page or in a hidden row are skipped even when root itself is not on screen yet.
        if (label->isVisibleTo(root)) {
            texts << label->text();
        }
    }
    return texts;
}

// Finds a descendant by type and object name. GoogleTest's ASSERT macros need a void function, so
// a missing widget is recorded with EXPECT_NE and null is returned; the name is then in the log
// before a caller uses the pointer.
template <typename T>
T* child(QWidget* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

TEST(ApiGrpcPaneText, StatusPillsDetailsLogsAndShortenedMessages) {
    struct Pill {
        int code;
        const char* text;
    };
    // gRPC defines the codes 0 to 16. 17 and -1 lie just outside on either side and must fall back
    // to "Code n" instead of indexing past a table of names.
    for (const Pill& c : {Pill{0, "0 OK"}, Pill{1, "1 Canceled"}, Pill{5, "5 NotFound"}, Pill{14, "14 Unavailable"},
                          Pill{16, "16 Unauthenticated"}, Pill{17, "17 Code 17"}, Pill{-1, "-1 Code -1"}}) {
        EXPECT_EQ(apiGrpcStatusPillText(c.code), c.text) << c.code;
    }

    struct Detail {
        ApiGrpcStatus status;
        const char* text;
    };
    // The colon appears only when there is a message, and details go on a line of their own. With
    // an empty message and details present, the result is "InvalidArgument (3)\nonly details",
    // without a stray colon.
    for (const Detail& c : {Detail{{5, "", std::nullopt}, "NotFound (5)"},
                            Detail{{14, "connection refused", std::nullopt}, "Unavailable (14): connection refused"},
                            Detail{{14, "x", "y"}, "Unavailable (14): x\ny"},
                            Detail{{3, "", "only details"}, "InvalidArgument (3)\nonly details"}}) {
        EXPECT_EQ(apiGrpcStatusDetail(c.status), c.text);
    }

    ApiGrpcResult result;
    // Entries are parted by a blank line and the failure comes last, as if it were one more entry.
    // An empty result gives an empty string, with no separators.
    EXPECT_EQ(apiGrpcLogText(result), "");
    result.log = {"a", "b"};
    EXPECT_EQ(apiGrpcLogText(result), "a\n\nb");
    result.failure = "c";
    EXPECT_EQ(apiGrpcLogText(result), "a\n\nb\n\nc");

    const QString long25k(25000, u'x');
    // The limit is 20000 UTF-16 units: 25000 are cut to it, and a text of exactly 20000 passes
    // whole.
    EXPECT_EQ(apiGrpcShownMessage(long25k).size(), 20000);
    const QString exact(20000, u'y');
    EXPECT_EQ(apiGrpcShownMessage(exact), exact);
    // A character outside the basic plane straddling the cut is left out whole.
    const QString straddling = QString(19999, u'z') + QStringLiteral("😀") + QStringLiteral("tail");
    // The emoji is a surrogate pair at indexes 19999 and 20000. A plain cut at 20000 would keep
    // its first half, an invalid string, so the result ends one unit earlier, at 19999.
    EXPECT_EQ(apiGrpcShownMessage(straddling), QString(19999, u'z'));
}

// A run of grpcurl that printed nothing is said in our words, in the language of the moment; what
// grpcurl printed itself passes as it came.
TEST(ApiGrpcPaneText, ASilentFailureIsOurSentenceAndGrpcurlsOwnWordsStay) {
    ApiProcessRunner::Result silent;
    silent.exitCode = 3;
    ApiProcessRunner::Result spoken = silent;
    spoken.standardError = "Failed to dial target host \"127.0.0.1:1\": connection refused\n";
    // Both messages are made before the language changes and are shown again after it. The silent
    // one must therefore be translated when it is shown, not when the run fails; otherwise the
    // second check would still find English.
    const QString silentFailure = ApiGrpcSession::failureMessage(silent);
    const QString spokenFailure = ApiGrpcSession::failureMessage(spoken);
    EXPECT_EQ(apiGrpcShownFailure(silentFailure), "grpcurl exited with status 3.");
    testing::TestLanguages languages;
    languages.use(AppLanguage::simplifiedChinese);
    EXPECT_EQ(apiGrpcShownFailure(silentFailure), "grpcurl 以状态 3 退出。");
    EXPECT_EQ(apiGrpcShownFailure(spokenFailure),
              "Failed to dial target host \"127.0.0.1:1\": connection refused");
}

TEST(ApiGrpcPaneText, SignaturesShortNamesAndPaths) {
    // The two flags are client streaming and server streaming, in that order; each puts "stream"
    // before its own side of the arrow.
    EXPECT_EQ(apiGrpcSignatureLine({"pkg.Req", "pkg.Reply", false, false, ""}), "pkg.Req → pkg.Reply");
    EXPECT_EQ(apiGrpcSignatureLine({"pkg.Req", "pkg.Reply", true, false, ""}), "stream pkg.Req → pkg.Reply");
    EXPECT_EQ(apiGrpcSignatureLine({"pkg.Req", "pkg.Reply", true, true, ""}), "stream pkg.Req → stream pkg.Reply");

    struct Name {
        const char* full;
        const char* shown;
    };
    // The shown name is the last non-empty piece between slashes: "a//b" gives "b" and "pkg.S/"
    // gives "pkg.S". "/" has no such piece, so it is shown unchanged.
    for (const Name& c : {Name{"pkg.Service/Method", "Method"}, Name{"NoSlash", "NoSlash"}, Name{"pkg.S/", "pkg.S"},
                          Name{"/", "/"}, Name{"a//b", "b"}}) {
        EXPECT_EQ(apiGrpcShortMethodName(c.full), c.shown) << c.full;
    }

    EXPECT_EQ(apiAbbreviatedPath("/home/ann/protos/a.proto", "/home/ann"), "~/protos/a.proto");
    EXPECT_EQ(apiAbbreviatedPath("/home/ann", "/home/ann"), "~");
    // The home folder must match up to a path separator: "/home/anna" begins with "/home/ann" but
    // is another folder. A home of "/" shortens nothing, since it would match any absolute path.
    EXPECT_EQ(apiAbbreviatedPath("/home/anna/a.proto", "/home/ann"), "/home/anna/a.proto");
    EXPECT_EQ(apiAbbreviatedPath("/srv/a.proto", "/"), "/srv/a.proto");
}

// The gRPC panes of one tab, side by side, as the session view places them.
class ApiGrpcPanesTest : public ::testing::Test {
protected:
    // Builds a fresh session and page for one test; call it once, before any helper that uses
    // editor_ or response_. Qt parenting gives the page ownership of the layout and both panes, so
    // the fixture keeps plain pointers to them. An empty target is allowed and is what the input
    // checks need.
    void show(ApiGrpcurlLocator locator, const QString& target = {}) {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::grpc);
        request.url = target;
        session_ = std::make_unique<ApiRequestSession>(request, ApiSessionConfiguration{makeHttpClient()},
                                                       std::move(locator));
        page_ = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(page_.get());
        editor_ = new ApiGrpcEditorPanes(*session_, page_.get());
        response_ = new ApiGrpcResponseView(*session_, page_.get());
        row->addWidget(editor_, 1);
        row->addWidget(response_, 1);
        page_->resize(1200, 680);
        page_->show();
        // The clicks below depend on real geometry and isVisible(), and both need the window on
        // screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }
    void TearDown() override {
        // The page goes before the session because its panes hold a reference to it, and the
        // session goes before the server it may be talking to. Both resets do nothing in tests
        // that never called show().
        page_.reset();
        session_.reset();
        if (server_.state() != QProcess::NotRunning) {
            // Closing standard input asks the server to end by itself. If it is still there after
            // 30 seconds it is killed, and the second wait collects it, so that the QProcess is
            // not destroyed while its process runs.
            server_.closeWriteChannel();
            if (!server_.waitForFinished(30000)) {
                server_.kill();
                server_.waitForFinished();
            }
        }
    }

    // Starts the gRPC test server on a loopback port it picks and returns "127.0.0.1:<port>".
    QString startServer() {
        server_.setProgram(QStringLiteral(BRIMVALE_GRPC_TEST_SERVER));
        // The server's errors go straight to the test's own error output, which leaves standard
        // output to the port line read below.
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start();
        EXPECT_TRUE(server_.waitForStarted(60000));
        QByteArray line;
        // One read may deliver only part of the line, so bytes are gathered until the newline.
        // waitForReadyRead also returns false when the process ends early, so a crashed server
        // fails here and not in a later call.
        while (!line.contains('\n')) {
            if (!server_.waitForReadyRead(60000)) {
                ADD_FAILURE() << "the server never said its port";
                return {};
            }
            line += server_.readAll();
        }
        EXPECT_TRUE(line.startsWith("port "));
        return QStringLiteral("127.0.0.1:") + QString::fromLatin1(line.mid(5).trimmed());
    }

    // Clicks the middle of the tab, as a user would, instead of setting the index. In these tests
    // 0 is the message pane and 2 the definition pane.
    void openPane(int index) {
        auto* tabs = child<QTabBar>(editor_, QStringLiteral("apiEditorPanes"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // The row is matched by its accessible name, which holds the full "service/method". Only
    // visible rows count, so the definition pane must be open and the services loaded beforehand.
    void choose(const QString& method) {
        for (QAbstractButton* row : editor_->findChildren<QAbstractButton*>(QStringLiteral("apiGrpcMethodRow"))) {
            if (row->accessibleName() == method && row->isVisible()) {
                QTest::mouseClick(row, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no row for " << method.toStdString();
    }
    void setMessage(const QString& message) {
        // The session hands out its request by copy here: change the copy, then set it back, so
        // that the session learns of the change and the panes follow. This path skips the text
        // editor.
        ApiRequest request = session_->request();
        request.grpc.message = message;
        session_->setRequest(request);
    }
    // Invokes and waits for the end of the call.
    void invoke() {
        session_->send();
        // The call must count as running as soon as send() returns. Without this check, a call
        // stopped by an input check would satisfy the wait below at once and pass for a finished
        // one.
        ASSERT_TRUE(session_->grpc().isRunning());
        ASSERT_TRUE(waitUntil([&] { return !session_->grpc().isRunning(); }, std::chrono::seconds(60)));
    }
    ApiStatusPill* pill() { return child<ApiStatusPill>(response_, QStringLiteral("apiGrpcStatus")); }

    // Members are destroyed in reverse order: page, session, server, the same order TearDown uses.
    // The two raw pointers below belong to page_ and are not valid after it is reset.
    QProcess server_;
    std::unique_ptr<ApiRequestSession> session_;
    std::unique_ptr<QWidget> page_;
    ApiGrpcEditorPanes* editor_ = nullptr;
    ApiGrpcResponseView* response_ = nullptr;
};

TEST_F(ApiGrpcPanesTest, MissingToolNoticeUntilTheToolIsOnThePath) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment environment;
    // The bin folder does not exist yet, so this PATH finds nothing now and starts to work once
    // the folder and the link are made further down. The second entry is a relative folder, which
    // must yield no tool either.
    environment.insert(QStringLiteral("PATH"), folder.filePath("bin") + QStringLiteral(":relative/bin"));
    const ApiGrpcurlLocator locator = ApiGrpcurlLocator::make(environment, folder.path());
    // The machine's own folders come first in the search: none of them may hold a grpcurl here.
    ASSERT_FALSE(locator.locate()) << locator.locate()->toStdString();
    show(locator, QStringLiteral("127.0.0.1:1"));

    auto* missing = child<ApiGrpcurlMissing>(response_, QStringLiteral("apiGrpcurlMissing"));
    EXPECT_TRUE(missing->isVisible());
    EXPECT_FALSE(response_->findChild<QWidget*>(QStringLiteral("apiGrpcIdle"))->isVisible());
    auto* methods = child<QToolButton>(editor_, QStringLiteral("apiGrpcMethods"));
    EXPECT_FALSE(methods->isEnabled());
    EXPECT_EQ(methods->text(), "Methods");
    openPane(2);
    auto* load = child<QPushButton>(editor_, QStringLiteral("apiGrpcLoadServices"));
    EXPECT_TRUE(load->isVisible());
    EXPECT_FALSE(load->isEnabled());

    // Copy puts the install command shown on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // The clipboard was set to "before" first, so a command left there by an earlier run cannot
    // pass for the result of this click.
    QTest::mouseClick(child<QPushButton>(missing, QStringLiteral("apiGrpcurlCopy")), Qt::LeftButton);
    const QString command = child<QLabel>(missing, QStringLiteral("apiGrpcurlInstallCommand"))->text();
    EXPECT_FALSE(command.isEmpty());
    // On some platforms the clipboard is handed over through the event loop, so the text is
    // awaited and not read at once.
    EXPECT_TRUE(waitUntil([&] { return QApplication::clipboard()->text() == command; }));

    // Pictures are written only when the variable names a folder. Pending events run first, so
    // that layout changes still queued are in the picture.
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        page_->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("api-debugger-grpc-missing.png"));
    }

    auto* recheck = child<QPushButton>(missing, QStringLiteral("apiGrpcurlRecheck"));
    QTest::mouseClick(recheck, Qt::LeftButton);
    // Checking again with nothing installed must leave the notice in place; this is the
    // counterpart to the successful recheck below.
    EXPECT_FALSE(session_->grpc().executable());
    EXPECT_TRUE(missing->isVisible());

    ASSERT_TRUE(QDir(folder.path()).mkpath("bin"));
    // The link turns up under the PATH entry given at the start. The second recheck finds it
    // without a new session, so the search is repeated on each recheck and its first result is not
    // kept.
    ASSERT_TRUE(QFile::link(QStringLiteral(BRIMVALE_GRPCURL_STANDIN), folder.filePath("bin/grpcurl")));
    QTest::mouseClick(recheck, Qt::LeftButton);
    // The path reported is that of the link in the folder searched, not the program it points to.
    EXPECT_EQ(session_->grpc().executable(), folder.filePath("bin/grpcurl"));
    EXPECT_FALSE(missing->isVisible());
    EXPECT_TRUE(response_->findChild<QWidget*>(QStringLiteral("apiGrpcIdle"))->isVisible());
    EXPECT_TRUE(methods->isEnabled());
    EXPECT_TRUE(load->isEnabled());
}

TEST_F(ApiGrpcPanesTest, ListsChoosesInvokesStreamsFailsAndCancelsAgainstARealServer) {
    const QString target = startServer();
    ASSERT_FALSE(target.isEmpty());
    show(ApiGrpcurlLocator{{QStringLiteral(BRIMVALE_GRPCURL_STANDIN)}}, target);

    // Before any listing the method menu offers only to load.
    QMenu* methodsMenu = child<QToolButton>(editor_, QStringLiteral("apiGrpcMethods"))->menu();
    // The menu fills itself on this signal. Emitting it by hand builds the entries without opening
    // a popup.
    Q_EMIT methodsMenu->aboutToShow();
    ASSERT_EQ(methodsMenu->actions().size(), 1);
    EXPECT_EQ(methodsMenu->actions().front()->text(), "Load Services");

    // Definition pane: Load Services lists the services, reflection last.
    openPane(2);
    auto* load = child<QPushButton>(editor_, QStringLiteral("apiGrpcLoadServices"));
    QTest::mouseClick(load, Qt::LeftButton);
    // Read right after the click, with no wait in between: the busy state must be set by the click
    // itself, which also keeps a second load from starting.
    EXPECT_EQ(load->text(), "Loading…");
    EXPECT_FALSE(load->isEnabled());
    EXPECT_EQ(child<QToolButton>(editor_, QStringLiteral("apiGrpcMethods"))->text(), "Loading…");
    ASSERT_TRUE(waitUntil([&] { return !session_->grpc().isLoadingServices(); }, std::chrono::seconds(60)));
    EXPECT_EQ(load->text(), "Load Services");
    EXPECT_EQ(visibleTexts(editor_, QStringLiteral("apiGrpcServiceName")),
              (QStringList{"pkg.A", "grpc.reflection.v1alpha.ServerReflection"}));

    // Choosing a row marks it and describes the method; the message stays until Use Template.
    setMessage(QStringLiteral("{\"keep\":1}"));
    choose(QStringLiteral("pkg.A/Do"));
    // The method is set at once, while its description arrives later from grpcurl; hence the wait
    // before the mark and the definition are looked at.
    EXPECT_EQ(session_->request().grpc.method, "pkg.A/Do");
    ASSERT_TRUE(waitUntil([&] { return !session_->grpc().isDescribing(); }, std::chrono::seconds(60)));
    // Collects all the marked rows instead of testing the one chosen, so a mark left on another
    // row would fail too.
    QStringList current;
    for (auto* row : editor_->findChildren<QAbstractButton*>(QStringLiteral("apiGrpcMethodRow"))) {
        if (row->property("current").toBool()) {
            current << row->accessibleName();
        }
    }
    EXPECT_EQ(current, QStringList{"pkg.A/Do"});
    EXPECT_TRUE(child<QLabel>(editor_, QStringLiteral("apiGrpcDefinitionText"))->text().contains("rpc Do"));
    // The description brings a message template, but it must not overwrite what the user has
    // typed. Only the Use Template click below does that, and then both the request and the editor
    // show it.
    EXPECT_EQ(session_->request().grpc.message, "{\"keep\":1}");

    openPane(0);
    EXPECT_EQ(child<QLabel>(editor_, QStringLiteral("apiGrpcSignature"))->text(), "pkg.Req → pkg.Reply");
    auto* useTemplate = child<QPushButton>(editor_, QStringLiteral("apiGrpcUseTemplate"));
    ASSERT_TRUE(useTemplate->isVisible());
    QTest::mouseClick(useTemplate, Qt::LeftButton);
    EXPECT_EQ(session_->request().grpc.message, session_->grpc().messageTemplate());
    EXPECT_EQ(child<QPlainTextEdit>(editor_, QStringLiteral("apiGrpcMessage"))->toPlainText(),
              session_->grpc().messageTemplate());

    // A unary call: green pill, one card with what the server wrote as plain text, headers and trailers.
    setMessage(QStringLiteral(R"({"name":"<b>ann</b>"})"));
    invoke();
    EXPECT_EQ(pill()->text(), "0 OK");
    EXPECT_TRUE(pill()->isVisible());
    EXPECT_TRUE(child<QLabel>(response_, QStringLiteral("apiGrpcDuration"))->isVisible());
    EXPECT_EQ(visibleTexts(response_, QStringLiteral("apiGrpcMessageTitle")), QStringList{"Message 1"});
    auto* text = child<QLabel>(response_, QStringLiteral("apiGrpcMessageText"));
    // The server sends the name back, and the card shows the reply as JSON indented by two spaces,
    // with the tags still literal.
    EXPECT_EQ(text->text(), "{\n  \"message\": \"<b>ann</b>\"\n}");
    // QLabel guesses its format by default and would render <b> as bold. Plain text has to be set,
    // because the reply is the server's own text.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    auto* tabs = child<QTabBar>(response_, QStringLiteral("apiGrpcResponseTabs"));
    // QTabBar knows nothing of badges, so the same object is also needed as the strip type.
    auto* strip = qobject_cast<ApiTabStrip*>(tabs);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(tabs->tabText(0), "Messages");
    EXPECT_EQ(strip->badge(0), 1);
    EXPECT_EQ(strip->badge(1), 1);
    EXPECT_EQ(strip->badge(2), 1);
    EXPECT_EQ(tabs->tabText(3), "Log");
    // The call succeeded and grpcurl logged nothing, so the Log tab carries no badge at all
    // instead of a zero.
    EXPECT_FALSE(strip->showsBadge(3));
    QTest::mouseClick(child<QAbstractButton>(response_, QStringLiteral("apiGrpcCopyMessage")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return QApplication::clipboard()->text() == text->text(); }));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    // The tab and the session's pane follow each other: here a click changes the session, and
    // below a change in the session moves the tab.
    EXPECT_EQ(session_->responsePane(), ApiResponsePane::trailers);
    auto* trailers = child<QStackedWidget>(response_, QStringLiteral("apiGrpcTrailers"));
    EXPECT_TRUE(trailers->isVisible());
    EXPECT_EQ(trailers->currentIndex(), 1);
    // The HTTP view's body pane opens this view on its messages.
    session_->setResponsePane(ApiResponsePane::body);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(child<QWidget>(response_, QStringLiteral("apiGrpcMessages"))->isVisible());

    // A server stream chosen from the menu: one card per message, numbered.
    auto* menu = child<QToolButton>(editor_, QStringLiteral("apiGrpcMethods"))->menu();
    // The same menu is filled again now that the services are known, so the single Load Services
    // entry from the start gives way to the full list.
    Q_EMIT menu->aboutToShow();
    QStringList sections;
    QAction* many = nullptr;
    for (QAction* action : menu->actions()) {
        // Service headings are separators with a text; one without text is only a dividing line
        // and is left out. Method entries are told by their data, which holds the full path.
        if (action->isSeparator() && !action->text().isEmpty()) {
            sections << action->text();
        }
        if (action->data().toString() == "pkg.A/Many") {
            many = action;
        }
    }
    EXPECT_EQ(sections, (QStringList{"pkg.A", "grpc.reflection.v1alpha.ServerReflection"}));
    EXPECT_EQ(menu->actions().last()->text(), "Reload Services");
    ASSERT_NE(many, nullptr);
    many->trigger();
    // The signature comes from the description, so both waits have to pass before it is read: one
    // for the method's details to be there, one for the grpcurl runs to end.
    ASSERT_TRUE(waitUntil([&] { return session_->grpc().methodInfo().has_value(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(waitUntil([&] { return !session_->grpc().isDescribing(); }, std::chrono::seconds(60)));
    EXPECT_EQ(child<QLabel>(editor_, QStringLiteral("apiGrpcSignature"))->text(), "pkg.Req → stream pkg.Reply");
    // The count asks the server for three replies, which must give the titles Message 1 to 3 and a
    // badge of 3.
    setMessage(QStringLiteral(R"({"name":"n","count":3})"));
    invoke();
    EXPECT_EQ(visibleTexts(response_, QStringLiteral("apiGrpcMessageTitle")),
              (QStringList{"Message 1", "Message 2", "Message 3"}));
    EXPECT_EQ(qobject_cast<ApiTabStrip*>(tabs)->badge(0), 3);

    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        page_->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("api-debugger-grpc-stream.png"));
    }

    // A gRPC error: red pill and the notice with the status.
    ApiRequest request = session_->request();
    // Writing the method straight into the request leaves out the description that choosing a row
    // would start, so the failure seen below can only come from the call.
    request.grpc.method = QStringLiteral("pkg.A/Missing");
    session_->setRequest(request);
    invoke();
    EXPECT_EQ(pill()->text(), "5 NotFound");
    auto* failure = child<ApiNotice>(response_, QStringLiteral("apiGrpcCallFailure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->message(), "The call failed with a gRPC error.");
    EXPECT_EQ(failure->detail(), "NotFound (5): no such thing");
    // The three cards of the stream before must be gone. With no messages the badge is hidden and
    // does not read 0.
    EXPECT_TRUE(visibleTexts(response_, QStringLiteral("apiGrpcMessageTitle")).isEmpty());
    EXPECT_FALSE(qobject_cast<ApiTabStrip*>(tabs)->showsBadge(0));

    // A call that never answers: waiting row with Cancel, then "Cancelled" and no pill.
    request = session_->request();
    request.grpc.method = QStringLiteral("pkg.A/Hang");
    session_->setRequest(request);
    // Uses send() instead of invoke(), because invoke() waits for an end that this method never
    // brings by itself.
    session_->send();
    auto* cancel = child<QPushButton>(response_, QStringLiteral("apiGrpcCancel"));
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_EQ(child<QLabel>(response_, QStringLiteral("apiGrpcProgressText"))->text(), "Waiting for the response…");
    EXPECT_TRUE(child<QWidget>(response_, QStringLiteral("apiGrpcRunning"))->isVisible());
    // The red pill of the call before must disappear as soon as a new call starts, or it would
    // look like the new call's status.
    EXPECT_FALSE(pill()->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !session_->grpc().isRunning(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(child<QLabel>(response_, QStringLiteral("apiGrpcCancelled"))->isVisible());
    EXPECT_FALSE(pill()->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    // Cancelling is the user's choice and not an error: it gets its own label, and neither a pill
    // nor the failure notice.
    EXPECT_FALSE(child<ApiNotice>(response_, QStringLiteral("apiGrpcCallFailure"))->isVisible());

    // A method the server does not have: its own sentence, not the listing's.
    selectApiGrpcMethod(*session_, QStringLiteral("pkg.A/Nothing"));
    ASSERT_TRUE(waitUntil([&] { return !session_->grpc().isDescribing(); }, std::chrono::seconds(60)));
    openPane(2);
    // The search starts at the definition view instead of the whole editor, so the notice checked
    // is the one inside that view.
    auto* describeFailure = child<ApiNotice>(editor_->findChild<QWidget*>(QStringLiteral("apiGrpcDefinition")),
                                             QStringLiteral("apiGrpcDescribeFailure"));
    EXPECT_TRUE(describeFailure->isVisible());
    EXPECT_EQ(describeFailure->message(), "grpcurl couldn't describe the method.");
    // The request writes "pkg.A/Nothing", while the description names the symbol with dots
    // throughout. Finding "pkg.A.Nothing" in the detail shows that the path was converted on its
    // way to grpcurl.
    EXPECT_TRUE(describeFailure->detail().contains("pkg.A.Nothing")) << describeFailure->detail().toStdString();
    EXPECT_FALSE(child<ApiNotice>(editor_, QStringLiteral("apiGrpcServicesFailure"))->isVisible());
}

TEST_F(ApiGrpcPanesTest, TheTabsInputChecksReplaceTheResponse) {
    show(ApiGrpcurlLocator{{QStringLiteral(BRIMVALE_GRPCURL_STANDIN)}});
    // The target is empty, so the session stops the call before anything runs and reports that in
    // the response pane. No wait is needed, as the notice is there when send() returns.
    session_->send();
    auto* failure = child<ApiNotice>(response_, QStringLiteral("apiGrpcRequestFailure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->message(), "Enter a target as host:port.");
    openPane(2);
    ApiRequest request = session_->request();
    request.grpc.source = ApiGrpcSource::protoFiles;
    session_->setRequest(request);
    // The target is still empty, yet with .proto files as the source the complaint is about the
    // missing files. It replaces the text in the same notice, so the earlier message does not
    // linger.
    QTest::mouseClick(child<QPushButton>(editor_, QStringLiteral("apiGrpcLoadServices")), Qt::LeftButton);
    EXPECT_EQ(failure->message(), "Add at least one .proto file.");
}

TEST_F(ApiGrpcPanesTest, BeautifyTemplatesAndPathListsWorkWithoutTheTool) {
    show(ApiGrpcurlLocator{{QStringLiteral("/no/such/grpcurl")}});
    auto* beautify = child<QPushButton>(editor_, QStringLiteral("apiGrpcBeautify"));

    struct Case {
        const char* message;
        const char* after;
    };
    // Only an object is laid out anew. Bare values come back unchanged, and so do two objects in a
    // row, which are a valid message stream but not one JSON document, and broken text, which must
    // not be lost.
    for (const Case& c : {Case{"{\"a\":1}", "{\n  \"a\": 1\n}"}, Case{"5", "5"}, Case{"\"text\"", "\"text\""},
                          Case{"{\"a\":1}\n{\"a\":2}", "{\"a\":1}\n{\"a\":2}"}, Case{"{broken", "{broken"}}) {
        setMessage(QString::fromUtf8(c.message));
        EXPECT_TRUE(beautify->isEnabled());
        QTest::mouseClick(beautify, Qt::LeftButton);
        EXPECT_EQ(session_->request().grpc.message, QString::fromUtf8(c.after)) << c.message;
    }
    setMessage(QString());
    // The button depends only on whether there is text: "{broken" leaves it enabled, an empty
    // message disables it.
    EXPECT_FALSE(beautify->isEnabled());

    // Typing a method sets it and describes nothing.
    auto* method = child<QLineEdit>(editor_, QStringLiteral("apiGrpcMethod"));
    QTest::keyClicks(method, QStringLiteral("pkg.A/Do"));
    EXPECT_EQ(session_->request().grpc.method, "pkg.A/Do");
    // Each key changes the method, so describing here would start grpcurl for half-typed names.
    // Without a description there is no template either, and Use Template stays hidden.
    EXPECT_FALSE(session_->grpc().isDescribing());
    EXPECT_FALSE(child<QPushButton>(editor_, QStringLiteral("apiGrpcUseTemplate"))->isVisible());

    openPane(2);
    // Found by its object name and cast without a check, because the two add methods below are
    // called directly on the view.
    auto* view = static_cast<ApiGrpcDefinitionView*>(editor_->findChild<QWidget*>(QStringLiteral("apiGrpcDefinition")));
    auto* source = child<QComboBox>(view, QStringLiteral("apiGrpcSource"));
    EXPECT_EQ(source->currentIndex(), 0);
    EXPECT_FALSE(child<QPushButton>(view, QStringLiteral("apiGrpcAddProtoFiles"))->isVisible());
    source->setCurrentIndex(1);
    // Qt emits activated only when a user picks an entry, so setCurrentIndex alone would not reach
    // the handler. The test sends the signal itself.
    Q_EMIT source->activated(1);
    EXPECT_EQ(session_->request().grpc.source, ApiGrpcSource::protoFiles);
    EXPECT_TRUE(child<QPushButton>(view, QStringLiteral("apiGrpcAddProtoFiles"))->isVisible());

    const QString home = QDir::homePath();
    view->addProtoFiles({home + "/protos/a.proto", home + "/protos/b.proto", "/srv/c.proto"});
    EXPECT_EQ(session_->request().grpc.protoFiles,
              (QStringList{home + "/protos/a.proto", home + "/protos/b.proto", "/srv/c.proto"}));
    // Each file brings its folder along, once and in order of first appearance: three files give
    // two folders, since a.proto and b.proto share one.
    EXPECT_EQ(session_->request().grpc.importPaths, (QStringList{home + "/protos", "/srv"}));
    // A listed file is not listed twice, yet its folder comes back to the import paths.
    ApiRequest request = session_->request();
    request.grpc.importPaths = {"/srv"};
    session_->setRequest(request);
    view->addProtoFiles({home + "/protos/a.proto"});
    EXPECT_EQ(session_->request().grpc.protoFiles.size(), 3);
    // The folder returns at the end of the list and not at its old place, and "/srv" keeps its
    // position. Order matters to the user, so adding never sorts.
    EXPECT_EQ(session_->request().grpc.importPaths, (QStringList{"/srv", home + "/protos"}));
    // "/srv" is already listed and is skipped; only "/opt/protos" is appended.
    view->addImportPaths({"/srv", "/opt/protos"});
    EXPECT_EQ(session_->request().grpc.importPaths, (QStringList{"/srv", home + "/protos", "/opt/protos"}));

    // Qt shows widgets added to a shown layout from the event loop.
    QCoreApplication::processEvents();
    QStringList tips;
    for (QLabel* path : view->findChildren<QLabel*>(QStringLiteral("apiGrpcPath"))) {
        if (path->isVisibleTo(view)) {
            // The tooltip keeps the full path, while the text is shortened with "~". Comparing
            // tooltips gives exact paths whatever the home folder of the machine is.
            tips << path->toolTip();
            if (path->toolTip() == home + "/protos/a.proto") {
                EXPECT_EQ(path->text(), "~/protos/a.proto");
            }
        }
    }
    // The files come first, then the import paths, each in the order of the request.
    EXPECT_EQ(tips, (QStringList{home + "/protos/a.proto", home + "/protos/b.proto", "/srv/c.proto", "/srv",
                                 home + "/protos", "/opt/protos"}));

    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        page_->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("api-debugger-grpc-proto-files.png"));
    }

    // Remove takes the row at its place; the lists survive a switch of source.
    QList<QPushButton*> removes;
    for (QPushButton* remove : view->findChildren<QPushButton*>(QStringLiteral("apiGrpcRemovePath"))) {
        if (remove->isVisibleTo(view)) {
            removes << remove;
        }
    }
    // Three files and three import paths make six buttons in that same order, so index 1 is
    // b.proto and 3 would be the first import path.
    ASSERT_EQ(removes.size(), 6);
    QTest::mouseClick(removes[1], Qt::LeftButton);
    EXPECT_EQ(session_->request().grpc.protoFiles, (QStringList{home + "/protos/a.proto", "/srv/c.proto"}));
    // Switching to the other source and back must only change which list is used and leave the
    // stored paths alone, including the removal just made.
    Q_EMIT source->activated(0);
    Q_EMIT source->activated(1);
    EXPECT_EQ(session_->request().grpc.protoFiles, (QStringList{home + "/protos/a.proto", "/srv/c.proto"}));
    EXPECT_EQ(session_->request().grpc.importPaths.size(), 3);
}

// The whole page: a gRPC tab from the plus-menu, its target typed in the address bar, a method
// chosen from the list, Ctrl+Enter, and the call in the response and the history.
TEST_F(ApiGrpcPanesTest, AGrpcTabFromThePlusMenuInvokesWithCtrlEnter) {
    // This test builds the whole page itself and never calls show(), so editor_, response_ and
    // session_ stay null. The helpers that rely on them cannot be used here; only the server and
    // its cleanup are shared.
    const QString target = startServer();
    ASSERT_FALSE(target.isEmpty());
    // Holds both the settings file and the model's data, so nothing of the user's is touched. It
    // is declared first because locals are destroyed in reverse order: view, model and settings
    // are gone before the folder is deleted.
    QTemporaryDir dir;
    UserDefaults defaults(QDir(dir.path()).filePath(QStringLiteral("defaults.ini")));
    ApiDebuggerModel::Options options;
    options.root = dir.path();
    options.configuration = ApiSessionConfiguration{makeHttpClient()};
    options.locator = ApiGrpcurlLocator{{QStringLiteral(BRIMVALE_GRPCURL_STANDIN)}};
    ApiDebuggerModel model(nullptr, QStringLiteral("owner-1"), std::move(options));
    ApiDebuggerView view(model, defaults);
    view.resize(1180, 720);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    auto* plus = child<QToolButton>(&view, QStringLiteral("apiNewRequest"));
    auto* action = plus->menu()->findChild<QAction*>(QStringLiteral("apiNew_grpc"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    QLineEdit* address = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Several address fields may share this name, so the visible one is taken. It may not be
        // visible yet right after the action, hence the wait.
        for (QLineEdit* field : view.findChildren<QLineEdit*>(QStringLiteral("apiURLField"))) {
            if (field->isVisible()) {
                address = field;
            }
        }
        return address != nullptr;
    }));
    QTest::keyClicks(address, target);
    ApiRequestSession* tab = model.selectedTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->request().kind, ApiProtocolKind::grpc);
    EXPECT_EQ(tab->request().url, target);

    auto* panes = child<ApiGrpcEditorPanes>(&view, QStringLiteral("apiGrpcEditorPanes"));
    auto* tabs = child<QTabBar>(panes, QStringLiteral("apiEditorPanes"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QTest::mouseClick(child<QPushButton>(panes, QStringLiteral("apiGrpcLoadServices")), Qt::LeftButton);
    // Waits for the services themselves and not for the loading flag, so a listing that failed
    // ends in a timeout here and not in a missing row further on.
    ASSERT_TRUE(waitUntil([&] { return !tab->grpc().services().empty(); }, std::chrono::seconds(60)));
    // The new rows are shown and laid out from the event loop; clicking before that could hit a
    // row without a proper size.
    QCoreApplication::processEvents();
    QAbstractButton* row = nullptr;
    for (QAbstractButton* candidate : panes->findChildren<QAbstractButton*>(QStringLiteral("apiGrpcMethodRow"))) {
        if (candidate->accessibleName() == QLatin1String("pkg.A/Many")) {
            row = candidate;
        }
    }
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    // The description's grpcurl runs end before the test does.
    ASSERT_TRUE(waitUntil([&] { return !tab->grpc().isDescribing(); }, std::chrono::seconds(60)));
    ApiRequest request = tab->request();
    request.grpc.message = QStringLiteral(R"({"name":"page","count":2})");
    tab->setRequest(request);

    // Taken before the key press, because the growth of the history is the sign that the call has
    // ended: a count read later could already include it.
    const std::size_t historyBefore = model.library().history.size();
    // The key goes to the address field, where the user was typing, so this also covers that the
    // shortcut works while that field has the focus.
    QTest::keyClick(address, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return model.library().history.size() > historyBefore; }, std::chrono::seconds(60)));
    auto* response = child<ApiGrpcResponseView>(&view, QStringLiteral("apiGrpcResponse"));
    EXPECT_EQ(child<ApiStatusPill>(response, QStringLiteral("apiGrpcStatus"))->text(), "0 OK");
    EXPECT_EQ(visibleTexts(response, QStringLiteral("apiGrpcMessageTitle")), (QStringList{"Message 1", "Message 2"}));
    // The newest entry stands at the front of the history, and it must carry the method chosen
    // from the list.
    EXPECT_EQ(model.library().history.front().request.grpc.method, "pkg.A/Many");

    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        view.grab().save(QDir(QString::fromLocal8Bit(shot)).filePath("api-debugger-grpc-page.png"));
    }
}

}  // namespace
}  // namespace brimvale
