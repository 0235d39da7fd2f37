/*
 * Drives the request and response panes as real widgets against local test servers and checks that
 * widgets, session and the bytes sent agree. A test builds a session, puts an editor or view on
 * it, acts through clicks, keys or emitted signals, then reads the result back from the session's
 * request or from the server's echo. The session is the state shared by both sides, so it is
 * created before the widget that refers to it. Edits, dialogs and replies may land later than the
 * action that caused them, so those steps poll with waitUntil before they check.
 */
#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_editor_frame.h"
#include "apidebugger/controls/api_file_field.h"
#include "apidebugger/controls/api_key_value_table.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_segmented_picker.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/workspace/api_body_editor.h"
#include "apidebugger/workspace/api_graphql_editors.h"
#include "apidebugger/workspace/api_request_editor.h"
#include "apidebugger/workspace/api_response_view.h"
#include "platform/http/http_transfer.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Writes a picture of the widget into the folder named by BRIMVALE_SCREENSHOT_DIR and does nothing
// when that is unset or empty. The result of save is not checked, so a missing folder costs the
// picture and not the test.
void savePanesShot(QWidget* widget, const QString& name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        // Pending layout and paint work is delivered first; otherwise the grab could show the
        // widget as it was before the last change.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        widget->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(name));
    }
}

// Finds the child of that name which can be seen, where findChild would return the first match
// even on a hidden page. Null when each match is hidden or there is none, and several tests rely
// on that null to prove that something is not shown.
template <typename T>
T* shownChild(QWidget* root, const QString& name) {
    for (T* child : root->findChildren<T*>(name)) {
        // isVisibleTo asks whether the child would show if root did, so the answer does not depend
        // on root's own window being on screen.
        if (child->isVisibleTo(root)) {
            return child;
        }
    }
    return nullptr;
}

// Polls the top-level windows until a visible file dialog with this object name turns up. The
// visibility test matters when a test opens the dialog twice: one that was accepted earlier is
// hidden and must not be taken for the new one. Returns null if the wait ends without a match, so
// callers assert on it.
QFileDialog* openFileDialog(const QString& name) {
    QFileDialog* found = nullptr;
    waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog != nullptr && dialog->isVisible() &&
                                                                   dialog->objectName() == name) {
                found = dialog;
            }
        }
        return found != nullptr;
    });
    return found;
}

// The dialog reads its folder in the background; the file is chosen once it is named in full.
void chooseIn(QFileDialog* dialog, const QString& path) {
    // The folder is set before the file is selected, since changing the folder afterwards could
    // lose the selection.
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->selectFile(path);
    EXPECT_TRUE(waitUntil([&] { return dialog->selectedFiles() == QStringList{path}; }));
}

// The echo server's view of the request: its body bytes and one header.
struct Echoed {
    QByteArray body;
    QString contentType;
};

// Unpacks the JSON that the echo server answers with. The session must already hold a response,
// because the optional is dereferenced unchecked; sendAndWait is what brings that about. If the
// reply is not a JSON object, both fields come back empty and the caller's comparisons fail.
Echoed echoed(const ApiRequestSession& session) {
    const QJsonObject echo = QJsonDocument::fromJson(session.response()->body).object();
    Echoed result;
    // The body travels as Base64 because a JSON string cannot carry arbitrary bytes such as 0x00
    // or 0xff.
    result.body = QByteArray::fromBase64(echo.value(QStringLiteral("body")).toString().toLatin1());
    for (const QJsonValue& pair : echo.value(QStringLiteral("headers")).toArray()) {
        // Headers arrive as [name, value] pairs. Names are compared without regard to case, as
        // HTTP requires, and with repeated Content-Type headers the last one is kept.
        if (pair.toArray().at(0).toString().compare(QStringLiteral("Content-Type"), Qt::CaseInsensitive) == 0) {
            result.contentType = pair.toArray().at(1).toString();
        }
    }
    return result;
}

class ApiRequestPanesTest : public ::testing::Test {
protected:
    // Qt's own dialog is forced because a native one could not be driven through its widget: the
    // tests look it up by object name, select a path and accept it. The attribute is set once,
    // before the first test of the suite.
    static void SetUpTestSuite() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    // Gives each caller a fresh session of the given kind with its own HTTP client, so no request
    // or response carries over between tests.
    std::unique_ptr<ApiRequestSession> makeSession(ApiProtocolKind kind, const QString& url) {
        ApiRequest request = ApiRequest::make(kind);
        request.url = url;
        return std::make_unique<ApiRequestSession>(request, ApiSessionConfiguration{makeHttpClient()},
                                                   ApiGrpcurlLocator{});
    }

    // Sends and waits until the transfer is over and the formatted response is there as well,
    // since the checks that follow read the response. A transport failure is reported with its
    // message. The ASSERT macros need a function returning void, so callers take the outcome from
    // the session.
    void sendAndWait(ApiRequestSession& session) {
        session.send();
        ASSERT_TRUE(waitUntil([&] { return !session.isSending() && session.formatted().has_value(); }));
        ASSERT_FALSE(session.failure().has_value()) << session.failure()->message.toStdString();
    }

    testing::ApiTestServers servers_;
    // Removed with its contents when the fixture is destroyed, so files written by a test need no
    // clean-up.
    QTemporaryDir dir_;
};

TEST_F(ApiRequestPanesTest, BodyModesKeepEachOthersDataAndTheHeaderFollowsTheMode) {
    auto session = makeSession(ApiProtocolKind::http, servers_.url(QStringLiteral("http"), QStringLiteral("/echo")));
    ApiBodyEditor editor(*session);
    editor.resize(760, 420);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // Emitting activated on the picker stands for a user's choice. The indexes used in these tests
    // are 0 none, 1 raw, 2 URL-encoded, 3 multipart and 4 a file as the body.
    auto* mode = editor.findChild<ApiSegmentedPicker*>(QStringLiteral("apiBodyMode"));
    auto* format = editor.findChild<QComboBox*>(QStringLiteral("apiRawFormat"));
    auto* beautify = editor.findChild<QPushButton*>(QStringLiteral("apiBeautify"));
    auto* raw = editor.findChild<ApiCodeEditor*>(QStringLiteral("apiRawBody"));
    ASSERT_TRUE(mode && format && beautify && raw);
    EXPECT_TRUE(shownChild<QLabel>(&editor, QStringLiteral("apiNoBody")));
    EXPECT_TRUE(mode->showsSegments());

    // Raw JSON: Beautify is there but off while the text is empty; one character turns it on.
    Q_EMIT mode->activated(1);
    EXPECT_EQ(session->request().body.mode, ApiBodyMode::raw);
    EXPECT_TRUE(format->isVisibleTo(&editor));
    EXPECT_TRUE(beautify->isVisibleTo(&editor));
    EXPECT_FALSE(beautify->isEnabled());
    raw->setFocus();
    QTest::keyClicks(raw, QStringLiteral("{"));
    // The request must hold exactly the typed brace: an editor that added the closing one by
    // itself would give "{}" and fail here.
    EXPECT_TRUE(waitUntil([&] { return session->request().body.raw == QStringLiteral("{"); }));
    EXPECT_TRUE(beautify->isEnabled());

    // Not JSON: nothing changes. JSON: re-indented in one write.
    QTest::mouseClick(beautify, Qt::LeftButton);
    EXPECT_EQ(session->request().body.raw, QStringLiteral("{"));
    // The request is changed as a whole: copy it, edit the copy, hand it back through setRequest.
    ApiRequest request = session->request();
    request.body.raw = QStringLiteral("{\"a\":[1,{\"b\":[]}],\"c\":{}}");
    session->setRequest(request);
    int writes = 0;
    // Installed after setRequest so that the count covers the Beautify click alone. Its check
    // comes before the later steps, which edit the request again.
    session->onChange = [&](const ApiRequest&) { ++writes; };
    QTest::mouseClick(beautify, Qt::LeftButton);
    // Objects and arrays with content are spread over lines with two spaces a level, while the
    // empty [] and {} stay closed up. The keys keep their order, a before c.
    EXPECT_EQ(session->request().body.raw,
              QStringLiteral("{\n  \"a\": [\n    1,\n    {\n      \"b\": []\n    }\n  ],\n  \"c\": {}\n}"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(raw->toPlainText(), session->request().body.raw);
    savePanesShot(&editor, QStringLiteral("api-body-raw.png"));

    // Which header items each format and mode shows, and the content type named under the text.
    struct FormatCase {
        int index;
        ApiRawFormat format;
        bool beautify;
        const char* contentType;
    };
    // JSON has index 0 but comes last on purpose of order: the loop must end on it, because the
    // checks after the form-data detour expect the raw format to be json.
    for (const FormatCase& c : {FormatCase{1, ApiRawFormat::text, false, "text/plain"},
                                FormatCase{2, ApiRawFormat::xml, false, "application/xml"},
                                FormatCase{3, ApiRawFormat::html, false, "text/html"},
                                FormatCase{4, ApiRawFormat::javascript, false, "application/javascript"},
                                FormatCase{0, ApiRawFormat::json, true, "application/json"}}) {
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal
        // is emitted directly to take the same path as a pick from the list.
        Q_EMIT format->activated(c.index);
        EXPECT_EQ(session->request().body.rawFormat, c.format);
        EXPECT_EQ(beautify->isVisibleTo(&editor), c.beautify) << c.index;
        EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("apiRawContentType"))->text(),
                  QStringLiteral("Content-Type: ") + QString::fromLatin1(c.contentType));
    }

    // form-data and back: the raw text and its format come back; the rows survive None.
    const QString kept = session->request().body.raw;
    Q_EMIT mode->activated(3);
    EXPECT_FALSE(format->isVisibleTo(&editor));
    EXPECT_FALSE(beautify->isVisibleTo(&editor));
    auto* multipart = shownChild<ApiKeyValueTable>(&editor, QStringLiteral("apiMultipartTable"));
    ASSERT_NE(multipart, nullptr);
    // One click adds one row, and the row counts in the request even while its key and value are
    // empty.
    QTest::mouseClick(multipart->addButton(), Qt::LeftButton);
    ASSERT_EQ(session->request().body.multipart.size(), 1U);
    Q_EMIT mode->activated(0);
    Q_EMIT mode->activated(1);
    EXPECT_EQ(session->request().body.raw, kept);
    EXPECT_EQ(session->request().body.rawFormat, ApiRawFormat::json);
    EXPECT_EQ(session->request().body.multipart.size(), 1U);
    EXPECT_EQ(raw->toPlainText(), kept);

    // A narrow pane offers the same choices as a menu.
    editor.resize(300, 420);
    // Waited for, because the picker can change its form only once the new width has reached it
    // through the layout.
    EXPECT_TRUE(waitUntil([&] { return !mode->showsSegments(); }));
    EXPECT_TRUE(mode->menu()->isVisibleTo(&editor));
    // The menu must take over the choice made with the segments, index 1 for raw, and not start at
    // its first entry.
    EXPECT_EQ(mode->menu()->currentIndex(), 1);
    EXPECT_EQ(mode->objectName(), QStringLiteral("apiBodyMode"));
    savePanesShot(&editor, QStringLiteral("api-body-narrow.png"));
}

TEST_F(ApiRequestPanesTest, FormFileAndUrlEncodedBodiesReachTheEchoServer) {
    // The space and the angle brackets must survive the dialog and the request, as the checks
    // below compare the full path.
    const QString filePath = dir_.filePath(QStringLiteral("upload <1>.bin"));
    // The literal is split so "\x01" does not swallow the "b" of "binary" as a hex digit.
    const QByteArray fileBytes = QByteArrayLiteral("\x00\x01" "binary\r\n--not-a-boundary\xff");
    {
        // The inner block closes the file, which flushes its bytes to disk before anything reads
        // it for sending.
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fileBytes);
    }
    auto session = makeSession(ApiProtocolKind::http, servers_.url(QStringLiteral("http"), QStringLiteral("/echo/form")));
    ApiRequest post = session->request();
    post.method = QStringLiteral("POST");
    session->setRequest(post);
    ApiBodyEditor editor(*session);
    editor.resize(760, 420);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* mode = editor.findChild<ApiSegmentedPicker*>(QStringLiteral("apiBodyMode"));

    // URL-encoded: typed into the table's cells.
    Q_EMIT mode->activated(2);
    auto* form = shownChild<ApiKeyValueTable>(&editor, QStringLiteral("apiFormTable"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->addButton()->objectName(), QStringLiteral("apiFormTable.add"));
    EXPECT_EQ(form->addButton()->text(), QStringLiteral("Add Field"));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("apiFieldType")), nullptr) << "text rows only";
    QTest::mouseClick(form->addButton(), Qt::LeftButton);
    // In these tables column 1 holds the key, column 2 the value and, in the multipart table,
    // column 3 the type. Setting an item's text goes through the table's change signal, as a
    // finished cell edit does.
    form->table()->item(0, 1)->setText(QStringLiteral("q"));
    form->table()->item(0, 2)->setText(QStringLiteral("a b&c=d"));
    ASSERT_EQ(session->request().body.urlEncoded.size(), 1U);
    sendAndWait(*session);
    Echoed sent = echoed(*session);
    // Form encoding of "a b&c=d": the space becomes +, & becomes %26 and = becomes %3D. Left as
    // they are, the last two would split the value into further fields.
    EXPECT_EQ(sent.body, "q=a+b%26c%3Dd");
    // Only the start is compared, which leaves room for a parameter such as a charset.
    EXPECT_TRUE(sent.contentType.startsWith(QStringLiteral("application/x-www-form-urlencoded"))) << sent.contentType.toStdString();

    // Multipart: a text row and a file row chosen through the dialog.
    Q_EMIT mode->activated(3);
    auto* multipart = shownChild<ApiKeyValueTable>(&editor, QStringLiteral("apiMultipartTable"));
    ASSERT_NE(multipart, nullptr);
    QTest::mouseClick(multipart->addButton(), Qt::LeftButton);
    QTest::mouseClick(multipart->addButton(), Qt::LeftButton);
    multipart->table()->item(0, 1)->setText(QStringLiteral("note"));
    multipart->table()->item(0, 2)->setText(QStringLiteral("hello"));
    multipart->table()->item(1, 1)->setText(QStringLiteral("upload"));
    auto* types = multipart->table()->cellWidget(1, 3);
    auto* type = qobject_cast<QComboBox*>(types);
    ASSERT_NE(type, nullptr);
    // Type index 1 turns the row into a file row. This has to come before the value cell is
    // fetched, since only a file row has an ApiFileField in column 2.
    Q_EMIT type->activated(1);
    ASSERT_TRUE(session->request().body.multipart[1].isFile);
    auto* field = qobject_cast<ApiFileField*>(multipart->table()->cellWidget(1, 2));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->findChild<QPushButton*>(QStringLiteral("apiChooseFile"))->text(), QStringLiteral("Choose…"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("apiChooseFile")), Qt::LeftButton);
    QFileDialog* dialog = openFileDialog(QStringLiteral("apiFileDialog"));
    ASSERT_NE(dialog, nullptr);
    // Modal, and yet the click that opened it has returned: the dialog must not block its caller
    // in a loop of its own, or the test could not go on to choose a file.
    EXPECT_TRUE(dialog->isModal());
    chooseIn(dialog, filePath);
    // accept is protected in QFileDialog, so it is called by name through the meta-object. The
    // direct connection runs it before the call returns.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    ASSERT_TRUE(waitUntil([&] { return session->request().body.multipart[1].value == filePath; }));
    savePanesShot(&editor, QStringLiteral("api-body-multipart.png"));
    sendAndWait(*session);
    sent = echoed(*session);
    // The boundary differs from one request to the next, so just the part before it is compared.
    EXPECT_TRUE(sent.contentType.startsWith(QStringLiteral("multipart/form-data; boundary="))) << sent.contentType.toStdString();
    // The blank line directly after the name means that the text part has no header beyond its
    // disposition.
    EXPECT_TRUE(sent.body.contains("name=\"note\"\r\n\r\nhello\r\n"));
    // The bytes include a zero, a line break followed by two dashes, and 0xff. They would come out
    // changed if the body were cut at the zero, split at the dashes or converted as text.
    EXPECT_TRUE(sent.body.contains(fileBytes)) << "the file's bytes, whole";

    // A file as the whole body; cancelling the dialog keeps the chosen path.
    Q_EMIT mode->activated(4);
    auto* file = shownChild<ApiFileField>(&editor, QStringLiteral("apiBinaryFile"));
    ASSERT_NE(file, nullptr);
    // The path chosen for the multipart row must not show up here: each mode has its own data.
    EXPECT_EQ(file->findChild<QLabel*>(QStringLiteral("apiFilePath"))->text(), QStringLiteral("No file chosen"));
    file->chooseFile();
    dialog = openFileDialog(QStringLiteral("apiFileDialog"));
    ASSERT_NE(dialog, nullptr);
    chooseIn(dialog, filePath);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    ASSERT_TRUE(waitUntil([&] { return session->request().body.binaryPath == filePath; }));
    file->chooseFile();
    dialog = openFileDialog(QStringLiteral("apiFileDialog"));
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    // No wait is needed, because rejecting must leave the request as it was.
    EXPECT_EQ(session->request().body.binaryPath, filePath);
    savePanesShot(&editor, QStringLiteral("api-body-file.png"));
    sendAndWait(*session);
    // Compared for equality, not containment: in this mode the file is the body, with no framing
    // around it.
    EXPECT_EQ(echoed(*session).body, fileBytes);
}

// Covers the three outcomes of graphQLVariablesError: no value when the text is acceptable, an
// empty string for valid JSON that is not an object, and a non-empty string with the parser's
// detail for text that does not parse. So "[1]" gives an empty string and "{" a detail, while
// blank text counts as no variables.
TEST(ApiGraphQLVariables, OnlyAJsonObjectOrNothingPasses) {
    struct Case {
        const char* text;
        bool problem;
        bool detail;
    };
    for (const Case& c : {Case{"", false, false}, Case{" \n\t ", false, false}, Case{"{\"id\": \"1\"}", false, false},
                          Case{"[1]", true, false}, Case{"3", true, false}, Case{"\"x\"", true, false},
                          Case{"null", true, false}, Case{"true", true, false}, Case{"{", true, true},
                          Case{"{\"a\": }", true, true}}) {
        const std::optional<QString> problem = graphQLVariablesError(QString::fromUtf8(c.text));
        EXPECT_EQ(problem.has_value(), c.problem) << c.text;
        if (problem) {
            // The optional being set marks the problem; its text only says whether there is more
            // to tell. An empty string must therefore not be read as success.
            EXPECT_EQ(!problem->isEmpty(), c.detail) << c.text;
        }
    }
}

TEST_F(ApiRequestPanesTest, GraphQLEditorsEditTheRequestAndTheSchemaComesFromTheServer) {
    auto session = makeSession(ApiProtocolKind::graphQL, servers_.url(QStringLiteral("http"), QStringLiteral("/graphql")));
    ApiRequestEditor editor(*session);
    editor.resize(820, 560);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* tabs = editor.findChild<QTabBar*>(QStringLiteral("apiEditorPanes"));
    ASSERT_NE(tabs, nullptr);
    QStringList titles;
    // Read from the strip in order, so the comparison fixes the sequence of the panes as well as
    // their names.
    for (int i = 0; i < tabs->count(); ++i) {
        titles << tabs->tabText(i);
    }
    EXPECT_EQ(titles, (QStringList{"Query", "Variables", "Headers", "Auth", "Options", "Schema"}));

    // Query: the placeholder shows only while the text is empty; a single space hides it.
    auto* query = shownChild<ApiCodeEditor>(&editor, QStringLiteral("apiGraphQLQuery"));
    ASSERT_NE(query, nullptr);
    auto* example = query->findChild<ApiEditorPlaceholder*>();
    ASSERT_NE(example, nullptr);
    EXPECT_EQ(example->text(), QStringLiteral("query {\n  viewer { id }\n}"));
    // isVisible, unlike isVisibleTo, also needs the window itself to be shown, which holds here
    // after the exposure wait.
    EXPECT_TRUE(example->isVisible());
    query->setFocus();
    QTest::keyClicks(query, QStringLiteral("{ hello }"));
    ASSERT_TRUE(waitUntil([&] { return session->request().graphQL.query == QStringLiteral("{ hello }"); }));
    EXPECT_FALSE(example->isVisible());
    auto* operation = shownChild<QLineEdit>(&editor, QStringLiteral("apiGraphQLOperation"));
    QTest::keyClicks(operation, QStringLiteral("Op"));
    EXPECT_EQ(session->request().graphQL.operationName, QStringLiteral("Op"));
    savePanesShot(&editor, QStringLiteral("api-graphql-query.png"));

    // Variables: caption, or the notice with or without the parser's detail.
    session->setEditorPane(ApiEditorPane::variables);
    // Looked up after the switch of pane, because shownChild passes over editors on pages that are
    // not current.
    auto* variables = shownChild<ApiCodeEditor>(&editor, QStringLiteral("apiGraphQLVariables"));
    ASSERT_NE(variables, nullptr);
    auto* caption = editor.findChild<QLabel*>(QStringLiteral("apiGraphQLVariablesCaption"));
    auto* problem = editor.findChild<ApiNotice*>(QStringLiteral("apiGraphQLVariablesError"));
    EXPECT_TRUE(caption->isVisibleTo(&editor));
    EXPECT_FALSE(problem->isVisibleTo(&editor));
    variables->setFocus();
    QTest::keyClicks(variables, QStringLiteral("[1]"));
    ASSERT_TRUE(waitUntil([&] { return problem->isVisibleTo(&editor); }));
    EXPECT_EQ(problem->message(), QStringLiteral("GraphQL variables must be a JSON object."));
    EXPECT_TRUE(problem->detail().isEmpty());
    // Selecting the text first makes the next key replace it. Otherwise the brace would be added
    // to "[1]" and the request would never hold just "{".
    variables->selectAll();
    QTest::keyClicks(variables, QStringLiteral("{"));
    ASSERT_TRUE(waitUntil([&] { return session->request().graphQL.variables == QStringLiteral("{"); }));
    EXPECT_FALSE(problem->detail().isEmpty());
    savePanesShot(&editor, QStringLiteral("api-graphql-variables.png"));

    // Schema: prompt, then the fetched sections, filtered by signature; Copy Field Name.
    session->setEditorPane(ApiEditorPane::schema);
    auto* fetch = shownChild<QPushButton>(&editor, QStringLiteral("apiFetchSchema"));
    ASSERT_NE(fetch, nullptr);
    EXPECT_TRUE(shownChild<QLabel>(&editor, QStringLiteral("apiSchemaPrompt")));
    EXPECT_FALSE(shownChild<QLineEdit>(&editor, QStringLiteral("apiSchemaFilter")));
    QTest::mouseClick(fetch, Qt::LeftButton);
    // Checked straight after the click, before events run again, so the button has to change at
    // once. Being disabled, it cannot start a second fetch during the first.
    EXPECT_EQ(fetch->text(), QStringLiteral("Fetching…"));
    EXPECT_FALSE(fetch->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !session->isFetchingSchema(); }));
    ASSERT_TRUE(session->schema().has_value())
        << (session->schemaFailure() ? session->schemaFailure()->message.toStdString() : std::string());
    EXPECT_EQ(fetch->text(), QStringLiteral("Fetch Schema"));
    EXPECT_TRUE(fetch->isEnabled());
    // Collects the names of the visible rows anew at each call, so the same lambda serves before
    // and after each change of the filter.
    const auto shownFields = [&] {
        QStringList names;
        for (QWidget* row : editor.findChildren<QWidget*>(QStringLiteral("apiSchemaField"))) {
            if (row->isVisibleTo(&editor)) {
                names << row->property("fieldName").toString();
            }
        }
        return names;
    };
    const auto shownSections = [&] {
        QStringList names;
        for (QLabel* heading : editor.findChildren<QLabel*>(QStringLiteral("apiSchemaSection"))) {
            if (heading->isVisibleTo(&editor)) {
                names << heading->text();
            }
        }
        return names;
    };
    QStringList all;
    // Queries, then mutations, then subscriptions: shownFields is compared with this list in
    // order, so the rows must be laid out the same way.
    for (const auto* list : {&session->schema()->queries, &session->schema()->mutations,
                             &session->schema()->subscriptions}) {
        for (const ApiGraphQL::Field& field : *list) {
            all << field.name;
        }
    }
    EXPECT_EQ(shownFields(), all);
    EXPECT_FALSE(session->schema()->queries.empty());
    EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("apiSchemaTypeCount"))->text(),
              QString::number(session->schema()->typeCount) + QStringLiteral(" types"));
    savePanesShot(&editor, QStringLiteral("api-graphql-schema.png"));

    auto* filter = shownChild<QLineEdit>(&editor, QStringLiteral("apiSchemaFilter"));
    ASSERT_NE(filter, nullptr);
    // A copy, so the name compared with the clipboard later does not depend on the session still
    // holding this schema.
    const ApiGraphQL::Field first = session->schema()->queries.front();
    // No subscriptions in this schema: no heading for them.
    EXPECT_EQ(shownSections(), (QStringList{"Queries", "Mutations"}));
    // A type typed in capitals keeps the fields that take or return it.
    filter->setText(QStringLiteral("STRING"));
    // Neither field has "string" in its name; they match through their signatures, whatever the
    // case. With no mutation left, its heading goes too.
    EXPECT_EQ(shownFields(), (QStringList{"hello", "tags"}));
    EXPECT_EQ(shownSections(), QStringList{"Queries"});
    filter->setText(QStringLiteral("BUMP"));
    EXPECT_EQ(shownFields(), QStringList{"bump"});
    filter->setText(QStringLiteral("no field has this"));
    EXPECT_TRUE(shownFields().isEmpty());
    EXPECT_TRUE(shownSections().isEmpty());
    // The later checks need the full list again: the row to copy from must be visible, and after
    // the failed fetch the rows are compared with all of the names.
    filter->clear();

    QWidget* row = nullptr;
    for (QWidget* candidate : editor.findChildren<QWidget*>(QStringLiteral("apiSchemaField"))) {
        if (candidate->property("fieldName").toString() == first.name) {
            row = candidate;
        }
    }
    ASSERT_NE(row, nullptr);
    // A known text on the clipboard, so a name left there earlier cannot make the check below
    // pass.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    bool copied = false;
    // Queued before the signal is emitted because the menu runs its own event loop and the emit
    // returns only when it closes. The timer fires inside that loop, waits for the popup and works
    // it from there.
    QTimer::singleShot(0, [&] {
        waitUntil([&] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != nullptr) {
            auto* copy = menu->findChild<QAction*>(QStringLiteral("apiCopyFieldName"));
            if (copy != nullptr) {
                copy->trigger();
                copied = true;
            }
            // Ends the menu's loop. Triggering the action from code does not close the menu, so
            // without this the emit below would not return.
            menu->close();
        }
    });
    // Emitted by hand at a point inside the row, in place of a right click.
    Q_EMIT row->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(copied);
    EXPECT_EQ(QApplication::clipboard()->text(), first.name) << "the name, not the signature " << first.signature.toStdString();

    // A failed fetch: the notice, the old list kept under it.
    ApiRequest broken = session->request();
    // The address is swapped for one that answers with status 500, while the schema fetched before
    // stays in the session.
    broken.url = servers_.url(QStringLiteral("http"), QStringLiteral("/status/500"));
    session->setRequest(broken);
    QTest::mouseClick(fetch, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !session->isFetchingSchema(); }));
    auto* failure = editor.findChild<ApiNotice*>(QStringLiteral("apiSchemaFailure"));
    EXPECT_TRUE(failure->isVisibleTo(&editor));
    EXPECT_FALSE(failure->message().isEmpty());
    EXPECT_EQ(shownFields(), all);
    savePanesShot(&editor, QStringLiteral("api-graphql-schema-failure.png"));
}

TEST_F(ApiRequestPanesTest, TheServersGraphQLErrorsAreListedAndCounted) {
    auto session = makeSession(ApiProtocolKind::graphQL, servers_.url(QStringLiteral("http"), QStringLiteral("/graphql")));
    ApiRequest request = session->request();
    // The query provokes an error through the field broken and carries markup in an argument, so
    // text echoed from it could contain tags.
    request.graphQL.query = QStringLiteral("{ broken hello(name: \"<b>x</b>\") }");
    session->setRequest(request);
    // Built before sending, so the errors must reach a view that is already open.
    ApiResponseView view(*session);
    view.resize(820, 520);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    sendAndWait(*session);
    ASSERT_GE(session->graphQLErrors().size(), 1U);
    auto* count = view.findChild<QLabel*>(QStringLiteral("apiGraphQLErrorCount"));
    ASSERT_TRUE(waitUntil([&] { return count->isVisibleTo(&view); }));
    EXPECT_EQ(count->text(), QStringLiteral("GraphQL errors: ") + QString::number(session->graphQLErrors().size()));
    QWidget* box = view.findChild<QWidget*>(QStringLiteral("apiGraphQLErrors"));
    EXPECT_TRUE(box->isVisibleTo(&view));
    QStringList messages;
    for (QLabel* label : box->findChildren<QLabel*>(QStringLiteral("apiGraphQLErrorMessage"))) {
        messages << label->text();
        // QLabel guesses the format by default and would render a message containing tags as rich
        // text. Plain text shows the server's words as they came.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // Qt counts in a signed type and the standard containers in an unsigned one; the cast keeps
    // the comparison free of mixed signs. Equal sizes also make front() valid on both lists below,
    // as at least one error was asserted above.
    ASSERT_EQ(messages.size(), static_cast<qsizetype>(session->graphQLErrors().size()));
    EXPECT_EQ(messages.front(), session->graphQLErrors().front().message);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("broken on purpose")));
    auto* where = box->findChild<QLabel*>(QStringLiteral("apiGraphQLErrorWhere"));
    ASSERT_NE(where, nullptr);
    EXPECT_TRUE(where->text().startsWith(QStringLiteral("path: "))) << where->text().toStdString();
    EXPECT_TRUE(where->text().contains(QStringLiteral(" · line:column "))) << where->text().toStdString();
    savePanesShot(&view, QStringLiteral("api-graphql-errors.png"));
}

// Switching a tab's kind changes its panes, so an HTTP tab turned GraphQL offers the query.
TEST_F(ApiRequestPanesTest, TheEditorsPanesAreThoseOfTheKind) {
    // Nothing is sent in this test, so no server has to listen at this address.
    auto session = makeSession(ApiProtocolKind::http, QStringLiteral("http://127.0.0.1:9/"));
    // Set before the editor is built: schema belongs to GraphQL, so an HTTP editor finds a stored
    // pane that it does not have.
    session->setEditorPane(ApiEditorPane::schema);
    ApiRequestEditor http(*session);
    EXPECT_EQ(http.activePane(), ApiEditorPane::params) << "a pane the kind lacks shows the first";
    auto* tabs = http.findChild<QTabBar*>(QStringLiteral("apiEditorPanes"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Counters: rows switched on with a key or a value, white space included.
    ApiRequest request = session->request();
    request.headers = {ApiKeyValue::make(QStringLiteral("A"), QString()), ApiKeyValue::make(QString(), QStringLiteral(" ")),
                       ApiKeyValue::make(QString(), QString()), ApiKeyValue::make(QStringLiteral("B"), QStringLiteral("2"))};
    // Leaves two rows that count: A with no value, and the row whose value is a single space. The
    // third is empty on both sides and the fourth is switched off, hence the badge of 2.
    request.headers[3].enabled = false;
    session->setRequest(request);
    auto* strip = qobject_cast<ApiTabStrip*>(tabs);
    ASSERT_NE(strip, nullptr);
    // The number is kept apart from the title, so the tab's text stays "Headers" while the badge
    // holds the 2.
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Headers"));
    EXPECT_EQ(strip->badge(1), 2);
    EXPECT_TRUE(strip->showsBadge(1));
    EXPECT_EQ(strip->badge(0), 0) << "params count, none active";
    // A count of zero hides the badge instead of showing a 0.
    EXPECT_FALSE(strip->showsBadge(0));
}

}  // namespace
}  // namespace brimvale
