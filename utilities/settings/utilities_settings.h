#pragma once

#include "utilities/model/recording_types.h"
#include "utilities/model/utility_shortcut.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <optional>

namespace brimvale {

class UserDefaults;

using UtilityShortcutMap = std::map<UtilityShortcutAction, UtilityShortcut>;

// The stored form of the shortcuts: one compact JSON array alternating an action's raw value and
// its shortcut object. Decoding is all or nothing: nullopt for text that is not such an array.
QByteArray encodeUtilityShortcuts(const UtilityShortcutMap& shortcuts);
std::optional<UtilityShortcutMap> decodeUtilityShortcuts(const QByteArray& data);

// The capture utilities' preferences under "utilities.v1." keys. Read once at creation, checked
// there (a bad value gives its default and is left in the file as it is); every change is written
// at once, unchecked. Belongs to the user, not to an account. Main thread.
class UtilitiesSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        int screenshotDelay READ screenshotDelay WRITE setScreenshotDelay NOTIFY screenshotDelayChanged)
    Q_PROPERTY(bool screenshotShowsCursor READ screenshotShowsCursor WRITE setScreenshotShowsCursor NOTIFY
                   screenshotShowsCursorChanged)
    Q_PROPERTY(int recordingDelay READ recordingDelay WRITE setRecordingDelay NOTIFY recordingDelayChanged)
    Q_PROPERTY(bool recordingShowsCursor READ recordingShowsCursor WRITE setRecordingShowsCursor NOTIFY
                   recordingShowsCursorChanged)
    Q_PROPERTY(bool recordingSystemAudio READ recordingSystemAudio WRITE setRecordingSystemAudio NOTIFY
                   recordingSystemAudioChanged)
    Q_PROPERTY(bool recordingMicrophone READ recordingMicrophone WRITE setRecordingMicrophone NOTIFY
                   recordingMicrophoneChanged)
    Q_PROPERTY(QString microphoneID READ microphoneID WRITE setMicrophoneID NOTIFY microphoneIDChanged)
    Q_PROPERTY(QString storageRoot READ storageRoot NOTIFY storageRootChanged)
public:
    // `homeDirectory` stands in for the user's home when the default storage root is chosen;
    // without it the desktop's Documents folder is used.
    explicit UtilitiesSettings(UserDefaults& defaults, std::optional<QString> homeDirectory = std::nullopt,
                               QObject* parent = nullptr);

    UtilityImageFormat screenshotFormat() const { return screenshotFormat_; }
    int screenshotDelay() const { return screenshotDelay_; }
    bool screenshotShowsCursor() const { return screenshotShowsCursor_; }
    int recordingDelay() const { return recordingDelay_; }
    bool recordingShowsCursor() const { return recordingShowsCursor_; }
    bool recordingSystemAudio() const { return recordingSystemAudio_; }
    bool recordingMicrophone() const { return recordingMicrophone_; }
    QString microphoneID() const { return microphoneID_; }
    RecordingResolution recordingResolution() const { return recordingResolution_; }
    // An absolute folder path; the folder need not exist.
    QString storageRoot() const { return storageRoot_; }
    // Always the five actions.
    const UtilityShortcutMap& shortcuts() const { return shortcuts_; }

    void setScreenshotFormat(UtilityImageFormat format);
    void setScreenshotDelay(int seconds);
    void setScreenshotShowsCursor(bool shows);
    void setRecordingDelay(int seconds);
    void setRecordingShowsCursor(bool shows);
    void setRecordingSystemAudio(bool captures);
    // Whether a sound server answers, as last looked for. Until the user chooses "System audio"
    // themselves, it is on only while one does, so a first recording is not refused for want of
    // one; the answer is not stored, so a server that starts later turns it on again.
    void setSoundServerAnswers(bool answers);
    void setRecordingMicrophone(bool captures);
    void setMicrophoneID(const QString& identifier);
    void setRecordingResolution(RecordingResolution resolution);
    void setShortcuts(const UtilityShortcutMap& shortcuts);
    void setShortcut(const UtilityShortcut& shortcut, UtilityShortcutAction action);

    // Creates the utility folders in `folder` first; their FileError leaves the settings as they
    // were (folders made before the failure stay). Then stores the path and publishes it.
    void setStorageRoot(const QString& folder);

Q_SIGNALS:
    void screenshotFormatChanged();
    void screenshotDelayChanged();
    void screenshotShowsCursorChanged();
    void recordingDelayChanged();
    void recordingShowsCursorChanged();
    void recordingSystemAudioChanged();
    void recordingMicrophoneChanged();
    void microphoneIDChanged();
    void recordingResolutionChanged();
    void storageRootChanged();
    void shortcutsChanged();

private:
    void load(const std::optional<QString>& homeDirectory);

    UserDefaults& defaults_;
    UtilityImageFormat screenshotFormat_ = UtilityImageFormat::png;
    int screenshotDelay_ = 0;
    bool screenshotShowsCursor_ = false;
    int recordingDelay_ = 3;
    bool recordingShowsCursor_ = true;
    bool recordingSystemAudio_ = true;
    bool recordingMicrophone_ = false;
    QString microphoneID_;
    RecordingResolution recordingResolution_ = RecordingResolution::fullHD;
    QString storageRoot_;
    UtilityShortcutMap shortcuts_;
};

// The shortcuts a stored map loads as: the window capture gets a free Control-Option-Command
// digit when it has none (or one without a key), and missing actions get their defaults.
UtilityShortcutMap completedUtilityShortcuts(UtilityShortcutMap stored);

}  // namespace brimvale
