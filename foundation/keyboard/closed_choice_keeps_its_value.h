#pragma once

#include <QObject>

namespace brimvale {

// A closed choice (a combo box) changes only when the user opens it and chooses: Up and Down open
// its list, where the arrows move and Return or Space chooses; Page Up, Page Down, Home and End
// leave it as it is, and so do letters typed while it is closed, which open the list on the
// entry they name. Qt changed the setting at once for each of these keys, with no list shown, so
// a Down on its way past a choice (Git's "Open files in" after Down on Refresh) set another value.
// Editable choices keep their keys for their text but for Up, Down and the page keys. The mouse
// wheel over a closed choice goes by it to the page it is on, which scrolls: Qt set the next or
// the previous value, and a page scrolled with the wheel stopped and changed a setting wherever a
// choice came under the pointer. One of the window's keyboard rules, for every combo box. Main
// thread.
class ClosedChoiceKeepsItsValue : public QObject {
    Q_OBJECT

public:
    explicit ClosedChoiceKeepsItsValue(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True (the event taken from the choice, left unaccepted) for a wheel over a closed choice.
    static bool passesTheWheelOn(QObject* watched, QEvent* event);
};

}  // namespace brimvale
