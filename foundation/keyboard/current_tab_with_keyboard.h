#pragma once

#include <QObject>

namespace brimvale {

// A tab bar's current tab is where the keyboard is in the bar, and assistive tools read it as
// focused: Qt's own reading of a tab bar marks the current tab focused whether the bar has the
// keyboard or not (Git's Changes, History and Files while the keys go to the commit message).
// One of the window's keyboard rules, this reads every tab bar as a list of page tabs, each with its
// name, its place, its selected state and a press action that opens it, and the current tab as
// focused only while the bar has the keyboard. As the bar takes the keyboard, assistive tools are
// told of its current tab alone (heardAsItsCurrentPart), as of a list's current item. Main thread.
class CurrentTabWithKeyboard : public QObject {
    Q_OBJECT

public:
    explicit CurrentTabWithKeyboard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
