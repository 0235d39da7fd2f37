// The controller against a host played message by message over real TLS on loopback.
#include "remote/client/scripted_host_fixture.h"

#include "account/session/memory_data_store.h"
#include "foundation/connections/connection_memory.h"

#include <QBuffer>
#include <QImage>
#include <QSet>

namespace brimvale {
namespace {

using namespace client_test;

// Plays both ends of a session: the tests call methods on the client, then read what arrived at
// the scripted host and send its answers by hand. A session starts with connectToHost, which stops
// at the hello so that a test can choose its own reply, or with connectWith, which goes on to a
// connected client with the given host capabilities. Replies to workspace requests have to echo
// the id read from the request, and time limits are crossed with advance. Tests that loop over
// cases assign a new ScriptedHost and then call SetUp again, so that one case's session does not
// leak into the next.
class RemoteClientScriptedHostTest : public ScriptedHostFixture {};

// Follows one session from idle through hello and welcome to the client's own disconnect, checking
// the status text at each stop.
TEST_F(RemoteClientScriptedHostTest, HelloIntroducesThisComputerAndWelcomeConnects) {
    EXPECT_EQ(client_->status(), QString::fromUtf8("Looking for nearby computers\u2026"));
    const std::optional<TolmMessage> hello = connectToHost();
    ASSERT_TRUE(hello.has_value());
    TolmMessage expected{QString(tolm_types::kHello)};
    expected.version = 1;
    expected.deviceName = QStringLiteral("Desk");
    // Copied from the client, so the comparison below shows that hello carries what
    // helloCapabilities returns, not which entries that list holds. The separate check for "hevc"
    // covers one entry by name.
    expected.capabilities = client_->helloCapabilities();
    expected.platform = QStringLiteral("macos");
    expected.deviceID = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Compares the whole message, so a field that hello gains or loses fails here even if nobody
    // thought to check it.
    EXPECT_EQ(*hello, expected);
    EXPECT_FALSE(hello->capabilities->contains(QStringLiteral("hevc"))) << "no hardware HEVC decoder here";
    // A sent hello does not count as a connection: the client stays in the connecting state until
    // the welcome arrives.
    EXPECT_TRUE(client_->connecting());
    EXPECT_EQ(client_->status(), QString::fromUtf8("Connecting\u2026"));

    host_->send(welcomeWith({}));
    ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
    EXPECT_FALSE(client_->connecting());
    EXPECT_EQ(client_->computerName(), QStringLiteral("Studio"));
    EXPECT_EQ(client_->status(), QStringLiteral("Connected to Studio"));
    // The test has not advanced the time since the welcome, so this ping cannot come from waiting
    // out an interval.
    EXPECT_TRUE(host_->next(QString(tolm_types::kPing)).has_value()) << "one ping at once";

    // After a disconnect the status asks for a choice; it does not go back to the "Looking for
    // nearby computers" text of a client that has not connected yet.
    client_->disconnect();
    EXPECT_TRUE(waitUntil([this] { return host_->closed(); }));
    EXPECT_EQ(client_->status(), QStringLiteral("Choose a computer"));
    EXPECT_FALSE(client_->connected());
}

// Uses three clients in turn over one storage: the first is refused, the second is welcomed and
// saves, the third only reads.
TEST_F(RemoteClientScriptedHostTest, AWelcomedConnectionIsRememberedAndAFailedOneIsNot) {
    auto storage = std::make_shared<MemoryDataStore>();
    // ConnectionMemory takes its store as a unique_ptr and would take the bytes with it when it
    // goes. The Shared wrapper forwards to a store held by shared_ptr, so every call gives a new
    // memory over the same bytes, as after a restart of the program.
    const auto memoryOver = [](const std::shared_ptr<MemoryDataStore>& store) {
        struct Shared : SecureDataStore {
            explicit Shared(std::shared_ptr<MemoryDataStore> inner) : inner_(std::move(inner)) {}
            std::optional<QByteArray> read() override { return inner_->read(); }
            void write(const QByteArray& bytes) override { inner_->write(bytes); }
            void remove() override { inner_->remove(); }
            std::shared_ptr<MemoryDataStore> inner_;
        };
        return std::make_shared<ConnectionMemory>(std::make_unique<Shared>(store));
    };
    client_->useHistory(memoryOver(storage), nullptr);
    EXPECT_FALSE(client_->savedConnection().has_value());

    // Refused by its version: nothing is saved.
    ASSERT_TRUE(connectToHost().has_value());
    // The link and the hello have already succeeded here, so a client that saved on link instead
    // of on welcome would fail the check below.
    TolmMessage old = welcomeWith({});
    old.version = 2;
    host_->send(old);
    ASSERT_TRUE(waitUntil([this] { return client_->error().has_value(); }));
    EXPECT_FALSE(client_->savedConnection().has_value());

    host_ = std::make_unique<ScriptedHost>();
    SetUp();
    // SetUp has made a new client that knows no history, so the memory has to be attached again,
    // and before connecting, for the welcome to be recorded.
    client_->useHistory(memoryOver(storage), nullptr);
    connectWith({});
    // What is kept is the endpoint, the code that was typed and the computer's name; the fourth
    // field stays empty for a connection by address.
    const SavedMacConnection expected{SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), kCode,
                                      QStringLiteral("Studio"), std::nullopt};
    EXPECT_EQ(client_->savedConnection(), expected);
    // Read back by a controller started afresh.
    host_ = std::make_unique<ScriptedHost>();
    SetUp();
    client_->useHistory(memoryOver(storage), nullptr);
    // This client has not connected to anything, so the value can only have come from the storage
    // through useHistory.
    EXPECT_EQ(client_->savedConnection(), expected);
}

// The error is read straight after connect, with no waiting in between: these checks have to be
// made inside the call, not reported later by the link.
TEST_F(RemoteClientScriptedHostTest, BadCodesAndAddressesAreRefusedBeforeAnyLink) {
    struct Case {
        const char* name;
        QString code;
        QString address;
        QString error;
    };
    const QString codeText = QStringLiteral("Enter the 6-digit authorization code shown on the computer.");
    // Each row spoils one input and keeps the other valid. "123 45" has six characters but five
    // digits, so a check of the length alone would let it through. The full-width row has six
    // characters that Unicode counts as digits, so a general digit test such as QChar::isDigit
    // would accept them; the code must be ASCII.
    const Case cases[] = {
        {"five digits", QStringLiteral("12345"), QStringLiteral("127.0.0.1"), codeText},
        {"seven digits", QStringLiteral("1234567"), QStringLiteral("127.0.0.1"), codeText},
        {"a space", QStringLiteral("123 45"), QStringLiteral("127.0.0.1"), codeText},
        {"full-width digits", QString::fromUtf8("\uff11\uff12\uff13\uff14\uff15\uff16"), QStringLiteral("127.0.0.1"),
         codeText},
        {"an empty address", kCode, QString(), QStringLiteral("Enter the computer IP address.")},
        {"an address with white space", kCode, QStringLiteral(" 127.0.0.1"),
         QStringLiteral("Enter the computer IP address.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client_->connect(SavedMacEndpoint::address(c.address), c.code);
        EXPECT_EQ(client_->error(), c.error);
        // A refused input must not leave the client connecting, or the user could not tell that
        // nothing is under way.
        EXPECT_FALSE(client_->connecting());
    }
}

// Sends one changed welcome per case. A wrong or absent version ends the session, while size
// limits that make no sense are merely ignored.
TEST_F(RemoteClientScriptedHostTest, WelcomeSetsLimitsAndCapabilitiesOrEndsTheSession) {
    struct Case {
        const char* name;
        std::function<void(TolmMessage&)> change;
        // When set, the session must end with this text and the four fields after it are not
        // looked at.
        std::optional<QString> error;
        std::optional<DesktopSizeLimits> limits;
        bool workspaces;
        bool simultaneous;
        int slots;
    };
    const QString mismatch = QStringLiteral("Version mismatch. Update Brimvale on both devices.");
    // The first two limit rows break one rule each. 5121 by 1440 is 7374240 pixels, so the count
    // of 2764800 fits and the width alone is at fault; 1000 by 1000 is 1000000, one less than the
    // count given. 480 by 480 is exactly 230400 and is accepted. Slots go from 1 without
    // workspaces to 3 with "multiAppFourV1" but no streaming and 4 with all three capabilities.
    // Streaming without "multiAppV1" changes nothing.
    const Case cases[] = {
        {"version 2", [](TolmMessage& m) { m.version = 2; }, mismatch, std::nullopt, false, false, 0},
        {"no version", [](TolmMessage& m) { m.version.reset(); }, mismatch, std::nullopt, false, false, 0},
        {"limits wider than 5120",
         [](TolmMessage& m) { m.desktopSizeLimits = DesktopSizeLimits{5121, 1440, 2764800, false}; }, std::nullopt,
         std::nullopt, false, false, 1},
        {"a pixel count above width times height",
         [](TolmMessage& m) { m.desktopSizeLimits = DesktopSizeLimits{1000, 1000, 1000001, false}; }, std::nullopt,
         std::nullopt, false, false, 1},
        {"the smallest limits",
         [](TolmMessage& m) { m.desktopSizeLimits = DesktopSizeLimits{480, 480, 230400, true}; }, std::nullopt,
         DesktopSizeLimits{480, 480, 230400, true}, false, false, 1},
        {"workspaces and four slots without streaming",
         [](TolmMessage& m) { m.capabilities = QStringList{"multiAppV1", "multiAppFourV1"}; }, std::nullopt,
         std::nullopt, true, false, 3},
        {"every workspace capability",
         [](TolmMessage& m) { m.capabilities = QStringList{"multiAppV1", "multiAppStreamingV1", "multiAppFourV1"}; },
         std::nullopt, std::nullopt, true, true, 4},
        {"streaming without workspaces", [](TolmMessage& m) { m.capabilities = QStringList{"multiAppStreamingV1"}; },
         std::nullopt, std::nullopt, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new host has to be in place before SetUp runs.
        host_ = std::make_unique<ScriptedHost>();
        SetUp();
        ASSERT_TRUE(connectToHost().has_value());
        TolmMessage welcome = welcomeWith({});
        // Changes a welcome that would otherwise be accepted, so the result of the case comes from
        // this change.
        c.change(welcome);
        host_->send(welcome);
        if (c.error) {
            EXPECT_TRUE(waitUntil([&] { return client_->error() == c.error; }));
            EXPECT_FALSE(client_->connected());
            // The text alone is not enough: the client must also drop the link, which the host
            // sees from its own side.
            EXPECT_TRUE(waitUntil([this] { return host_->closed(); }));
            continue;
        }
        ASSERT_TRUE(waitUntil([this] { return client_->connected(); }));
        // Compares optionals: for rejected limits the session is up but the client holds none,
        // instead of a corrected size.
        EXPECT_EQ(client_->desktopSizeLimits(), c.limits);
        EXPECT_EQ(client_->supportsWorkspaces(), c.workspaces);
        EXPECT_EQ(client_->supportsSimultaneousWorkspaces(), c.simultaneous);
        EXPECT_EQ(client_->availableAppSlots(), c.slots);
    }
}

// Maps the code of a denial to the sentence shown. An unknown code falls back to the account
// service sentence, while a denial with no code at all reads as revoked.
TEST_F(RemoteClientScriptedHostTest, EveryDenialEndsTheAttemptWithItsSentence) {
    struct Case {
        std::optional<QString> code;
        // Set in the "host_busy" row alone. A busy host normally leads to a takeover offer; an id
        // that is no UUID cannot name a session to replace, so the client shows a plain error
        // instead.
        std::optional<QString> replacing;
        QString sentence;
    };
    const Case cases[] = {
        {QStringLiteral("authorization_revoked"), {}, QStringLiteral("This remote connection is no longer authorized.")},
        {QStringLiteral("invalid_code"), {}, QStringLiteral("The code is incorrect or expired. Please try again.")},
        {QStringLiteral("rate_limited"), {}, QStringLiteral("Too many attempts. Please try again later.")},
        {QStringLiteral("ticket_expired"), {}, QStringLiteral("Connection authorization expired. Please connect again.")},
        {QStringLiteral("session_replaced"), {},
         QStringLiteral("Another device connected to this computer and ended this connection.")},
        {QStringLiteral("host_busy"), QStringLiteral("not-a-uuid"),
         QStringLiteral("This computer already has a remote connection. End it before connecting again.")},
        {QStringLiteral("host_unavailable"), {},
         QStringLiteral("Remote control is unavailable on this computer. Turn it on and check its permissions.")},
        {QStringLiteral("storage_unavailable"), {},
         QStringLiteral("Could not save your session securely. Check Keychain access and try again.")},
        {QStringLiteral("service_unavailable"), {}, QStringLiteral("Could not reach the account service. Please try again.")},
        {QStringLiteral("something_new"), {}, QStringLiteral("Could not reach the account service. Please try again.")},
        {std::nullopt, {}, QStringLiteral("This remote connection is no longer authorized.")},
    };
    for (const Case& c : cases) {
        // The code names the case in a failure message; the value_or is needed because the last
        // row has none.
        SCOPED_TRACE(c.code.value_or(QStringLiteral("(none)")).toStdString());
        host_ = std::make_unique<ScriptedHost>();
        SetUp();
        ASSERT_TRUE(connectToHost().has_value());
        TolmMessage denied{QString(tolm_types::kAccountDenied)};
        RemoteAuthorizationWire auth;
        auth.errorCode = c.code;
        auth.replacingSessionID = c.replacing;
        denied.remoteAuth = auth;
        host_->send(denied);
        // Waits for this exact sentence, so a different error that came first would not end the
        // wait.
        EXPECT_TRUE(waitUntil([&] { return client_->error() == c.sentence; }));
        EXPECT_FALSE(client_->connecting());
        // Matters most for the "host_busy" row, which must not end up as both an error and an
        // offer.
        EXPECT_FALSE(client_->connectionTakeover().has_value());
        EXPECT_TRUE(waitUntil([this] { return host_->closed(); }));
    }
}

// The counterpart of the "not-a-uuid" row above: here the denial names the running session by a
// valid UUID, so the user can choose to replace it.
TEST_F(RemoteClientScriptedHostTest, ABusyHostBecomesATakeoverOfferThatReconnects) {
    ASSERT_TRUE(connectToHost().has_value());
    const QString running = QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    TolmMessage denied{QString(tolm_types::kAccountDenied)};
    RemoteAuthorizationWire auth;
    auth.errorCode = QStringLiteral("host_busy");
    // The id comes from the host's denial and returns in the offer as sessionID. It is separate
    // from offer.id, which the client uses to recognise the offer itself.
    auth.replacingSessionID = running;
    denied.remoteAuth = auth;
    host_->send(denied);
    ASSERT_TRUE(waitUntil([this] { return client_->connectionTakeover().has_value(); }));
    const RemoteConnectionTakeover offer = *client_->connectionTakeover();
    EXPECT_EQ(offer.sessionID, running);
    // The offer keeps the code and the endpoint, so accepting it can connect again without asking
    // the user for them.
    EXPECT_EQ(offer.code, kCode);
    EXPECT_EQ(offer.endpoint, SavedMacEndpoint::address(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(offer.internet);
    EXPECT_FALSE(client_->error().has_value()) << "an offer, not an error";
    EXPECT_FALSE(client_->connecting());
    // The refused link closes although the offer stays, so the offer cannot depend on that link
    // and accepting it needs a new one.
    EXPECT_TRUE(waitUntil([this] { return host_->closed(); }));

    // Another offer's id does nothing; the offer's own id connects again.
    client_->acceptTakeover(QUuid::createUuid());
    EXPECT_TRUE(client_->connectionTakeover().has_value());
    // The offer is gone as soon as it is accepted, before the host has answered, so a second call
    // with the same id finds nothing to accept.
    client_->acceptTakeover(offer.id);
    EXPECT_FALSE(client_->connectionTakeover().has_value());
    EXPECT_TRUE(client_->connecting());
    // Index 1 asks for the second hello: the first, at index 0, belongs to the link that was
    // denied and is still in the host's list.
    EXPECT_TRUE(host_->next(QString(tolm_types::kHello), 1).has_value());

    // Any disconnect drops an offer.
    host_->send(denied);
    // The same denial serves again, this time as the answer to the second hello, and produces a
    // new offer.
    ASSERT_TRUE(waitUntil([this] { return client_->connectionTakeover().has_value(); }));
    client_->disconnect();
    EXPECT_FALSE(client_->connectionTakeover().has_value());
}

// Checks both sides of the limit: 59.5 seconds leave the attempt running, and one more second
// brings the total to 60.5 and ends it.
TEST_F(RemoteClientScriptedHostTest, AnAttemptWithoutWelcomeEndsSixtySecondsAfterTheLinkIsReady) {
    ASSERT_TRUE(connectToHost().has_value());
    advance(59.5);
    EXPECT_TRUE(client_->connecting());
    EXPECT_FALSE(client_->error().has_value());
    advance(1);
    EXPECT_EQ(client_->error(),
              QStringLiteral("Connection authorization timed out. Check the computer and network, then reconnect."));
    EXPECT_FALSE(client_->connecting());
    EXPECT_TRUE(waitUntil([this] { return host_->closed(); }));
}

// Runs past the sixty seconds after which an unanswered attempt ends, so the welcome must have
// cancelled that limit. Seventy seconds is also well beyond the fifteen allowed to a silent host.
TEST_F(RemoteClientScriptedHostTest, AWelcomedSessionOutlivesItsAuthorizationLimit) {
    connectWith({});
    advance(70);
    EXPECT_TRUE(client_->connected()) << "pings are answered, so the host is not silent";
}

// The counterpart of the test above: the last argument of advance is false, so the pings go
// unanswered and the silence adds up.
TEST_F(RemoteClientScriptedHostTest, ASilentHostIsLostAfterFifteenSeconds) {
    connectWith({});
    // Lets messages still under way arrive first, so that the silence is counted from here.
    settle();
    advance(14, 0.5, false);
    EXPECT_TRUE(client_->connected());
    // Fourteen seconds at one ping every two seconds make seven. The ping sent at the welcome may
    // come on top, hence "at least".
    EXPECT_TRUE(waitUntil([this] { return host_->receivedOf(QString(tolm_types::kPing)).size() >= 7; }))
        << "a ping every two seconds";
    // Brings the silence to 18 seconds, past the limit of fifteen.
    advance(4, 0.5, false);
    EXPECT_FALSE(client_->connected());
    EXPECT_EQ(client_->error(), QStringLiteral("Connection lost. Reconnect to the computer."));
}

// Checks the limit to the byte: 131072 bytes, which is 128 times 1024, are read, and one byte more
// is not.
TEST_F(RemoteClientScriptedHostTest, ControlPayloadsAreReadUpTo128KiB) {
    connectWith({});
    // A ping padded with a member nobody reads, to exactly `size` bytes.
    const auto padded = [](qsizetype size, std::uint64_t id) {
        TolmMessage ping{QString(tolm_types::kPing)};
        ping.pingID = id;
        QByteArray json = ping.encoded();
        // Takes off the closing brace so that another member can be appended; the last append puts
        // it back.
        json.chop(1);
        json += ",\"padding\":\"";
        // The size is taken after the member's opening has been appended, and the 2 leaves room
        // for the closing quote and brace. With n bytes from encoded, the text is n + 11 bytes
        // here, the filler is size - n - 13, and the two closing bytes bring it to exactly size.
        json += QByteArray(size - json.size() - 2, 'x');
        json += "\"}";
        return json;
    };
    // The larger ping has to go first. The link keeps the order, so if it had been read, its pong
    // with id 1 would be the first one the host gets.
    host_->sendControl(padded(131073, 1));
    host_->sendControl(padded(131072, 2));
    const std::optional<TolmMessage> pong = host_->next(QString(tolm_types::kPong));
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->pingID, 2u) << "the larger one was dropped";
    // Text that does not parse is dropped like the oversized message and does not cost the
    // session.
    host_->sendControl("not json");
    settle();
    EXPECT_TRUE(client_->connected());
}

// A refusal belongs to one request: it clears the start and shows its text but leaves the
// connection up.
TEST_F(RemoteClientScriptedHostTest, AWorkspaceRefusalShowsItsTextAndKeepsTheSession) {
    connectWith({"multiAppV1"});
    client_->start(appConfiguration(11));
    // With "multiAppV1" the same start call goes out as a workspace "create" that carries a
    // request id, not as the plain start message of a host without workspaces.
    const std::optional<TolmMessage> create = host_->next(QString(tolm_types::kWorkspace));
    ASSERT_TRUE(create.has_value());
    EXPECT_EQ(create->workspace->op, QStringLiteral("create"));
    ASSERT_TRUE(create->workspace->requestID.has_value());
    EXPECT_TRUE(client_->starting());

    // A reply for another request is dropped.
    WorkspaceWire other;
    other.op = QStringLiteral("error");
    // A well-formed id that is not the one just sent, so the reply is dropped for the mismatch and
    // not for its form.
    other.requestID = QStringLiteral("00000000-0000-0000-0000-000000000001");
    other.text = QStringLiteral("Not for you.");
    TolmMessage stray{QString(tolm_types::kWorkspace)};
    stray.workspace = other;
    host_->send(stray);
    settle();
    EXPECT_TRUE(client_->starting());
    EXPECT_FALSE(client_->error().has_value());

    WorkspaceWire refusal;
    refusal.op = QStringLiteral("error");
    // Apart from the text, this id is the one difference from the stray reply above, so it alone
    // decides that the refusal counts.
    refusal.requestID = create->workspace->requestID;
    refusal.text = QStringLiteral("This app cannot be shown.");
    TolmMessage reply{QString(tolm_types::kWorkspace)};
    reply.workspace = refusal;
    host_->send(reply);
    settle();
    EXPECT_EQ(client_->error(), QStringLiteral("This app cannot be shown."));
    EXPECT_FALSE(client_->starting());
    EXPECT_TRUE(client_->connected());
    // Pings are answered during this time, so a lost link cannot explain a failure here; a timer
    // left over from the refused request could.
    advance(25);
    EXPECT_TRUE(client_->connected()) << "the ended request's watchdog does nothing";
}

// The host's "stopped" answers the controller's own "stop" too: only one nobody asked for, while
// content was shown, says that the host ended it.
TEST_F(RemoteClientScriptedHostTest, AStoppedNobodyAskedForSaysTheHostEndedTheContent) {
    // Names the computer, as the welcome introduced it, not the app.
    const QString said = QStringLiteral("Studio stopped sharing this content.");
    // Without "multiAppV1" the client uses plain start and stop messages. The "stopped" sent here
    // carries no request id, so the client has to remember whether it asked for it.
    connectWith({"macDesktopAvailabilityV1"});
    client_->start(appConfiguration(11));
    ASSERT_TRUE(host_->next(QString(tolm_types::kStart)).has_value());
    host_->send(TolmMessage(QString(tolm_types::kStarted)));
    settle();
    // Content counts as shown once "started" has arrived; no video frame is needed, and none is
    // sent in this test.
    ASSERT_TRUE(client_->sessionReady());

    // The host's user ends it.
    host_->send(TolmMessage(QString(tolm_types::kStopped)));
    settle();
    EXPECT_EQ(client_->status(), QStringLiteral("Choose an app or window"));
    EXPECT_EQ(client_->note(), said);

    // A new start clears it; the controller's own stop then says nothing of the host, even when
    // the host's answer comes after the next start began.
    client_->start(appConfiguration(11));
    ASSERT_TRUE(host_->next(QString(tolm_types::kStart), 1).has_value());
    host_->send(TolmMessage(QString(tolm_types::kStarted)));
    settle();
    EXPECT_FALSE(client_->note().has_value());
    // This is the client's own stop. Its answer is held back on purpose until the next start has
    // gone out.
    client_->restoreWindow();
    ASSERT_TRUE(host_->next(QString(tolm_types::kStop)).has_value());
    client_->start(appConfiguration(12));
    ASSERT_TRUE(host_->next(QString(tolm_types::kStart), 2).has_value());
    // Arrives while the third start is pending, yet it still answers the earlier stop, so it must
    // not be blamed on the host.
    host_->send(TolmMessage(QString(tolm_types::kStopped)));
    settle();
    // Compares with the sentence instead of asking for no note, so a note with other words would
    // be allowed. After this message the client is neither starting nor ready, which is what the
    // last step needs.
    EXPECT_NE(client_->note(), said);

    // Nothing shown: a "stopped" says nothing either.
    ASSERT_FALSE(client_->starting() || client_->sessionReady());
    host_->send(TolmMessage(QString(tolm_types::kStopped)));
    settle();
    EXPECT_NE(client_->note(), said);
}

// With workspaces the host ends them with a report on the latest request, which had its answer
// already; the controller's own stop and removal get theirs and say nothing of the host.
TEST_F(RemoteClientScriptedHostTest, AWorkspaceReportThatEmptiesTheListUnaskedSaysTheHostEndedIt) {
    const QString said = QStringLiteral("Studio stopped sharing this content.");
    const QString a = QStringLiteral("A0000000-0000-0000-0000-00000000000A");
    // Both kinds of host are covered because they keep their streams differently, yet the note
    // must follow the same rule.
    for (const bool simultaneous : {false, true}) {
        SCOPED_TRACE(simultaneous ? "every workspace streams" : "one stream at a time");
        host_ = std::make_unique<ScriptedHost>();
        SetUp();
        connectWith(simultaneous ? QStringList{"multiAppV1", "multiAppStreamingV1"} : QStringList{"multiAppV1"});
        // Index of the next workspace message to read from the host's list, which keeps the ones
        // already read. Create, remove and stop each move it on by one; a skipped step would read
        // an old request again.
        std::size_t requests = 0;
        // Returns an optional because GoogleTest's ASSERT macros return without a value and cannot
        // be used in a lambda that has one. Failure is recorded with ADD_FAILURE, and the caller
        // stops the test when it gets nothing.
        const auto create = [&]() -> std::optional<QString> {
            client_->start(appConfiguration(11));
            const std::optional<TolmMessage> request = host_->next(QString(tolm_types::kWorkspace), requests++);
            if (!request || request->workspace->op != QStringLiteral("create")) {
                ADD_FAILURE() << "no create";
                return std::nullopt;
            }
            WorkspaceWire state;
            state.requestID = request->workspace->requestID;
            state.workspaces = std::vector<RemoteWorkspace>{appWorkspace(a, QStringLiteral("Editor"), 11, 7)};
            state.activeID = a;
            state.generation = 7;
            sendState(state);
            return request->workspace->requestID;
        };
        // Sends a list that is present but empty, which says that no workspace is left; an unset
        // list would not say that. The request id is a parameter because it decides whether the
        // client takes this as an answer or as the host's own doing.
        const auto emptied = [&](const std::optional<QString>& requestID) {
            WorkspaceWire state;
            state.requestID = requestID;
            state.workspaces = std::vector<RemoteWorkspace>{};
            sendState(state);
        };
        // The host's own "stop", on the create already answered.
        const std::optional<QString> created = create();
        ASSERT_TRUE(created.has_value());
        ASSERT_EQ(client_->workspaces().size(), 1u);
        // The create was answered with its workspace before, so a second report under the same id
        // is not an answer to anything the client still waits for.
        emptied(created);
        EXPECT_TRUE(client_->workspaces().empty());
        EXPECT_EQ(client_->note(), said);

        // The controller removes its last workspace: the answer says nothing of the host.
        ASSERT_TRUE(create().has_value());
        EXPECT_FALSE(client_->note().has_value()) << "the new content's report clears it";
        client_->removeWorkspace(a);
        const std::optional<TolmMessage> remove = host_->next(QString(tolm_types::kWorkspace), requests++);
        ASSERT_TRUE(remove.has_value());
        EXPECT_EQ(remove->workspace->op, QStringLiteral("remove"));
        // The same empty list as before, but under the id of a remove that is still open, so the
        // client knows that it caused this itself.
        emptied(remove->workspace->requestID);
        EXPECT_TRUE(client_->workspaces().empty());
        EXPECT_FALSE(client_->note().has_value());

        // Nor does the answer to its own stop.
        ASSERT_TRUE(create().has_value());
        client_->restoreWindow();
        const std::optional<TolmMessage> stop = host_->next(QString(tolm_types::kWorkspace), requests++);
        ASSERT_TRUE(stop.has_value());
        EXPECT_EQ(stop->workspace->op, QStringLiteral("stop"));
        emptied(stop->workspace->requestID);
        EXPECT_FALSE(client_->note().has_value());
        // Ends this pass before the next one sets up a new host and client. GoogleTest calls
        // TearDown again after the test body, so it has to bear being called twice.
        TearDown();
    }
}

// Two streams run at once and each frame is sorted by the generation put in front of it.
TEST_F(RemoteClientScriptedHostTest, FramesGoToTheStreamOfTheirGeneration) {
    // The two clips differ in size, so the size of a decoded image shows which stream the frame
    // went to.
    const std::vector<QByteArray> wide = ffmpegClip(QSize(320, 240), 6);
    const std::vector<QByteArray> small = ffmpegClip(QSize(160, 120), 6);
    ASSERT_EQ(wide.size(), 6u);
    ASSERT_EQ(small.size(), 6u);

    connectWith({"multiAppV1", "multiAppStreamingV1"});
    client_->start(appConfiguration(11));
    const std::optional<TolmMessage> create = host_->next(QString(tolm_types::kWorkspace));
    ASSERT_TRUE(create.has_value());
    const QString a = QStringLiteral("A0000000-0000-0000-0000-00000000000A");
    const QString b = QStringLiteral("B0000000-0000-0000-0000-00000000000B");
    WorkspaceWire state;
    state.requestID = create->workspace->requestID;
    // Each workspace brings its own generation, 7 for Editor and 9 for Browser. The generation of
    // the whole state is 7, that of the active one.
    state.workspaces = std::vector<RemoteWorkspace>{appWorkspace(a, QStringLiteral("Editor"), 11, 7),
                                                    appWorkspace(b, QStringLiteral("Browser"), 12, 9)};
    state.activeID = a;
    state.generation = 7;
    sendState(state);
    // Both streams exist as soon as the state is read, before any frame, so that the first frames
    // already have a place to go.
    ASSERT_EQ(client_->workspaceStreams().size(), 2u);
    EXPECT_EQ(client_->status(), QString::fromUtf8("Switching to Editor\u2026"));
    // Kept to compare with the map after later states: the same pointer means that the stream
    // survived, another one that it was replaced.
    const auto streamA = client_->workspaceStreams().at(a);
    const auto streamB = client_->workspaceStreams().at(b);

    // Frames of no stream: too short, generation 0, an unknown generation.
    host_->sendVideo(QByteArray("\0\0\0", 3));
    host_->sendVideo(withGeneration(0, wide[0]));
    host_->sendVideo(withGeneration(5, wide[0]));
    // The clips are interleaved with the inactive stream first, so neither the order of arrival
    // nor the active workspace could sort them correctly.
    for (std::size_t i = 0; i < 6; ++i) {
        host_->sendVideo(withGeneration(9, small[i]));
        host_->sendVideo(withGeneration(7, wide[i]));
    }
    ASSERT_TRUE(waitUntil([&] { return streamA->ready() && streamB->ready(); }));
    EXPECT_EQ(streamA->decoder().latestImage().size(), QSize(320, 240));
    EXPECT_EQ(streamB->decoder().latestImage().size(), QSize(160, 120));
    EXPECT_TRUE(client_->streaming());
    EXPECT_FALSE(client_->starting());
    EXPECT_EQ(client_->status(), QStringLiteral("Controlling Editor"));
    // The size reported by the client is that of the active workspace; the other stream's 160 by
    // 120 does not show here.
    EXPECT_EQ(client_->videoSize(), QSize(320, 240));

    // The host learns that the active stream shows.
    std::optional<TolmMessage> ready;
    // "ready" travels as a workspace message like "create", so its place in the list is not fixed.
    // The whole list is searched again on every try until it turns up.
    ASSERT_TRUE(waitUntil([&] {
        for (const TolmMessage& message : host_->receivedOf(QString(tolm_types::kWorkspace))) {
            if (message.workspace->op == QStringLiteral("ready")) {
                ready = message;
                return true;
            }
        }
        return false;
    }));
    // The report repeats the request, the workspace and the generation, so the host can tell which
    // stream it is about.
    EXPECT_EQ(ready->workspace->requestID, create->workspace->requestID);
    EXPECT_EQ(ready->workspace->id, a);
    EXPECT_EQ(ready->workspace->generation, 7u);

    // A state that repeats both streams keeps them; a new generation replaces only its own.
    state.workspaces->at(1).streamGeneration = 10;
    sendState(state);
    // Replacing an unchanged stream would throw away its decoder and its picture, so the object
    // itself must stay the same. Only workspace b moved, from 9 to 10.
    EXPECT_EQ(client_->workspaceStreams().at(a), streamA);
    EXPECT_NE(client_->workspaceStreams().at(b), streamB);
    EXPECT_FALSE(streamB->ready());

    // Two workspaces with one generation: the reply is dropped whole.
    state.workspaces->at(1).streamGeneration = 7;
    sendState(state);
    // With 7 given twice a frame could not be assigned to one stream. The client keeps its earlier
    // state entirely, so b still has 10.
    EXPECT_EQ(client_->workspaceStreams().at(b)->generation(), 10u);
}

// Messages about a stream get the active workspace and its generation added on the way out, or are
// not sent at all while they would make no sense.
TEST_F(RemoteClientScriptedHostTest, StreamScopedMessagesAreStampedOrHeldBack) {
    connectWith({"multiAppV1", "nativeInput"});
    TolmMessage pointer{QString(tolm_types::kPointer)};
    pointer.x = 0.5;
    pointer.y = 0.5;
    // No active workspace: both dropped.
    client_->send(pointer);
    client_->send(TolmMessage(QString(tolm_types::kKeyframe)));
    client_->start(appConfiguration(11));
    const std::optional<TolmMessage> create = host_->next(QString(tolm_types::kWorkspace));
    ASSERT_TRUE(create.has_value());
    const QString a = QStringLiteral("A0000000-0000-0000-0000-00000000000A");
    WorkspaceWire state;
    state.requestID = create->workspace->requestID;
    // On a host with one stream at a time the workspace entry has no generation of its own; the 3
    // in the state applies to the active workspace.
    state.workspaces = std::vector<RemoteWorkspace>{appWorkspace(a, QStringLiteral("Editor"), 11, std::nullopt)};
    state.activeID = a;
    state.generation = 3;
    sendState(state);
    EXPECT_TRUE(client_->starting());
    // Counted first, so that keyframe requests sent before this point, by whatever cause, do not
    // disturb the comparison.
    const std::size_t keyframesBefore = host_->receivedOf(QString(tolm_types::kKeyframe)).size();

    // Before the first frame: a keyframe passes stamped, a pointer does not.
    TolmMessage stale{QString(tolm_types::kKeyframe)};
    // A wrong id set by the caller, to show that the stamp overwrites it and does not just fill a
    // gap.
    stale.workspaceID.emplace(QStringLiteral("someone else"));
    client_->send(stale);
    client_->send(pointer);
    // Serves as an end mark: the link keeps the order, so once the catalog request has arrived,
    // anything sent before it has too. Without it an empty pointer list could simply mean that the
    // pointer was still on its way.
    client_->requestCatalog();
    ASSERT_TRUE(host_->next(QString(tolm_types::kCatalog)).has_value());
    const std::vector<TolmMessage> keyframes = host_->receivedOf(QString(tolm_types::kKeyframe));
    ASSERT_EQ(keyframes.size(), keyframesBefore + 1);
    EXPECT_EQ(keyframes.back().workspaceID, a);
    EXPECT_EQ(keyframes.back().streamGeneration, 3u);
    EXPECT_TRUE(host_->receivedOf(QString(tolm_types::kPointer)).empty());
    // A catalog request concerns the whole computer, so it must go out without a workspace even
    // though one is active.
    EXPECT_TRUE(host_->receivedOf(QString(tolm_types::kCatalog)).front().workspaceID == std::nullopt);
}

// A host without workspaces gives the client no request to match, so the wait for a picture is
// limited by counting polls, here one every half second: forty of them make 20 seconds.
TEST_F(RemoteClientScriptedHostTest, ALegacyStartGivesUpAfterFortyCountedPolls) {
    connectWith({"macDesktopAvailabilityV1"});
    client_->start(appConfiguration(11));
    const std::optional<TolmMessage> start = host_->next(QString(tolm_types::kStart));
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->configuration->windowID, 11u);
    EXPECT_TRUE(client_->starting());

    // A locked desktop stops the count.
    TolmMessage locked{QString(tolm_types::kDesktopState)};
    locked.phase = QStringLiteral("systemLocked");
    host_->send(locked);
    settle();
    EXPECT_EQ(client_->hostDesktopAvailability(), RemoteDesktopAvailability::systemLocked);
    // Thirty seconds are sixty polls, well over the forty allowed, so the start survives only if
    // none of them is counted.
    advance(30, 0.5);
    settle();
    EXPECT_TRUE(client_->starting()) << "nothing counts while the desktop is locked";
    EXPECT_FALSE(client_->error().has_value());

    TolmMessage unlocked{QString(tolm_types::kDesktopState)};
    unlocked.phase = QStringLiteral("available");
    host_->send(unlocked);
    settle();
    // Nothing was counted before or during the lock, so 19.5 seconds in steps of 0.5 give exactly
    // 39; the next half second is the fortieth.
    advance(19.5, 0.5);
    settle();
    EXPECT_TRUE(client_->starting()) << "39 polls counted";
    advance(0.5);
    EXPECT_FALSE(client_->starting());
    EXPECT_EQ(client_->error(),
              QStringLiteral("No video received. Check Screen Recording permission on the computer and try again."));
    EXPECT_TRUE(host_->next(QString(tolm_types::kStop)).has_value()) << "the window is restored";
    EXPECT_TRUE(client_->connected());
}

// These configurations are refused by the client itself, as soon as start is called, and the
// session goes on.
TEST_F(RemoteClientScriptedHostTest, StartRefusalsKeepTheSession) {
    struct Case {
        const char* name;
        QStringList capabilities;
        SessionConfiguration configuration;
        QString error;
    };
    SessionConfiguration display;
    display.selection = CaptureSelection::display;
    // Has a valid window, so the frame rate is the one thing the second row can be refused for.
    // The default configuration of the third row has no window.
    SessionConfiguration slow = appConfiguration(11);
    slow.framesPerSecond = 15;
    SessionConfiguration noWindow;
    const Case cases[] = {
        {"a display without mirroring", {}, display, QStringLiteral("Update Brimvale on the computer to use Desktop.")},
        {"15 fps without tuning", {}, slow,
         QStringLiteral("This computer supports only 30 or 60 fps. Update Brimvale to use lower frame rates.")},
        {"an app without a window", {}, noWindow, QStringLiteral("Choose an app or window first.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = std::make_unique<ScriptedHost>();
        SetUp();
        connectWith(c.capabilities);
        client_->start(c.configuration);
        // Read without waiting, so the refusal cannot depend on a reply from the host.
        EXPECT_EQ(client_->error(), c.error);
        EXPECT_FALSE(client_->starting());
        EXPECT_TRUE(client_->connected());
    }
    // With stream tuning, 15 fps goes out.
    host_ = std::make_unique<ScriptedHost>();
    SetUp();
    connectWith({"streamTuning"});
    // Sends the very configuration refused above, so the capability alone makes the difference.
    client_->start(slow);
    EXPECT_TRUE(host_->next(QString(tolm_types::kStart)).has_value());
}

// Goes through the steps in order: ask for the windows, find the app missing, ask for its launch,
// and start it from the catalog that answers the launch.
TEST_F(RemoteClientScriptedHostTest, ASavedTaskIsLaunchedAndThenStartedFromTheNewCatalog) {
    connectWith({"workspaceTasksV1", "appLaunchCatalogV1"});
    SavedTask task;
    task.id = QStringLiteral("org.example.Editor");
    task.name = QStringLiteral("Editor");
    task.bundleID = QStringLiteral("org.example.Editor");
    task.appName = QStringLiteral("Editor");
    // Window 5 is a leftover of the saved task. The start at the end must use 77, the id found in
    // the new catalog.
    task.configuration = appConfiguration(5);
    client_->openSavedTask(task);
    ASSERT_TRUE(host_->next(QString(tolm_types::kCatalog)).has_value());
    TolmMessage empty{QString(tolm_types::kCatalog)};
    // A list that is present but empty tells the client that the app is not running, which is what
    // makes it ask for the launch.
    empty.windows = std::vector<RemoteWindow>{};
    host_->send(empty);
    const std::optional<TolmMessage> launch = host_->next(QString(tolm_types::kLaunchApp));
    ASSERT_TRUE(launch.has_value());
    EXPECT_EQ(launch->text, QStringLiteral("org.example.Editor"));
    ASSERT_TRUE(launch->launchRequestID.has_value());

    // A catalog of another request changes nothing; the launch's own starts the app.
    RemoteWindow window;
    window.id = 77;
    window.processID = 300;
    window.appName = QStringLiteral("Editor");
    window.bundleID = QStringLiteral("org.example.Editor");
    TolmMessage unrelated{QString(tolm_types::kCatalog)};
    unrelated.windows = std::vector<RemoteWindow>{window};
    // The catalog already holds the right app, so the foreign request id is the one thing that can
    // keep the client from starting it.
    unrelated.launchRequestID = QStringLiteral("00000000-0000-0000-0000-000000000009");
    host_->send(unrelated);
    settle();
    EXPECT_TRUE(host_->receivedOf(QString(tolm_types::kStart)).empty());
    TolmMessage answer = unrelated;
    answer.launchRequestID = launch->launchRequestID;
    host_->send(answer);
    const std::optional<TolmMessage> start = host_->next(QString(tolm_types::kStart));
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(start->configuration->windowID, 77u);
    // The task must be cleared once it has started, or a later catalog could start it again.
    EXPECT_FALSE(client_->pendingTask().has_value());
}

// The keyboard is cleared locally in each case; what the host hears depends on its capabilities.
// When both kinds are offered, as in the first row, one release message goes out and no mouse
// reset.
TEST_F(RemoteClientScriptedHostTest, ReleasingInputResetsTheKeyboardAndTellsTheHostItsOwnWay) {
    struct Case {
        const char* name;
        QStringList capabilities;
        std::optional<QString> sent;
    };
    const Case cases[] = {
        {"native input", {"nativeInput", "relativeMouse"}, QString(tolm_types::kReleaseInput)},
        {"Windows input", {"windowsInput"}, QString(tolm_types::kReleaseInput)},
        {"relative mouse only", {"relativeMouse"}, QString(tolm_types::kMouse)},
        {"neither", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = std::make_unique<ScriptedHost>();
        SetUp();
        connectWith(c.capabilities);
        RemoteKeyboardState held = client_->keyboardInput().state();
        held.pressed = {RemoteKeyboardKey{56, QStringLiteral("shift"), std::nullopt, 1, 0xA0, false, 0x20000}};
        // Puts the held key straight into the state, so no key press goes to the host and the
        // empty lists checked below stay meaningful.
        client_->keyboardInput().setState(held);
        const std::uint64_t resets = client_->keyboardInput().resetID();
        client_->releaseInput();
        // Used again as an end mark: when it has arrived, whatever releaseInput sent has arrived
        // before it.
        client_->requestCatalog();
        ASSERT_TRUE(host_->next(QString(tolm_types::kCatalog)).has_value());
        EXPECT_TRUE(client_->keyboardInput().state().pressed.empty());
        EXPECT_EQ(client_->keyboardInput().resetID(), resets + 1);
        EXPECT_TRUE(host_->receivedOf(QString(tolm_types::kKey)).empty()) << "no key packets of the keyboard";
        EXPECT_TRUE(host_->receivedOf(QString(tolm_types::kKeyboard)).empty());
        const std::vector<TolmMessage> releases = host_->receivedOf(QString(tolm_types::kReleaseInput));
        const std::vector<TolmMessage> mice = host_->receivedOf(QString(tolm_types::kMouse));
        // Both counts are checked in every case, so a message of the wrong kind fails as much as a
        // missing one. With no expected message both comparisons are false and both counts must be
        // 0.
        EXPECT_EQ(releases.size(), c.sent == QString(tolm_types::kReleaseInput) ? 1u : 0u);
        EXPECT_EQ(mice.size(), c.sent == QString(tolm_types::kMouse) ? 1u : 0u);
        if (!mice.empty()) {
            EXPECT_EQ(mice.front().phase, QStringLiteral("reset"));
            // The reset is a mouse message without a movement, so it must not carry even a zero as
            // its distance.
            EXPECT_FALSE(mice.front().dx.has_value());
        }
    }
}

// Follows the history from an empty library: the welcome adds the computer, a started app adds a
// task to it, and forgetting removes both.
TEST_F(RemoteClientScriptedHostTest, ASessionRecordsItsComputerAndTheAppsItStarted) {
    auto library = std::make_shared<WorkspaceLibrary>(std::make_shared<MemoryDataStore>(),
                                                      std::make_shared<MemoryDataStore>());
    auto memory = std::make_shared<ConnectionMemory>(std::make_unique<MemoryDataStore>());
    // Has to come before the connection, because the computer is recorded from the welcome on.
    client_->useHistory(memory, library);
    connectWith({"workspaceTasksV1"});
    ASSERT_EQ(client_->savedComputers().size(), 1u);
    // The id is formed from the kind of endpoint and the address, and forgetDevice below expects
    // the same text.
    EXPECT_EQ(client_->savedComputers().front().id, QStringLiteral("ip:127.0.0.1"));
    EXPECT_EQ(client_->savedComputers().front().connection.computerName, QStringLiteral("Studio"));

    RemoteWindow window;
    window.id = 31;
    window.processID = 400;
    window.appName = QStringLiteral("Editor");
    window.title = QStringLiteral("notes.txt");
    window.bundleID = QStringLiteral("org.example.Editor");
    TolmMessage catalog{QString(tolm_types::kCatalog)};
    // The catalog has to come before the start: it is the one message here with the bundle id,
    // which the recorded task must have at the end.
    catalog.windows = std::vector<RemoteWindow>{window};
    host_->send(catalog);
    settle();
    client_->start(appConfiguration(31));
    ASSERT_TRUE(host_->next(QString(tolm_types::kStart)).has_value());
    TolmMessage started{QString(tolm_types::kStarted)};
    started.configuration = appConfiguration(31);
    started.sourceName = QStringLiteral("Editor");
    host_->send(started);
    settle();
    // Without workspaces the status names the computer; in the session with workspaces above it
    // names the active app.
    EXPECT_EQ(client_->status(), QStringLiteral("Controlling Studio"));
    ASSERT_EQ(client_->savedComputers().front().tasks.size(), 1u);
    const std::vector<SavedTask> recent = client_->recentAppTasks();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent.front().bundleID, QStringLiteral("org.example.Editor"));

    // Forgetting the computer of the saved connection forgets that connection too.
    client_->forgetDevice(QStringLiteral("ip:127.0.0.1"));
    EXPECT_TRUE(client_->savedComputers().empty());
    EXPECT_FALSE(client_->savedConnection().has_value());
}

// Offers icons that break one rule each among good ones, then compares the complete set of those
// kept, so one icon too many fails as well.
TEST_F(RemoteClientScriptedHostTest, AppIconsAreKeptOnlyForTheFirst256AppsAndOnlyAsOneSmallPNG) {
    connectWith({"appIcons"});
    TolmMessage catalog{QString(tolm_types::kCatalog)};
    catalog.windows.emplace();
    // The loop includes 256 and so makes 257 apps, app.000 to app.256, one more than may have an
    // icon.
    for (int i = 0; i <= 256; ++i) {
        RemoteWindow window;
        window.id = 100 + i;
        // Padded to three digits so that the order as text equals the order by number; without it
        // app.10 would come before app.2 and a different app would fall outside the first 256.
        window.bundleID = QStringLiteral("app.%1").arg(i, 3, 10, QLatin1Char('0'));
        catalog.windows->push_back(window);
    }
    host_->send(catalog);
    settle();

    auto png = [](int side, bool twoFrames = false) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The insert position 33 is the end of the PNG header: 8 bytes of signature and 25 for the
        // header chunk, that is 4 for its length, 4 for its type, 13 of data and 4 for its
        // checksum.
        if (twoFrames) {
            // An animated PNG's control chunk right after the header: two images.
            file.insert(33, QByteArray::fromHex("000000086163544C000000020000000000000000"));
        }
        return QString::fromLatin1(file.toBase64());
    };
    auto sendIcon = [&](const QString& id, const QString& base64) {
        TolmMessage icon{QString(tolm_types::kAppIcon)};
        icon.iconBundleID = id;
        icon.iconPNG = base64;
        host_->send(icon);
    };
    sendIcon(QStringLiteral("app.256"), png(64));         // the 257th app in text order
    sendIcon(QStringLiteral("app.000"), png(64, true));   // two images
    sendIcon(QStringLiteral("app.001"), png(129));        // larger than 128 pixels
    sendIcon(QStringLiteral("app.002"), png(64));
    sendIcon(QStringLiteral("app.002"), png(32));         // a second icon for an app that has one
    // A good icon sent last, so that the wait below has something to watch for after the ones that
    // must be refused.
    sendIcon(QStringLiteral("app.003"), png(64));
    settle();
    ASSERT_TRUE(waitUntil([&] { return client_->appIcons().contains(QStringLiteral("app.003")); }));
    EXPECT_EQ(QSet<QString>(client_->appIcons().keyBegin(), client_->appIcons().keyEnd()),
              (QSet<QString>{QStringLiteral("app.002"), QStringLiteral("app.003")}));
    // 64 and not 32: the first icon stays and the second one for the same app is ignored.
    EXPECT_EQ(client_->appIcons().value(QStringLiteral("app.002")).size(), QSize(64, 64));

    // An app that leaves the list loses its icon.
    catalog.windows->erase(catalog.windows->begin() + 2);
    // Position 2 held app.002, so that app is now missing from the list. app.003 is still in it
    // and must keep its icon without being sent again.
    host_->send(catalog);
    settle();
    ASSERT_TRUE(waitUntil([&] { return !client_->appIcons().contains(QStringLiteral("app.002")); }));
    EXPECT_TRUE(client_->appIcons().contains(QStringLiteral("app.003")));
}

}  // namespace
}  // namespace brimvale
