#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QWidget;

namespace brimvale {

// A list's or a tree's current item is where the keyboard is in it, and assistive tools read it
// as focused: Qt keeps it current, and so read as focused, while the keyboard is elsewhere (a
// terminal's project list while the keys go to the shell) and after its page was left. One of the
// window's keyboard rules, this keeps an item view's current item only while the view has the
// keyboard: as it loses it, the item stops being current (its selection stays), and as it gets
// it again, the same item is current again, or the selected one when the view has not had the
// keyboard before (Qt would start on the first). A menu opened over the view keeps its item, and
// so does the view's own editor (a table that edits each cell it makes current). A view taking
// the keyboard is heard once, as its current item (heardAsItsCurrentPart), in dialogs too.
// Views of dialogs and pop-ups (a file dialog's list, a combo box's) keep Qt's own ways, which
// those dialogs read. Main thread.
class CurrentItemWithKeyboard : public QObject {
    Q_OBJECT

public:
    explicit CurrentItemWithKeyboard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* viewOf(QWidget* widget) const;
    // The view's current item stops being current, kept to come back to.
    void keep(QAbstractItemView* view);

    // The widget that took the keyboard last, to tell the one losing it by its address.
    QPointer<QWidget> focused_;
    // A view whose keyboard went to an editor of its own (a table that edits the cell it makes
    // current): the keyboard is still in the view until it leaves the editor for elsewhere.
    QPointer<QAbstractItemView> editing_;
    // While the current item is moved here: the editor the move opens or closes takes the
    // keyboard as part of it, and no focus change it sets off moves the item again.
    bool moving_ = false;
};

}  // namespace brimvale
