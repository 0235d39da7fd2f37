#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace brimvale {

// Keys typed at once after the key that opens a dialog (Return on Add folder, then a path). While
// Return's click holds the button down, and the moment after it until the dialog shows, they go to
// the button, which has no use for them; then, until the window manager gives the dialog the
// keyboard, the window system still sends them to the window under it, which the dialog blocks,
// and Qt drops them there before any event filter sees them. Here the first are taken as Qt gives
// them to the button and the others from the window system as they come; once the dialog's field
// has the keyboard they are given there in their order (the others sent back through the X server,
// so that Qt reads them as any key, with what is typed while they are on their way waiting behind
// them). When no dialog came of the press, they go to wherever the keyboard is once the moment is
// over. Installed on the application; X11 only (elsewhere it does nothing).
class KeysWhileADialogOpens : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeysWhileADialogOpens(QObject* parent = nullptr);
    ~KeysWhileADialogOpens() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using RawKey = std::array<char, 32>;

    // A key Qt gives to `focused` while it is a button held down by a key's click: taken, for
    // where the click puts the keyboard. True when it was taken.
    bool takeAtAPressedButton(QWidget* focused, const QKeyEvent* key);
    // `button` is held down by a key's click: what is typed at it from now on waits.
    void noteClickByKey(QAbstractButton* button);
    void look();
    // Sends what was held to `window`, where Qt gives it to the focused control.
    void sendTo(QWidget* window);
    void resend(const RawKey& key, std::uint32_t window);
    void stop();

    QPointer<QWidget> opening_;  // the dialog on its way to the keyboard
    QPointer<QAbstractButton> pressed_;  // the button a key's click holds down, or held down
    // The button a key that presses buttons was just typed at, until it is seen down or not.
    QPointer<QAbstractButton> maybePressed_;
    // Taken from the window system while a dialog opens.
    std::vector<RawKey> held_;
    // Taken as Qt gave them to the pressed button, before those.
    std::vector<std::unique_ptr<QKeyEvent>> heldEvents_;
    std::set<quint32> heldScanCodes_;
    // Key codes whose presses were held: their releases are held with them.
    std::set<std::uint8_t> heldCodes_;
    // Keys sent back through the X server that have not come back yet, and where they go.
    int onTheWay_ = 0;
    std::uint32_t sentTo_ = 0;
    QElapsedTimer sentAt_;
    QTimer tick_;
    int ticks_ = 0;
    int upTicks_ = 0;  // since the pressed button came up
};

}  // namespace brimvale
