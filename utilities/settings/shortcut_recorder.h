#pragma once

#include "utilities/model/utility_shortcut.h"

#include <QObject>
#include <QWidget>

#include <functional>

namespace brimvale {

class LocalKeyCodes;

// Tells the application while any shortcut recorder listens, so the global hot keys step aside.
// One object for the whole application; main thread.
class ShortcutRecordingNotifier : public QObject {
    Q_OBJECT
public:
    static ShortcutRecordingNotifier& instance();

Q_SIGNALS:
    // True when a recorder starts listening, false when it stops; only on these transitions.
    void recordingChanged(bool recording);
};

// The field that sets one global shortcut: it shows the combination, listens once clicked or
// focused, and takes the next key press with Ctrl, Alt or Super held as the new shortcut,
// reported through `onChange` with the key's position as a macOS virtual key code and Carbon
// modifier bits. Escape cancels, Backspace or Delete switch the shortcut off. No conflict check.
class ShortcutRecorder : public QWidget {
    Q_OBJECT
public:
    // `keyCodes` turns the native key code of a press into the key's position; it must outlive
    // the recorder.
    explicit ShortcutRecorder(const LocalKeyCodes& keyCodes, QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    void setShortcut(const UtilityShortcut& shortcut);
    const UtilityShortcut& shortcut() const { return shortcut_; }
    bool capturing() const { return capturing_; }
    bool invalidKey() const { return invalidKey_; }
    // The text the field shows now.
    QString shownText() const;

    QSize sizeHint() const override;

    std::function<void(const UtilityShortcut&)> onChange;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startCapturing();
    void stopCapturing();
    void endCapture();
    void handleKey(const QKeyEvent& event);
    void updateAccessibility();

    const LocalKeyCodes& keyCodes_;
    UtilityShortcut shortcut_;
    bool invalidKey_ = false;
    bool capturing_ = false;
};

}  // namespace brimvale
