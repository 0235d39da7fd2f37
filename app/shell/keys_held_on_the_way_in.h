#pragma once

#include "foundation/keyboard/held_keys.h"

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace brimvale {

// Keys typed on the way into a page, while the keyboard waits for the page shown to say where it
// goes: nowhere after a click on a sidebar entry, still on the entry after Return on it. What
// takes the keyboard next gets them in order, as typed: after a click only the page's typing
// surface (a document, a shell), as Tab then enters the page from the entry and anything else
// taking it (Tab, another click) drops them; after Return whatever the page gives it to, Tab and
// Shift+Tab among them, which move on from there.
class KeysHeldOnTheWayIn : public QObject {
public:
    using QObject::QObject;
    ~KeysHeldOnTheWayIn() override;

    // Holds what is typed into `window` while nothing in it has the keyboard (a click on an
    // entry), for the page's typing surface.
    void holdOverAClick(QWidget* window);
    // Holds what is typed into `entry` while it keeps the keyboard (Return on it), for wherever
    // the keyboard goes next in its window.
    void holdOnEntry(QWidget* entry);
    // The page left the keyboard on the entry: what was held there goes to it.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hold(QWidget* window, QWidget* entry);
    bool take(QEvent* event);
    void keyboardWentTo(QWidget* now);
    void deliver(QWidget* to);
    void stop();

    QPointer<QWidget> window_;
    QPointer<QWidget> entry_;
    // What the filter is installed on, the entry or the window, until the keyboard reaches its
    // place; then the keys wait to be given as the first of the window's keyboard rules.
    QPointer<QObject> watched_;
    // The keyboard reached its place and the keys wait for the move to be over.
    bool arrived_ = false;
    quint64 turn_ = 0;
    HeldKeys keys_;
    QMetaObject::Connection focus_;
};

}  // namespace brimvale
