#pragma once

#include <QObject>

class QWidget;

namespace brimvale {

// Marks a multi-line editor as a code editor, whose Tab types a tab character (JSON, a request's
// body, a file in Git's editor, Text Compare's sides); Ctrl+Tab leaves it (EditorFocusEscape).
void typeTabAsText(QWidget& editor);
// Undoes typeTabAsText for a box made as a code editor that holds no code of the user's own (a
// command pasted to be read): Tab moves on from it.
void moveOnWithTab(QWidget& box);

// Tab and Shift+Tab move on from every multi-line text box that is not a code editor (a list of
// links, a command pasted to import, a note, a message), as they do from a one-line field: Qt's
// editors type Tab as a character by default, and a box the keyboard was put in held it for
// good. One of the window's keyboard rules, for every QPlainTextEdit and QTextEdit. Main thread.
class TextBoxTabMovesOn : public QObject {
    Q_OBJECT

public:
    explicit TextBoxTabMovesOn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
