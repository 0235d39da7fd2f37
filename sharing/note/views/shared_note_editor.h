#pragma once

#include "sharing/note/shared_note_session.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace brimvale {

// The plain-text surface of the shared text: shows the session's document, hands every local
// edit to the session and keeps itself in step when the text changes elsewhere. Holds no text of
// its own between updates. Main thread.
class SharedNoteEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SharedNoteEditor(SharedNoteSession* session, QWidget* parent = nullptr);

    // Pastes the clipboard's plain text at the cursor, only while editing is allowed.
    void pasteAtCursor();
    // Takes the focus with the cursor at the start, only while editing is allowed.
    void focusAtStart();
    // Whether an input-method composition is under way (its text is not the session's yet).
    bool composing() const { return composing_; }

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void update();
    void handOver();
    bool allows(const QString& result);

    QPointer<SharedNoteSession> session_;
    bool composing_ = false;
    bool updating_ = false;
};

}  // namespace brimvale
