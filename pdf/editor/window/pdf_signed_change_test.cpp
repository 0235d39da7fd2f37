/*
 * Checks that changing a signed PDF asks for consent first, through the editor window and its
 * rotate button. The fixture swaps the controller's shared dialog hooks for ones that count and
 * answer without blocking, and puts the saved ones back afterwards. Two tests use these fakes to
 * compare a signed document with an unsigned one. The last brings the real alert back and answers
 * it from a timer while the alert runs its own event loop.
 */
#include "pdf/editor/window/pdf_editor_window_controller.h"

#include "pdf/bridge/document_facts.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolButton>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <string>

namespace brimvale {
namespace {

using Answer = PDFEditorWindowController::CloseAnswer;

// A cairo page given a signature field whose value holds a signed byte range, as a signing
// program leaves it (the signature itself is not checked by anything here).
QString signedPdf(const QString& folder) {
    const QString plain = testing::makeTextPagesPdf(folder, 2, QStringLiteral("plain.pdf"));
    const QString path = QDir(folder).filePath(QStringLiteral("signed.pdf"));
    QPDF pdf;
    pdf.processFile(plain.toStdString().c_str());
    auto page = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getObjectHandle();
    // The form field and its widget annotation are one dictionary. It is made an indirect object
    // so that the page's annotations and the form's field list below refer to the same object
    // instead of each holding a copy.
    auto field = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /FT /Sig /T (Signature1) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132"
        " /V << /Type /Sig /Filter /Adobe.PPKLite /ByteRange [0 100 200 300] /Contents <00> >> >>"));
    field.replaceKey("/P", page);
    auto annots = QPDFObjectHandle::newArray();
    annots.appendItem(field);
    page.replaceKey("/Annots", annots);
    auto fields = QPDFObjectHandle::newArray();
    fields.appendItem(field);
    auto form = QPDFObjectHandle::newDictionary();
    form.replaceKey("/Fields", fields);
    form.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));
    pdf.getRoot().replaceKey("/AcroForm", form);
    // The writer keeps the file name it is given until it writes.
    const std::string file = path.toStdString();
    QPDFWriter writer(pdf, file.c_str());
    writer.write();
    return path;
}

class PDFSignedChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are shared by all controllers in the process, so what is replaced here would
        // leak into later tests if TearDown did not restore it.
        saved_ = PDFEditorWindowController::dialogs();
        auto& dialogs = PDFEditorWindowController::dialogs();
        dialogs.askToSave = [](QWidget*, const QString&) { return Answer::discard; };
        dialogs.showError = [this](QWidget*, const QString& message) { errors_.append(message); };
        dialogs.confirmSignedChange = [this](QWidget*) {
            ++asked_;
            return answer_;
        };
    }
    void TearDown() override {
        // Relies on a closing window taking its controller out of the list; the discard answer
        // from SetUp lets a changed document close without a question.
        while (!PDFEditorWindowController::openControllers().empty()) {
            PDFEditorWindowController::openControllers().front()->window().close();
        }
        // No event loop runs between tests, so objects waiting in deleteLater are deleted here by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PDFEditorWindowController::dialogs() = saved_;
    }
    PDFEditorWindowController& open(const QString& path) {
        PDFEditorWindowController::open(path);
        return *PDFEditorWindowController::openControllers().back();
    }
    // Rotates through the page grid's own button, so the grid is opened first and closed again
    // after. Running the pending deletions in between keeps findChild from returning a button of
    // an earlier grid that is only waiting to be deleted.
    static void rotate(PDFEditorWindowController& controller) {
        controller.model().togglePageGrid();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controller.window().findChild<QToolButton*>(QStringLiteral("rotate"))->click();
        controller.model().togglePageGrid();
    }

    testing::TemporaryHome home_;
    QTemporaryDir folder_;
    PDFEditorWindowController::Dialogs saved_;
    QStringList errors_;
    int asked_ = 0;
    // What the fake consent dialog returns; false declines the change.
    bool answer_ = false;
};

TEST_F(PDFSignedChangeTest, TheFirstChangeOfASignedDocumentIsAskedAboutOnce) {
    const QString path = signedPdf(folder_.path());
    // Makes sure the made-up file counts as signed, since the counts below would mean little
    // otherwise.
    ASSERT_TRUE(readDocumentFacts(testing::readFile(path)).signedFields);
    auto& controller = open(path);
    const QByteArray before = controller.model().snapshot().data;

    rotate(controller);
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(controller.model().snapshot().data, before) << "declined: nothing changed";
    EXPECT_FALSE(controller.model().canUndo());
    EXPECT_FALSE(controller.model().error()) << "declining is not a failure";

    // A declined question is not remembered, so the next try asks again and the count goes to 2.
    // Once accepted, the third rotation goes through with the count still at 2.
    answer_ = true;
    rotate(controller);
    EXPECT_EQ(asked_, 2);
    EXPECT_TRUE(controller.model().canUndo());
    rotate(controller);
    EXPECT_EQ(asked_, 2) << "asked only before the first change";
    EXPECT_EQ(controller.model().undoCount(), 2);
    EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(PDFSignedChangeTest, AnUnsignedDocumentChangesWithoutAsking) {
    auto& controller = open(testing::makeTextPagesPdf(folder_.path(), 2));
    rotate(controller);
    EXPECT_EQ(asked_, 0);
    EXPECT_TRUE(controller.model().canUndo());
}

// The real alert: its sentence and buttons, answered with Escape, which keeps the document.
TEST_F(PDFSignedChangeTest, TheAlertSaysWhatSavingDoesAndEscapeKeepsTheDocument) {
    // Puts the real dialog back in place of the fake from SetUp.
    PDFEditorWindowController::dialogs().confirmSignedChange = saved_.confirmSignedChange;
    auto& controller = open(signedPdf(folder_.path()));
    QString shown;
    QStringList buttons;
    QTimer poll;
    poll.setInterval(10);
    // The alert blocks inside rotate until it is answered, so the answer has to come from a timer
    // started beforehand. It fires every 10 ms and returns early until a message box is the
    // visible modal window.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Stopped first, so that no later tick handles the box a second time.
        poll.stop();
        shown = box->text();
        for (auto* button : box->buttons()) {
            buttons.append(button->text());
        }
        testing::keepScreenshot(box->grab().toImage(), QStringLiteral("pdf-signed-change-alert"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start();
    const QByteArray before = controller.model().snapshot().data;
    rotate(controller);
    EXPECT_EQ(shown, QStringLiteral("This PDF is signed. Saving a change invalidates its signatures."));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Change Anyway")));
    EXPECT_EQ(controller.model().snapshot().data, before);
}

}  // namespace
}  // namespace brimvale
