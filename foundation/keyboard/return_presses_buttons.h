#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace brimvale {

// Qt's buttons take Return only as a dialog's default button, so in a page Return on a focused
// button did nothing and only Space pressed it. One of the window's keyboard rules, this lets Return
// and Enter press the focused button of a page, of any kind (push and tool buttons, cards, rows
// drawn as buttons; its menu opens, as with Space), as users of other desktop programs expect.
// A button that answers Return itself keeps it. In dialogs Qt's own rules stay for push buttons
// that may be the default (Return presses the focused one, or from a field the default button);
// the other buttons there are pressed as in pages, and so are a popover's. Tool panels keep
// their own handling of Return, and keys with Ctrl, Alt or Shift, check boxes, radio buttons and every other control (a
// multi-line field's new line) are left alone. A key acts once: only the button that had the
// keyboard when the key was pressed is pressed, so a field whose Return moves the keyboard onto a
// button (a pairing that starts and offers Cancel) does not get that button pressed as well.
class ReturnPressesButtons : public QObject {
    Q_OBJECT

public:
    explicit ReturnPressesButtons(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Follows one key press from the widget it was first given to up through the parents it is
    // passed on to; only pointers are compared with what the filter watches.
    struct Delivery {
        const QEvent* event = nullptr;
        quint64 timestamp = 0;
        QPointer<QWidget> receiver;  // had the keyboard when the key came; none if not a widget
        QPointer<QWidget> at;        // the widget the key reached last
    };
    QWidget* firstReceiver(QObject* watched, const QKeyEvent* key);

    Delivery delivery_;
};

}  // namespace brimvale
