#pragma once

#include <QObject>

namespace brimvale {

// Multi-line editors take Tab as text, so from the keyboard their focus has no way out. Installed
// on the application, this lets Ctrl+Tab and Ctrl+Shift+Tab move the focus on from any text
// editor, as desktop applications do; inside the editor Tab stays a character.
class EditorFocusEscape : public QObject {
    Q_OBJECT

public:
    explicit EditorFocusEscape(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
