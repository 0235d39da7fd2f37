#pragma once

#include "sharing/input/capture/input_sharing_shortcuts.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

class QKeyEvent;
class QWidget;

namespace brimvale {

class InputSharingSession;
class LocalKeyCodes;

// Keys whose remaining events the recorder swallows: key code to the time (seconds) up to which
// they stay remembered; infinity means until the key's release.
struct RecordedShortcutKeys {
    static constexpr double kUntilRelease = std::numeric_limits<double>::infinity();
    std::map<std::uint16_t, double> through;
};

// Records one switching shortcut by pressing it in its window: the first suitable key press
// becomes the shortcut of the target being recorded and goes to the session, which checks and
// stores it. While recording, the capture matches no switching shortcut and the application's
// global hot keys step aside (`recordingChanged`). Main thread.
class InputSharingShortcutRecorder : public QObject {
    Q_OBJECT

public:
    // `keyCodes` turns a key event's native key code into its position; it must outlive the
    // recorder.
    explicit InputSharingShortcutRecorder(const LocalKeyCodes* keyCodes, QObject* parent = nullptr);
    ~InputSharingShortcutRecorder() override;

    const std::optional<InputSharingTarget>& target() const { return target_; }
    const QString& prompt() const { return prompt_; }

    // Starts recording `target` in `window`, or stops when that target is being recorded.
    void record(const InputSharingTarget& target, InputSharingSession& session, QWidget* window);
    void stopRecording();

    // The shortcut a key press makes, when it makes an allowed one.
    std::optional<InputSharingShortcut> shortcutFor(const QKeyEvent& event) const;

Q_SIGNALS:
    void changed();
    // True when recording begins, false when it ends.
    void recordingChanged(bool recording);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True: swallow the event.
    bool handleKeyEvent(QObject* watched, QKeyEvent& event);
    void removeFilterIfIdle();
    std::optional<std::uint16_t> virtualKey(const QKeyEvent& event) const;

    const LocalKeyCodes* keyCodes_;
    std::optional<InputSharingTarget> target_;
    QString prompt_;
    QPointer<InputSharingSession> session_;
    QPointer<QWidget> window_;
    bool filtering_ = false;
    RecordedShortcutKeys recordedKeys_;
};

}  // namespace brimvale
