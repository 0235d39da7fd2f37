#pragma once

#include "foundation/keyboard/held_keys.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QEvent;

namespace brimvale {

// Keys typed into an editor while it cannot take them yet (its document still filling), kept in
// the order typed (as HeldKeys keeps them) and given to it afterwards, one per turn of the event
// loop: a key in an editor holding a large text costs a pass over the whole text. Keys typed while
// kept ones wait go behind them.
class TextDiffHeldKeys : public QObject {
    Q_OBJECT

public:
    explicit TextDiffHeldKeys(QWidget* target, QObject* parent = nullptr);

    // From the target's event filter: true when `event` was kept for later.
    bool take(QEvent* event);
    // Keeps the target's keys from now on.
    void hold() { holding_ = true; }
    // Gives the kept keys to the target, beginning in a later turn.
    void release();
    bool holding() const { return holding_; }
    // Whether kept keys still wait to be given.
    bool waiting() const { return !kept_.empty(); }

private:
    void deliverNext();

    QPointer<QWidget> target_;
    HeldKeys kept_;
    bool holding_ = false;
    bool delivering_ = false;
    bool scheduled_ = false;
};

}  // namespace brimvale
