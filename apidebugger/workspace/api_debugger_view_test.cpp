/*
 * Drives the debugger's page in a real shown window against local test servers, then checks both
 * what the widgets show and what the model holds. The fixture builds a model over a temporary
 * directory and a view over that model; the tests find widgets by object name, act through clicks,
 * keys, menu actions or the model, and poll, because sending, layout and dialogs finish in the
 * event loop. Closing and opening again stands for a restart, with the library file and the user
 * defaults carried over. Two tests do without the fixture and check colours, tags and the address
 * bar's method handling alone. The later tests mostly measure geometry at fixed sizes in English
 * and Chinese, and put English back since other tests compare English texts.
 */
#include "apidebugger/workspace/api_debugger_view.h"

#include "apidebugger/controls/api_colors.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_request_tag.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/model/api_debugger_store.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/engine/testing/scripted_websocket_server.h"
#include "apidebugger/panes/api_timing_view.h"
#include "apidebugger/panes/api_websocket_pane.h"
#include "apidebugger/workspace/api_address_bar.h"
#include "apidebugger/workspace/api_curl_import_sheet.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "apidebugger/workspace/api_environment_sheet.h"
#include "apidebugger/workspace/api_history_date.h"
#include "apidebugger/workspace/api_session_view.h"
#include "apidebugger/workspace/api_sidebar.h"
#include "core/user_defaults.h"
#include "foundation/controls/workspace_icon.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "platform/files/item_revealer.h"
#include "platform/http/http_transfer.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Writes a picture only when the environment variable names a directory, so an ordinary run draws
// and stores nothing here. The result of the save is not examined: a shot is there to be looked at
// and does not decide a test.
void saveShot(QWidget* widget, const QString& name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        // Layouts settle in posted events.
        QCoreApplication::sendPostedEvents();
        // Delivering the posted layout requests can move and resize children, which brings further
        // events. Running the loop once more lets those act before the widget is grabbed.
        QCoreApplication::processEvents();
        widget->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(name));
    }
}

// Searches the whole tree below `root` and returns the first match that is visible, or null. The
// name alone would not do, because several widgets can share one, such as a field in the editor of
// each open tab. Qt calls a widget visible only while its ancestors are shown too, so a field on a
// hidden page is passed over. One that is merely scrolled out of sight still counts.
template <typename T>
T* visibleChild(QWidget* root, const QString& name) {
    for (T* child : root->findChildren<T*>(name)) {
        if (child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

// Reads an echo server's JSON answer. Text that is not JSON, or whose top level is not an object,
// gives an empty object, so a later lookup yields an undefined value and the comparison fails
// instead of the test crashing.
QJsonObject echoOf(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Looks through the echo's "headers" member, an array of [name, value] pairs, and returns the
// value of the first pair whose name matches. Header names are compared without regard to case, as
// HTTP treats them. A header that was not sent gives a null string, which compares equal to an
// empty value.
QString echoedHeader(const QJsonObject& echo, const QString& name) {
    for (const QJsonValue& pair : echo.value(QStringLiteral("headers")).toArray()) {
        if (pair.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0) {
            return pair.toArray().at(1).toString();
        }
    }
    return {};
}

// Holds one page and what it stands on for each test. The member order is part of the design:
// members are destroyed from the bottom up, so the view goes before the model it refers to, and
// the servers and the directory outlast both.
class ApiDebuggerViewTest : public ::testing::Test {
protected:
    // An ASSERT that fails inside open() is a fatal failure in SetUp, and GoogleTest then skips
    // the test's body, so the tests can use `view_` and `model_` without checking them first.
    void SetUp() override { open(); }
    void TearDown() override { close(); }

    // Builds the page over whatever the directory already holds, so a second call shows what an
    // earlier page left behind. The directory and the owner name together choose the library file;
    // tests that read or write that file name the same pair. Call close() first when a page is
    // open: assigning a new model would otherwise destroy the old one while the old view still
    // refers to it.
    void open() {
        ApiDebuggerModel::Options options;
        options.root = dir_.path();
        options.configuration = ApiSessionConfiguration{makeHttpClient()};
        options.saveDelay = std::chrono::milliseconds(350);
        model_ = std::make_unique<ApiDebuggerModel>(nullptr, QStringLiteral("owner-1"), std::move(options));
        view_ = std::make_unique<ApiDebuggerView>(*model_, defaults_);
        view_->resize(1180, 720);
        view_->show();
        // Geometry, painting and visibility are only meaningful once the window system has shown
        // the window, so the test waits for that before it measures or clicks.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }
    // Takes the page down in the one order that works: the view holds a reference to the model and
    // must go first. Tests read the library file right after this call, so they rely on the model
    // having written its pending changes by the time it is destroyed.
    void close() {
        view_.reset();
        model_.reset();
    }

    // Opens a tab the way a user does, through the plus button's menu. `kind` completes the
    // action's object name, so its spelling and case matter: "webSocket" finds "apiNew_webSocket".
    // The action is triggered directly, without popping up the menu, and the call returns once an
    // address field is visible.
    void newRequest(const QString& kind) {
        auto* menu = view_->findChild<QToolButton*>(QStringLiteral("apiNewRequest"));
        ASSERT_NE(menu, nullptr);
        auto* action = menu->menu()->findChild<QAction*>(QStringLiteral("apiNew_") + kind);
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(
            waitUntil([&] { return visibleChild<QLineEdit>(view_.get(), QStringLiteral("apiURLField")); }));
    }

    // Looks the field up at each call instead of keeping a pointer, since switching tabs or
    // rebuilding the page puts another editor on show. It is null while no tab is open.
    QLineEdit* addressField() { return visibleChild<QLineEdit>(view_.get(), QStringLiteral("apiURLField")); }

    // Sends the selected tab's request and returns when it has been recorded and is over.
    // `historyBefore` is the number of entries before the send. A test that already has 3 entries
    // must pass 3, because with 0 the first wait would be met at once by the old ones. The second
    // wait is needed since the recorded entry alone does not say that the tab has stopped sending.
    void sendAndWait(std::size_t historyBefore) {
        QTest::keyClick(addressField(), Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return model_->library().history.size() > historyBefore; }));
        ASSERT_TRUE(waitUntil([&] { return !model_->selectedTab()->isSending(); }));
    }

    // Declared first so that the servers are still running while the model, and with it any open
    // connection, is torn down.
    testing::ApiTestServers servers_;
    QTemporaryDir dir_;
    // Built from the directory's path, so it has to stay below `dir_`. It is not remade by close()
    // and open(), which is why a layout switch pressed on one page is still in force on the next.
    UserDefaults defaults_{QDir(dir_.path()).filePath(QStringLiteral("defaults.ini"))};
    std::unique_ptr<ApiDebuggerModel> model_;
    std::unique_ptr<ApiDebuggerView> view_;
};

// A mistyped scheme is refused with the schemes that work, in the app language: for HTTP and for
// WebSocket.
TEST_F(ApiDebuggerViewTest, AnAddressWithAnUnknownSchemeSaysWhichSchemesWork) {
    // This makes 650 by 560, roughly what is left for the page in the smallest main window; the
    // notices must be readable there too.
    view_->resize(880 - 230, 620 - 60);
    testing::TestLanguages language;
    // The address is the same in each case, so the detail differs only by the protocol's own
    // schemes and by the language. It also repeats the scheme as it was typed, which the expected
    // texts pin down.
    const struct {
        const char* kind;
        AppLanguage language;
        const char* detail;
    } cases[] = {
        {"http", AppLanguage::english, "Use http:// or https:// instead of htp://."},
        {"webSocket", AppLanguage::english, "Use ws:// or wss:// instead of htp://."},
        {"http", AppLanguage::simplifiedChinese, "请使用 http:// 或 https://，而不是 htp://。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        language.use(c.language);
        // Each case adds a tab and leaves the earlier ones open with their own notices. The search
        // below takes visible widgets only, so it cannot pick up the notice of a case before.
        newRequest(QString::fromLatin1(c.kind));
        QTest::keyClicks(addressField(), QStringLiteral("htp://example.test/a"));
        QTest::keyClick(addressField(), Qt::Key_Return, Qt::ControlModifier);
        ApiNotice* failure = nullptr;
        // An HTTP tab reports the refusal where the response would stand, a WebSocket tab in its
        // own place, so the name to look for depends on the kind.
        const QString where = QLatin1String(c.kind) == QLatin1String("webSocket")
                                  ? QStringLiteral("apiWebSocketFailure")
                                  : QStringLiteral("apiResponseFailure");
        ASSERT_TRUE(waitUntil([&] { return (failure = visibleChild<ApiNotice>(view_.get(), where)); }));
        // The message is compared through the localizer and so follows the language in use, while
        // the detail is compared with a literal text, which checks the translation itself and the
        // scheme put into it.
        EXPECT_EQ(failure->message(), Localizer::tr("This URL scheme is not supported for this protocol."));
        EXPECT_EQ(failure->detail(), QString::fromUtf8(c.detail));
        saveShot(view_.get(),
                 QStringLiteral("api-debugger-scheme-%1-%2.png")
                     .arg(QLatin1String(c.kind))
                     .arg(c.language == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
    }
}

// Walks one request through its whole life: empty page, typed address, response, search, headers,
// timing, history, saving, and a restart that reads it all back from the file. The steps build on
// one another, so the counts further down depend on the typing and the single send above them.
TEST_F(ApiDebuggerViewTest, ASendFromThePlusMenuShowsTheResponseAndComesBackAfterARestart) {
    EXPECT_NE(visibleChild<QWidget>(view_.get(), QStringLiteral("apiEmptyState")), nullptr);
    auto* icon = visibleChild<WorkspaceIcon>(view_.get(), QStringLiteral("apiEmptyIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->glyph(), WorkspaceGlyph::apiDebugger);
    EXPECT_EQ(icon->size(), QSize(40, 40));
    EXPECT_EQ(icon->color(), workspaceIconTint.resolved());
    saveShot(view_.get(), QStringLiteral("api-debugger-empty.png"));
    newRequest(QStringLiteral("http"));
    const QString address =
        servers_.url(QStringLiteral("http"), QStringLiteral("/echo/users?page=2&sort=name"));
    // The text arrives one key at a time, and the parameter rows follow the address as it grows.
    // At the end "?page=2&sort=name" has become two parameters, with "sort" at index 1.
    QTest::keyClicks(addressField(), address);
    ApiRequestSession* tab = model_->selectedTab();
    ASSERT_EQ(tab->request().params.size(), 2u);
    EXPECT_EQ(tab->request().params[1].key, "sort");
    EXPECT_EQ(tab->request().params[1].value, "name");

    // The directory was empty when the page opened, so the first entry to arrive is this one.
    sendAndWait(0);
    auto* pill = visibleChild<ApiStatusPill>(view_.get(), QStringLiteral("apiResponseStatus"));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->text(), "200 OK");
    EXPECT_EQ(pill->color().light, paletteColor(u"green").light);
    auto* body = visibleChild<QPlainTextEdit>(view_.get(), QStringLiteral("apiResponseBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->toPlainText().contains(QStringLiteral("\n  \"method\": \"GET\"")));
    // Parsing the text taken from the view shows that laying the body out in indented lines left
    // it valid JSON, with the query string intact.
    EXPECT_EQ(echoOf(body->toPlainText()).value(QStringLiteral("path")).toString(),
              "/echo/users?page=2&sort=name");
    // Search steps through the body's matches and wraps around.
    QTest::keyClicks(visibleChild<QLineEdit>(view_.get(), QStringLiteral("apiResponseSearch")),
                     QStringLiteral("ECHO/"));
    auto* count = visibleChild<QLabel>(view_.get(), QStringLiteral("apiResponseSearchCount"));
    ASSERT_NE(count, nullptr);
    // The search was typed in capitals and the body holds "/echo/" in small letters, so case does
    // not count. That is the single place it occurs, hence the first of one.
    EXPECT_EQ(count->text(), "1/1");
    QTest::mouseClick(visibleChild<QToolButton>(view_.get(), QStringLiteral("apiResponseSearchNext")),
                      Qt::LeftButton);
    // With one match, stepping on from it comes round to the same match, so the counter reads as
    // before.
    EXPECT_EQ(count->text(), "1/1");
    // The keys are added to what the field already holds, so the search is now for "ECHO/#none".
    // Nothing matches, and the counter shows a bare "0" without a slash and a total.
    QTest::keyClicks(visibleChild<QLineEdit>(view_.get(), QStringLiteral("apiResponseSearch")),
                     QStringLiteral("#none"));
    EXPECT_EQ(count->text(), "0");
    auto* headers = view_->findChild<QTreeWidget*>(QStringLiteral("apiResponseHeaders"));
    // This kind of match ignores case unless told otherwise, so the header is found however the
    // server spelled its name.
    EXPECT_FALSE(headers->findItems(QStringLiteral("Content-Type"), Qt::MatchFixedString).isEmpty());
    // Every second header row stands on the fill colour at half strength.
    EXPECT_TRUE(headers->alternatingRowColors());
    // The colour is checked in two parts. This comparison leaves the alpha out, so it holds
    // whatever the strength, and the strength is judged separately with a small tolerance, because
    // a colour stores its alpha as a whole number and one half may not come back exactly.
    EXPECT_EQ(headers->palette().color(QPalette::AlternateBase).rgb(),
              tasksControlBackground.resolved().rgb());
    EXPECT_NEAR(headers->palette().color(QPalette::AlternateBase).alphaF(), 0.5, 0.01);
    auto* sent = view_->findChild<QTreeWidget*>(QStringLiteral("apiRequestHeadersSent"));
    EXPECT_GT(sent->topLevelItemCount(), 0);
    auto* timing = view_->findChild<ApiTimingView*>(QStringLiteral("apiTiming"));
    ASSERT_NE(timing, nullptr);
    EXPECT_EQ(timing->findChildren<QWidget*>(QStringLiteral("apiTimingTrack")).size(), 6);
    // The sidebar's row for the send may come a turn of the event loop after the tab has finished,
    // so it is waited for instead of looked up once.
    ASSERT_TRUE(
        waitUntil([&] { return visibleChild<QWidget>(view_.get(), QStringLiteral("apiHistoryEntry")); }));
    auto* summary = visibleChild<QLabel>(view_.get(), QStringLiteral("apiHistorySummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), "200 OK");
    saveShot(view_.get(), QStringLiteral("api-debugger-response.png"));
    // Each key press rebuilt the parameter rows; no remove button of an earlier build may be left
    // on the table (one stayed at its corner, over the first row's switch).
    auto* params = visibleChild<QTableWidget>(view_.get(), QStringLiteral("apiKeyValueRows"));
    ASSERT_NE(params, nullptr);
    int removeButtons = 0;
    // Widgets set into a table's cells are children of its viewport, so that is where a leftover
    // button would be found. A button left from an earlier build would either raise the count or
    // stand left of where the fourth column, index 3, begins.
    for (QWidget* button : params->viewport()->findChildren<QWidget*>(QStringLiteral("apiKeyValueRemove"))) {
        if (button->isVisible()) {
            ++removeButtons;
            EXPECT_GE(button->geometry().left(), params->columnViewportPosition(3));
        }
    }
    // One button for each of the two parameters in the typed address.
    EXPECT_EQ(removeButtons, 2);

    model_->saveRequest(tab, QStringLiteral("Users"));
    // The page must be gone before the file is read, so that the request just saved is in it.
    close();
    // The library file: owner-only, keys sorted, nothing masked in it.
    const QString path = ApiDebuggerStore(dir_.path(), QStringLiteral("owner-1"), nullptr).path();
    // Masks out three permissions that must be absent and expects nothing to remain. A file with
    // mode 0600 gives 0, while one with mode 0640 would leave the group's read bit and fail.
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup), 0);
    QProcess jq;
    // Prints the file once as it stands and once with its keys sorted at each level, both in
    // compact form so that only order can differ. The comparison exits with 0 when the two are
    // alike. The substituted inputs are a bash feature, hence bash by name; the word after the
    // script becomes $0 and the path becomes $1, which spares quoting the path inside the script.
    jq.start(QStringLiteral("bash"),
             {QStringLiteral("-c"), QStringLiteral("diff <(jq -c . \"$1\") <(jq -S -c . \"$1\")"),
              QStringLiteral("bash"), path});
    // This also fails when the program could not be started, so the exit code below is not read
    // from a process that never ran.
    ASSERT_TRUE(jq.waitForFinished(30000));
    EXPECT_EQ(jq.exitCode(), 0) << jq.readAllStandardOutput().toStdString();

    open();
    // What the new page shows can only have come from the file, since both the model and the view
    // were made anew.
    ASSERT_EQ(model_->library().requests.size(), 1u);
    EXPECT_EQ(model_->library().requests[0].name, "Users");
    EXPECT_EQ(model_->library().history.size(), 1u);
    EXPECT_NE(visibleChild<QWidget>(view_.get(), QStringLiteral("apiSavedRequest")), nullptr);
}

// Sends one request twice, first from the page and then by letting bash run the copied command,
// and compares what the echo server saw. That tests the quoting by its effect instead of by the
// command's wording.
TEST_F(ApiDebuggerViewTest, CopyAsCurlRunByBashReachesTheEchoServerAsTheSendDid) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.method = QStringLiteral("POST");
    request.url = servers_.url(QStringLiteral("http"), QStringLiteral("/echo/items?q=a%20b"));
    request.headers.push_back(
        ApiKeyValue::make(QStringLiteral("X-Trace"), QStringLiteral("it's \"quoted\"")));
    request.body.mode = ApiBodyMode::raw;
    // Each piece here means something to a shell: "$HOME" would become a path and the backquoted
    // "id" would be run and replaced by its output. The header above does the same for both kinds
    // of quotation mark. The text arrives unchanged only if the command quotes it properly.
    request.body.raw = QStringLiteral("{\"name\": \"$HOME `id`\"}");
    model_->openTab(request);
    sendAndWait(0);
    // Taken now, while the tab still holds the response to the page's own send.
    const QJsonObject sentEcho = echoOf(QString::fromUtf8(model_->selectedTab()->response()->body));

    auto* session = view_->findChild<ApiSessionView*>();
    ASSERT_NE(session, nullptr);
    session->copyAsCurl();
    // The clipboard owns this object and replaces it at the next copy, so it must not be used
    // after the second copyAsCurl() below; that check asks the clipboard again.
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), copied->text()});
    ASSERT_TRUE(bash.waitForFinished(30000));
    ASSERT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    const QJsonObject curlEcho = echoOf(QString::fromUtf8(bash.readAllStandardOutput()));
    // Only these three are compared outright. The full header lists would differ, because curl
    // adds headers of its own, so the one header that matters is picked out by name after the
    // loop.
    for (const char* key : {"method", "path", "body"}) {
        EXPECT_EQ(curlEcho.value(QLatin1String(key)), sentEcho.value(QLatin1String(key))) << key;
    }
    EXPECT_EQ(echoedHeader(curlEcho, QStringLiteral("X-Trace")), "it's \"quoted\"");

    // A request carrying a credential is marked so clipboard histories skip it.
    ApiRequest secret = request;
    secret.auth.kind = ApiAuthKind::bearer;
    secret.auth.token = QStringLiteral("s3cret");
    // The changed request is put into the tab but not sent. The command is made from what the
    // editor holds now, so the token is already in it.
    model_->selectedTab()->setRequest(secret);
    session->copyAsCurl();
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")),
              "secret");
}

TEST_F(ApiDebuggerViewTest, CurlImportReportsBadCommandsAsksBeforeReadingFilesAndOpensATab) {
    view_->activateWindow();
    // The end of this test asks which widget has the keyboard, and Qt reports one only while the
    // application has an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get()));
    view_->openCurlImport();
    ApiCurlImportSheet* sheet = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = view_->findChild<ApiCurlImportSheet*>()) && sheet->isVisible(); }));
    // Blanks and line breaks import nothing: the button waits for one character of text.
    auto* importButton = sheet->findChild<QPushButton*>(QStringLiteral("apiCurlImport"));
    ASSERT_NE(importButton, nullptr);
    EXPECT_FALSE(importButton->isEnabled());
    // Spaces, a line break and a tab together count as no command at all, and Ctrl+Return below
    // must respect that as the button does: no notice appears, because nothing was tried.
    sheet->setCommand(QStringLiteral("  \n\t "));
    EXPECT_FALSE(importButton->isEnabled());
    QTest::keyClick(sheet->findChild<QPlainTextEdit*>(QStringLiteral("apiCurlCommand")), Qt::Key_Return,
                    Qt::ControlModifier);
    EXPECT_FALSE(sheet->findChild<ApiNotice*>(QStringLiteral("apiCurlImportFailure"))->isVisible());
    sheet->setCommand(QStringLiteral("x"));
    EXPECT_TRUE(importButton->isEnabled());
    // A command that is some other program's is refused inside the sheet. The sheet stays open
    // with its notice, and no tab is made.
    sheet->setCommand(QStringLiteral("wget https://example.invalid/"));
    sheet->import();
    auto* failure = sheet->findChild<ApiNotice*>(QStringLiteral("apiCurlImportFailure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_FALSE(failure->message().isEmpty());
    EXPECT_TRUE(model_->sessions().empty());
    saveShot(sheet, QStringLiteral("api-debugger-curl-import.png"));

    // A command that reads a local file asks first; Cancel imports nothing.
    sheet->setCommand(QStringLiteral("curl --data-urlencode name@/etc/hostname http://127.0.0.1:1/"));
    sheet->import();
    QMessageBox* question = nullptr;
    // The import call returns while the question is still to be answered, so the box is waited for
    // and then clicked, as no nested loop holds up the test.
    ASSERT_TRUE(
        waitUntil([&] { return (question = sheet->findChild<QMessageBox*>()) && question->isVisible(); }));
    EXPECT_TRUE(question->informativeText().contains(QStringLiteral("/etc/hostname")));
    question->button(QMessageBox::Cancel)->click();
    EXPECT_TRUE(model_->sessions().empty());

    const QString good = QStringLiteral("curl -X PUT -H 'X-One: 1' ") +
                         servers_.url(QStringLiteral("http"), QStringLiteral("/echo/imported"));
    sheet->setCommand(good);
    sheet->import();
    // The earlier failed and cancelled attempts left no tabs, so exactly one proves that only the
    // good command got through.
    ASSERT_EQ(model_->sessions().size(), 1u);
    EXPECT_EQ(model_->selectedTab()->request().method, "PUT");
    // An import opens a tab and nothing more; the request reaches the library's saved list only
    // when it is saved.
    EXPECT_FALSE(model_->isSaved(model_->selectedTab()->request().id));
    // Waits until the sheet no longer exists, not merely until it is hidden, because the focus
    // check that follows needs the page to have the keyboard back.
    ASSERT_TRUE(waitUntil([&] { return view_->findChild<ApiCurlImportSheet*>() == nullptr; }));
    // The keyboard is in the new tab, so Ctrl+Enter sends it at once.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == addressField(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "nowhere");
    // The key goes to whatever has the focus, without naming the address field, which is what
    // makes this a test of where the import leaves the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return model_->library().history.size() == 1u; }));
}

// Follows one undefined variable through three states: no environment selected, an active
// environment without the name, and one that defines it. The warning's label is fetched once and
// kept, so the notice has to be updated in place as the state changes, not rebuilt.
TEST_F(ApiDebuggerViewTest, EnvironmentsResolveVariablesAndTheWarningNamesUndefinedOnes) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = QStringLiteral("{{base}}/echo/env");
    model_->openTab(request);
    auto* warning = visibleChild<ApiNotice>(view_.get(), QStringLiteral("apiUnresolvedVariables"));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->message(),
              QStringLiteral("This request uses variables, but no environment is selected."));
    EXPECT_EQ(warning->detail(), QStringLiteral("{{base}}"));

    view_->openEnvironments();
    ApiEnvironmentSheet* sheet = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = view_->findChild<ApiEnvironmentSheet*>()) && sheet->isVisible(); }));
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("apiEnvironmentAdd")), Qt::LeftButton);
    ASSERT_EQ(model_->library().environments.size(), 1u);
    // The first environment added becomes the active one by itself. A later one does not, as the
    // environment sheet's own test shows.
    EXPECT_EQ(model_->library().activeEnvironmentID, model_->library().environments[0].id);
    // A copy: editing it changes nothing until the whole environment is handed back to the model
    // below.
    ApiEnvironment environment = model_->library().environments[0];
    // An active environment that lacks the name: the other sentence, the same names.
    ASSERT_TRUE(waitUntil([&] {
        return warning->message() ==
               QStringLiteral("Some variables aren't defined in the active environment.");
    }));
    EXPECT_EQ(warning->detail(), QStringLiteral("{{base}}"));
    // No row had to be added, because a new environment already comes with one blank variable.
    environment.variables[0].key = QStringLiteral("base");
    // The empty path leaves just the scheme, host and port, so "{{base}}/echo/env" resolves to
    // that server's "/echo/env", the path checked at the end.
    environment.variables[0].value = servers_.url(QStringLiteral("http"), QString());
    model_->updateEnvironment(environment);
    saveShot(sheet, QStringLiteral("api-debugger-environments.png"));
    sheet->accept();

    // First the model, then the widget: if the second wait fails while the first passed, the fault
    // lies between the two and not in resolving the variable.
    ASSERT_TRUE(waitUntil([&] { return model_->selectedTab()->unresolvedVariables().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !warning->isVisible(); }));
    sendAndWait(0);
    EXPECT_EQ(model_->selectedTab()->response()->statusCode, 200);
    EXPECT_EQ(echoOf(QString::fromUtf8(model_->selectedTab()->response()->body))
                  .value(QStringLiteral("path"))
                  .toString(),
              "/echo/env");
}

// Uses markup in the two places where text from outside comes in, a request's name and a header,
// and expects it to be shown character for character.
TEST_F(ApiDebuggerViewTest, WhatUsersAndServersWroteShowsAsPlainText) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.name = QStringLiteral("<b>bold</b> <img src=x>");
    request.url = servers_.url(QStringLiteral("http"), QStringLiteral("/echo/plain"));
    request.headers.push_back(ApiKeyValue::make(QStringLiteral("X-Html"), QStringLiteral("<i>tilted</i>")));
    model_->openTab(request);
    model_->saveRequest(model_->selectedTab(), request.name);
    sendAndWait(0);
    auto* title = visibleChild<QLabel>(view_.get(), QStringLiteral("apiRequestTitle"));
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), request.name);
    // A label's default format guesses whether its text is markup, and "<b>bold</b>" would be
    // taken for it. Going over all the visible labels that have text means that a label added
    // later without the plain format makes this test fail, even if its own text is harmless today.
    for (QLabel* label : view_->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    auto* sent = view_->findChild<QTreeWidget*>(QStringLiteral("apiRequestHeadersSent"));
    const auto found = sent->findItems(QStringLiteral("X-Html"), Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    // Column 0 holds the header's name, which the search matched, and column 1 its value.
    EXPECT_EQ(found[0]->text(1), "<i>tilted</i>");
}

TEST_F(ApiDebuggerViewTest, ClosingTabsAndTheLayoutSwitchesFollowTheModelAndTheDefaults) {
    for (int i = 0; i < 3; ++i) {
        newRequest(QStringLiteral("http"));
    }
    ASSERT_EQ(model_->sessions().size(), 3u);
    model_->selectTab(model_->sessions()[1]->id());
    // The id is taken before the close, since closing the middle tab moves the last one from index
    // 2 to index 1. The tab to the right of the closed one must then be selected, not the one to
    // its left.
    const QUuid right = model_->sessions()[2]->id();
    model_->closeTab(model_->sessions()[1]);
    EXPECT_EQ(model_->selectedSessionID(), right);

    // The switches say what a press does.
    auto* sidebarSwitch = view_->findChild<TasksIconButton*>(QStringLiteral("apiToggleSidebar"));
    auto* layoutSwitch = view_->findChild<TasksIconButton*>(QStringLiteral("apiToggleLayout"));
    ASSERT_NE(sidebarSwitch, nullptr);
    ASSERT_NE(layoutSwitch, nullptr);
    EXPECT_EQ(sidebarSwitch->toolTip(), QStringLiteral("Hide Sidebar"));
    EXPECT_EQ(sidebarSwitch->symbol(), QStringLiteral("sidebar.left"));
    EXPECT_EQ(layoutSwitch->toolTip(), QStringLiteral("Show Response Beside"));
    EXPECT_EQ(layoutSwitch->symbol(), QStringLiteral("rectangle.split.2x1"));
    QTest::mouseClick(sidebarSwitch, Qt::LeftButton);
    QTest::mouseClick(layoutSwitch, Qt::LeftButton);
    EXPECT_EQ(sidebarSwitch->toolTip(), QStringLiteral("Show Sidebar"));
    EXPECT_EQ(layoutSwitch->toolTip(), QStringLiteral("Show Response Below"));
    EXPECT_EQ(layoutSwitch->symbol(), QStringLiteral("rectangle.split.1x2"));
    EXPECT_FALSE(view_->findChild<QWidget*>(QStringLiteral("apiSidebar"))->isVisible());
    // The second argument is what comes back when nothing is stored. In both checks it is the
    // opposite of the expected value, so a switch that failed to write its setting cannot pass by
    // the fallback.
    EXPECT_FALSE(defaults_.boolValue(QStringLiteral("apiDebugger.showsSidebar"), true));
    EXPECT_TRUE(defaults_.boolValue(QStringLiteral("apiDebugger.sideBySide"), false));
    saveShot(view_.get(), QStringLiteral("api-debugger-side-by-side.png"));
    // Exercises the setter from outside the page's own button.
    view_->setShowsSidebar(true);
}

TEST(ApiColorsTest, MethodsStatusesAndTagsHaveTheirColours) {
    struct MethodCase {
        const char* method;
        const char* color;
    };
    // Small and capital letters are mixed on purpose, since a method must get its colour however
    // it is written.
    for (const MethodCase& c : std::initializer_list<MethodCase>{
             {"GET", "green"}, {"post", "yellow"}, {"PUT", "blue"}, {"patch", "purple"}, {"DELETE", "red"}}) {
        EXPECT_EQ(apiMethodColor(QString::fromLatin1(c.method)).light,
                  paletteColor(QString::fromLatin1(c.color)).light)
            << c.method;
    }
    // A method without a colour of its own falls back to the muted text colour.
    EXPECT_EQ(apiMethodColor(QStringLiteral("PROPFIND")).light, tasksSecondaryText.light);
    struct StatusCase {
        int status;
        std::optional<const char*> color;  // none: muted
    };
    // The values sit at and beyond the edges of the ranges: 199, 0 and -1 are no success and stay
    // muted, 200 begins green, 399 still belongs with the redirects, 404 is yellow, and both 599
    // and 1000 are red, so the last range has no upper end here.
    for (const StatusCase& c : std::initializer_list<StatusCase>{{199, std::nullopt},
                                                                 {0, std::nullopt},
                                                                 {-1, std::nullopt},
                                                                 {200, "green"},
                                                                 {399, "blue"},
                                                                 {404, "yellow"},
                                                                 {599, "red"},
                                                                 {1000, "red"}}) {
        const AdaptiveColor expected =
            c.color ? paletteColor(QString::fromLatin1(*c.color)) : tasksSecondaryText;
        EXPECT_EQ(apiStatusColor(c.status).light, expected.light) << c.status;
    }
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    // The tag trims and capitalises the method, and a blank one reads as "GET". The method stays
    // blank for the kinds that follow, yet they show their own tags, which proves that the method
    // counts for plain HTTP only.
    request.method = QStringLiteral(" \tdelete ");
    EXPECT_EQ(apiRequestTagText(request).text, "DELETE");
    request.method = QStringLiteral("  ");
    EXPECT_EQ(apiRequestTagText(request).text, "GET");
    request.kind = ApiProtocolKind::graphQL;
    EXPECT_EQ(apiRequestTagText(request).text, "GQL");
    request.kind = ApiProtocolKind::grpc;
    EXPECT_EQ(apiRequestTagText(request).text, "gRPC");
    request.kind = ApiProtocolKind::webSocket;
    EXPECT_EQ(apiRequestTagText(request).text, "WS");
}

// The cases share one session and must run in this order. "two words" and the blanks are expected
// to leave "PROPFIND" standing from the first case, so they would say nothing if they came first;
// "Purge" last shows that a good method is still accepted after the refused ones.
TEST(ApiAddressBarTest, CustomMethodsAreTrimmedUpperCasedOrIgnored) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    // The address bar needs just a session, so the test builds one directly and does without page,
    // model or server.
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    ApiAddressBar bar(session);
    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case& c : std::initializer_list<Case>{{" propfind\t", "PROPFIND"},
                                                     {"two words", "PROPFIND"},
                                                     {"   ", "PROPFIND"},
                                                     {"Purge", "PURGE"}}) {
        bar.applyCustomMethod(QString::fromLatin1(c.typed));
        EXPECT_EQ(session.request().method, QLatin1String(c.stored)) << c.typed;
    }
}

// Ctrl+Enter has one owner where the focus is: in the WebSocket composer it sends the message
// while connected; elsewhere in the tab it starts the request (here: connects).
TEST_F(ApiDebuggerViewTest, CtrlEnterConnectsFromTheAddressAndSendsFromTheComposer) {
    view_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get()));
    newRequest(QStringLiteral("webSocket"));
    ApiRequestSession* tab = model_->selectedTab();
    ASSERT_NE(tab, nullptr);
    // The address is set through a copy of the request instead of being typed; the keys under test
    // here are Ctrl+Return, not the text.
    ApiRequest request = tab->request();
    request.url = QStringLiteral("ws://127.0.0.1:%1/echo").arg(servers_.port("websocket"));
    tab->setRequest(request);
    addressField()->setFocus();
    QTest::keyClick(addressField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(
        waitUntil([&] { return tab->webSocket().state() == ApiWebSocketConnection::State::connected; }));

    auto* message = visibleChild<QPlainTextEdit>(view_.get(), QStringLiteral("apiWebSocketMessage"));
    ASSERT_NE(message, nullptr);
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("hello"));
    // Counted after connecting, because the log may already hold entries about the connection. The
    // echo server returns each message, so one send adds two entries, the message out and the
    // message in, and the second send brings the total to four.
    const std::size_t before = tab->webSocket().entries().size();
    QTest::keyClick(message, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return tab->webSocket().entries().size() >= before + 2; }));
    EXPECT_EQ(message->toPlainText(), QStringLiteral("hello")) << "the key sends; it types no line break";
    // The keypad's Enter does the same.
    QTest::keyClick(message, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([&] { return tab->webSocket().entries().size() >= before + 4; }));
    // Still connected: the tab's own Ctrl+Enter did not run as well.
    EXPECT_EQ(tab->webSocket().state(), ApiWebSocketConnection::State::connected);
}

// A WebSocket tab has the Message, Headers, Auth and Options panes; a subprotocol header set
// in the Headers pane reaches the handshake.
TEST_F(ApiDebuggerViewTest, AWebSocketTabSetsHeadersAuthAndOptionsFromItsPanes) {
    newRequest(QStringLiteral("webSocket"));
    ApiRequestSession* tab = model_->selectedTab();
    ASSERT_NE(tab, nullptr);
    auto* tabs = visibleChild<QTabBar>(view_.get(), QStringLiteral("apiEditorPanes"));
    ASSERT_NE(tabs, nullptr);
    QStringList titles;
    // Reads the titles in the order they stand, since the clicks below choose panes by position: 1
    // is Headers, 2 is Auth and 3 is Options.
    for (int i = 0; i < tabs->count(); ++i) {
        titles << tabs->tabText(i);
    }
    EXPECT_EQ(titles, (QStringList{"Message", "Headers", "Auth", "Options"}));
    EXPECT_NE(visibleChild<QPlainTextEdit>(view_.get(), QStringLiteral("apiWebSocketMessage")), nullptr);
    view_->resize(1024, 700);
    QCoreApplication::processEvents();
    saveShot(view_.get(), QStringLiteral("api-debugger-websocket-panes.png"));

    ApiRequest request = tab->request();
    request.url = QStringLiteral("ws://127.0.0.1:%1/echo").arg(servers_.port("websocket"));
    tab->setRequest(request);
    // QTest takes the point in the clicked widget's own coordinates, and the rectangle of a tab is
    // given in the bar's, so the two fit without conversion.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(tab->editorPane(), ApiEditorPane::headers);
    auto* add = visibleChild<QPushButton>(view_.get(), QStringLiteral("apiHeaders.add"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    auto* table = visibleChild<QTableWidget>(view_.get(), QStringLiteral("apiKeyValueRows"));
    ASSERT_NE(table, nullptr);
    // The button adds a blank row to the request at once, which the next lines then fill in
    // through the model.
    ASSERT_EQ(tab->request().headers.size(), 1u);
    ApiRequest withHeader = tab->request();
    withHeader.headers.front().key = QStringLiteral("Sec-WebSocket-Protocol");
    withHeader.headers.front().value = QStringLiteral("superchat");
    tab->setRequest(withHeader);
    // The table was on show before the header was set, so finding the name in it proves that an
    // open pane follows changes made elsewhere.
    EXPECT_EQ(table->findItems(QStringLiteral("Sec-WebSocket-Protocol"), Qt::MatchExactly).size(), 1);

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_NE(visibleChild<QWidget>(view_.get(), QStringLiteral("apiAuthEditor")), nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    EXPECT_EQ(tab->editorPane(), ApiEditorPane::options);

    tab->send();
    ASSERT_TRUE(
        waitUntil([&] { return tab->webSocket().state() == ApiWebSocketConnection::State::connected; }));
    // The label is looked up in each poll, since it need not exist when the connection is first
    // reported. Its text is the subprotocol agreed in the handshake, so the header from the pane
    // must have reached the server.
    ASSERT_TRUE(waitUntil([&] {
        auto* protocol = visibleChild<QLabel>(view_.get(), QStringLiteral("apiWebSocketProtocol"));
        return protocol != nullptr && protocol->text() == QStringLiteral("superchat");
    }));
}

// The environment sheet: the empty pane's "Add Environment", the "Active" mark, "Use This
// Environment", deleting the active one, and the new variable row taking the focus.
TEST_F(ApiDebuggerViewTest, TheEnvironmentSheetMarksTheActiveOneAndSwitchesIt) {
    view_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get()));
    view_->openEnvironments();
    ApiEnvironmentSheet* sheet = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = view_->findChild<ApiEnvironmentSheet*>()) && sheet->isVisible(); }));
    auto* list = sheet->findChild<QListWidget*>(QStringLiteral("apiEnvironmentList"));
    ASSERT_NE(list, nullptr);
    // Collects the names of the rows that carry the active mark. It returns a list, not a single
    // name, so that two marked rows or none show up as plainly as the wrong one. The rows are read
    // afresh at each call, because the list changes as environments are added, switched and
    // deleted.
    const auto marks = [&] {
        QStringList marked;
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            if (row != nullptr &&
                row->findChild<QLabel*>(QStringLiteral("apiEnvironmentActive")) != nullptr) {
                marked << row->findChild<QLabel*>(QStringLiteral("apiEnvironmentRowName"))->text();
            }
        }
        return marked;
    };
    auto* empty = sheet->findChild<QWidget*>(QStringLiteral("apiEnvironmentEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    saveShot(sheet, QStringLiteral("api-debugger-environments-empty.png"));
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("apiEnvironmentAddFirst")),
                      Qt::LeftButton);
    ASSERT_EQ(model_->library().environments.size(), 1u);
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(marks(), QStringList{"New Environment"});
    // Fetched once and then judged by its visibility: it shows for an environment that is not
    // active and hides for the active one.
    auto* use = sheet->findChild<QPushButton*>(QStringLiteral("apiEnvironmentUse"));
    ASSERT_NE(use, nullptr);
    EXPECT_FALSE(use->isVisible()) << "the active one needs no switch";

    // A second one, renamed; it is not active until "Use This Environment".
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("apiEnvironmentAdd")), Qt::LeftButton);
    ASSERT_EQ(model_->library().environments.size(), 2u);
    auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("apiEnvironmentName"));
    // Selecting the old name first makes the typing replace it, where it would otherwise be added
    // to "New Environment".
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Staging"));
    // Each key is stored as it is typed; nothing has to confirm the name. A new environment goes
    // to the end, so this one is at index 1.
    EXPECT_EQ(model_->library().environments[1].name, QStringLiteral("Staging"));
    EXPECT_TRUE(use->isVisible());
    QTest::mouseClick(use, Qt::LeftButton);
    EXPECT_EQ(model_->library().activeEnvironmentID, model_->library().environments[1].id);
    EXPECT_EQ(marks(), QStringList{"Staging"});
    EXPECT_FALSE(use->isVisible());

    // A new variable row takes the focus, ready for its name.
    auto* addVariable = sheet->findChild<QPushButton*>(QStringLiteral("apiKeyValueAdd"));
    ASSERT_NE(addVariable, nullptr);
    QTest::mouseClick(addVariable, Qt::LeftButton);
    // The blank variable the environment came with, and the one just added, which is therefore at
    // index 1 below.
    ASSERT_EQ(model_->library().environments[1].variables.size(), 2u);
    auto* rows = sheet->findChild<QTableWidget*>(QStringLiteral("apiKeyValueRows"));
    // Focus is moved after the row is built, so it is waited for. Which widget inside the table
    // gets it does not matter, and the text is typed into whatever that is.
    ASSERT_TRUE(waitUntil([&] { return rows->isAncestorOf(QApplication::focusWidget()); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("token"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return model_->library().environments[1].variables[1].key == QStringLiteral("token"); }));
    saveShot(sheet, QStringLiteral("api-debugger-environments-two.png"));

    // Deleting the active one leaves none marked; the first one shows, with its switch.
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("apiEnvironmentDelete")), Qt::LeftButton);
    // The deletion takes effect with the click itself. No environment takes over as the active
    // one; the user has to choose again.
    ASSERT_EQ(model_->library().environments.size(), 1u);
    EXPECT_FALSE(model_->library().activeEnvironmentID.has_value());
    EXPECT_TRUE(marks().isEmpty());
    EXPECT_EQ(name->text(), QStringLiteral("New Environment"));
    EXPECT_TRUE(use->isVisible());
    sheet->accept();
}

// The tab bar follows what the tab's request says at once, shows many tabs without a scroll bar
// of its own and brings a new tab into view; the empty state offers one card per protocol.
TEST_F(ApiDebuggerViewTest, TabTitlesFollowEditsAndANewTabIsScrolledIntoView) {
    auto* title = visibleChild<QLabel>(view_.get(), QStringLiteral("apiEmptyTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("API Debugger"));
    for (const char* card :
         {"apiEmptyNew_http", "apiEmptyNew_graphQL", "apiEmptyNew_grpc", "apiEmptyNew_webSocket"}) {
        EXPECT_NE(visibleChild<QAbstractButton>(view_.get(), QString::fromLatin1(card)), nullptr) << card;
    }
    saveShot(view_.get(), QStringLiteral("api-debugger-empty-cards.png"));
    QTest::mouseClick(visibleChild<QAbstractButton>(view_.get(), QStringLiteral("apiEmptyNew_http")),
                      Qt::LeftButton);
    ASSERT_EQ(model_->sessions().size(), 1u);

    // Reads the tabs' accessible names, which hold the title in full, so the comparison does not
    // depend on how much of it fits on the tab. Called anew in each poll, as the tabs may have
    // been rebuilt.
    const auto tabTitles = [&] {
        QStringList titles;
        for (QWidget* tab : view_->findChildren<QWidget*>(QStringLiteral("apiTab"))) {
            if (tab->isVisible()) {
                titles << tab->accessibleName();
            }
        }
        return titles;
    };
    QTest::keyClicks(addressField(), QStringLiteral("http://127.0.0.1:9/users"));
    // A request without a name is titled by the end of its address, here "users". It is never
    // sent, so nothing needs to answer at that address.
    ASSERT_TRUE(waitUntil([&] { return tabTitles() == QStringList{"users"}; }))
        << tabTitles().join(u',').toStdString();

    // With the tab from the card this makes 15, far more than the strip can show at once. The last
    // is "Request number 13", as the counting starts at 0, and it stays selected for the rest of
    // the test.
    for (int i = 0; i < 14; ++i) {
        newRequest(QStringLiteral("http"));
        ApiRequest request = model_->selectedTab()->request();
        request.name = QStringLiteral("Request number %1").arg(i);
        model_->selectedTab()->setRequest(request);
    }
    auto* strip = view_->findChild<QScrollArea*>(QStringLiteral("apiTabs"));
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return tabTitles().contains(QStringLiteral("Request number 13")); }));
    QWidget* newest = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* tab : view_->findChildren<QWidget*>(QStringLiteral("apiTab"))) {
            if (tab->isVisible() && tab->accessibleName() == QStringLiteral("Request number 13")) {
                newest = tab;
            }
        }
        if (newest == nullptr) {
            return false;
        }
        // Turns the tab's place into the viewport's coordinates, where scrolling is already taken
        // into account, and asks that the whole rectangle lies within, not just a part of it.
        const QRect shown(newest->mapTo(strip->viewport(), QPoint(0, 0)), newest->size());
        return strip->viewport()->rect().contains(shown);
    }));
    saveShot(view_.get(), QStringLiteral("api-debugger-many-tabs.png"));
    // Whatever the width, the selected tab is whole in the strip, and the strip starts on a tab's
    // edge: no tab's end is left cut against the sidebar switch.
    const auto tabsFit = [&] {
        // Finds a layout wrong in two cases: the selected tab is not wholly in view, or a tab
        // straddles the strip's left edge. A tab 100 wide at -40 reaches to 59 and is cut; the
        // same tab at -100 ends at -1 and is simply out of sight, which is allowed. Other tabs may
        // be cut at the right end.
        for (QWidget* tab : view_->findChildren<QWidget*>(QStringLiteral("apiTab"))) {
            if (!tab->isVisible()) {
                continue;
            }
            const QRect shown(tab->mapTo(strip->viewport(), QPoint(0, 0)), tab->size());
            const bool selected = tab->accessibleName() == QStringLiteral("Request number 13");
            if ((selected && !strip->viewport()->rect().contains(shown)) ||
                (shown.left() < 0 && shown.right() >= 0)) {
                return false;
            }
        }
        return true;
    };
    for (const QSize size : {QSize(1280, 800), QSize(1024, 700), QSize(880, 620)}) {
        view_->resize(size);
        EXPECT_TRUE(waitUntil(tabsFit)) << size.width();
        saveShot(view_.get(), QStringLiteral("api-debugger-many-tabs-%1.png").arg(size.width()));
    }
    auto* sidebarSwitch = visibleChild<TasksIconButton>(view_.get(), QStringLiteral("apiToggleSidebar"));
    ASSERT_NE(sidebarSwitch, nullptr);
    // Compares both in the page's coordinates: the strip must begin no further left than where the
    // sidebar switch ends.
    EXPECT_GE(strip->mapTo(view_.get(), QPoint(0, 0)).x(),
              sidebarSwitch->mapTo(view_.get(), QPoint(sidebarSwitch->width(), 0)).x());

    // A tab of a request not in the library is set in italics and says so; a saved one is upright
    // and shows its title.
    const auto selectedTab = [&]() -> QWidget* {
        // Searches by name at each use, because saving can replace the tab's widget and a kept
        // pointer could then be stale.
        for (QWidget* tab : view_->findChildren<QWidget*>(QStringLiteral("apiTab"))) {
            if (tab->isVisible() && tab->accessibleName() == QStringLiteral("Request number 13")) {
                return tab;
            }
        }
        return nullptr;
    };
    ASSERT_NE(selectedTab(), nullptr);
    EXPECT_EQ(selectedTab()->toolTip(), QStringLiteral("Unsaved request"));
    EXPECT_TRUE(selectedTab()->findChild<QLabel*>(QStringLiteral("apiTabTitle"))->font().italic());
    model_->saveRequest(model_->selectedTab(), QStringLiteral("Request number 13"));
    ASSERT_TRUE(waitUntil([&] {
        return selectedTab() != nullptr && selectedTab()->toolTip() == QStringLiteral("Request number 13");
    }));
    EXPECT_FALSE(selectedTab()->findChild<QLabel*>(QStringLiteral("apiTabTitle"))->font().italic());
}

// The request menu offers what the request allows; "Copy as cURL" says "Copied" for a moment.
TEST_F(ApiDebuggerViewTest, TheRequestMenuCopiesImportsDuplicatesAndClosesWithANotice) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = servers_.url(QStringLiteral("http"), QStringLiteral("/echo/menu"));
    model_->openTab(request);
    auto* more = visibleChild<QToolButton>(view_.get(), QStringLiteral("apiRequestMenu"));
    ASSERT_NE(more, nullptr);
    const auto items = [&] {
        // Emitting the signal does what opening the menu would do to its entries without putting a
        // popup on the screen. Separators are listed as "|" so that the grouping is compared along
        // with the titles. A menu must be refreshed like this before its actions are used, since
        // they depend on the request.
        Q_EMIT more->menu()->aboutToShow();
        QStringList titles;
        for (QAction* action : more->menu()->actions()) {
            titles << (action->isSeparator() ? QStringLiteral("|") : action->text());
        }
        return titles;
    };
    EXPECT_EQ(items(), (QStringList{"Copy as cURL", "Import cURL…", "|", "Close Tab"}));
    more->menu()->findChild<QAction*>(QStringLiteral("apiCopyCurl"))->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("curl ")));
    auto* notice = visibleChild<QLabel>(view_.get(), QStringLiteral("apiRequestNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("Copied"));
    EXPECT_EQ(notice->palette().color(QPalette::WindowText), tasksGreen.resolved());
    saveShot(view_.get(), QStringLiteral("api-debugger-copied.png"));
    // The word goes away by itself after a moment, so this wait is given a limit of its own of
    // four seconds.
    ASSERT_TRUE(waitUntil([&] { return !notice->isVisible(); }, std::chrono::seconds(4)));

    model_->saveRequest(model_->selectedTab(), QStringLiteral("Menu"));
    // Duplicating is offered once the request is in the library, so the entry appears only after
    // the save above.
    ASSERT_TRUE(waitUntil([&] { return items().contains(QStringLiteral("Duplicate Request")); }));
    EXPECT_EQ(items(), (QStringList{"Copy as cURL", "Import cURL…", "Duplicate Request", "|", "Close Tab"}));
    more->menu()->findChild<QAction*>(QStringLiteral("apiDuplicateRequest"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return model_->library().requests.size() == 2u; }));

    // The button is looked up again before each use from here on, because duplicating and closing
    // change which tab's button is the visible one.
    more = visibleChild<QToolButton>(view_.get(), QStringLiteral("apiRequestMenu"));
    Q_EMIT more->menu()->aboutToShow();
    more->menu()->findChild<QAction*>(QStringLiteral("apiImportCurlItem"))->trigger();
    ApiCurlImportSheet* sheet = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (sheet = view_->findChild<ApiCurlImportSheet*>()) && sheet->isVisible(); }));
    sheet->reject();
    // The order of the two halves matters: once the sheet has been deleted the pointer must not be
    // followed, and the first half ends the test before that happens.
    ASSERT_TRUE(
        waitUntil([&] { return view_->findChild<ApiCurlImportSheet*>() == nullptr || !sheet->isVisible(); }));

    // The local variable hides the fixture's open() for the rest of this test.
    const std::size_t open = model_->sessions().size();
    more = visibleChild<QToolButton>(view_.get(), QStringLiteral("apiRequestMenu"));
    Q_EMIT more->menu()->aboutToShow();
    more->menu()->findChild<QAction*>(QStringLiteral("apiCloseTabItem"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return model_->sessions().size() == open - 1; }));

    // A WebSocket request has nothing to copy as a curl command.
    newRequest(QStringLiteral("webSocket"));
    more = visibleChild<QToolButton>(view_.get(), QStringLiteral("apiRequestMenu"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(items(), (QStringList{"Import cURL…", "|", "Close Tab"}));
}

// The request menu's button reads "…" and nothing else: the desktop style's menu arrow is not
// drawn over the dots. The button is drawn as it is without its menu.
TEST_F(ApiDebuggerViewTest, TheRequestMenusButtonShowsOnlyItsDots) {
    model_->openTab(ApiRequest::make(ApiProtocolKind::http));
    auto* more = visibleChild<QToolButton>(view_.get(), QStringLiteral("apiRequestMenu"));
    ASSERT_NE(more, nullptr);
    QMenu* menu = more->menu();
    ASSERT_NE(menu, nullptr);
    // Compares the button's pixels with and without a menu attached. Anything the style draws
    // because of the menu would make the two pictures differ, whatever the style in use looks
    // like.
    const QImage drawn = more->grab().toImage();
    more->setMenu(nullptr);
    const QImage withoutMenu = more->grab().toImage();
    // A tool button does not own its menu, so taking it off left it alive; it is put back so that
    // the page is whole again for the rest of its life.
    more->setMenu(menu);
    EXPECT_EQ(drawn, withoutMenu) << "more is drawn on the button than its dots";
    testing::keepScreenshot(drawn, QStringLiteral("api-request-menu-button"));
}

// The sidebar's history: addresses shortened in the middle, relative dates; and the filter,
// rename, delete and clear flows through their fields and dialogs.
TEST_F(ApiDebuggerViewTest, TheSidebarFiltersRenamesDeletesAndClearsItsLists) {
    view_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get()));
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    const QString tail = QStringLiteral("/final-part-of-the-path");
    // The run of 160 letters makes the address too long for any width the sidebar has here, so it
    // has to be shortened, and the ending gives the test something to recognise.
    request.url = servers_.url(QStringLiteral("http"), QStringLiteral("/echo/") + QString(160, u'a') + tail);
    model_->openTab(request);
    sendAndWait(0);
    TasksElidedLabel* address = nullptr;
    // Shortening depends on the width the layout gives the label, so the test waits for the
    // ellipsis instead of only for the label.
    ASSERT_TRUE(waitUntil([&] {
        address = visibleChild<TasksElidedLabel>(view_.get(), QStringLiteral("apiHistoryAddress"));
        return address != nullptr && address->text().contains(u'…');
    }));
    EXPECT_EQ(address->fullText(), request.url);
    // Both ends survive, so the cut was made in the middle; the label still knows the full
    // address, checked above.
    EXPECT_TRUE(address->text().startsWith(QStringLiteral("http://"))) << address->text().toStdString();
    EXPECT_TRUE(address->text().endsWith(QStringLiteral("path"))) << address->text().toStdString();
    auto* date = visibleChild<QLabel>(view_.get(), QStringLiteral("apiHistoryDate"));
    ASSERT_NE(date, nullptr);
    const QDateTime sent = model_->library().history.front().date;
    // The label was worded by the clock at the time it was drawn, which lies a little after the
    // send. Building the wording for 0 to 9 seconds later allows for a slow machine without
    // letting a wrong date through.
    QStringList likely;
    for (int seconds = 0; seconds < 10; ++seconds) {
        likely << apiHistoryDate(sent, sent.addSecs(seconds));
    }
    EXPECT_TRUE(likely.contains(date->text())) << date->text().toStdString();
    saveShot(view_.get(), QStringLiteral("api-debugger-history.png"));

    // The date moves on with the clock instead of staying as first drawn, the row kept.
    auto* sidebar = view_->findChild<ApiSidebar*>();
    ASSERT_NE(sidebar, nullptr);
    // Each new text is drawn whole, inside its line, not in the width the first one had.
    const auto drawnWhole = [&] {
        // Two conditions: the label is at least as wide as its text, and the label itself lies
        // inside its row. The first alone would accept a label pushed over the edge, the second
        // one squeezed with its text cut.
        const QRect line = date->parentWidget()->rect();
        return date->width() >= date->fontMetrics().horizontalAdvance(date->text()) &&
               line.contains(date->geometry());
    };
    // The moment is passed in, so the test need not wait for the clock. 26 minutes and 5 seconds
    // reads as 26 min, and 2 hours and 5 seconds below as 2 hr; the extra seconds keep both clear
    // of the point where the number changes.
    sidebar->refreshDates(sent.addSecs(26 * 60 + 5));
    EXPECT_EQ(date->text(), QStringLiteral("26 min ago"));
    EXPECT_TRUE(drawnWhole()) << date->width();
    sidebar->refreshDates(sent.addSecs(2 * 3600 + 5));
    EXPECT_EQ(date->text(), QStringLiteral("2 hr ago"));
    EXPECT_TRUE(drawnWhole()) << date->width();
    testing::keepScreenshot(sidebar->grab().toImage(), QStringLiteral("api-history-row-en"));
    {
        // In Chinese the first minute's word is the shortest: the next one is drawn whole too.
        testing::TestLanguages languages;
        // The language changes inside this block only. The checks after it compare English texts
        // again, such as "No matches" and "Delete".
        languages.use(AppLanguage::simplifiedChinese);
        sidebar->refreshDates(sent.addSecs(5));
        EXPECT_EQ(date->text(), QStringLiteral("刚刚"));
        sidebar->refreshDates(sent.addSecs(65));
        EXPECT_EQ(date->text(), QStringLiteral("1 分钟前"));
        EXPECT_TRUE(drawnWhole()) << date->width();
        testing::keepScreenshot(sidebar->grab().toImage(), QStringLiteral("api-history-row-zh-Hans"));
    }
    // The same label object is still there, so refreshing changed its text and did not rebuild the
    // row. The checks above depend on that, as they keep using the pointer.
    EXPECT_EQ(visibleChild<QLabel>(view_.get(), QStringLiteral("apiHistoryDate")), date);
    model_->saveRequest(model_->selectedTab(), QStringLiteral("Alpha"));
    const QUuid saved = model_->library().requests.front().id;
    // Counts the visible "No matches" lines. The saved requests and the history each have their
    // own, so 1 means that one of the lists found something and 2 that neither did.
    const auto hints = [&] {
        QStringList shown;
        for (QLabel* label : sidebar->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == QStringLiteral("No matches")) {
                shown << label->text();
            }
        }
        return shown.size();
    };
    // The filter matches titles and addresses, whatever the case; nothing else.
    auto* filter = visibleChild<QLineEdit>(sidebar, QStringLiteral("apiSidebarFilter"));
    ASSERT_NE(filter, nullptr);
    QTest::keyClicks(filter, QStringLiteral("ALPHA"));
    ASSERT_TRUE(waitUntil(
        [&] { return visibleChild<QWidget>(sidebar, QStringLiteral("apiSavedRequest")) != nullptr; }));
    EXPECT_EQ(hints(), 1) << "the history has no Alpha";
    filter->clear();
    QTest::keyClicks(filter, QStringLiteral("zzz"));
    ASSERT_TRUE(waitUntil([&] { return hints() == 2; }));
    // Clearing is about the whole history, so its button stays even while the filter hides the
    // entries.
    EXPECT_NE(visibleChild<QAbstractButton>(sidebar, QStringLiteral("apiClearHistory")), nullptr);
    filter->clear();

    // Rename: Escape leaves the name; Return stores the new one.
    sidebar->beginRename(saved);
    QLineEdit* field = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (field = visibleChild<QLineEdit>(sidebar, QStringLiteral("apiRenameField"))); }));
    EXPECT_EQ(field->text(), QStringLiteral("Alpha"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Dropped"));
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil(
        [&] { return visibleChild<QLineEdit>(sidebar, QStringLiteral("apiRenameField")) == nullptr; }));
    EXPECT_EQ(model_->library().requests.front().name, QStringLiteral("Alpha"));
    sidebar->beginRename(saved);
    ASSERT_TRUE(waitUntil(
        [&] { return (field = visibleChild<QLineEdit>(sidebar, QStringLiteral("apiRenameField"))); }));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Beta"));
    QTest::keyClick(field, Qt::Key_Return);
    // Checked without waiting, since Return stores the name before the key event is over.
    EXPECT_EQ(model_->library().requests.front().name, QStringLiteral("Beta"));

    // Delete asks first; Delete removes the saved request, the open tab stays.
    sidebar->askDelete(saved);
    QMessageBox* question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (question =
                    sidebar->findChild<QMessageBox*>(QStringLiteral("apiDeleteRequestConfirmation"))) &&
               question->isVisible();
    }));
    EXPECT_EQ(question->informativeText(), QStringLiteral("Beta"));
    for (QAbstractButton* button : question->buttons()) {
        // The button is recognised by its English label, so this part needs the page to be in
        // English.
        if (button->text() == QStringLiteral("Delete")) {
            button->click();
        }
    }
    ASSERT_TRUE(waitUntil([&] { return model_->library().requests.empty(); }));
    // Deleting takes the request out of the library only. The tab goes on as an unsaved one with
    // its content.
    EXPECT_EQ(model_->sessions().size(), 1u);

    // Clear asks, then empties the history.
    QAbstractButton* clear = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (clear = visibleChild<QAbstractButton>(sidebar, QStringLiteral("apiClearHistory"))); }));
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return (question = sidebar->findChild<QMessageBox*>(QStringLiteral("apiClearHistoryConfirmation"))) &&
               question->isVisible();
    }));
    for (QAbstractButton* button : question->buttons()) {
        if (button->text() == QStringLiteral("Clear History")) {
            button->click();
        }
    }
    ASSERT_TRUE(waitUntil([&] { return model_->library().history.empty(); }));
    // With nothing left to clear, the button disappears as well.
    EXPECT_EQ(visibleChild<QAbstractButton>(sidebar, QStringLiteral("apiClearHistory")), nullptr);
}

// At 880 by 620, with more history than the column shows (so with its scroll bar), every row,
// date and the "Clear" button lie inside the column; the same at 1280 by 800 and in Chinese.
TEST_F(ApiDebuggerViewTest, TheHistoryColumnKeepsItsRowsInsideAtEveryWidth) {
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    request.url = servers_.url(QStringLiteral("http"), QStringLiteral("/echo/") + QString(80, u'h'));
    model_->openTab(request);
    // Each turn waits for its own entry and for the end of the send. In the first turn, with `i`
    // at 0, one entry is enough; in the last, with 13, there must be 14. Sending again while a
    // request runs is thereby avoided.
    for (std::size_t i = 0; i < 14; ++i) {
        model_->selectedTab()->send();
        ASSERT_TRUE(waitUntil(
            [&] { return model_->library().history.size() > i && !model_->selectedTab()->isSending(); }));
    }
    auto* sidebar = view_->findChild<ApiSidebar*>();
    ASSERT_NE(sidebar, nullptr);
    auto* column = sidebar->findChild<QScrollArea*>();
    ASSERT_NE(column, nullptr);
    // Looks at left and right only, since rows further down are scrolled out of view and rightly
    // lie below the viewport. A rectangle's right edge is its left plus its width less one, so it
    // must be smaller than the viewport's width.
    const auto inside = [&](QWidget* widget) {
        const QRect shown(widget->mapTo(column->viewport(), QPoint(0, 0)), widget->size());
        return shown.left() >= 0 && shown.right() < column->viewport()->width();
    };
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.setLanguage(shown);
        for (const QSize size : {QSize(880, 620), QSize(1280, 800)}) {
            // Judged once the window system has answered: a loaded machine answers late, and an
            // answer to the size before can still be on its way.
            EXPECT_TRUE(testing::resizeShownWindow(*view_, size)) << "the page is wider than its window";
            // The scroll bar takes width from the rows, so the small window is measured only after
            // it has appeared. At a height of 800 the second half is true at once and nothing is
            // demanded of the bar.
            ASSERT_TRUE(
                waitUntil([&] { return column->verticalScrollBar()->isVisible() || size.height() > 700; }));
            ASSERT_TRUE(waitUntil([&] {
                const auto rows = sidebar->findChildren<QWidget*>(QStringLiteral("apiHistoryEntry"));
                return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](QWidget* row) {
                    return !row->isVisible() || inside(row);
                });
            })) << size.width();
            for (QLabel* date : sidebar->findChildren<QLabel*>(QStringLiteral("apiHistoryDate"))) {
                if (date->isVisible()) {
                    EXPECT_TRUE(inside(date)) << size.width();
                    // Lying inside the column is not enough: a label can be squeezed to fit there,
                    // so it must also have the width it asks for.
                    EXPECT_GE(date->width(), date->sizeHint().width()) << date->text().toStdString();
                }
            }
            auto* clear = visibleChild<QAbstractButton>(sidebar, QStringLiteral("apiClearHistory"));
            ASSERT_NE(clear, nullptr);
            EXPECT_TRUE(inside(clear)) << size.width();
            saveShot(view_.get(),
                     QStringLiteral("api-debugger-history-%1-%2.png")
                         .arg(size.width())
                         .arg(shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
        }
    }
    language.setLanguage(AppLanguage::english);
}

// The workspace as a user meets it at 880 by 620 and 1280 by 800, in English and Chinese, with a
// long environment name picked: a response cut short marked beside its status, unsaved tabs in
// italics, a WebSocket tab that followed a redirect and then met a server's fault, its history
// entry failed, and a request in flight with the busy bar beside the Response heading. The shots
// are for looking at; the checks are what must hold at every size, tab switches included.
TEST_F(ApiDebuggerViewTest, TheWorkspaceAtBothSizesInEnglishAndChinese) {
    // Sends the handshake's acceptance and some fixed bytes in one reply, so the client meets them
    // as soon as it is connected. The explicit length takes the bytes as they stand and does not
    // depend on a terminator.
    testing::ScriptedWebSocketServer masked([](const QByteArray& key) {
        return testing::ScriptedWebSocketServer::accepted(key) +
               QByteArray("\x81\x02ok\x81\x82\x01\x02\x03\x04\x69\x6b", 12);
    });
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        // The page as it is built in the language, as after a start in it.
        close();
        language.setLanguage(shown);
        // Done only once the page is closed, as the model may still write to the directory until
        // then. The second language thus starts without the first one's history and saved
        // requests, which the waits below would otherwise take for their own. Removing deletes the
        // directory itself, so it is made again.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        open();
        const QString suffix = shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh");
        // A name of any length picked in the bar does not widen it past the window.
        model_->selectEnvironment(
            model_->addEnvironment(QStringLiteral("Staging for the billing, invoicing and payment services (EU West)")).id);
        ApiRequest socket = ApiRequest::make(ApiProtocolKind::webSocket);
        socket.url = QStringLiteral("ws://127.0.0.1:%1/moved").arg(servers_.port("websocket"));
        model_->openTab(socket);
        model_->selectedTab()->send();
        ASSERT_TRUE(waitUntil([&] {
            return model_->selectedTab()->webSocket().state() == ApiWebSocketConnection::State::connected;
        }));
        // For a WebSocket tab the same call connects and disconnects, depending on its state. The
        // connection has to be up first, which the wait above makes sure of.
        model_->selectedTab()->send();  // disconnects
        socket.url = masked.url();
        // The same variable is used for the second tab, which needs an id of its own to be another
        // request than the first.
        socket.id = QUuid::createUuid();
        model_->openTab(socket);
        model_->selectedTab()->send();
        // The newest entry stands at the front. Its summary is compared with the English text in
        // the Chinese round too, so the library keeps the untranslated words and translating is
        // left to the display.
        ASSERT_TRUE(waitUntil([&] {
            return !model_->library().history.empty() &&
                   model_->library().history.front().summary == "Connection failed";
        }));
        ApiRequest cut = ApiRequest::make(ApiProtocolKind::http);
        cut.url = servers_.url(QStringLiteral("fault"), QStringLiteral("/gzipcut"));
        model_->openTab(cut);
        // This is the one tab saved here, so upright and italic titles appear side by side in the
        // shots.
        model_->saveRequest(model_->selectedTab(), QStringLiteral("Cut gzip body"));
        model_->selectedTab()->send();
        ASSERT_TRUE(waitUntil([&] {
            return model_->selectedTab()->response().has_value() && !model_->selectedTab()->isSending();
        }));
        for (const QSize size : {QSize(880, 620), QSize(1280, 800)}) {
            EXPECT_TRUE(testing::resizeShownWindow(*view_, size));
            // The tabs stand in the order they were opened: 0 followed the redirect, 1 met the
            // server's fault, and 2 has the response cut short.
            model_->selectTab(model_->sessions()[2]->id());
            ApiStatusPill* incomplete = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                return (incomplete = visibleChild<ApiStatusPill>(view_.get(),
                                                                 QStringLiteral("apiResponseIncomplete")));
            }));
            // A pill as wide as its hint shows its text whole, beside the status and at the
            // smaller size as well.
            EXPECT_GE(incomplete->width(), incomplete->sizeHint().width());
            saveShot(view_.get(),
                     QStringLiteral("api-debugger-%1-%2-incomplete.png").arg(size.width()).arg(suffix));
            for (const int tab : {0, 1}) {
                model_->selectTab(model_->sessions()[std::size_t(tab)]->id());
                ASSERT_TRUE(waitUntil([&] {
                    return visibleChild<QWidget>(view_.get(), QStringLiteral("apiWebSocketLog")) != nullptr;
                }));
                // A tab switch lays the window out at once: the editor that goes must not count.
                EXPECT_EQ(view_->width(), size.width()) << "tab " << tab;
                saveShot(view_.get(),
                         QStringLiteral("api-debugger-%1-%2-websocket-%3.png")
                             .arg(size.width())
                             .arg(suffix)
                             .arg(tab == 0 ? QStringLiteral("redirect") : QStringLiteral("fault")));
            }
        }
        // A request in flight: the heading and its busy bar, side by side and whole.
        ApiRequest stalled = ApiRequest::make(ApiProtocolKind::http);
        // This address keeps the request waiting, which gives the test time to measure the page at
        // both sizes while the send is still under way.
        stalled.url = servers_.url(QStringLiteral("http"), QStringLiteral("/stall"));
        model_->openTab(stalled);
        model_->selectedTab()->send();
        for (const QSize size : {QSize(880, 620), QSize(1280, 800)}) {
            // Just after the tab opened, with nothing in between.
            EXPECT_TRUE(testing::resizeShownWindow(*view_, size));
            QLabel* title = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                return (title = visibleChild<QLabel>(view_.get(), QStringLiteral("apiResponseTitle")));
            }));
            EXPECT_GE(title->width(), title->sizeHint().width()) << size.width();
            saveShot(view_.get(),
                     QStringLiteral("api-debugger-%1-%2-sending.png").arg(size.width()).arg(suffix));
        }
        // Ends the waiting request before the page is closed or the next language begins.
        model_->selectedTab()->cancel();
    }
    language.setLanguage(AppLanguage::english);
}

// Asked for beside each other, the editor and the response stand so only while both fit at their
// least widths, else one above the other: in a window of 880 no kind of tab makes the window
// wider (an HTTP tab with its response held it at 1002, a gRPC tab at 1157), nor taller (a gRPC
// tab's notice that grpcurl is missing held it at 633), in English and Chinese, and that notice
// stays whole; at 1280 they stand beside each other.
TEST_F(ApiDebuggerViewTest, TheResponseBesideTheEditorNeverWidensTheWindow) {
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        close();
        language.setLanguage(shown);
        open();
        // Asked for once; the page made anew keeps it.
        if (shown == AppLanguage::english) {
            // The button toggles, so it is pressed in the first round only; a second press would
            // undo it. The choice lies in the fixture's user defaults, which outlive the page, so
            // the Chinese page begins with the response beside the editor.
            QTest::mouseClick(view_->findChild<TasksIconButton*>(QStringLiteral("apiToggleLayout")), Qt::LeftButton);
        }
        for (const ApiProtocolKind kind :
             {ApiProtocolKind::http, ApiProtocolKind::graphQL, ApiProtocolKind::webSocket, ApiProtocolKind::grpc}) {
            ApiRequest request = ApiRequest::make(kind);
            request.url = servers_.url(QStringLiteral("fault"), QStringLiteral("/gzipcut"));
            model_->openTab(request);
            // Only the HTTP tab is sent. Its response is the one cut short, which adds a mark
            // beside the status and so asks for more width than an empty pane.
            if (kind == ApiProtocolKind::http) {
                model_->selectedTab()->send();
                ASSERT_TRUE(waitUntil([&] {
                    return model_->selectedTab()->response().has_value() && !model_->selectedTab()->isSending();
                }));
            }
            // Each tab has a splitter of its own under this name; the visible one is that of the
            // tab just opened.
            auto* splitter = visibleChild<QSplitter>(view_.get(), QStringLiteral("apiSessionSplitter"));
            ASSERT_NE(splitter, nullptr);
            const QSize small(880, 620);
            EXPECT_TRUE(testing::resizeShownWindow(*view_, small)) << static_cast<int>(kind);
            if (kind == ApiProtocolKind::grpc) {
                for (const char* name : {"apiGrpcurlMissing", "apiGrpcurlInstallCommand", "apiGrpcurlCopy",
                                         "apiGrpcurlRecheck"}) {
                    const auto* part = visibleChild<QWidget>(view_.get(), QString::fromLatin1(name));
                    ASSERT_NE(part, nullptr) << name;
                    // Opaque children are left out of a part's visible region, not its bounds.
                    EXPECT_EQ(part->visibleRegion().boundingRect(), part->rect()) << name;
                }
            }
            // At the small size either arrangement is right, depending on what fits. If the halves
            // do stand side by side, each must have at least its least width, or the layout has
            // squeezed them to stay there.
            if (splitter->orientation() == Qt::Horizontal) {
                for (int half = 0; half < 2; ++half) {
                    EXPECT_GE(splitter->widget(half)->width(), splitter->widget(half)->minimumSizeHint().width())
                        << static_cast<int>(kind) << " half " << half;
                }
            }
            EXPECT_TRUE(testing::resizeShownWindow(*view_, QSize(1280, 800))) << static_cast<int>(kind);
            // With enough room the wish for side by side must be honoured again, so the fallback
            // at the small size changed the arrangement for the moment and not the setting.
            EXPECT_EQ(splitter->orientation(), Qt::Horizontal) << static_cast<int>(kind);
        }
    }
    language.setLanguage(AppLanguage::english);
}

// A damaged library is set aside; the page's notice names the copy and offers to show it in the
// file manager, as every store that held the user's own work does. In both languages, at the
// smallest window and a common one.
TEST_F(ApiDebuggerViewTest, ADamagedLibrarysNoticeNamesTheCopyAndShowsItInTheFileManager) {
    testing::TestLanguages language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        close();
        language.use(shown);
        // The store is made only to learn where the library lies and is gone at the end of the
        // line. The directory is created next, as it need not exist before the first save.
        const QString path = ApiDebuggerStore(dir_.path(), QStringLiteral("owner-1"), nullptr).path();
        QDir().mkpath(QFileInfo(path).path());
        {
            // The inner block closes the file before the model is made, so the model reads what
            // was written and not an empty file.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The text stops in the middle of a key, so no JSON reader can accept it.
            file.write(R"({"requests":[{"id":"A1","na)");
        }
        ApiDebuggerModel::Options options;
        options.root = dir_.path();
        options.configuration = ApiSessionConfiguration{makeHttpClient()};
        model_ = std::make_unique<ApiDebuggerModel>(nullptr, QStringLiteral("owner-1"), std::move(options));
        // The test and the view share this object, so the test can read afterwards what the page
        // asked to be shown, and no file manager opens.
        auto revealer = std::make_shared<FakeItemRevealer>();
        view_ = std::make_unique<ApiDebuggerView>(*model_, defaults_, nullptr, revealer);
        view_->resize(880, 620);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        ASSERT_TRUE(model_->storageCopy().has_value());
        const QString copy = *model_->storageCopy();
        EXPECT_TRUE(QFileInfo(copy).fileName().contains(QStringLiteral(".corrupt-"))) << copy.toStdString();
        auto* notice = view_->findChild<ApiNotice*>(QStringLiteral("apiStorageNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->message().contains(copy)) << notice->message().toStdString();
        auto* show = view_->findChild<QAbstractButton*>(QStringLiteral("apiShowDamagedCopy"));
        ASSERT_NE(show, nullptr);
        ASSERT_TRUE(show->isVisible());
        EXPECT_EQ(show->text(), Localizer::tr("Show in Finder"));
        saveShot(view_.get(), QStringLiteral("api-damaged-library-") +
                                  (shown == AppLanguage::english ? "en" : "zh") + QStringLiteral(".png"));
        view_->resize(1024, 700);
        saveShot(view_.get(), QStringLiteral("api-damaged-library-1024-") +
                                  (shown == AppLanguage::english ? "en" : "zh") + QStringLiteral(".png"));
        QTest::mouseClick(show, Qt::LeftButton);
        // Gathers single requests and batches into one list. Whichever of the two calls the page
        // uses, the test demands one path in all, the copy's.
        const std::vector<QString> asked = [&] {
            std::vector<QString> all = revealer->requests;
            for (const QStringList& batch : revealer->batches) {
                all.insert(all.end(), batch.begin(), batch.end());
            }
            return all;
        }();
        EXPECT_EQ(asked, std::vector<QString>{copy});
        // Dismissed, the notice and its button go.
        QTest::mouseClick(view_->findChild<QAbstractButton*>(QStringLiteral("apiDismissNotice")),
                          Qt::LeftButton);
        EXPECT_FALSE(notice->isVisible());
        // Dismissing reaches the model, not just the widget, so a page made later from the same
        // model would have no copy to report.
        EXPECT_FALSE(model_->storageCopy().has_value());
        // Leaves nothing of this round behind, so the next language finds only the copy it causes
        // itself.
        QFile::remove(copy);
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The debugger's own area in the main window at its smallest (880 x 620) and at 1024 x 700.
constexpr QSize kSmallestPage(650, 563);
// Both sizes are the window's less 230 in width and 57 in height: 880 by 620 leaves 650 by 563,
// and 1024 by 700 leaves 794 by 643. Here the view is a window of its own, so it is given the
// page's share directly.
constexpr QSize kRoomyPage(794, 643);

// Once the layouts and the strip's queued reveal have run.
void settle() {
    // One layout pass can change sizes that call for another, and a queued call may run in
    // between, so a single round is not enough. The number of rounds is fixed, so the function
    // returns even if something goes on posting events.
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// Wholly within `area` as the user sees it: inside its own visible part and inside `area`'s.
bool shownWhole(QWidget* widget, QWidget* area) {
    // Needs `area` to be an ancestor of `widget`, as mapTo() requires. The visible region is what
    // the parents in between leave uncut, so a label half hidden by a narrow row fails the first
    // comparison even though its position is inside `area`; the second catches what reaches over
    // the edge of `area`.
    const QRect within(widget->mapTo(area, QPoint(0, 0)), widget->size());
    return widget->visibleRegion().boundingRect() == widget->rect() && area->rect().contains(within);
}

// A status without a phrase of its own is named by its class, in the page's language: on the
// response's status and in the history, also on the page made anew in the other language.
TEST_F(ApiDebuggerViewTest, AStatusWithoutAPhraseIsNamedByItsClassInThePagesLanguage) {
    const struct {
        int code;
        const char* className;
        const char* chinese;
    } cases[] = {{499, "Client Error", "499 客户端错误"}, {599, "Server Error", "599 服务器错误"}};
    AppLanguageModel language;
    // Runs however the test is left, also when an ASSERT returns early, so a failure here does not
    // leave the tests after it in Chinese.
    const auto restore = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        language.setLanguage(AppLanguage::english);
        close();
        open();
        newRequest(QStringLiteral("http"));
        QTest::keyClicks(addressField(),
                         servers_.url(QStringLiteral("http"), QStringLiteral("/status/%1").arg(c.code)));
        // The library file lives on between the codes, so the second one starts with an entry
        // already there and has to count from the present number.
        sendAndWait(model_->library().history.size());
        const QString english = QString::number(c.code) + QLatin1Char(' ') + QLatin1String(c.className);
        // Going to Chinese and back shows that the name of the class is chosen when the page is
        // drawn. Had a translated text been stored, the last round would still show it.
        for (const AppLanguage shown :
             {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::english}) {
            const QString expected = shown == AppLanguage::english ? english : QString::fromUtf8(c.chinese);
            // The page as the window makes it anew after a change of language.
            language.setLanguage(shown);
            // Only the view is replaced. The model keeps the tab and its response, so nothing is
            // sent again. The new view is built before the old one is destroyed, so for a moment
            // both are attached to the same model.
            view_ = std::make_unique<ApiDebuggerView>(*model_, defaults_);
            view_->resize(kSmallestPage);
            view_->show();
            settle();
            auto* pill = visibleChild<ApiStatusPill>(view_.get(), QStringLiteral("apiResponseStatus"));
            ASSERT_NE(pill, nullptr);
            EXPECT_EQ(pill->text(), expected);
            TasksElidedLabel* summary = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                summary = visibleChild<TasksElidedLabel>(view_.get(), QStringLiteral("apiHistorySummary"));
                return summary != nullptr;
            }));
            // The full text is compared, because the narrow column may show the status shortened.
            EXPECT_EQ(summary->fullText(), expected);
        }
    }
}

// A refused handshake says its status as the response's status does: a code without a phrase is
// named by its class in the page's language, also on the page made anew after a switch; a
// server's own phrase stays as it came.
TEST_F(ApiDebuggerViewTest, ARefusedHandshakeNamesAStatusWithoutAPhraseByItsClassInThePagesLanguage) {
    const struct {
        // The three lines differ in their phrase: none at all, one that equals the name of the
        // class, and one of the server's own. The first two are shown in the page's language; the
        // last must come through unchanged in Chinese too.
        QByteArray statusLine;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"HTTP/1.1 599", "HTTP 599 \u00b7 Server Error", "HTTP 599 \u00b7 服务器错误"},
        {"HTTP/1.1 499 Client Error", "HTTP 499 \u00b7 Client Error", "HTTP 499 \u00b7 客户端错误"},
        {"HTTP/1.1 403 Forbidden", "HTTP 403 \u00b7 Forbidden", "HTTP 403 \u00b7 Forbidden"},
    };
    AppLanguageModel language;
    const auto restore = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statusLine.toStdString());
        // Answers each handshake with the case's status line and an empty body. The server refers
        // to the loop's case instead of copying it, which holds because both last for the same
        // turn of the loop.
        testing::ScriptedWebSocketServer refusing([&c](const QByteArray&) {
            return c.statusLine + "\r\nContent-Length: 0\r\n\r\n";
        });
        language.setLanguage(AppLanguage::english);
        close();
        open();
        newRequest(QStringLiteral("webSocket"));
        QTest::keyClicks(addressField(), refusing.url(QStringLiteral("/gate")));
        // A refused handshake is recorded in the history like a finished request, so the same
        // helper serves for it.
        sendAndWait(model_->library().history.size());
        for (const AppLanguage shown :
             {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::english}) {
            const QString expected = QString::fromUtf8(shown == AppLanguage::english ? c.english : c.chinese);
            language.setLanguage(shown);
            view_ = std::make_unique<ApiDebuggerView>(*model_, defaults_);
            view_->resize(kSmallestPage);
            view_->show();
            settle();
            // Declared outside the poll and emptied in each round, so that a failure can print the
            // lines seen last.
            QStringList lines;
            EXPECT_TRUE(waitUntil([&] {
                lines.clear();
                for (QLabel* line : view_->findChildren<QLabel*>(QStringLiteral("apiWebSocketEventLine"))) {
                    if (line->isVisible()) {
                        lines << line->text();
                    }
                }
                return lines.contains(expected);
            })) << lines.join(u'|').toStdString();
            saveShot(view_.get(), QStringLiteral("api-debugger-refused-%1-%2.png")
                                      .arg(c.statusLine.mid(9, 3))
                                      .arg(shown == AppLanguage::english ? QStringLiteral("en")
                                                                         : QStringLiteral("zh")));
        }
    }
}

// A failed request of a quarter of an hour ago, the only tab a new request and the address field
// of that tab, on the page in the main window at both sizes and in both languages: the history's
// status and date read whole (the status was cut to "404…und" beside "13 min ago"), the tab's
// title is whole or ends in "…" but is never cut by the controls beside it, and the address field
// has room for an address as long as its example.
TEST_F(ApiDebuggerViewTest, ThePageShowsItsHistoryTabAndAddressWholeAtBothSizes) {
    ApiRequest failing = ApiRequest::make(ApiProtocolKind::http);
    failing.url = servers_.url(QStringLiteral("http"), QStringLiteral("/status/404"));
    model_->openTab(failing);
    sendAndWait(0);
    ASSERT_EQ(model_->library().history.front().summary, QStringLiteral("404 Not Found"));
    // The page has to be gone before the file is changed behind it, or the model could write its
    // own state over the new date.
    close();
    // Sent 13 minutes ago, in an earlier run.
    {
        ApiDebuggerStore store(dir_.path(), QStringLiteral("owner-1"), nullptr);
        ApiDebuggerLibrary library = store.load().library;
        ASSERT_FALSE(library.history.empty());
        // 13 minutes and 20 seconds ago. The label reads 13 minutes from 13:00 up to 14:00, so the
        // test has some 40 seconds to draw and check before the number would change.
        library.history.front().date = QDateTime::currentDateTimeUtc().addSecs(-13 * 60 - 20);
        store.save(library);
    }
    open();
    model_->openTab(ApiRequest::make(ApiProtocolKind::http));
    // The earlier page's tab did not come back with the restart; the history did. So the new
    // request is the only tab, as the measurements of the strip below assume, and a new tab has to
    // be opened after each later restart too.
    ASSERT_EQ(model_->sessions().size(), 1u);
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.setLanguage(shown);
        // The page as it is built in the language, as after a start in it.
        close();
        open();
        model_->openTab(ApiRequest::make(ApiProtocolKind::http));
        for (const QSize size : {kSmallestPage, kRoomyPage}) {
            SCOPED_TRACE(std::to_string(size.width()) + (shown == AppLanguage::english ? " en" : " zh"));
            view_->resize(size);
            settle();
            auto* sidebar = view_->findChild<ApiSidebar*>();
            auto* column = sidebar->findChild<QScrollArea*>();
            TasksElidedLabel* summary = nullptr;
            QLabel* date = nullptr;
            // Both labels are fetched again at each size, and the width is waited for as well,
            // because a row that has not been laid out yet would be measured as nothing.
            ASSERT_TRUE(waitUntil([&] {
                summary = visibleChild<TasksElidedLabel>(sidebar, QStringLiteral("apiHistorySummary"));
                date = visibleChild<QLabel>(sidebar, QStringLiteral("apiHistoryDate"));
                return summary != nullptr && date != nullptr && summary->width() > 0;
            }));
            settle();
            // The expected text is translated from the English one that the library keeps. The
            // next check then compares the label's shown text with its full text, which differ as
            // soon as an ellipsis has been put in.
            EXPECT_EQ(summary->text(), localizedStringForAppLanguage(QStringLiteral("404 Not Found")));
            EXPECT_EQ(summary->text(), summary->fullText())
                << "the status is cut: " << summary->text().toStdString();
            EXPECT_EQ(date->text(), Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld min ago"), 13));
            EXPECT_GE(date->width(), date->sizeHint().width()) << date->text().toStdString();
            EXPECT_TRUE(shownWhole(summary, column->viewport()));
            EXPECT_TRUE(shownWhole(date, column->viewport()));

            // The one tab: its title whole or ending in "…", and none of it under its neighbours.
            QWidget* tab = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] { return (tab = visibleChild<QWidget>(view_.get(), QStringLiteral("apiTab"))); }));
            settle();
            auto* strip = view_->findChild<QScrollArea*>(QStringLiteral("apiTabs"));
            auto* title = tab->findChild<QLabel*>(QStringLiteral("apiTabTitle"));
            const QString untitled = Localizer::tr("Untitled Request");
            // Accepts the whole title or a shortened one. For "Untitled R…" the ellipsis is taken
            // off and the rest must be the beginning of the full title, so a cut in the middle or
            // some other text does not pass.
            EXPECT_TRUE(title->text() == untitled ||
                        (title->text().endsWith(u'…') && untitled.startsWith(title->text().chopped(1))))
                << title->text().toStdString();
            EXPECT_TRUE(shownWhole(tab, strip->viewport()))
                << "a tab " << tab->width() << " wide in a strip " << strip->viewport()->width() << " wide";
            // The shortened text must fit its label in turn; otherwise the ellipsis itself could
            // be cut away.
            EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text()));

            // The address field holds its example address whole.
            QLineEdit* address = addressField();
            ASSERT_NE(address, nullptr);
            // The width of the placeholder in the field's own font, so the demand changes with the
            // language and the font, with 16 pixels added around it.
            const int example = address->fontMetrics().horizontalAdvance(address->placeholderText()) + 16;
            EXPECT_GE(address->width(), example) << "the address field is " << address->width() << " wide";
            saveShot(view_.get(),
                     QStringLiteral("api-debugger-page-%1-%2.png")
                         .arg(size.width())
                         .arg(shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
        }
    }
    language.setLanguage(AppLanguage::english);
}

// A response on the page in the main window at both sizes and in both languages: the body has room
// for lines of text (it was one line high at 880 x 620, under a request editor holding its room),
// the search field keeps its minimum of 70, and the stepping buttons show only while the search has
// matches.
TEST_F(ApiDebuggerViewTest, TheResponseBodyAndItsSearchHaveRoomAtBothSizes) {
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.setLanguage(shown);
        close();
        open();
        ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
        request.url = servers_.url(QStringLiteral("http"), QStringLiteral("/echo/room"));
        model_->openTab(request);
        sendAndWait(model_->library().history.size());
        for (const QSize size : {kSmallestPage, kRoomyPage}) {
            SCOPED_TRACE(std::to_string(size.width()) + (shown == AppLanguage::english ? " en" : " zh"));
            // The window manager may take the first size asked of a window just shown as a hint.
            EXPECT_TRUE(waitUntil([&] {
                // Asks again only while the size is wrong, and in each poll, so a first answer
                // from the window system that differs is corrected. If the page needs more room
                // than it is given, the size never settles and the message prints what it took
                // instead.
                if (view_->size() != size) {
                    view_->resize(size);
                }
                settle();
                return view_->size() == size;
            })) << "the page needs "
                << view_->size().width() << " x " << view_->size().height();
            settle();
            QWidget* body = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                return (body = visibleChild<QWidget>(view_.get(), QStringLiteral("apiResponseBody")));
            }));
            settle();
            // The size in the app's language, as the rest of the line.
            EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("apiResponseSize"))->text(),
                      localizedDataSize(model_->selectedTab()->response()->body.size()));
            // The body is short enough to be counted in bytes, so the English word ends the text
            // in English and must be absent in Chinese. The comparison above alone would not
            // notice if neither were translated.
            EXPECT_EQ(view_->findChild<QLabel*>(QStringLiteral("apiResponseSize"))
                          ->text()
                          .endsWith(QStringLiteral(" bytes")),
                      shown == AppLanguage::english);
            // Whichever pane of the editor is open, the tallest included.
            auto* editorPanes = view_->findChild<ApiTabStrip*>(QStringLiteral("apiEditorPanes"));
            ASSERT_NE(editorPanes, nullptr);
            // The editor's panes ask for different heights, and the tallest takes the most from
            // the body. All of them are tried by position, so a pane added later is covered
            // without a change here.
            for (int pane = 0; pane < editorPanes->count(); ++pane) {
                QTest::mouseClick(editorPanes, Qt::LeftButton, {}, editorPanes->tabRect(pane).center());
                settle();
                EXPECT_GE(body->height(), 8 * body->fontMetrics().lineSpacing())
                    << "the body is " << body->height() << " high under the pane " << pane;
                saveShot(view_.get(), QStringLiteral("api-debugger-response-pane%1-%2-%3.png")
                                          .arg(pane)
                                          .arg(size.width())
                                          .arg(shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
            }
            // Back to the first pane, so the shots of the search are alike at each size.
            QTest::mouseClick(editorPanes, Qt::LeftButton, {}, editorPanes->tabRect(0).center());
            settle();
            auto* search = visibleChild<QLineEdit>(view_.get(), QStringLiteral("apiResponseSearch"));
            ASSERT_NE(search, nullptr);
            auto* previous = view_->findChild<QWidget*>(QStringLiteral("apiResponseSearchPrevious"));
            auto* next = view_->findChild<QWidget*>(QStringLiteral("apiResponseSearchNext"));
            auto* count = view_->findChild<QLabel*>(QStringLiteral("apiResponseSearchCount"));
            // An empty search shows neither a count nor buttons, which leaves the field the most
            // room it can have.
            search->clear();
            settle();
            EXPECT_GE(search->width(), 70);
            EXPECT_FALSE(previous->isVisible());
            EXPECT_FALSE(next->isVisible());
            EXPECT_FALSE(count->isVisible());
            saveShot(view_.get(),
                     QStringLiteral("api-debugger-response-%1-%2.png")
                         .arg(size.width())
                         .arg(shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
            search->setText(QStringLiteral("nothing-like-this"));
            settle();
            // Without a match there is a count to read but nothing to step through, so the counter
            // shows and the buttons stay away.
            EXPECT_EQ(count->text(), QStringLiteral("0"));
            EXPECT_TRUE(count->isVisible());
            EXPECT_FALSE(previous->isVisible());
            EXPECT_FALSE(next->isVisible());
            // Part of the address that was echoed, so the body is certain to contain it.
            search->setText(QStringLiteral("room"));
            settle();
            // Checks the form "position/total" without fixing the total. From "1/2" the part after
            // the slash is 2, and the text does end in "/2". A bare "0" has no such part, which
            // reads as 0, and "0" does not end in "/0", so the check fails.
            EXPECT_TRUE(count->text().endsWith(QStringLiteral("/") +
                                               QString::number(count->text().section(u'/', 1).toInt())));
            EXPECT_TRUE(previous->isVisible());
            EXPECT_TRUE(next->isVisible());
            EXPECT_GE(search->width(), 70) << "with the counter and the buttons beside it";
            for (QWidget* shownWidget :
                 {static_cast<QWidget*>(search), static_cast<QWidget*>(count), previous, next}) {
                // The page is itself the window here, so each widget is measured against the whole
                // page.
                EXPECT_TRUE(shownWhole(shownWidget, body->window()))
                    << shownWidget->objectName().toStdString();
            }
            saveShot(view_.get(),
                     QStringLiteral("api-debugger-response-search-%1-%2.png")
                         .arg(size.width())
                         .arg(shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
            // Empties the field again, so the next size begins without the counter and the
            // buttons.
            search->clear();
        }
    }
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
