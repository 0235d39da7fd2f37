#include "sharing/note/views/shared_note_editor.h"

#include "core/text_measures.h"

#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextCursor>

namespace brimvale {

SharedNoteEditor::SharedNoteEditor(SharedNoteSession* session, QWidget* parent)
    : QPlainTextEdit(parent), session_(session) {
    setObjectName(QStringLiteral("sharedNoteEditor"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(16);
    setFont(mono);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(16);
    connect(session, &SharedNoteSession::changed, this, &SharedNoteEditor::update);
    connect(this, &QPlainTextEdit::textChanged, this, &SharedNoteEditor::handOver);
    update();
}

void SharedNoteEditor::update() {
    if (!session_) {
        return;
    }
    const QString& text = session_->document().text;
    if (toPlainText() != text && !composing_) {
        // Another device's text: keep the caret near where it was and the view where it was, and
        // forget the undo history so undo never crosses into text that came from elsewhere.
        const int position = textCursor().position();
        const int scroll = verticalScrollBar()->value();
        updating_ = true;
        setPlainText(text);
        updating_ = false;
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::min(position, static_cast<int>(text.size())));
        setTextCursor(cursor);
        verticalScrollBar()->setValue(scroll);
        document()->clearUndoRedoStacks();
    }
    setReadOnly(!session_->canEdit());
}

bool SharedNoteEditor::allows(const QString& result) {
    if (!session_ || !session_->canEdit()) {
        return false;
    }
    if (text::utf8Length(result) > SharedNoteStore::kTextLimit) {
        session_->setError(NoteError::tooLarge().message());
        return false;
    }
    return true;
}

void SharedNoteEditor::handOver() {
    if (updating_ || composing_ || !session_) {
        return;
    }
    const QString text = toPlainText();
    if (!allows(text) || !session_->applyEdit(text)) {
        // Refused: the view goes back to the session's text.
        updating_ = true;
        const int position = textCursor().position();
        setPlainText(session_->document().text);
        QTextCursor cursor = textCursor();
        cursor.setPosition(std::min(position, static_cast<int>(session_->document().text.size())));
        setTextCursor(cursor);
        updating_ = false;
    }
}

void SharedNoteEditor::inputMethodEvent(QInputMethodEvent* event) {
    // Marked text (a composition) stays in the view until it is committed.
    composing_ = !event->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
    if (!composing_) {
        handOver();
    }
}

void SharedNoteEditor::keyPressEvent(QKeyEvent* event) {
    if (session_ && !session_->canEdit()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void SharedNoteEditor::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        return;
    }
    // Plain text only; a paste that would pass the limit is refused whole.
    QTextCursor cursor = textCursor();
    QString result = toPlainText();
    result.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(), source->text());
    if (!allows(result)) {
        return;
    }
    cursor.insertText(source->text());
}

void SharedNoteEditor::pasteAtCursor() {
    if (session_ && session_->canEdit()) {
        setFocus();
        paste();
    }
}

void SharedNoteEditor::focusAtStart() {
    if (session_ && session_->canEdit()) {
        setFocus();
        QTextCursor cursor = textCursor();
        cursor.setPosition(0);
        setTextCursor(cursor);
        ensureCursorVisible();
    }
}

}  // namespace brimvale
