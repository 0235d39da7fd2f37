/*
 * Pins how TolmMessage turns into JSON and back: which keys are written and in what order, which
 * payloads are refused and with what sentence, and which names and vocabulary entries exist.
 * everyFieldSet() supplies one fully filled message to both the round-trip test and the coding-key
 * test, so a new message field has to be set there too. decodeError() turns a refusal into text,
 * which lets the bad payloads sit in one table. The tests share no changing state and can run in
 * any order.
 */
#include "link/wire/tolm_message.h"

#include "core/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

// Gives back the sentence of the refusal, or "(decoded)" when nothing was thrown, so a payload
// that is wrongly accepted shows up as an ordinary text mismatch. Only json::JsonError is caught;
// another exception type leaves the helper and fails the calling test.
QString decodeError(const QByteArray& payload) {
    try {
        (void)TolmMessage::decoded(payload);
    } catch (const json::JsonError& error) {
        return error.message();
    }
    return QStringLiteral("(decoded)");
}

// Sets the type and the 44 other fields, so the encoded object has 45 keys. The fields do not make
// sense together as one message; what counts is that each is present, with several values at the
// edge of their range.
TolmMessage everyFieldSet() {
    TolmMessage m(QStringLiteral("welcome"));
    m.version = 1;
    m.deviceName = QStringLiteral("Studio · Brimvale");
    m.capabilities = QStringList{"fileTransferV2", "windowsHost"};
    m.desktopSizeLimits = DesktopSizeLimits::thisSystemsHost();
    m.sourceName = QStringLiteral("Desktop");
    m.windows = std::vector<RemoteWindow>{{7, 42, "Notes", "Todo", "com.example.notes", 800.5, 600}};
    m.displays = std::vector<RemoteDisplay>{{"1", "Built-in", 1512, 982}};
    m.platform = QString(kTolmPlatform);
    SessionConfiguration configuration;
    configuration.windowID = 7;
    m.configuration = configuration;
    m.size = DesktopSize{1920, 1080};
    // A letter outside ASCII, a line break and quotation marks: JSON requires the last two to be
    // escaped inside a string.
    m.text = QStringLiteral("héllo\n\"quoted\"");
    m.phase = QStringLiteral("down");
    m.x = 0.25;
    m.y = 1.0;
    m.dx = -3.5;
    // Survives only if the writer keeps enough digits or uses an exponent; fixed notation with six
    // decimals would turn it into 0.
    m.dy = 1e-9;
    m.key = RemoteKey::selectAll;
    m.frames = -9;
    m.clickCount = 2;
    // 2^64 - 1 fits neither a signed 64-bit integer nor, exactly, a double, so it comes back
    // intact only when handled as unsigned all the way.
    m.modifiers = std::numeric_limits<std::uint64_t>::max();
    m.hardwareKey = HardwareKeyEvent{0, HardwareKeyEvent::Phase::down, 0x100000};
    m.windowsKey = WindowsKeyEvent{0x25, HardwareKeyEvent::Phase::up, true};
    m.encoding = VideoEncoding{VideoCodec::hevc, 1920, 1080, 8'000'000};
    // A double would round 2^63 + 1 to 2^63, so the last digit reveals a detour through floating
    // point.
    m.pingID = 9'223'372'036'854'775'809ULL;  // above 2^63
    m.iconBundleID = QStringLiteral("com.example.notes");
    m.iconPNG = QStringLiteral("iVBORw0KGgo=");
    FileWire file(QStringLiteral("offer"), QStringLiteral("f1"));
    file.size = 12;
    file.names = QStringList{QStringLiteral("a")};
    m.file = file;
    GitWire git;
    git.op = QStringLiteral("status");
    git.requestID = QStringLiteral("r");
    git.repositoryID = QStringLiteral("repo");
    m.git = git;
    SharedNoteWire note;
    note.op = QStringLiteral("save");
    note.id = QStringLiteral("n1");
    note.clock = 3;
    m.sharedNote = note;
    m.clipboard = ClipboardWire{"begin", "c1", 5, {}, {}, {}, {}};
    m.deviceID = QStringLiteral("device");
    m.accountDeviceID = QString(64, QLatin1Char('a'));
    RemoteAuthorizationWire auth;
    auth.errorCode = QStringLiteral("host_busy");
    auth.replacingSessionID = QStringLiteral("old-session");
    m.remoteAuth = auth;
    m.audioToken = QStringLiteral("token");
    m.audioPort = 65535;
    m.audioUnavailableReason = QStringLiteral("No audio.");
    m.microphone = RemoteMicrophoneWire{QStringLiteral("demand"), QStringLiteral("ID"), true, {}};
    m.focusedText = FocusedTextWire{"begin", "f1", {}, {}, {}};
    AppActionsWire actions;
    actions.op = QStringLiteral("snapshot");
    actions.id = QStringLiteral("A1");
    actions.actions = std::vector<RemoteAppAction>{{RemoteAppAction::Operation::allowOnce, true, QStringLiteral("c")}};
    m.appActions = actions;
    ScreenshotWire screenshot;
    screenshot.op = QStringLiteral("chunk");
    screenshot.id = QStringLiteral("S1");
    screenshot.offset = 0;
    m.screenshot = screenshot;
    // Only `op` and `requestID` are set. The seven empty braces leave the other optionals absent,
    // so this nested object is written with two keys.
    m.workspace = WorkspaceWire{"dialogs", QStringLiteral("r1"), {}, {}, {}, {}, {}, {}, {}};
    m.workspaceID = QStringLiteral("w1");
    m.streamGeneration = 4'294'967'295U;
    m.launchRequestID = QStringLiteral("l1");
    return m;
}

TEST(TolmMessage, ATypeAloneDecodesWithEveryOtherFieldAbsentAndEncodesBackTheSame) {
    const TolmMessage message = TolmMessage::decoded(R"({"type":"disconnect"})");
    EXPECT_EQ(message, TolmMessage(QStringLiteral("disconnect")));
    EXPECT_EQ(message.encoded(), R"({"type":"disconnect"})");
    // An empty type is accepted: a type that is missing or not a string is refused, but its
    // content is not judged by the decoder.
    EXPECT_EQ(TolmMessage::decoded(R"({"type":""})").encoded(), R"({"type":""})");
}

// Equality is tested on the messages and then on the bytes of a second encode, which also covers
// key order and number formatting.
TEST(TolmMessage, EveryFieldRoundTripsExactly) {
    const TolmMessage message = everyFieldSet();
    const QByteArray payload = message.encoded();
    // Looks at the raw text because nlohmann::json sorts its keys by default, so the order would
    // no longer be visible after parsing.
    EXPECT_TRUE(payload.startsWith(R"({"type":"welcome","version":1,"deviceName":)")) << payload.constData();
    EXPECT_TRUE(payload.contains(R"("pingID":9223372036854775809)"));
    EXPECT_TRUE(payload.contains(R"("modifiers":18446744073709551615)"));
    // A field that is not set in everyFieldSet(), or not written by the encoder, leaves the object
    // smaller than this constant.
    EXPECT_EQ(json::parse(payload).size(), TolmMessage::kCodingKeyCount);

    const TolmMessage decoded = TolmMessage::decoded(payload);
    EXPECT_EQ(decoded, message);
    EXPECT_EQ(decoded.encoded(), payload);

    // `git` and `appActions` are reached through an arrow. If copies shared what is behind it,
    // these two edits would also appear in `decoded`.
    TolmMessage copy = decoded;
    copy.git->op = QStringLiteral("cancel");
    copy.appActions->op = QStringLiteral("invoke");
    EXPECT_EQ(decoded.git->op, QStringLiteral("status")) << "a copy owns its payloads";
    EXPECT_EQ(decoded.appActions->op, QStringLiteral("snapshot")) << "a copy owns its payloads";
}

// These are the last accepted values. The refusal table further down holds the next ones for the
// port and the generation, 65536 and 4294967296.
TEST(TolmMessage, TheLargestUnsignedNumbersDecode) {
    const TolmMessage message = TolmMessage::decoded(
        R"({"type":"pong","pingID":18446744073709551615,"audioPort":65535,"streamGeneration":4294967295})");
    EXPECT_EQ(message.pingID, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(message.audioPort, 65535);
    EXPECT_EQ(message.streamGeneration, 4294967295U);
}

// The encoder follows its own key order, not that of the input: "type" moves from fifth place to
// first. "newerField" and "Type" are unknown and dropped, and the null "text" and "displays"
// decode as absent, so they are not written either.
TEST(TolmMessage, ReencodingWritesExactlyThePresentKnownKeys) {
    const QByteArray input =
        R"({"windows":[],"x":1,"newerField":{"a":[1,2]},"text":null,"type":"catalog","displays":null,)"
        R"("pingID":5,"Type":"ignored"})";
    const TolmMessage message = TolmMessage::decoded(input);
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(message.windows.has_value());
    EXPECT_TRUE(message.windows->empty());
    EXPECT_FALSE(message.displays.has_value());
    EXPECT_FALSE(message.text.has_value());
    EXPECT_EQ(message.x, 1.0);
    // `x` arrives as 1 and leaves as 1.0, since the field is a floating-point number and the
    // writer marks it as such.
    EXPECT_EQ(message.encoded(), R"({"type":"catalog","windows":[],"x":1.0,"pingID":5})");
}

// The sentences are compared word for word. A nested member is named by its path, with dots
// between objects and an index for list elements, as in windows[0].processID.
TEST(TolmMessage, RefusesTheWholeMessageForAnyIllTypedMember) {
    // The last five rows fail on the text as a whole, so no member is named, even where an
    // oversized number stands in for the "type" string. In the "trailing" row the object takes 12
    // bytes and the space one; "t" and "r" could still begin the literal true, and the "a" at byte
    // 16 cannot.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"version":1})", R"(The member "type" is missing.)"},
        {R"({"type":null})", R"(The member "type" must be a string.)"},
        {R"({"type":7})", R"(The member "type" must be a string.)"},
        {R"(["type","ping"])", R"(The value must be an object.)"},
        {R"({"type":"x","audioPort":65536})",
         R"(The member "audioPort" must be an integer from 0 to 65535.)"},
        {R"({"type":"x","audioPort":-1})", R"(The member "audioPort" must be an integer from 0 to 65535.)"},
        {R"({"type":"x","streamGeneration":4294967296})",
         R"(The member "streamGeneration" must be an integer from 0 to 4294967295.)"},
        {R"({"type":"x","pingID":-1})",
         R"(The member "pingID" must be an integer from 0 to 18446744073709551615.)"},
        {R"({"type":"x","clickCount":2.5})", R"(The member "clickCount" must be an integer.)"},
        {R"({"type":"x","version":"1"})", R"(The member "version" must be an integer.)"},
        {R"({"type":"x","x":"0.5"})", R"(The member "x" must be a number.)"},
        {R"({"type":"x","capabilities":["a",1]})", R"(The member "capabilities[1]" must be a string.)"},
        {R"({"type":"x","key":"Enter"})",
         R"(The member "key" must be one of "enter", "tab", "escape", "backspace", "left", "right", "up", )"
         R"("down", "copy", "paste", "selectAll" or "undo".)"},
        {R"({"type":"x","windowsKey":{"virtualKey":1,"phase":"down"}})",
         R"(The member "windowsKey.extended" is missing.)"},
        {R"({"type":"x","hardwareKey":{"keyCode":1,"phase":"Up","modifiers":0}})",
         R"(The member "hardwareKey.phase" must be "down" or "up".)"},
        {R"({"type":"x","windows":[{"id":1}]})", R"(The member "windows[0].processID" is missing.)"},
        {R"({"type":"x","configuration":{"size":{"width":800,"height":600},"selection":"Desktop","framesPerSecond":30}})",
         R"(The member "configuration.selection" must be one of "desktop", "application", "window", "display" or "appPanels".)"},
        {R"({"type":"x","file":[1]})", R"(The member "file" must be an object.)"},
        {R"({"type":"x","git":"op"})", R"(The member "git" must be an object.)"},
        {R"({"type":"x","remoteAuth":{"codeVersion":1.5}})",
         R"(The member "remoteAuth.codeVersion" must be an integer.)"},
        {R"({"type":"x","clipboard":{"op":"begin"}})", R"(The member "clipboard.id" is missing.)"},
        {R"({"type":"x","workspace":{"id":"w"}})", R"(The member "workspace.op" is missing.)"},
        {R"({"type":"x"} trailing)", R"(The data is not valid JSON (error at byte 16).)"},
        {"{\"type\":\"\xff\"}", R"(The data is not valid UTF-8.)"},
        {R"({"type":"x","x":1e400})", R"(The data holds a number too large to read.)"},
        {R"({"type":"x","file":{"n":-1e999}})", R"(The data holds a number too large to read.)"},
        {R"({"type":999999999999999999e1111111111})", R"(The data holds a number too large to read.)"},
    };
    // Each payload becomes a QByteArray that ends at the first zero byte, so a row cannot contain
    // one.
    for (const auto& [payload, sentence] : cases) {
        EXPECT_EQ(decodeError(payload).toStdString(), sentence) << payload;
    }
}

// JSON has no notation for these values, and nlohmann's own dump writes them as null. The receiver
// would then read the field as absent, which is why the encode has to throw.
TEST(TolmMessage, ANumberThatIsNotFiniteStopsTheEncode) {
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        TolmMessage pointer(QStringLiteral("pointer"));
        pointer.x = bad;
        EXPECT_THROW((void)pointer.encoded(), json::JsonError);

        // The same value one level down, inside a list element, shows that the check is not
        // limited to top-level fields.
        TolmMessage window(QStringLiteral("catalog"));
        window.windows = std::vector<RemoteWindow>{{1, 1, "a", "b", "c", bad, 1}};
        EXPECT_THROW((void)window.encoded(), json::JsonError);
    }
}

// Walks the names that were really written and maps each to its key and back, so a misspelling in
// either direction is caught.
TEST(TolmMessage, CodingKeysAreTheFortyFiveFieldNames) {
    const TolmMessage message = everyFieldSet();
    const nlohmann::json encoded = json::parse(message.encoded());
    std::size_t count = 0;
    for (const auto& [name, member] : encoded.items()) {
        const auto key = TolmMessage::codingKey(name);
        // Must stop the test here, because the key is dereferenced next.
        ASSERT_TRUE(key.has_value()) << name;
        EXPECT_EQ(TolmMessage::stringValue(*key).toStdString(), name);
        ++count;
    }
    // Written as a number and not as kCodingKeyCount, so a changed field count has to be confirmed
    // here.
    EXPECT_EQ(count, 45u);
    // Lookup is exact: a different capital does not match, and a digit is not taken as an index.
    EXPECT_FALSE(TolmMessage::codingKey("Type").has_value());
    EXPECT_FALSE(TolmMessage::codingKey("0").has_value());
    EXPECT_EQ(TolmMessage::stringValue(TolmMessage::CodingKey::launchRequestID), "launchRequestID");
}

TEST(TolmMessage, TheVocabularyHoldsEveryKindAndCapability) {
    EXPECT_EQ(tolm_types::all().size(), 43);
    // removeDuplicates() changes the list it is called on, hence the copy. It returns how many
    // entries it removed, so 0 means that all are distinct.
    QStringList types = tolm_types::all();
    EXPECT_EQ(types.removeDuplicates(), 0);
    EXPECT_EQ(tolm_capabilities::all().size(), 36);
    EXPECT_TRUE(tolm_capabilities::all().contains("windowsHost"));
    EXPECT_TRUE(tolm_capabilities::all().contains("gitMobileControllersV1"));

    TolmMessage hello{QString(tolm_types::kHello)};
    // With no capability list set, nothing is announced.
    EXPECT_FALSE(tolm_capabilities::announces(hello, tolm_capabilities::kHevc));
    // The list is present now, but the capital spelling does not count as kHevc, while the entry
    // beside it is found.
    hello.capabilities = QStringList{"HEVC", "nativeInput"};
    EXPECT_FALSE(tolm_capabilities::announces(hello, tolm_capabilities::kHevc));
    EXPECT_TRUE(tolm_capabilities::announces(hello, tolm_capabilities::kNativeInput));
}

}  // namespace
}  // namespace brimvale
