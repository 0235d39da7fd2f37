#pragma once

#include <QObject>

class QWidget;

namespace brimvale {

// Marks a control that takes Tab as its own input, as an editor does (a terminal, whose program
// reads every key), so that Ctrl+Tab and Ctrl+Shift+Tab leave it too; with Alt as well they stay
// the control's.
void letCtrlTabLeave(QWidget& control);

// Multi-line editors take Tab as text, so from the keyboard their focus has no way out. One of the
// window's keyboard rules, this lets Ctrl+Tab and Ctrl+Shift+Tab move the focus on from any text
// editor, as desktop applications do, and from a control marked with letCtrlTabLeave; inside the
// editor Tab stays a character.
class EditorFocusEscape : public QObject {
    Q_OBJECT

public:
    explicit EditorFocusEscape(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
