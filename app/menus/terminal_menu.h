#pragma once

#include <QObject>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace brimvale {

class FocusedActions;

// The "Terminal" menu: each item calls what the key window's terminal page offers under its
// focused-action key and is disabled when nothing is offered. Command keys become Ctrl+Shift,
// Command+Shift keys Ctrl+Alt+Shift, so plain Ctrl keys stay with the shell.
class TerminalMenu : public QObject {
    Q_OBJECT

public:
    TerminalMenu(QMenuBar& bar, QAction* before, FocusedActions& focused, QObject* parent = nullptr);

    QMenu* menu() const { return menu_; }
    void refresh();
    void retranslate();

private:
    struct Item {
        QAction* action;
        const char* title;
        QString key;
    };

    FocusedActions& focused_;
    QMenu* menu_ = nullptr;
    std::vector<Item> items_;
};

}  // namespace brimvale
