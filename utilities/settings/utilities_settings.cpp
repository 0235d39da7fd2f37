/*
 * Holds the capture preferences in memory and mirrors them to UserDefaults. Construction runs load
 * once, which replaces unusable values with defaults without writing anything back; after that the
 * getters answer from the members. Most setters change the member, emit the signal and then write,
 * while setStorageRoot prepares the folders and writes before it publishes. Shortcuts are stored
 * as one JSON value, which decodeUtilityShortcuts reads and completedUtilityShortcuts fills up to
 * a full map.
 */
#include "utilities/settings/utilities_settings.h"

#include "core/user_defaults.h"
#include "foundation/geometry/utility_folders.h"

#include <QDir>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <array>
#include <exception>
#include <string>

namespace brimvale {

namespace {

// These names are the stored format: renaming one makes load miss the user's saved value and use
// the default.
const QString kImageFormatKey = QStringLiteral("utilities.v1.imageFormat");
const QString kImageDelayKey = QStringLiteral("utilities.v1.imageDelay");
const QString kImageCursorKey = QStringLiteral("utilities.v1.imageCursor");
const QString kVideoDelayKey = QStringLiteral("utilities.v1.videoDelay");
const QString kVideoCursorKey = QStringLiteral("utilities.v1.videoCursor");
const QString kSystemAudioKey = QStringLiteral("utilities.v1.systemAudio");
const QString kMicrophoneKey = QStringLiteral("utilities.v1.microphone");
const QString kMicrophoneIDKey = QStringLiteral("utilities.v1.microphoneID");
const QString kResolutionKey = QStringLiteral("utilities.v1.resolution");
const QString kStorageRootPathKey = QStringLiteral("utilities.v1.storageRootPath");
const QString kShortcutsKey = QStringLiteral("utilities.v1.shortcuts");

int acceptedStoredDelay(const UserDefaults& defaults, const QString& key, int fallback) {
    // Kept in 64 bits until it has been checked. Narrowing first would turn 4294967299 into an
    // acceptable 3. A stored 4 gives the fallback.
    const std::int64_t stored = defaults.integerValue(key, fallback);
    return stored == 0 || stored == 3 || stored == 5 ? static_cast<int>(stored) : fallback;
}

struct StoredWindowShortcutCandidate {
    std::uint32_t keyCode;
    const char* key;
};

// In order of preference. The codes are key positions, which do not follow the order of the
// digits, so each code must stay with its own digit.
constexpr std::array<StoredWindowShortcutCandidate, 5> kStoredWindowShortcutCandidates = {
    StoredWindowShortcutCandidate{22, "6"}, StoredWindowShortcutCandidate{26, "7"},
    StoredWindowShortcutCandidate{28, "8"}, StoredWindowShortcutCandidate{25, "9"},
    StoredWindowShortcutCandidate{29, "0"}};

constexpr std::uint32_t kStoredControlOptionCommand =
    UtilityShortcut::kControl | UtilityShortcut::kOption | UtilityShortcut::kCommand;

}  // namespace

QByteArray encodeUtilityShortcuts(const UtilityShortcutMap& shortcuts) {
    // The array is flat: two shortcuts make four elements, action, shortcut, action, shortcut. The
    // map is sorted by action, so equal maps give equal text.
    nlohmann::json array = nlohmann::json::array();
    for (const auto& [action, shortcut] : shortcuts) {
        array.push_back(rawValueOf(action).toStdString());
        array.push_back(shortcut);
    }
    return QByteArray::fromStdString(array.dump());
}

std::optional<UtilityShortcutMap> decodeUtilityShortcuts(const QByteArray& data) {
    // With exceptions turned off, malformed or empty text gives a discarded value, which is not an
    // array and so fails the next check. An empty array is valid and gives an empty map.
    const nlohmann::json array = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    if (!array.is_array() || array.size() % 2 != 0) {
        return std::nullopt;
    }
    UtilityShortcutMap shortcuts;
    for (std::size_t index = 0; index < array.size(); index += 2) {
        if (!array[index].is_string()) {
            return std::nullopt;
        }
        const auto action =
            utilityShortcutActionFromRawValue(QString::fromStdString(array[index].get<std::string>()));
        // One unknown action rejects the whole text, including the pairs already read.
        if (!action) {
            return std::nullopt;
        }
        // The conversion throws when the element does not have the form of a shortcut. If an
        // action appears twice, the later pair wins.
        try {
            shortcuts[*action] = array[index + 1].get<UtilityShortcut>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return shortcuts;
}

UtilityShortcutMap completedUtilityShortcuts(UtilityShortcutMap stored) {
    // An entry without a key counts as missing, so it is removed here and the search below can
    // replace it.
    const auto window = stored.find(UtilityShortcutAction::screenshotWindow);
    if (window != stored.end() && window->second.key.isEmpty()) {
        stored.erase(window);
    }
    if (!stored.contains(UtilityShortcutAction::screenshotWindow)) {
        for (const StoredWindowShortcutCandidate& candidate : kStoredWindowShortcutCandidates) {
            bool blocked = false;
            for (const auto& [action, shortcut] : stored) {
                // Only an enabled shortcut with the same position and exactly these three
                // modifiers blocks a candidate. If Control-Option-Command-6 is taken that way, 7
                // is tried next; with an empty map, 6 is chosen.
                blocked = blocked || (shortcut.enabled && shortcut.keyCode == candidate.keyCode &&
                                      shortcut.modifiers == kStoredControlOptionCommand);
            }
            // If all five candidates are blocked, nothing is added here and the last loop gives
            // the window capture its default.
            if (!blocked) {
                stored[UtilityShortcutAction::screenshotWindow] = UtilityShortcut{
                    candidate.keyCode, QString::fromLatin1(candidate.key), kStoredControlOptionCommand, true};
                break;
            }
        }
    }
    UtilityShortcutMap completed;
    // Goes through the known actions rather than the stored entries, so the result has an entry
    // for each of them.
    for (const UtilityShortcutAction action : kUtilityShortcutActions) {
        const auto found = stored.find(action);
        completed[action] = found != stored.end() ? found->second : defaultShortcut(action);
    }
    return completed;
}

UtilitiesSettings::UtilitiesSettings(UserDefaults& defaults, std::optional<QString> homeDirectory,
                                     QObject* parent)
    : QObject(parent), defaults_(defaults) {
    // Members are set directly, without signals, since nothing can be connected to this object
    // yet.
    load(homeDirectory);
}

void UtilitiesSettings::load(const std::optional<QString>& homeDirectory) {
    // Anything but "jpeg", a missing value included, means PNG. The resolution below works the
    // same way, with full HD for anything but "native".
    screenshotFormat_ = defaults_.stringValue(kImageFormatKey) == QLatin1String("jpeg")
                            ? UtilityImageFormat::jpeg
                            : UtilityImageFormat::png;
    screenshotDelay_ = acceptedStoredDelay(defaults_, kImageDelayKey, 0);
    screenshotShowsCursor_ = defaults_.boolValue(kImageCursorKey, false);
    recordingDelay_ = acceptedStoredDelay(defaults_, kVideoDelayKey, 3);
    recordingShowsCursor_ = defaults_.boolValue(kVideoCursorKey, true);
    recordingSystemAudio_ = defaults_.boolValue(kSystemAudioKey, true);
    recordingMicrophone_ = defaults_.boolValue(kMicrophoneKey, false);
    microphoneID_ = defaults_.stringValue(kMicrophoneIDKey);
    recordingResolution_ = defaults_.stringValue(kResolutionKey) == QLatin1String("native")
                               ? RecordingResolution::native
                               : RecordingResolution::fullHD;

    const QString storedRoot = defaults_.stringValue(kStorageRootPathKey);
    if (defaults_.contains(kStorageRootPathKey) && !storedRoot.isEmpty()) {
        // Tidies the path as text: "/a/b/../c/" becomes "/a/c". The folder is not created or
        // looked for here.
        storageRoot_ = QDir::cleanPath(storedRoot);
    } else if (homeDirectory) {
        storageRoot_ = QDir(*homeDirectory).filePath(QStringLiteral("Documents/Brimvale"));
    } else {
        storageRoot_ = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                           .filePath(QStringLiteral("Brimvale"));
    }

    UtilityShortcutMap stored;
    if (defaults_.contains(kShortcutsKey)) {
        // Text that cannot be decoded is treated like no stored shortcuts at all. The completed
        // map stays in memory until a shortcut is set, so the stored text is left alone.
        stored = decodeUtilityShortcuts(defaults_.dataValue(kShortcutsKey)).value_or(UtilityShortcutMap{});
    }
    shortcuts_ = completedUtilityShortcuts(std::move(stored));
}

// The member changes before the signal, so a slot that calls the getter sees the new value, while
// the stored one is still the old. There is no test for an equal value: setting the same format
// again signals and writes again. The other plain setters follow this pattern.
void UtilitiesSettings::setScreenshotFormat(UtilityImageFormat format) {
    screenshotFormat_ = format;
    Q_EMIT screenshotFormatChanged();
    defaults_.setString(kImageFormatKey, rawValueOf(format));
}

void UtilitiesSettings::setScreenshotDelay(int seconds) {
    screenshotDelay_ = seconds;
    Q_EMIT screenshotDelayChanged();
    defaults_.setInteger(kImageDelayKey, seconds);
}

void UtilitiesSettings::setScreenshotShowsCursor(bool shows) {
    screenshotShowsCursor_ = shows;
    Q_EMIT screenshotShowsCursorChanged();
    defaults_.setBool(kImageCursorKey, shows);
}

// Takes the number as given. A delay of 4 holds for this session, but the next load accepts just
// 0, 3 or 5 and would go back to 3.
void UtilitiesSettings::setRecordingDelay(int seconds) {
    recordingDelay_ = seconds;
    Q_EMIT recordingDelayChanged();
    defaults_.setInteger(kVideoDelayKey, seconds);
}

void UtilitiesSettings::setRecordingShowsCursor(bool shows) {
    recordingShowsCursor_ = shows;
    Q_EMIT recordingShowsCursorChanged();
    defaults_.setBool(kVideoCursorKey, shows);
}

void UtilitiesSettings::setRecordingSystemAudio(bool captures) {
    recordingSystemAudio_ = captures;
    Q_EMIT recordingSystemAudioChanged();
    // Writing this key marks the choice as the user's own: from now on setSoundServerAnswers
    // returns without doing anything.
    defaults_.setBool(kSystemAudioKey, captures);
}

void UtilitiesSettings::setSoundServerAnswers(bool answers) {
    // The key's presence, not its value, tells that the user has chosen. Writing it in this method
    // would therefore fix the first answer for good.
    if (defaults_.contains(kSystemAudioKey) || recordingSystemAudio_ == answers) {
        return;
    }
    recordingSystemAudio_ = answers;
    Q_EMIT recordingSystemAudioChanged();
}

void UtilitiesSettings::setRecordingMicrophone(bool captures) {
    recordingMicrophone_ = captures;
    Q_EMIT recordingMicrophoneChanged();
    defaults_.setBool(kMicrophoneKey, captures);
}

void UtilitiesSettings::setMicrophoneID(const QString& identifier) {
    microphoneID_ = identifier;
    Q_EMIT microphoneIDChanged();
    defaults_.setString(kMicrophoneIDKey, identifier);
}

void UtilitiesSettings::setRecordingResolution(RecordingResolution resolution) {
    recordingResolution_ = resolution;
    Q_EMIT recordingResolutionChanged();
    defaults_.setString(kResolutionKey, rawValueOf(resolution));
}

// The map is taken as it is, without filling gaps, so pass one with an entry for each action:
// shortcuts() promises that to its callers.
void UtilitiesSettings::setShortcuts(const UtilityShortcutMap& shortcuts) {
    shortcuts_ = shortcuts;
    Q_EMIT shortcutsChanged();
    defaults_.setData(kShortcutsKey, encodeUtilityShortcuts(shortcuts_));
}

void UtilitiesSettings::setShortcut(const UtilityShortcut& shortcut, UtilityShortcutAction action) {
    // Works on a copy and goes through setShortcuts, so the change is signalled once and the whole
    // set is stored again.
    UtilityShortcutMap changed = shortcuts_;
    changed[action] = shortcut;
    setShortcuts(changed);
}

void UtilitiesSettings::setStorageRoot(const QString& folder) {
    // A relative folder is resolved against the current directory now, so the stored path keeps
    // its meaning when the program later starts elsewhere.
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    // Has to come first: if it throws, neither the stored path nor the member has been touched.
    prepareUtilityFolders(root);
    defaults_.setString(kStorageRootPathKey, root);
    storageRoot_ = root;
    Q_EMIT storageRootChanged();
}

}  // namespace brimvale
