/*
 * Keeps a plain text widget in step with a text bound from outside, in both directions. Typing
 * arrives through textChanged and composition through inputMethodEvent, and both lead to report,
 * which emits the document's text with the open composition spliced in. The other way,
 * setBoundText writes the document with the editor's signals blocked, so an applied value is not
 * reported back. preedit_ is the state they share: while it holds text, setBoundText does nothing
 * and commitComposition has something to commit.
 */
#include "translation/translation_editor.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>

#include <algorithm>

namespace brimvale {

TranslationEditor::TranslationEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("translationSourceEditor"));
    setAccessibleName(Localizer::tr("Original"));
    setUndoRedoEnabled(true);
    // A text field, not a code editor: Tab and Shift+Tab move on, every time.
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFont(tasksFont(21));
    document()->setDocumentMargin(0);
    setViewportMargins(0, 8, 0, 8);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    applyColors();
    connect(this, &QPlainTextEdit::textChanged, this, &TranslationEditor::report);
}

QString TranslationEditor::visibleText() const {
    QString text = toPlainText();
    if (!preedit_.isEmpty()) {
        const QTextCursor cursor = textCursor();
        // The document does not contain the composition, so it is inserted into a copy: "ab" with
        // the cursor at 2 and "ni" being composed gives "abni".
        text.insert(std::clamp<qsizetype>(cursor.position(), 0, text.size()), preedit_);
    }
    return text;
}

void TranslationEditor::setBoundText(const QString& text) {
    // A text that was reported and then handed back stops here; replacing it would empty the undo
    // history after every keystroke.
    if (!preedit_.isEmpty() || text == visibleText()) {
        return;
    }
    const int previous = textCursor().selectionStart();
    const QSignalBlocker quiet(this);
    setPlainText(text);
    QTextCursor cursor = textCursor();
    // A selection collapses to its start. With the cursor at 3, a new text of 6 characters keeps
    // 3, and an empty one gives 0.
    cursor.setPosition(std::min(previous, static_cast<int>(text.size())));
    setTextCursor(cursor);
    document()->clearUndoRedoStacks();
}

void TranslationEditor::setPasteRequest(int request) {
    if (!pasteRequest_) {
        pasteRequest_ = request;
        return;
    }
    // Only equality is tested, so a counter that goes back to a lower value pastes too.
    if (*pasteRequest_ == request) {
        return;
    }
    pasteRequest_ = request;
    setFocus(Qt::OtherFocusReason);
    paste();
}

void TranslationEditor::commitComposition() {
    if (preedit_.isEmpty()) {
        return;
    }
    // The input method serves the focused widget, so it is asked only when that is this editor.
    if (hasFocus()) {
        QGuiApplication::inputMethod()->commit();
    }
    // Without an input method that answers, the composition is committed here as it stands.
    if (!preedit_.isEmpty()) {
        // The event carries a commit string and no preedit, so the base class inserts the text and
        // the override then clears preedit_.
        QInputMethodEvent commit;
        commit.setCommitString(preedit_);
        inputMethodEvent(&commit);
    }
}

bool TranslationEditor::event(QEvent* event) {
    // Ctrl+Return belongs to the page's translate shortcut, not to the text.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier)) {
            // Ignored, the key stays available to shortcuts; returning here keeps the base class
            // from claiming it.
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void TranslationEditor::inputMethodEvent(QInputMethodEvent* event) {
    QPlainTextEdit::inputMethodEvent(event);
    const QString preedit = event->preeditString();
    if (preedit != preedit_) {
        preedit_ = preedit;
        report();
    }
}

void TranslationEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        applyColors();
    }
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(Localizer::tr("Original"));
    }
}

void TranslationEditor::report() {
    Q_EMIT visibleTextChanged(visibleText());
}

void TranslationEditor::applyColors() {
    QPalette colors = palette();
    const QColor text = tasksPrimaryText.resolved();
    // setPalette raises another PaletteChange, which comes back here through changeEvent; this
    // return ends the loop.
    if (colors.color(QPalette::Text) == text) {
        return;
    }
    colors.setColor(QPalette::Text, text);
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Window, Qt::transparent);
    setPalette(colors);
}

std::optional<QString> TranslationEditorActions::commitText() const {
    if (!editor) {
        return std::nullopt;
    }
    editor->commitComposition();
    return editor->visibleText();
}

}  // namespace brimvale
