#pragma once

#include "foundation/keyboard/held_keys.h"
#include "foundation/keyboard/keys_the_reader_holds.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <set>

class QWidget;

namespace brimvale {

class X11KeyEvent;

// Keys typed at once after the key that opens a dialog (Return on Add folder, then a path), where
// they were lost. Until the window manager gives the new modal dialog the keyboard, the window
// system still sends the keys to the window under it, which the dialog blocks, and Qt drops them
// there before any event filter sees them; here they are taken from the window system first, and
// only those: a key Qt would have given somewhere goes on as before. Before the dialog shows
// (while Return's click holds the button down, and while the page gets ready to open it) the keys
// reach the pressed button and pass unused up to its window; copies of those are kept, and given
// only when a modal dialog then opens over that window. Both are given in their order through
// `HeldKeys` once the dialog's field has the keyboard; a dialog that puts the keyboard on no field
// (a question) gets none of them. A press that opens no dialog changes nothing: its keys went
// where they went. With a screen reader listening, a key the accessibility bridge took from the
// window system before the dialog showed reaches the window only as the bridge's copy, which the
// dialog may block by then: that copy is taken too, in its place, and the dialog's keys wait for
// the copies still on their way. One of the window's keyboard rules, at two places; X11 only
// (elsewhere it does nothing).
class KeysWhileADialogOpens : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit KeysWhileADialogOpens(QObject* parent = nullptr);
    ~KeysWhileADialogOpens() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bridge's copy of a key reaching a window: taken when the opening dialog blocks it.
    bool copyAtAWindow(QObject* watched, QEvent* event);
    // Whether keys wait for the dialog, or are on their way to it.
    bool keysWait();
    // Whether keys are held for the dialog now.
    bool keysHeld() const;
    // Whether `modal` is a dialog the last press opened over its window.
    bool opensFromThePress(QWidget* modal) const;
    // `dialog` shown over the window the keys went to: what they wait for now.
    void waitFor(QWidget* dialog);
    void look();
    void stop();

    // The window of the button a key pressed, and since when; what reached it unused from a
    // button meanwhile.
    QPointer<QWidget> pressedIn_;
    QElapsedTimer sincePressed_;
    int presses_ = 0;
    HeldKeys unusedAtTheWindow_;
    // The key last given to a button of that window, told by its address only.
    const QEvent* atAButton_ = nullptr;
    // The dialog on its way to the keyboard, since when, and the keys that wait for it in their
    // order: those that reached the pressed button's window before it showed, the bridge's copies
    // it blocked, those taken from the window system.
    QPointer<QWidget> dialog_;
    QElapsedTimer waiting_;
    HeldKeys beforeItShowed_;
    HeldKeys copies_;
    // The bridge's copies of keys typed once the dialog had the keyboard, posted to it while keys
    // typed before them still wait: they come after those, and before any the window system's
    // filter takes from then on (the bridge took them first).
    HeldKeys copiesAtTheDialog_;
    HeldKeys held_;
    KeysTheReaderHolds withTheReader_;
    // Key codes whose presses were taken from the window system: their releases go with them.
    std::set<std::uint8_t> heldCodes_;
    std::unique_ptr<X11KeyEvent> reader_;
    QTimer tick_;
};

}  // namespace brimvale
