#pragma once

#include "link/wire/app_actions_wire.h"
#include "link/wire/clipboard_wire.h"
#include "link/wire/desktop_size.h"
#include "link/wire/desktop_size_limits.h"
#include "link/wire/file_wire.h"
#include "link/wire/focused_text_wire.h"
#include "link/wire/git_wire.h"
#include "link/wire/key_events.h"
#include "link/wire/remote_authorization_wire.h"
#include "link/wire/remote_display.h"
#include "link/wire/remote_microphone_wire.h"
#include "link/wire/remote_window.h"
#include "link/wire/screenshot_wire.h"
#include "link/wire/session_configuration.h"
#include "link/wire/shared_note_wire.h"
#include "link/wire/video_encoding.h"
#include "link/wire/workspace_wire.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// The envelope of every control message between two devices: a message kind and the optional
// fields that kind needs; each feature's payload rides in a field of its own. Travels as one
// compact JSON object in a control packet.
struct TolmMessage {
    // The JSON keys, in field order (which is also the order of encoding).
    enum class CodingKey {
        type,
        version,
        deviceName,
        capabilities,
        desktopSizeLimits,
        sourceName,
        windows,
        displays,
        platform,
        configuration,
        size,
        text,
        phase,
        x,
        y,
        dx,
        dy,
        key,
        frames,
        clickCount,
        modifiers,
        hardwareKey,
        windowsKey,
        encoding,
        pingID,
        iconBundleID,
        iconPNG,
        file,
        git,
        sharedNote,
        clipboard,
        deviceID,
        accountDeviceID,
        remoteAuth,
        audioToken,
        audioPort,
        audioUnavailableReason,
        microphone,
        focusedText,
        appActions,
        screenshot,
        workspace,
        workspaceID,
        streamGeneration,
        launchRequestID,
    };
    static constexpr std::size_t kCodingKeyCount = 45;

    TolmMessage() = default;
    explicit TolmMessage(QString messageType) : type(std::move(messageType)) {}

    QString type;  // any text, the empty one included
    std::optional<std::int64_t> version;
    std::optional<QString> deviceName;
    std::optional<QStringList> capabilities;
    std::optional<DesktopSizeLimits> desktopSizeLimits;
    std::optional<QString> sourceName;
    std::optional<std::vector<RemoteWindow>> windows;
    std::optional<std::vector<RemoteDisplay>> displays;
    std::optional<QString> platform;  // "macos" from this system
    std::optional<SessionConfiguration> configuration;
    std::optional<DesktopSize> size;
    std::optional<QString> text;
    std::optional<QString> phase;
    std::optional<double> x;  // fractions of the streamed content, 0 to 1
    std::optional<double> y;
    std::optional<double> dx;
    std::optional<double> dy;
    std::optional<RemoteKey> key;
    std::optional<std::int64_t> frames;  // set by no message kind of ours; carried for peers that do
    std::optional<std::int64_t> clickCount;
    std::optional<std::uint64_t> modifiers;  // Quartz event-flag bits
    std::optional<HardwareKeyEvent> hardwareKey;
    std::optional<WindowsKeyEvent> windowsKey;
    std::optional<VideoEncoding> encoding;
    std::optional<std::uint64_t> pingID;
    std::optional<QString> iconBundleID;
    std::optional<QString> iconPNG;  // standard Base64 without line breaks
    std::optional<FileWire> file;
    std::optional<GitWire> git;
    std::optional<SharedNoteWire> sharedNote;
    std::optional<ClipboardWire> clipboard;
    std::optional<QString> deviceID;
    std::optional<QString> accountDeviceID;
    std::optional<RemoteAuthorizationWire> remoteAuth;
    std::optional<QString> audioToken;
    std::optional<std::uint16_t> audioPort;
    std::optional<QString> audioUnavailableReason;
    std::optional<RemoteMicrophoneWire> microphone;
    std::optional<FocusedTextWire> focusedText;
    std::optional<AppActionsWire> appActions;
    std::optional<ScreenshotWire> screenshot;
    std::optional<WorkspaceWire> workspace;
    std::optional<QString> workspaceID;
    std::optional<std::uint32_t> streamGeneration;
    std::optional<QString> launchRequestID;

    // The control-packet payload: compact UTF-8 JSON with "type" and every present field in field
    // order, never a null. Throws json::JsonError when a number is not finite (nothing is made).
    QByteArray encoded() const;

    // The message in a control-packet payload. Throws json::JsonError, naming the member, for
    // anything but one JSON object, a "type" that is missing or not a string, or a member of the
    // wrong type, width or raw value (nested records included); null members are absent and
    // unknown keys are ignored; a number beyond the range of a double ("1e400") fails too. There
    // is no partial result.
    static TolmMessage decoded(const QByteArray& payload);

    static std::optional<CodingKey> codingKey(std::string_view name);
    static QString stringValue(CodingKey key);

    friend bool operator==(const TolmMessage&, const TolmMessage&) = default;
};

void to_json(nlohmann::json& value, const TolmMessage& message);
void to_json(nlohmann::ordered_json& value, const TolmMessage& message);
void from_json(const nlohmann::json& value, TolmMessage& message);

// What this system sends in "version" and "platform".
inline constexpr std::int64_t kTolmProtocolVersion = 1;
inline constexpr QLatin1String kTolmPlatform{"macos"};

// The message kinds ("type") of the envelope's vocabulary.
namespace tolm_types {
inline constexpr QLatin1String kHello{"hello"};
inline constexpr QLatin1String kWelcome{"welcome"};
inline constexpr QLatin1String kAccountHello{"accountHello"};
inline constexpr QLatin1String kAccountAuthorize{"accountAuthorize"};
inline constexpr QLatin1String kAccountChallenge{"accountChallenge"};
inline constexpr QLatin1String kAccountDenied{"accountDenied"};
inline constexpr QLatin1String kAccountStatus{"accountStatus"};
inline constexpr QLatin1String kDisconnect{"disconnect"};
inline constexpr QLatin1String kPing{"ping"};
inline constexpr QLatin1String kPong{"pong"};
inline constexpr QLatin1String kError{"error"};
inline constexpr QLatin1String kSessionNotice{"sessionNotice"};
inline constexpr QLatin1String kDesktopState{"desktopState"};
inline constexpr QLatin1String kCaptureChanged{"captureChanged"};
inline constexpr QLatin1String kStart{"start"};
inline constexpr QLatin1String kStop{"stop"};
inline constexpr QLatin1String kCaptureReady{"captureReady"};
inline constexpr QLatin1String kKeyframe{"keyframe"};
inline constexpr QLatin1String kShowDialogs{"showDialogs"};
inline constexpr QLatin1String kLaunchApp{"launchApp"};
inline constexpr QLatin1String kStarted{"started"};
inline constexpr QLatin1String kStopped{"stopped"};
inline constexpr QLatin1String kCatalog{"catalog"};
inline constexpr QLatin1String kAppIcon{"appIcon"};
inline constexpr QLatin1String kPointer{"pointer"};
inline constexpr QLatin1String kMouse{"mouse"};
inline constexpr QLatin1String kScroll{"scroll"};
inline constexpr QLatin1String kText{"text"};
inline constexpr QLatin1String kKey{"key"};
inline constexpr QLatin1String kKeyboard{"keyboard"};
inline constexpr QLatin1String kReleaseInput{"releaseInput"};
inline constexpr QLatin1String kWorkspace{"workspace"};
inline constexpr QLatin1String kClipboard{"clipboard"};
inline constexpr QLatin1String kSharedNote{"sharedNote"};
inline constexpr QLatin1String kFile{"file"};
inline constexpr QLatin1String kGit{"git"};
inline constexpr QLatin1String kFocusedText{"focusedText"};
inline constexpr QLatin1String kAppActions{"appActions"};
inline constexpr QLatin1String kScreenshot{"screenshot"};
inline constexpr QLatin1String kAudioAttach{"audioAttach"};
inline constexpr QLatin1String kAudioReady{"audioReady"};
inline constexpr QLatin1String kMicrophoneAttach{"microphoneAttach"};
inline constexpr QLatin1String kMicrophone{"microphone"};

// Every kind above, in this order.
const QStringList& all();
}  // namespace tolm_types

// The capability names peers announce in "hello" and "welcome"; each feature checks its own.
namespace tolm_capabilities {
inline constexpr QLatin1String kAppActionsV1{"appActionsV1"};
inline constexpr QLatin1String kAppPanelsV1{"appPanelsV1"};
inline constexpr QLatin1String kDisplayMirrorV1{"displayMirrorV1"};
inline constexpr QLatin1String kFileDeletionV1{"fileDeletionV1"};
inline constexpr QLatin1String kFileTransferV1{"fileTransferV1"};
inline constexpr QLatin1String kFileTransferV2{"fileTransferV2"};
inline constexpr QLatin1String kFileTransferDirectoriesV1{"fileTransferDirectoriesV1"};
inline constexpr QLatin1String kFocusedTextV1{"focusedTextV1"};
inline constexpr QLatin1String kGitCloneV1{"gitCloneV1"};
inline constexpr QLatin1String kGitDiscardV1{"gitDiscardV1"};
inline constexpr QLatin1String kGitRepositoriesV1{"gitRepositoriesV1"};
inline constexpr QLatin1String kGitReviewedDeleteV1{"gitReviewedDeleteV1"};
inline constexpr QLatin1String kGitWorktreeFilesV1{"gitWorktreeFilesV1"};
inline constexpr QLatin1String kMultiAppV1{"multiAppV1"};
inline constexpr QLatin1String kMultiAppFourV1{"multiAppFourV1"};
inline constexpr QLatin1String kMultiAppStreamingV1{"multiAppStreamingV1"};
inline constexpr QLatin1String kSharedNoteV1{"sharedNoteV1"};
inline constexpr QLatin1String kSharedNoteChoiceV1{"sharedNoteChoiceV1"};
inline constexpr QLatin1String kSystemAudioV1{"systemAudioV1"};
inline constexpr QLatin1String kTextClipboardV1{"textClipboardV1"};
inline constexpr QLatin1String kDesktopClipboardV1{"desktopClipboardV1"};
inline constexpr QLatin1String kScreenshotPasteV1{"screenshotPasteV1"};
inline constexpr QLatin1String kAdaptiveDesktopVideoV1{"adaptiveDesktopVideoV1"};
inline constexpr QLatin1String kWorkspaceTasksV1{"workspaceTasksV1"};
inline constexpr QLatin1String kAppLaunchCatalogV1{"appLaunchCatalogV1"};
inline constexpr QLatin1String kRemoteMicrophoneV1{"remoteMicrophoneV1"};
inline constexpr QLatin1String kMacDesktopAvailabilityV1{"macDesktopAvailabilityV1"};
inline constexpr QLatin1String kHevc{"hevc"};
inline constexpr QLatin1String kNativeInput{"nativeInput"};
inline constexpr QLatin1String kRelativeMouse{"relativeMouse"};
inline constexpr QLatin1String kWindowsInput{"windowsInput"};
// Sent by other parts of the system beside the names above.
inline constexpr QLatin1String kStreamTuning{"streamTuning"};
inline constexpr QLatin1String kAccountRemoteV1{"accountRemoteV1"};
inline constexpr QLatin1String kAppIcons{"appIcons"};
inline constexpr QLatin1String kGitMobileControllersV1{"gitMobileControllersV1"};
inline constexpr QLatin1String kWindowsHost{"windowsHost"};

// Every name above, in this order.
const QStringList& all();

// Whether `message` announces `name` (exact, case-sensitive); false without a list.
bool announces(const TolmMessage& message, QLatin1String name);
}  // namespace tolm_capabilities

}  // namespace brimvale
