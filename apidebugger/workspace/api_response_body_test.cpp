/*
 * Drives the response view through its real widgets, from a send to what the clipboard, the labels
 * or a saved file then hold. The fixture answers from a fake client with one fixed body, while the
 * standalone tests run local test servers with the real HTTP client. Before a test looks at the
 * view it waits until the session has stopped sending and has a formatted body, since the widgets
 * are filled from both results.
 */
#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_segmented_picker.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/engine/testing/qt_print.h"
#include "apidebugger/workspace/api_response_view.h"
#include "platform/http/fake_http_client.h"
#include "platform/http/http_transfer.h"
#include "testing/support/api_test_servers.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Does nothing unless BRIMVALE_SCREENSHOT_DIR is set, so an ordinary run writes no pictures.
// Posted and pending events run first, so that layout changes the test has just caused are in the
// grab. A failed save is ignored.
void saveBodyShot(QWidget* widget, const QString& name) {
    if (const QByteArray shot = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !shot.isEmpty()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        widget->grab().save(QDir(QString::fromLocal8Bit(shot)).filePath(name));
    }
}

// Looks once and does not wait, so a test can also poll it for the dialog's disappearance.
// Visibility is checked because a dialog deleted on close stays among the top-level widgets until
// its deferred deletion runs.
QFileDialog* shownSaveDialogIfAny() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget);
            dialog != nullptr && dialog->isVisible() && dialog->objectName() == QStringLiteral("apiSaveDialog")) {
            return dialog;
        }
    }
    return nullptr;
}

// Polls with the same conditions until the dialog is up. The result is null when the wait ends
// without one, so callers assert on it before use.
QFileDialog* shownSaveDialog() {
    QFileDialog* found = nullptr;
    waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget);
                dialog != nullptr && dialog->isVisible() && dialog->objectName() == QStringLiteral("apiSaveDialog")) {
                found = dialog;
            }
        }
        return found != nullptr;
    });
    return found;
}

// A session answered by a fake client with one fixed response.
struct FakeResponse {
    QByteArray body;
    QByteArray contentType;
};

// Owns one session and the view on it. The view keeps a reference to the session, so the session
// has to outlive it.
class ApiResponseBodyTest : public ::testing::Test {
protected:
    // A dialog drawn by the platform could not be found among the widgets and driven from here.
    static void SetUpTestSuite() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    // Builds a new session and view, sends once and returns when the formatted body is there, so a
    // test can check the widgets straight away.
    void answerWith(const FakeResponse& response) {
        auto client = std::make_shared<FakeHttpClient>([response](const HttpTransferRequest&) {
            FakeHttpClient::Answer answer;
            answer.head.statusCode = 200;
            // An empty contentType leaves the header out altogether, rather than sending it
            // without a value.
            if (!response.contentType.isEmpty()) {
                answer.head.headers = {{"Content-Type", response.contentType}};
            }
            answer.chunks = {response.body};
            return answer;
        });
        ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
        // The handler above ignores the request it is given, so this address has no part in the
        // answer.
        request.url = QStringLiteral("http://127.0.0.1:9/files/report");
        session_ = std::make_unique<ApiRequestSession>(request, ApiSessionConfiguration{client}, ApiGrpcurlLocator{});
        view_ = std::make_unique<ApiResponseView>(*session_);
        view_->resize(820, 520);
        view_->show();
        // The mouse clicks and grabs that follow need a window that is laid out and on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        session_->send();
        // The end of sending is not enough: until the formatted body is set, showBody() shows only
        // its "Formatting…" page.
        ASSERT_TRUE(waitUntil([&] { return !session_->isSending() && session_->formatted().has_value(); }));
    }

    // The view goes first because it refers to the session. The copy test also calls this between
    // its cases; a further call on empty pointers does nothing.
    void TearDown() override {
        view_.reset();
        session_.reset();
    }

    // Null when the view has no button of that object name.
    QPushButton* button(const char* name) { return view_->findChild<QPushButton*>(QString::fromLatin1(name)); }

    std::unique_ptr<ApiRequestSession> session_;
    std::unique_ptr<ApiResponseView> view_;
    QTemporaryDir dir_;
};

// Which text Copy puts on the clipboard for each kind of body and presentation.
TEST_F(ApiResponseBodyTest, CopyTakesThePrettyTextOnlyWhenItIsWholeElseTheDecodedBody) {
    struct Case {
        const char* name;
        FakeResponse response;
        ApiBodyPresentation presentation;
        QString expected;
    };
    // Byte 0xE9 is é in ISO-8859-1 but is not valid UTF-8 by itself, so reading the body as UTF-8
    // would not give the expected text. The length is given because the array is built from raw
    // bytes.
    const QByteArray latin1("caf\xe9", 4);
    // The last case begins with a zero byte; its explicit length of 6 keeps that byte from ending
    // the array. It asks for Pretty and still expects the decoded bytes.
    const Case cases[] = {
        {"pretty json", {"{\"a\":[1]}", "application/json"}, ApiBodyPresentation::pretty,
         QStringLiteral("{\n  \"a\": [\n    1\n  ]\n}")},
        {"raw json", {"{\"a\":[1]}", "application/json"}, ApiBodyPresentation::raw, QStringLiteral("{\"a\":[1]}")},
        {"charset of the header", {latin1, "text/plain; charset=iso-8859-1"}, ApiBodyPresentation::raw,
         QStringLiteral("café")},
        {"binary that decodes", {QByteArray("\x00\x01text", 6), "application/octet-stream"},
         ApiBodyPresentation::pretty, QString::fromUtf8(QByteArray("\x00\x01text", 6))},
    };
    for (const Case& c : cases) {
        answerWith(c.response);
        session_->setBodyPresentation(c.presentation);
        // A known text goes in first, so that a click that copies nothing shows up as "before"
        // instead of passing on an earlier case's text.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(button("apiCopyBody"), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text(), c.expected) << c.name;
        // answerWith() replaces the session before the view, which would leave the old view with a
        // reference to a destroyed session, so both are dropped here in the right order.
        TearDown();
    }

    // Binary that does not decode as text: the hex preview the session made.
    answerWith({QByteArray("\xff\xfe\xfd\x80\x81", 5), "application/octet-stream"});
    // Byte 0xFF never occurs in UTF-8. With no decoded text, copyBody() falls back to the
    // session's raw text.
    QTest::mouseClick(button("apiCopyBody"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), session_->formatted()->raw);
    EXPECT_FALSE(session_->formatted()->raw.isEmpty());
    auto* note = view_->findChild<QLabel*>(QStringLiteral("apiResponseBodyNote"));
    EXPECT_TRUE(note->isVisibleTo(view_.get()));
    EXPECT_EQ(note->text(), QStringLiteral("Binary data is shown as a hex preview. Save the response to keep the full body."));
}

TEST_F(ApiResponseBodyTest, AnImageOffersPreviewWithoutTheSearchBarAndCopiesTheImage) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    // The picture is encoded in memory through the buffer, which writes straight into png, so the
    // fake body is a real PNG file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    answerWith({png, "image/png"});
    // Without a decoded image showBody() hides the Preview segment and does not show the picture
    // page.
    ASSERT_TRUE(session_->previewImage().has_value());
    auto* presentation = view_->findChild<ApiSegmentedPicker*>(QStringLiteral("apiBodyPresentation"));
    ASSERT_NE(presentation, nullptr);
    // Index 2 is Preview: the view casts the segment's index straight to ApiBodyPresentation.
    // Emitting the signal stands in for a click on the segment.
    Q_EMIT presentation->activated(2);
    EXPECT_EQ(session_->bodyPresentation(), ApiBodyPresentation::preview);
    auto* search = view_->findChild<QLineEdit*>(QStringLiteral("apiResponseSearch"));
    EXPECT_FALSE(search->isVisibleTo(view_.get()));
    EXPECT_TRUE(view_->findChild<QWidget*>(QStringLiteral("apiImagePreview"))->isVisibleTo(view_.get()));
    saveBodyShot(view_.get(), QStringLiteral("api-response-image.png"));
    QTest::mouseClick(button("apiCopyBody"), Qt::LeftButton);
    // One pixel of the flat fill is enough. PNG is lossless, so the colour must come back as
    // exactly 10, 120, 200.
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(5, 5), QColor(10, 120, 200));
    // Back to the text: the search bar returns.
    Q_EMIT presentation->activated(0);
    EXPECT_TRUE(search->isVisibleTo(view_.get()));
}

// Copy and Save follow the size of the body alone, so a 200 answer with a content type but no
// bytes turns both off.
TEST_F(ApiResponseBodyTest, AnEmptyBodyDisablesCopyAndSave) {
    answerWith({QByteArray(), "text/plain"});
    EXPECT_FALSE(button("apiCopyBody")->isEnabled());
    EXPECT_FALSE(button("apiSaveBody")->isEnabled());
    EXPECT_TRUE(view_->findChild<QLabel*>(QStringLiteral("apiResponseNoBody"))->isVisibleTo(view_.get()));
}

// Calls saveBodyTo() directly, past the dialog, with a folder that does not exist. The write fails
// in the background, and its message has to name the path.
TEST_F(ApiResponseBodyTest, AFailedSaveShowsWhyInAMessageBox) {
    answerWith({"{\"a\":1}", "application/json"});
    QSignalSpy failed(view_.get(), &ApiResponseView::bodySaveFailed);
    view_->saveBodyTo(dir_.filePath(QStringLiteral("no-such-folder/out.json")));
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("no-such-folder"))) << failed.at(0).at(0).toString().toStdString();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box != nullptr;
    }));
    EXPECT_EQ(box->objectName(), QStringLiteral("apiSaveFailure"));
    // The message contains a path, which must be shown as it is and not read as markup.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    box->close();
}

// Save writes the body as it arrived: the same bytes curl -o writes for the same address.
// What the engine could not do as usual is said over the body: a body cut short in its gzip
// data shows the part that arrived, a redirect without an address shows the redirect itself.
TEST(ApiResponseNotesTest, ThePartOfACutBodyAndAnUnfollowedRedirectSayWhy) {
    testing::ApiTestServers servers;
    struct Case {
        const char* path;
        const char* label;
        const char* startsWith;
    };
    // The notes land in different labels. A body with some text keeps the viewer, with the note
    // under it; an empty body replaces the viewer with the no-body label.
    const Case cases[] = {
        {"/gzipcut", "apiResponseBodyNote", "The response ended in the middle of its gzip data."},
        {"/emptyloc", "apiResponseNoBody", "The server answered 302 without a new address"},
    };
    for (const Case& c : cases) {
        ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
        request.url = servers.url("fault", c.path);
        // Declared before the view, so that it is destroyed after it.
        ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
        ApiResponseView view(session);
        view.resize(820, 520);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        session.send();
        ASSERT_TRUE(waitUntil([&] { return !session.isSending() && session.formatted().has_value(); }));
        auto* label = view.findChild<QLabel*>(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisibleTo(&view)) << c.path;
        // Only the start is compared, because showBody() puts the no-body sentence after the note
        // when the body is empty.
        EXPECT_TRUE(label->text().startsWith(QString::fromUtf8(c.startsWith))) << label->text().toStdString();
        // The slash cannot be part of a file name: "/gzipcut" gives notes-gzipcut.png.
        saveBodyShot(&view,
                     QStringLiteral("notes%1.png").arg(QString::fromLatin1(c.path).replace(u'/', u'-')));
    }
}

TEST(ApiResponseSaveTest, SaveWritesTheBodyCurlWritesForTheSameAddress) {
    // Set here too, since this test does not use the fixture.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    testing::TemporaryHome home;  // the settings that keep the last folder
    testing::ApiTestServers servers;
    QTemporaryDir dir;
    ApiRequest request = ApiRequest::make(ApiProtocolKind::http);
    // 3 MiB: past the 2,000,000 units the viewer shows, so the shown text is cut but the file not.
    request.url = servers.url(QStringLiteral("http"), QStringLiteral("/bytes/3145728"));
    ApiRequestSession session(request, ApiSessionConfiguration{makeHttpClient()}, ApiGrpcurlLocator{});
    ApiResponseView view(session);
    view.resize(820, 520);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    session.send();
    ASSERT_TRUE(waitUntil([&] { return !session.isSending() && session.formatted().has_value(); }));
    // A failed transfer could leave a shorter body, and the comparison with curl would then say
    // little about saving.
    ASSERT_FALSE(session.failure().has_value());

    QSignalSpy saved(&view, &ApiResponseView::bodySaved);
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("apiSaveBody")), Qt::LeftButton);
    QFileDialog* dialog = shownSaveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->selectedFiles().value(0).isEmpty());
    const QString target = dir.filePath(QStringLiteral("saved.bin"));
    dialog->setDirectory(dir.path());
    dialog->selectFile(target);
    // The dialog reads its folder in the background; accept once it names the file in full.
    ASSERT_TRUE(waitUntil([&] { return dialog->selectedFiles() == QStringList{target}; }));
    // Taken once the file is chosen: grabbing the dialog earlier lets its first folder's reading
    // put the proposed name back over the choice.
    saveBodyShot(dialog, QStringLiteral("api-response-save-dialog.png"));
    // accept() is protected in QFileDialog, so it is called through the meta-object. The direct
    // connection runs it before the next line.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    // bodySaved is emitted after the background write has ended, so the file is complete when it
    // is read below.
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));

    // The next save starts in the folder chosen this time, not in the working folder.
    ASSERT_TRUE(waitUntil([&] { return shownSaveDialogIfAny() == nullptr; }));
    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("apiSaveBody")), Qt::LeftButton);
    QFileDialog* again = shownSaveDialog();
    ASSERT_NE(again, nullptr);
    // Both paths are cleaned so that a doubled or trailing separator does not count as a
    // difference.
    EXPECT_EQ(QDir::cleanPath(again->directory().absolutePath()), QDir::cleanPath(dir.path()));
    again->reject();

    const QString byCurl = dir.filePath(QStringLiteral("curl.bin"));
    QProcess curl;
    // The --noproxy "*" option keeps a proxy set in the environment from coming between curl and
    // the local server.
    curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                                        QStringLiteral("-o"), byCurl, request.url});
    ASSERT_TRUE(curl.waitForFinished(60000));
    ASSERT_EQ(curl.exitCode(), 0);
    QFile mine(target);
    QFile theirs(byCurl);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
    const QByteArray written = mine.readAll();
    // The size is checked by itself, so two files cut at the same place would not pass as equal.
    EXPECT_EQ(written.size(), 3145728);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 3 MiB each.
    EXPECT_TRUE(written == theirs.readAll());
}

}  // namespace
}  // namespace brimvale
