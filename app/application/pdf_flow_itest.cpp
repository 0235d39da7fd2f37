// The PDF editor's whole road in the real application: this process is the application as main
// makes it (the shell with its sign-in gate, signed in to the stand-in service, listening as the
// single instance), and a second start of the real `brimvale` executable hands it a PDF written by
// cairo. In the editor window that opens, a line is highlighted, a note, ink and a signature are
// added, a reportlab form is appended and filled, a run of original text is edited, pages are
// inserted, turned, moved and deleted, more changes than the history keeps are undone and redone
// with the keyboard, and the document is saved; outside programs then read the file.
#include "app/application/lattenmoor_app.h"
#include "app/application/lattenmoor_app_delegate.h"
#include "app/instance/single_instance.h"

#include "account/api/account_api.h"
#include "account/api/account_environment.h"
#include "account/session/account_session.h"
#include "account/session/stored_account_reset.h"
#include "core/run_sync.h"
#include "foundation/secure_storage/credential_vault.h"
#include "pdf/bridge/page_layout.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_choice_popover.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_editor_window_controller.h"
#include "pdf/editor/window/pdf_file_order_sheet.h"
#include "pdf/editor/window/pdf_page_grid.h"
#include "pdf/editor/window/pdf_text_popover.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_window_driver.h"
#include "pdf/testsupport/pdf_words.h"
#include "platform/appearance/portal_color_scheme_source.h"
#include "platform/keychain/keychain.h"
#include "testing/standin/process_stand_in.h"
#include "testing/standin/standin_service.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

using testing::PDFWindowDriver;
using testing::ProcessStandIn;
using testing::StandInServer;
using testing::StandInService;
using testing::waitUntil;

constexpr std::chrono::seconds kPatience{60};

class PDFFlowInTheApplication : public ::testing::Test {
protected:
    // The stand-in on loopback, made the process's service the way scripts/run does it, before
    // anything reads the environment.
    static void SetUpTestSuite() {
        standIn_ = new ProcessStandIn;
        server_ = &standIn_->server();
        service_ = &standIn_->service();
    }
    static void TearDownTestSuite() {
        delete standIn_;
    }

    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "needs the keyring fixture";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs a display";
        ASSERT_EQ(AccountEnvironment::current().originText(), server_->origin());
        saved_ = PDFEditorWindowController::dialogs();
        PDFEditorWindowController::dialogs().showError = [this](QWidget*, const QString& message) {
            errors_.append(message);
        };
    }
    void TearDown() override {
        PDFEditorWindowController::dialogs().askToSave = [](QWidget*, const QString&) {
            return PDFEditorWindowController::CloseAnswer::discard;
        };
        while (!PDFEditorWindowController::openControllers().empty()) {
            PDFEditorWindowController::openControllers().front()->window().close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PDFEditorWindowController::dialogs() = saved_;
        // Calls the shell left running (heartbeat, update check) end while the service answers.
        waitUntil([] { return AccountAPI::callsInFlight() == 0; }, std::chrono::seconds(30));
    }

    // The application as main makes it: the shell with its gate, listening for later starts.
    void startApplication() {
        const auto keychain = Keychain::system();
        testing::forgetStoredAccount(*CredentialVault::over(keychain), AccountEnvironment::current());
        shell_ = std::make_unique<LattenmoorApp>(
            LifetimeFactories::shared(), ShellServices::shared(),
            std::make_unique<PortalColorSchemeSource>(QDBusConnection::sessionBus()),
            LattenmoorApp::Options{.signInGate = true});
        ASSERT_TRUE(instance_.listen());
        QObject::connect(&instance_, &SingleInstance::argumentsReceived, shell_.get(),
                         &LattenmoorApp::handOverArrived);
        shell_->launch();

        // Signed in with an e-mail code, as on the gate's login screen.
        AccountSession& account = AccountSession::shared();
        const QString email = QStringLiteral("ada@example.com");
        runSync(account.requestEmailCode(email, service_->issueVerificationToken()));
        ASSERT_TRUE(account.challenge().has_value()) << account.messageText().toStdString();
        const std::optional<QString> code = service_->lastCode(email);
        ASSERT_TRUE(code.has_value());
        runSync(account.verifyEmailCode(*code));
        ASSERT_TRUE(account.isSignedIn()) << account.messageText().toStdString();
    }

    // `brimvale` started again with `arguments`, as a file manager starts it; its exit code.
    static int secondStart(const QStringList& arguments) {
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(BRIMVALE_EXECUTABLE), arguments);
        if (!second.waitForStarted(10000)) {
            return -1;
        }
        if (!waitUntil([&] { return second.state() == QProcess::NotRunning; }, kPatience)) {
            second.kill();
            second.waitForFinished(5000);
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    void keep(PDFEditorWindowController& controller, const QString& name) {
        QApplication::processEvents();
        testing::keepScreenshot(
            controller.window().screen()->grabWindow(controller.window().winId()).toImage(), name);
    }

    static QToolButton* button(PDFEditorWindowController& controller, const QString& name) {
        auto* found = controller.view().findChild<QToolButton*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    static inline ProcessStandIn* standIn_ = nullptr;
    static inline StandInServer* server_ = nullptr;
    static inline StandInService* service_ = nullptr;

    testing::TemporaryHome home_;
    QTemporaryDir documents_;
    SingleInstance instance_;
    std::unique_ptr<LattenmoorApp> shell_;
    PDFEditorWindowController::Dialogs saved_;
    QStringList errors_;
};

TEST_F(PDFFlowInTheApplication, AHandedOverPDFIsEditedThroughTheWindowAndSaved) {
    const QString path = testing::makeTextPagesPdf(documents_.path(), 3, QStringLiteral("report.pdf"));
    const QString form = testing::makeFormPdf(documents_.path(), QStringLiteral("order.pdf"));
    const QByteArray original = testing::readFile(path);
    ASSERT_NO_FATAL_FAILURE(startApplication());

    // The second start hands the file over and leaves; the running application opens it.
    ASSERT_EQ(secondStart({path}), 0);
    ASSERT_TRUE(waitUntil([] { return !PDFEditorWindowController::openControllers().empty(); }, kPatience))
        << errors_.join(QLatin1Char('\n')).toStdString();
    auto& controller = *PDFEditorWindowController::openControllers().front();
    PDFEditorModel& model = controller.model();
    EXPECT_EQ(model.path(), path);
    // Within the display, so that the X server holds every pixel of it.
    controller.window().move(0, 0);
    controller.window().resize(1040, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.window()));
    controller.window().raise();
    controller.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.window()));
    QTest::qWait(50);
    PDFWindowDriver driver(controller.view());

    // The first page as the X server shows it, beside poppler's picture of it.
    {
        QApplication::processEvents();
        const QImage shot = controller.window().screen()->grabWindow(controller.window().winId()).toImage();
        testing::keepScreenshot(shot, QStringLiteral("pdf-app-flow-opened"));
        EXPECT_LT(driver.firstPageDifferenceFromPoppler(shot, path, documents_.path()), 4.0)
            << "mean difference per channel";
    }

    // Every state the document goes through, to compare undo and redo with.
    std::vector<QByteArray> states{model.snapshot().data};
    const auto changed = [&](const char* what) {
        QApplication::processEvents();
        EXPECT_EQ(model.undoCount(), std::min<int>(static_cast<int>(states.size()), 24)) << what;
        if (model.snapshot().data != states.back()) {
            states.push_back(model.snapshot().data);
        } else {
            ADD_FAILURE() << what << " changed nothing";
        }
    };

    // Markups on page 1: the first body line ("The quick brown fox …", baseline 150 points from
    // the top) highlighted by a drag, a note, a pen stroke and a signature.
    model.setTool(PDFEditorTool::highlight);
    driver.drag(driver.at(73, 146), driver.at(370, 146));
    changed("highlight");
    {
        const auto marked = BVPDFPageLayout(model.snapshot().data, 0).value().annotations;
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_GT(marked[0].rect.right(), 343) << "the whole line, its full stop included";
    }
    model.setTool(PDFEditorTool::note);
    driver.click(driver.at(450, 300));
    driver.typeInPopover(QStringLiteral("Check the figures"));
    changed("note");
    model.setTool(PDFEditorTool::pen);
    driver.drag(driver.at(100, 420), driver.at(260, 470));
    changed("ink");
    model.setMode(PDFEditorMode::sign);
    QApplication::processEvents();
    button(controller, QStringLiteral("tool-%1").arg(static_cast<int>(PDFEditorTool::sign)))->click();
    ASSERT_NO_FATAL_FAILURE(driver.drawSignature());
    ASSERT_EQ(model.tool(), PDFEditorTool::sign);
    driver.click(driver.at(300, 600));
    changed("signature");
    keep(controller, QStringLiteral("pdf-app-flow-marked"));

    // The second body line ("Pack my box with five dozen liquor jugs.") gets new text in its own
    // font, picked with the edit tool and typed in its popover.
    model.setMode(PDFEditorMode::edit);
    driver.click(driver.at(90, 164));
    auto* popover = PDFWindowDriver::shown<PDFTextPopover>();
    ASSERT_NE(popover, nullptr) << model.error().value_or(QString()).toStdString();
    auto* line = popover->findChild<QLineEdit*>(QStringLiteral("popoverText"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Pack my box with five dozen liquor jugs."));
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Pack my box with five jugs."));
    QTest::keyClick(line, Qt::Key_Return);
    changed("text run");
    keep(controller, QStringLiteral("pdf-app-flow-text-edited"));

    // The reportlab form appended through the page grid's sheet, then filled on its page.
    PDFEditorWindowController::dialogs().chooseFiles = [&form](QWidget*, bool) { return QStringList{form}; };
    button(controller, QStringLiteral("pagesButton"))->click();
    QApplication::processEvents();
    ASSERT_TRUE(model.showsPages());
    button(controller, QStringLiteral("appendFiles"))->click();
    auto* sheet = PDFWindowDriver::shown<PDFFileOrderSheet>();
    if (sheet == nullptr) {
        sheet = controller.view().findChild<PDFFileOrderSheet*>();
    }
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    sheet->findChild<QPushButton*>(QStringLiteral("addFiles"))->click();
    QApplication::processEvents();
    keep(controller, QStringLiteral("pdf-app-flow-append-sheet"));
    sheet->findChild<QPushButton*>(QStringLiteral("action"))->click();
    changed("append");
    ASSERT_EQ(model.document().pageCount, 4);
    EXPECT_EQ(model.selected(), PageSet{3});
    // A double click on the form's tile reads it.
    QTest::mouseDClick(controller.view().pageGrid().viewport(), Qt::LeftButton, {}, driver.tile(3));
    QApplication::processEvents();
    ASSERT_FALSE(model.showsPages());
    ASSERT_TRUE(waitUntil([&] {
        return driver.at(0, 0, 3).y() >= 0 && driver.at(0, 300, 3).y() < driver.viewport()->height();
    })) << "the form's page is shown";
    model.setMode(PDFEditorMode::sign);
    ASSERT_EQ(model.tool(), PDFEditorTool::fill);
    driver.click(driver.at(280, 792 - 683, 3));
    driver.typeInPopover(QStringLiteral("Ada Lovelace"));
    changed("text field");
    driver.click(driver.at(169, 792 - 643, 3));
    changed("check box");
    driver.click(driver.at(209, 792 - 603, 3));
    changed("radio button");
    driver.click(driver.at(240, 792 - 563, 3));
    auto* choice = PDFWindowDriver::shown<PDFChoiceController>();
    ASSERT_NE(choice, nullptr);
    choice->findChild<QAbstractButton*>(QStringLiteral("choice-2"))->click();
    changed("choice");
    keep(controller, QStringLiteral("pdf-app-flow-form-filled"));

    // Pages on the grid: a blank page after page 1, page 2 turned, the form moved to the front,
    // the blank page deleted. Order then: form, page 1, page 2 (turned), page 3.
    button(controller, QStringLiteral("pagesButton"))->click();
    QApplication::processEvents();
    PDFPageGrid& grid = controller.view().pageGrid();
    const auto selectTile = [&](int page) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, driver.tile(page));
        QApplication::processEvents();
        EXPECT_EQ(model.selected(), PageSet{page});
    };
    selectTile(0);
    button(controller, QStringLiteral("insertBlankPage"))->click();
    changed("insert");
    ASSERT_EQ(model.document().pageCount, 5);
    selectTile(2);
    button(controller, QStringLiteral("rotate"))->click();
    changed("rotate");
    selectTile(4);
    ASSERT_TRUE(driver.dropOnGrid(grid.dragID(), driver.tile(0)));
    changed("move");
    EXPECT_EQ(model.selected(), PageSet{0});
    selectTile(2);
    button(controller, QStringLiteral("delete"))->click();
    changed("delete");
    ASSERT_EQ(model.document().pageCount, 4);
    keep(controller, QStringLiteral("pdf-app-flow-pages"));

    // More changes than the history keeps: strokes on page 1 and page 3 turned once.
    button(controller, QStringLiteral("pagesButton"))->click();
    QApplication::processEvents();
    model.setMode(PDFEditorMode::annotate);
    model.setTool(PDFEditorTool::pen);
    model.selectPage(1, false, false);
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] {
        return driver.at(0, 0, 1).y() >= 0 && driver.at(0, 480, 1).y() < driver.viewport()->height();
    })) << "page 1 is shown";
    for (int stroke = 0; stroke < 11; ++stroke) {
        const double y = 380 + 8 * stroke;
        driver.drag(driver.at(350, y, 1), driver.at(500, y + 4, 1));
        changed("stroke");
    }
    button(controller, QStringLiteral("pagesButton"))->click();
    QApplication::processEvents();
    selectTile(3);
    button(controller, QStringLiteral("rotate"))->click();
    changed("rotate page 3");
    ASSERT_EQ(states.size(), 27u) << "26 changes";
    ASSERT_EQ(model.undoCount(), 24);

    // Undone with Ctrl+Z as far as the history reaches, and redone with Ctrl+Shift+Z.
    controller.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.window()));
    for (int step = 1; step <= 24; ++step) {
        QTest::keyClick(&controller.window(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(model.snapshot().data, states[states.size() - 1 - static_cast<size_t>(step)])
            << "undo " << step;
    }
    EXPECT_FALSE(model.canUndo());
    QTest::keyClick(&controller.window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.snapshot().data, states[2]) << "the two oldest changes are past the history";
    for (int step = 1; step <= 24; ++step) {
        QTest::keyClick(&controller.window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(model.snapshot().data, states[2 + static_cast<size_t>(step)]) << "redo " << step;
    }
    EXPECT_FALSE(model.canRedo());
    EXPECT_EQ(model.document().pageCount, 4);

    QTest::keyClick(&controller.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !model.hasUnsavedChanges(); }))
        << errors_.join(QLatin1Char('\n')).toStdString();
    keep(controller, QStringLiteral("pdf-app-flow-saved"));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
    const QByteArray saved = testing::readFile(path);
    EXPECT_EQ(saved, states.back());

    // The file as other programs read it.
    EXPECT_TRUE(testing::qpdfCheckPasses(path));
    const QByteArray info = testing::runTool(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains("Pages:           4")) << info.toStdString();
    EXPECT_EQ(testing::pageRotation(path, 0), 0);
    EXPECT_EQ(testing::pageRotation(path, 1), 0);
    EXPECT_EQ(testing::pageRotation(path, 2), 90);
    EXPECT_EQ(testing::pageRotation(path, 3), 90);

    // Page 1 (now second): the new text, not the old, and the next line where it was.
    const auto before = testing::popplerWords(original, documents_.path(), 0);
    const auto after = testing::popplerWords(saved, documents_.path(), 1);
    QStringList texts;
    for (const auto& word : after) {
        texts.append(word.text);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("jugs."))) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("dozen"))) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("liquor"))) << texts.join(' ').toStdString();
    for (const QString& word :
         {QStringLiteral("Pack"), QStringLiteral("Sphinx"), QStringLiteral("quartz,")}) {
        const QRectF was = testing::popplerWord(before, word).box;
        const QRectF is = testing::popplerWord(after, word).box;
        EXPECT_NEAR(was.left(), is.left(), 0.01) << word.toStdString();
        EXPECT_NEAR(was.bottom(), is.bottom(), 0.01) << word.toStdString();
    }

    // The annotations with their kinds and the note's text, and the fields' values.
    const QByteArray objects = testing::runTool(
        QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), path});
    EXPECT_EQ(objects.count("\"/Subtype\": \"/Highlight\""), 1);
    EXPECT_EQ(objects.count("\"/Subtype\": \"/Text\""), 1);
    EXPECT_EQ(objects.count("\"/Subtype\": \"/Ink\""), 1 + 1 + 11) << "pen, signature and strokes";
    EXPECT_EQ(objects.count("\"/Subtype\": \"/Widget\""), 6) << "the form's widgets came along";
    EXPECT_TRUE(objects.contains("\"/Contents\": \"u:Check the figures\""));
    const QMap<QString, QString> values = testing::formFieldValues(path);
    EXPECT_EQ(values.value(QStringLiteral("name")), QStringLiteral("u:Ada Lovelace"));
    EXPECT_EQ(values.value(QStringLiteral("agree")), QStringLiteral("/Yes"));
    EXPECT_EQ(values.value(QStringLiteral("size")), QStringLiteral("/large"));
    EXPECT_EQ(values.value(QStringLiteral("colour")), QStringLiteral("u:b"));
}

}  // namespace
}  // namespace brimvale
