#pragma once

#include <QObject>

namespace brimvale {

// Qt's buttons take Return only as a dialog's default button, so in a page Return on a focused
// button did nothing and only Space pressed it. Installed on the application, this lets Return
// and Enter press the focused button of a page, of any kind (push and tool buttons, cards, rows
// drawn as buttons; its menu opens, as with Space), as users of other desktop programs expect.
// A button that answers Return itself keeps it. In dialogs Qt's own rules stay for push buttons
// that may be the default (Return presses the focused one, or from a field the default button);
// the other buttons there are pressed as in pages. Tool panels and popups keep their own
// handling of Return,
// and keys with Ctrl, Alt or Shift, check boxes, radio buttons and every other control (a
// multi-line field's new line) are left alone.
class ReturnPressesButtons : public QObject {
    Q_OBJECT

public:
    explicit ReturnPressesButtons(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace brimvale
