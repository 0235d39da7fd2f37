#include "foundation/keyboard/paste_of_an_empty_clipboard.h"

#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

using testing::waitUntil;

// Qt's editors end the process on a paste of a clipboard nobody owns (on X11, what a session
// has before anything is copied, and after the owner quits): clear() gives it up to nobody.
class PasteOfAnEmptyClipboardTest : public ::testing::Test {
protected:
    template <typename Editor>
    std::unique_ptr<Editor> shownEditor() {
        auto editor = std::make_unique<Editor>();
        editor->setPlainText(QStringLiteral("kept"));
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        editor->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(waitUntil([&] { return editor->hasFocus(); }));
        editor->moveCursor(QTextCursor::End);
        return editor;
    }

    PasteOfAnEmptyClipboard rule_;
};

template <typename Editor>
void pastesNothingFromAnEmptyClipboardAndTheCopiedTextOnceThereIsSome(PasteOfAnEmptyClipboardTest& test,
                                                                      std::unique_ptr<Editor> editor) {
    QGuiApplication::clipboard()->clear();
    // Typed now, and given later through the posted-event queue, as held keys are given.
    QTest::keyClick(editor.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor.get(), Qt::Key_Insert, Qt::ShiftModifier);
    QCoreApplication::postEvent(editor.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier));
    QCoreApplication::processEvents();
    if (QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        QTest::mouseClick(editor->viewport(), Qt::MiddleButton, Qt::NoModifier, QPoint(5, 5));
    }
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("kept"));
    // A clipboard that holds text still pastes it.
    QGuiApplication::clipboard()->setText(QStringLiteral(" and pasted"));
    ASSERT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == QStringLiteral(" and pasted"); }));
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("kept and pasted"));
    (void)test;
}

TEST_F(PasteOfAnEmptyClipboardTest, APlainTextEditorPastesNothingFromAClipboardNobodyOwns) {
    pastesNothingFromAnEmptyClipboardAndTheCopiedTextOnceThereIsSome(*this, shownEditor<QPlainTextEdit>());
}

TEST_F(PasteOfAnEmptyClipboardTest, ARichTextEditorPastesNothingFromAClipboardNobodyOwns) {
    pastesNothingFromAnEmptyClipboardAndTheCopiedTextOnceThereIsSome(*this, shownEditor<QTextEdit>());
}

}  // namespace
}  // namespace brimvale
