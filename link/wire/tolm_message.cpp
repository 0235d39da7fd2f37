/*
 * Implements the envelope of control messages. For sending, encoded builds an ordered JSON object
 * through encode and dumps it; for receiving, decoded parses the bytes and from_json fills the
 * fields one by one. Key names are spelled in three places here, the name table, encode and
 * from_json, so a new field touches each of them as well as the enum and its count in the header.
 * Beside that stand lookups between keys and names, the lists of known kinds and capabilities,
 * each built on first use, and the test for an announced capability.
 */
#include "link/wire/tolm_message.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/raw_value_table.h"

#include <algorithm>

namespace brimvale {
namespace {

// Serves codingKey and stringValue only; encode and from_json use their own literals, so a changed
// name here alone would not change what is sent or read. The 45 entries match kCodingKeyCount and
// follow the enum's order.
constexpr RawValueTable<TolmMessage::CodingKey, TolmMessage::kCodingKeyCount> kCodingKeyNames{{
    {TolmMessage::CodingKey::type, "type"},
    {TolmMessage::CodingKey::version, "version"},
    {TolmMessage::CodingKey::deviceName, "deviceName"},
    {TolmMessage::CodingKey::capabilities, "capabilities"},
    {TolmMessage::CodingKey::desktopSizeLimits, "desktopSizeLimits"},
    {TolmMessage::CodingKey::sourceName, "sourceName"},
    {TolmMessage::CodingKey::windows, "windows"},
    {TolmMessage::CodingKey::displays, "displays"},
    {TolmMessage::CodingKey::platform, "platform"},
    {TolmMessage::CodingKey::configuration, "configuration"},
    {TolmMessage::CodingKey::size, "size"},
    {TolmMessage::CodingKey::text, "text"},
    {TolmMessage::CodingKey::phase, "phase"},
    {TolmMessage::CodingKey::x, "x"},
    {TolmMessage::CodingKey::y, "y"},
    {TolmMessage::CodingKey::dx, "dx"},
    {TolmMessage::CodingKey::dy, "dy"},
    {TolmMessage::CodingKey::key, "key"},
    {TolmMessage::CodingKey::frames, "frames"},
    {TolmMessage::CodingKey::clickCount, "clickCount"},
    {TolmMessage::CodingKey::modifiers, "modifiers"},
    {TolmMessage::CodingKey::hardwareKey, "hardwareKey"},
    {TolmMessage::CodingKey::windowsKey, "windowsKey"},
    {TolmMessage::CodingKey::encoding, "encoding"},
    {TolmMessage::CodingKey::pingID, "pingID"},
    {TolmMessage::CodingKey::iconBundleID, "iconBundleID"},
    {TolmMessage::CodingKey::iconPNG, "iconPNG"},
    {TolmMessage::CodingKey::file, "file"},
    {TolmMessage::CodingKey::git, "git"},
    {TolmMessage::CodingKey::sharedNote, "sharedNote"},
    {TolmMessage::CodingKey::clipboard, "clipboard"},
    {TolmMessage::CodingKey::deviceID, "deviceID"},
    {TolmMessage::CodingKey::accountDeviceID, "accountDeviceID"},
    {TolmMessage::CodingKey::remoteAuth, "remoteAuth"},
    {TolmMessage::CodingKey::audioToken, "audioToken"},
    {TolmMessage::CodingKey::audioPort, "audioPort"},
    {TolmMessage::CodingKey::audioUnavailableReason, "audioUnavailableReason"},
    {TolmMessage::CodingKey::microphone, "microphone"},
    {TolmMessage::CodingKey::focusedText, "focusedText"},
    {TolmMessage::CodingKey::appActions, "appActions"},
    {TolmMessage::CodingKey::screenshot, "screenshot"},
    {TolmMessage::CodingKey::workspace, "workspace"},
    {TolmMessage::CodingKey::workspaceID, "workspaceID"},
    {TolmMessage::CodingKey::streamGeneration, "streamGeneration"},
    {TolmMessage::CodingKey::launchRequestID, "launchRequestID"},
}};

using json::writeIfPresent;

// One body for both JSON types. With ordered_json the statement order is the member order on the
// wire, so a new write belongs at the place its key has in CodingKey. Members that are records
// need a to_json for both types, as SharedNoteWire has, because the template is instantiated with
// each.
template <typename Json>
Json encode(const TolmMessage& message) {
    Json value = Json::object();
    // Written without a test, so a default-constructed message still encodes, with "type" as an
    // empty string.
    value["type"] = message.type;
    writeIfPresent(value, "version", message.version);
    writeIfPresent(value, "deviceName", message.deviceName);
    // An absent list writes no member, while a present but empty one writes []. The two stay
    // distinct after decoding, so a round trip compares equal in both cases.
    if (message.capabilities) {
        Json names = Json::array();
        for (const QString& name : *message.capabilities) {
            names.push_back(name);
        }
        value["capabilities"] = std::move(names);
    }
    writeIfPresent(value, "desktopSizeLimits", message.desktopSizeLimits);
    writeIfPresent(value, "sourceName", message.sourceName);
    writeIfPresent(value, "windows", message.windows);
    writeIfPresent(value, "displays", message.displays);
    writeIfPresent(value, "platform", message.platform);
    writeIfPresent(value, "configuration", message.configuration);
    writeIfPresent(value, "size", message.size);
    writeIfPresent(value, "text", message.text);
    writeIfPresent(value, "phase", message.phase);
    writeIfPresent(value, "x", message.x);
    writeIfPresent(value, "y", message.y);
    writeIfPresent(value, "dx", message.dx);
    writeIfPresent(value, "dy", message.dy);
    writeIfPresent(value, "key", message.key);
    writeIfPresent(value, "frames", message.frames);
    writeIfPresent(value, "clickCount", message.clickCount);
    writeIfPresent(value, "modifiers", message.modifiers);
    writeIfPresent(value, "hardwareKey", message.hardwareKey);
    writeIfPresent(value, "windowsKey", message.windowsKey);
    writeIfPresent(value, "encoding", message.encoding);
    writeIfPresent(value, "pingID", message.pingID);
    writeIfPresent(value, "iconBundleID", message.iconBundleID);
    writeIfPresent(value, "iconPNG", message.iconPNG);
    writeIfPresent(value, "file", message.file);
    writeIfPresent(value, "git", message.git);
    writeIfPresent(value, "sharedNote", message.sharedNote);
    writeIfPresent(value, "clipboard", message.clipboard);
    writeIfPresent(value, "deviceID", message.deviceID);
    writeIfPresent(value, "accountDeviceID", message.accountDeviceID);
    writeIfPresent(value, "remoteAuth", message.remoteAuth);
    writeIfPresent(value, "audioToken", message.audioToken);
    writeIfPresent(value, "audioPort", message.audioPort);
    writeIfPresent(value, "audioUnavailableReason", message.audioUnavailableReason);
    writeIfPresent(value, "microphone", message.microphone);
    writeIfPresent(value, "focusedText", message.focusedText);
    writeIfPresent(value, "appActions", message.appActions);
    writeIfPresent(value, "screenshot", message.screenshot);
    writeIfPresent(value, "workspace", message.workspace);
    writeIfPresent(value, "workspaceID", message.workspaceID);
    writeIfPresent(value, "streamGeneration", message.streamGeneration);
    writeIfPresent(value, "launchRequestID", message.launchRequestID);
    return value;
}

// Turns the Latin-1 constants into QStrings in the order given, which is what gives both all()
// lists their order.
QStringList listOf(std::initializer_list<QLatin1String> names) {
    QStringList list;
    for (const QLatin1String name : names) {
        list.append(name);
    }
    return list;
}

}  // namespace

// ordered_json is what makes the payload follow field order: a "sharedNote" message starts with
// "type" and then its record, whereas plain nlohmann::json would sort "sharedNote" before "type".
QByteArray TolmMessage::encoded() const {
    return json::dump(encode<nlohmann::ordered_json>(*this));
}

TolmMessage TolmMessage::decoded(const QByteArray& payload) {
    nlohmann::json value;
    // The try covers the parse alone; errors from turning the parsed value into a message leave
    // json::read below untranslated.
    try {
        value = json::parse(payload);
    } catch (const nlohmann::json::exception&) {
        // The JSON parser refuses a number beyond the range of a double ("1e400") with an
        // exception of its own; a peer's payload must only ever fail as a JsonError.
        throw json::JsonError(QStringLiteral("The data holds a number too large to read."));
    }
    return json::read<TolmMessage>(value, {});
}

// Goes from a JSON name to its key, the reverse of stringValue: "pingID" gives CodingKey::pingID.
std::optional<TolmMessage::CodingKey> TolmMessage::codingKey(std::string_view name) {
    return raw_values::caseIn(kCodingKeyNames, name);
}

// The length is passed explicitly because a string_view does not promise a terminating zero.
// Latin-1 is enough since the names in the table are plain ASCII.
QString TolmMessage::stringValue(CodingKey key) {
    const std::string_view name = raw_values::rawValueIn(kCodingKeyNames, key);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Replaces whatever the value held. Keys in this type are sorted, so code that needs field order
// must use the ordered_json overload.
void to_json(nlohmann::json& value, const TolmMessage& message) {
    value = encode<nlohmann::json>(message);
}

void to_json(nlohmann::ordered_json& value, const TolmMessage& message) {
    value = encode<nlohmann::ordered_json>(message);
}

// Assigns each field whether or not its key is present, so a reused message keeps nothing from an
// earlier read. A throw part way leaves the earlier fields already overwritten; callers that need
// all or nothing should go through TolmMessage::decoded.
void from_json(const nlohmann::json& value, TolmMessage& message) {
    // Any string is accepted and not compared with tolm_types::all(), so a message of an unknown
    // kind still decodes and its handling is left to the receiver.
    message.type = json::required<QString>(value, "type");
    message.version = json::optional<std::int64_t>(value, "version");
    message.deviceName = json::optional<QString>(value, "deviceName");
    // The assignment below runs only when the member is present, so without this reset a reused
    // message would keep its old list.
    message.capabilities.reset();
    // Read as a vector so that each element is checked to be a string, then copied in order into
    // the QStringList the field holds. Duplicates are kept.
    if (auto names = json::optional<std::vector<QString>>(value, "capabilities")) {
        message.capabilities = QStringList(names->begin(), names->end());
    }
    message.desktopSizeLimits = json::optional<DesktopSizeLimits>(value, "desktopSizeLimits");
    message.sourceName = json::optional<QString>(value, "sourceName");
    message.windows = json::optional<std::vector<RemoteWindow>>(value, "windows");
    message.displays = json::optional<std::vector<RemoteDisplay>>(value, "displays");
    message.platform = json::optional<QString>(value, "platform");
    message.configuration = json::optional<SessionConfiguration>(value, "configuration");
    message.size = json::optional<DesktopSize>(value, "size");
    message.text = json::optional<QString>(value, "text");
    message.phase = json::optional<QString>(value, "phase");
    // The four coordinates are read as plain doubles with no range check, so 1.5 passes here
    // although the header describes x as a fraction from 0 to 1.
    message.x = json::optional<double>(value, "x");
    message.y = json::optional<double>(value, "y");
    message.dx = json::optional<double>(value, "dx");
    message.dy = json::optional<double>(value, "dy");
    message.key = json::optional<RemoteKey>(value, "key");
    message.frames = json::optional<std::int64_t>(value, "frames");
    message.clickCount = json::optional<std::int64_t>(value, "clickCount");
    // Unsigned, unlike the counts above, so all 64 flag bits fit, the top one included.
    message.modifiers = json::optional<std::uint64_t>(value, "modifiers");
    message.hardwareKey = json::optional<HardwareKeyEvent>(value, "hardwareKey");
    message.windowsKey = json::optional<WindowsKeyEvent>(value, "windowsKey");
    message.encoding = json::optional<VideoEncoding>(value, "encoding");
    message.pingID = json::optional<std::uint64_t>(value, "pingID");
    message.iconBundleID = json::optional<QString>(value, "iconBundleID");
    message.iconPNG = json::optional<QString>(value, "iconPNG");
    message.file = json::optional<FileWire>(value, "file");
    message.git = json::optional<GitWire>(value, "git");
    // A record that is present but malformed fails the whole message instead of being treated as
    // absent: "sharedNote":[] throws.
    message.sharedNote = json::optional<SharedNoteWire>(value, "sharedNote");
    message.clipboard = json::optional<ClipboardWire>(value, "clipboard");
    message.deviceID = json::optional<QString>(value, "deviceID");
    message.accountDeviceID = json::optional<QString>(value, "accountDeviceID");
    message.remoteAuth = json::optional<RemoteAuthorizationWire>(value, "remoteAuth");
    message.audioToken = json::optional<QString>(value, "audioToken");
    // The field's width acts as a check: 65535 still reads, while 65536 throws instead of wrapping
    // to 0.
    message.audioPort = json::optional<std::uint16_t>(value, "audioPort");
    message.audioUnavailableReason = json::optional<QString>(value, "audioUnavailableReason");
    message.microphone = json::optional<RemoteMicrophoneWire>(value, "microphone");
    message.focusedText = json::optional<FocusedTextWire>(value, "focusedText");
    message.appActions = json::optional<AppActionsWire>(value, "appActions");
    message.screenshot = json::optional<ScreenshotWire>(value, "screenshot");
    message.workspace = json::optional<WorkspaceWire>(value, "workspace");
    message.workspaceID = json::optional<QString>(value, "workspaceID");
    message.streamGeneration = json::optional<std::uint32_t>(value, "streamGeneration");
    message.launchRequestID = json::optional<QString>(value, "launchRequestID");
}

namespace tolm_types {

// The list is built on the first call, once even if threads race for it, and the returned
// reference stays valid until static destruction at exit. It is kept by hand in the header's
// order, so a new kind constant has to be added here too.
const QStringList& all() {
    static const QStringList types = listOf({
        kHello,
        kWelcome,
        kAccountHello,
        kAccountAuthorize,
        kAccountChallenge,
        kAccountDenied,
        kAccountStatus,
        kDisconnect,
        kPing,
        kPong,
        kError,
        kSessionNotice,
        kDesktopState,
        kCaptureChanged,
        kStart,
        kStop,
        kCaptureReady,
        kKeyframe,
        kShowDialogs,
        kLaunchApp,
        kStarted,
        kStopped,
        kCatalog,
        kAppIcon,
        kPointer,
        kMouse,
        kScroll,
        kText,
        kKey,
        kKeyboard,
        kReleaseInput,
        kWorkspace,
        kClipboard,
        kSharedNote,
        kFile,
        kGit,
        kFocusedText,
        kAppActions,
        kScreenshot,
        kAudioAttach,
        kAudioReady,
        kMicrophoneAttach,
        kMicrophone,
    });
    return types;
}

}  // namespace tolm_types

namespace tolm_capabilities {

// Built once like the list of kinds, and likewise kept in step with the header's constants by
// hand. announces does not consult it: it looks only at what the message carries.
const QStringList& all() {
    static const QStringList names = listOf({
        kAppActionsV1,
        kAppPanelsV1,
        kDisplayMirrorV1,
        kFileDeletionV1,
        kFileTransferV1,
        kFileTransferV2,
        kFileTransferDirectoriesV1,
        kFocusedTextV1,
        kGitCloneV1,
        kGitDiscardV1,
        kGitRepositoriesV1,
        kGitReviewedDeleteV1,
        kGitWorktreeFilesV1,
        kMultiAppV1,
        kMultiAppFourV1,
        kMultiAppStreamingV1,
        kSharedNoteV1,
        kSharedNoteChoiceV1,
        kSystemAudioV1,
        kTextClipboardV1,
        kDesktopClipboardV1,
        kScreenshotPasteV1,
        kAdaptiveDesktopVideoV1,
        kWorkspaceTasksV1,
        kAppLaunchCatalogV1,
        kRemoteMicrophoneV1,
        kMacDesktopAvailabilityV1,
        kHevc,
        kNativeInput,
        kRelativeMouse,
        kWindowsInput,
        kStreamTuning,
        kAccountRemoteV1,
        kAppIcons,
        kGitMobileControllersV1,
        kWindowsHost,
    });
    return names;
}

// The first operand guards the dereference when no list was sent. Whole entries are compared, so a
// peer that lists only "fileTransferV2" does not count as announcing "fileTransferV1"; a newer
// name never implies an older one.
bool announces(const TolmMessage& message, QLatin1String name) {
    return message.capabilities && message.capabilities->contains(name);
}

}  // namespace tolm_capabilities

}  // namespace brimvale
