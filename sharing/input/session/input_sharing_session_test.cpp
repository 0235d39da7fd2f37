#include "sharing/input/session/input_sharing_session.h"

#include "core/user_defaults.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localizer.h"
#include "platform/input/fake_input_injector.h"
#include "sharing/input/capture/fake_input_sharing_capture.h"
#include "sharing/input/protocol/fake_input_sharing_stream.h"
#include "sharing/input/protocol/lan_input_radio.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <sys/socket.h>

namespace brimvale {
namespace {

using testing::waitUntil;
using Mode = InputSharingSession::Mode;

class SessionSecretItem : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data; }
    void write(const QByteArray& bytes) override { data = bytes; }
    void remove() override { data.reset(); }
    std::optional<QByteArray> data;
};

// A radio the test drives by hand.
class ManualRadio : public InputSharingRadio {
public:
    Authorization authorization() const override { return allowed; }
    void startHosting() override { hosting = true; }
    void startBrowsing() override {}
    void accept() override {
        if (onAdvertising) {
            onAdvertising();
        }
    }
    void connect(const QUuid&) override {}
    void stopAccepting() override { stoppedAccepting = true; }
    void stop() override { hosting = false; }

    Authorization allowed = Authorization::allowedAlways;
    bool hosting = false;
    bool stoppedAccepting = false;
};

// One computer: its session over the given radio, with a fake capture and injector.
struct Computer {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.ini"))};
    FakeInputInjector injector;
    SharingDisplays displays;
    InputSharingReceiver receiver;
    FakeInputSharingCapture* capture = nullptr;
    std::shared_ptr<SessionSecretItem> hostCode = std::make_shared<SessionSecretItem>();
    std::shared_ptr<SessionSecretItem> peerCodes = std::make_shared<SessionSecretItem>();
    std::shared_ptr<double> clock = std::make_shared<double>(1000.0);
    std::vector<std::function<void()>> timers;
    bool canPost = true;
    std::unique_ptr<InputSharingSession> session;

    Computer(InputSharingRadio& radio, std::vector<QRectF> frames)
        : displays(SharingDisplays::fromFrames(frames)), receiver({&injector, [this] { return displays; }}) {
        InputSharingSession::Dependencies dependencies;
        dependencies.radio = &radio;
        dependencies.receiver = &receiver;
        auto fakeCapture = std::make_unique<FakeInputSharingCapture>();
        capture = fakeCapture.get();
        dependencies.capture = std::move(fakeCapture);
        dependencies.eventAccess = {[this] { return canPost; }, [] { return true; }, [] {}, [] {}};
        dependencies.codes = std::make_shared<InputSharingCodeStore>(hostCode, peerCodes, [] {});
        dependencies.uptime = [clock = clock] { return *clock; };
        dependencies.defaults = &defaults;
        dependencies.currentDisplays = [this] { return displays; };
        dependencies.after = [this](int, std::function<void()> action) { timers.push_back(std::move(action)); };
        session = std::make_unique<InputSharingSession>(std::move(dependencies));
    }
};

LanInputRadio::Options lanOptions(const QString& name) {
    LanInputRadio::Options options;
    options.instance = QUuid::createUuid();
    options.computerName = name;
    options.listenAddress = QHostAddress::LocalHost;
    options.discoveryPort = 0;
    return options;
}

TEST(InputSharingSession, PairsOverTheRadioAndHandsControlOver) {
    LanInputRadio receiverRadio(lanOptions(QStringLiteral("Studio")));
    Computer b(receiverRadio, {QRectF(0, 0, 2560, 1440)});
    b.session->begin(Mode::hosting);
    ASSERT_TRUE(waitUntil([&] { return b.session->pairingCode().has_value(); }));
    EXPECT_EQ(b.session->status(), InputSharingSession::showCodeText());

    LanInputRadio::Options controllerOptions = lanOptions(QStringLiteral("Desk"));
    controllerOptions.queryTargets = {{QHostAddress::LocalHost, receiverRadio.boundDiscoveryPort()}};
    LanInputRadio controllerRadio(controllerOptions);
    Computer a(controllerRadio, {QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)});
    a.session->begin(Mode::browsing);
    ASSERT_TRUE(waitUntil([&] { return !a.session->peers().empty(); }));
    EXPECT_EQ(a.session->status(), Localizer::tr("Select the other Mac to connect."));

    a.session->connectTo(a.session->peers()[0].id, b.session->pairingCode()->text().toLower());
    EXPECT_EQ(a.session->mode(), Mode::connecting);
    ASSERT_TRUE(waitUntil([&] { return a.session->mode() == Mode::sending && b.session->mode() == Mode::receiving; }));
    // The layout arrives and forwarding waits at the edge.
    ASSERT_TRUE(waitUntil([&] { return !a.capture->remoteDisplays().isEmpty(); }));
    EXPECT_EQ(a.capture->remoteDisplays().frames(), std::vector<QRectF>{QRectF(0, 0, 2560, 1440)});
    EXPECT_EQ(a.session->diagramDisplays().remote.size(), 1u);
    EXPECT_TRUE(a.capture->hasTap());
    EXPECT_FALSE(b.session->pairingCode());
    // The controller remembered the receiver's code under its identifier, and the receiver keeps
    // that code for the next pairing.
    ASSERT_TRUE(a.peerCodes->data.has_value());
    EXPECT_TRUE(a.peerCodes->data->contains(*b.hostCode->data));

    a.capture->enter(QPointF(6, 667));
    ASSERT_TRUE(waitUntil([&] { return b.session->isReceivingInput(); }));
    EXPECT_EQ(b.receiver.cursor(), QPointF(6, 667));
    EXPECT_EQ(a.session->status(), Localizer::tr("Controlling %@. Press %@ to return to this Mac.", QStringLiteral("Studio"), QStringLiteral("Ctrl+Alt+Esc")));

    InputSharingMessage key;
    key.type = InputSharingMessage::keyDown;
    key.code = 0x0C;
    a.capture->send(key);
    ASSERT_TRUE(waitUntil([&] { return !b.injector.keyEvents().empty(); }));
    EXPECT_EQ(b.injector.keyEvents()[0].virtualKey, 0x0C);

    a.session->returnControl(std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !b.session->isReceivingInput(); }));
    // The key still held there was released.
    ASSERT_EQ(b.injector.keyEvents().size(), 2u);
    EXPECT_FALSE(b.injector.keyEvents()[1].down);

    a.session->stop(InputSharingSession::chooseText());
    ASSERT_TRUE(waitUntil([&] { return b.session->mode() == Mode::idle; }));
    EXPECT_EQ(b.session->status(), InputSharingConnection::closedText());
}

// A channel to the receiving computer's port that ends without a word: half closed here, so
// that the receiving side's close of it, seen here, tells it was handled.
::testing::AssertionResult closeUnheard(QTcpSocket& channel) {
    if (::shutdown(static_cast<int>(channel.socketDescriptor()), SHUT_WR) != 0) {
        return ::testing::AssertionFailure() << "no half close";
    }
    if (!waitUntil([&] {
            channel.waitForReadyRead(10);
            return channel.state() == QAbstractSocket::UnconnectedState;
        })) {
        return ::testing::AssertionFailure() << "the receiving side kept a channel that ended";
    }
    return ::testing::AssertionSuccess();
}

// On the local network anyone can open the receiving computer's port: channels that end or stay
// silent without presenting a code cost no attempt and keep no place from a controller, which
// pairs beside a silent one; that one is dropped once it has. A code that fails its check still
// costs one.
TEST(InputSharingSession, OnTheLocalNetworkOnlyAPresentedCodeThatFailsCountsAndSilenceKeepsNoPlace) {
    LanInputRadio receiverRadio(lanOptions(QStringLiteral("Studio")));
    Computer b(receiverRadio, {QRectF(0, 0, 2560, 1440)});
    b.session->begin(Mode::hosting);
    ASSERT_TRUE(waitUntil([&] { return b.session->pairingCode().has_value(); }));

    // More bare channels than the attempts before a lockout.
    for (int bare = 0; bare < 2 * InputSharingSession::kAttemptsBeforeLockout; ++bare) {
        QTcpSocket channel;
        channel.connectToHost(QHostAddress::LocalHost, receiverRadio.channelPort());
        ASSERT_TRUE(channel.waitForConnected(10'000));
        ASSERT_TRUE(closeUnheard(channel)) << bare;
    }
    EXPECT_EQ(b.session->status(), InputSharingSession::showCodeText());
    // As many silent ones as pairings run at once: each controller's channel makes room.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (std::size_t i = 0; i < InputSharingSession::kPairingsAtOnce; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, receiverRadio.channelPort());
        ASSERT_TRUE(silent.back()->waitForConnected(10'000));
    }
    const auto silentOpen = [&] {
        return std::count_if(silent.begin(), silent.end(), [](const auto& socket) {
            socket->waitForReadyRead(1);
            return socket->state() == QAbstractSocket::ConnectedState;
        });
    };

    LanInputRadio::Options controllerOptions = lanOptions(QStringLiteral("Desk"));
    controllerOptions.queryTargets = {{QHostAddress::LocalHost, receiverRadio.boundDiscoveryPort()}};
    LanInputRadio controllerRadio(controllerOptions);
    Computer a(controllerRadio, {QRectF(0, 0, 1920, 1080)});
    const auto attempt = [&](const QString& code) {
        a.session->begin(Mode::browsing);
        EXPECT_TRUE(waitUntil([&] { return !a.session->peers().empty(); }));
        if (a.session->peers().empty()) {
            return;
        }
        a.session->connectTo(a.session->peers()[0].id, code);
        EXPECT_TRUE(waitUntil([&] { return a.session->mode() != Mode::connecting; }));
    };
    // Four wrong codes beside them: four attempts, no lockout.
    const QString right = b.session->pairingCode()->text();
    const QString wrong = right.startsWith(QLatin1Char('2')) ? QStringLiteral("3") + right.mid(1)
                                                               : QStringLiteral("2") + right.mid(1);
    for (int failed = 1; failed < InputSharingSession::kAttemptsBeforeLockout; ++failed) {
        attempt(wrong);
        EXPECT_EQ(a.session->status().toStdString(), InputSharingConnection::pairingFailedText().toStdString())
            << failed;
        EXPECT_EQ(b.session->status().toStdString(), InputSharingSession::showCodeText().toStdString()) << failed;
    }
    EXPECT_GT(silentOpen(), 0) << "no silent channel was left to run beside the controller";
    attempt(right);
    EXPECT_EQ(a.session->mode(), Mode::sending) << a.session->status().toStdString();
    ASSERT_TRUE(waitUntil([&] { return b.session->mode() == Mode::receiving; }));
    EXPECT_TRUE(waitUntil([&] { return silentOpen() == 0; })) << "a silent channel stayed after the pairing";
    a.session->stop(InputSharingSession::chooseText());
}

// A controller with a wrong code, played on a stream pair.
void failOnePairing(Computer& host, ManualRadio& radio) {
    auto [mine, theirs] = FakeInputSharingStream::pair();
    InputSharingConnection::Options options;
    options.livenessTimer = false;
    InputSharingConnection controller(std::move(mine), *InputSharingCode::parse(QStringLiteral("22222")), true, options);
    QString closed;
    controller.onClose = [&](const QString& text) { closed = text; };
    controller.start();
    radio.onChannel(std::move(theirs));
    ASSERT_TRUE(waitUntil([&] { return !closed.isEmpty(); }));
    EXPECT_EQ(closed, InputSharingConnection::pairingFailedText());
    QCoreApplication::processEvents();
    Q_UNUSED(host);
}

// Two controllers with the right code pair at once: the first ready is served, the other is told
// that another computer paired first, which is no refused code and costs no attempt.
TEST(InputSharingSession, APairingTurnedAwayForAnotherIsToldSoAndKeepsItsCode) {
    // On the local network pairings run side by side (over Bluetooth one at a time).
    struct ManualNetworkRadio : ManualRadio {
        Medium medium() const override { return Medium::localNetwork; }
    } radio;
    Computer b(radio, {QRectF(0, 0, 1920, 1080)});
    b.hostCode->data = QByteArray("K7M2Q");
    b.session->begin(Mode::hosting);
    ASSERT_EQ(b.session->pairingCode()->text(), QStringLiteral("K7M2Q"));
    struct Controller {
        std::unique_ptr<InputSharingConnection> connection;
        QString closed;
        bool ready = false;
    };
    std::vector<Controller> controllers(2);
    for (Controller& controller : controllers) {
        auto [mine, theirs] = FakeInputSharingStream::pair();
        InputSharingConnection::Options options;
        options.livenessTimer = false;
        controller.connection = std::make_unique<InputSharingConnection>(
            std::move(mine), *InputSharingCode::parse(QStringLiteral("K7M2Q")), true, options);
        controller.connection->onClose = [&controller](const QString& text) { controller.closed = text; };
        controller.connection->onReady = [&controller] { controller.ready = true; };
        controller.connection->start();
        radio.onChannel(std::move(theirs));
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::count_if(controllers.begin(), controllers.end(), [](const Controller& c) { return c.ready; }) ==
                   1 &&
               std::count_if(controllers.begin(), controllers.end(),
                             [](const Controller& c) { return !c.closed.isEmpty(); }) == 1;
    }));
    const Controller& away = controllers[0].ready ? controllers[1] : controllers[0];
    EXPECT_EQ(away.closed.toStdString(), InputSharingConnection::pairedElsewhereText().toStdString());
    EXPECT_FALSE(away.connection->codeRefused());
    EXPECT_EQ(b.session->mode(), Mode::receiving);
}

TEST(InputSharingSession, LocksOutAfterFiveFailedPairings) {
    ManualRadio radio;
    Computer b(radio, {QRectF(0, 0, 1920, 1080)});
    b.hostCode->data = QByteArray("K7M2Q");
    b.session->begin(Mode::hosting);
    ASSERT_EQ(b.session->pairingCode()->text(), QStringLiteral("K7M2Q"));
    for (int attempt = 1; attempt <= 4; ++attempt) {
        failOnePairing(b, radio);
        EXPECT_EQ(b.session->mode(), Mode::hosting);
        EXPECT_EQ(b.session->status(), InputSharingSession::showCodeText()) << attempt;
    }
    failOnePairing(b, radio);
    EXPECT_EQ(b.session->status(), InputSharingSession::lockoutText());
    ASSERT_EQ(b.timers.size(), 1u);

    // During the lockout a channel is closed before any connection exists, with a word of why:
    // the controller says the lockout, not a closed channel.
    {
        auto [mine, theirs] = FakeInputSharingStream::pair();
        InputSharingConnection::Options options;
        options.livenessTimer = false;
        InputSharingConnection controller(std::move(mine), *InputSharingCode::parse(QStringLiteral("K7M2Q")), true,
                                          options);
        QString closed;
        controller.onClose = [&](const QString& text) { closed = text; };
        controller.start();
        radio.onChannel(std::move(theirs));
        ASSERT_TRUE(waitUntil([&] { return !closed.isEmpty(); }));
        EXPECT_EQ(closed, InputSharingConnection::lockedOutText());
        EXPECT_FALSE(controller.codeRefused());
    }
    EXPECT_EQ(b.session->status(), InputSharingSession::lockoutText());

    // A timer that fires a second early leaves the lockout's sentence and waits again for its
    // end; the sentence then asks for the code.
    *b.clock += 59;
    b.timers[0]();
    EXPECT_EQ(b.session->status(), InputSharingSession::lockoutText());
    ASSERT_EQ(b.timers.size(), 2u) << "the lockout's sentence would stay after its end";
    *b.clock += 1;
    b.timers[1]();
    EXPECT_EQ(b.session->status(), InputSharingSession::showCodeText());

    // Renewing the code gives a different one and clears the count.
    b.session->renewPairingCode();
    EXPECT_NE(b.session->pairingCode()->text(), QStringLiteral("K7M2Q"));
    EXPECT_EQ(b.hostCode->data, b.session->pairingCode()->bytes());
}

// The status line is said in the language of the moment it is read: a change of language reads
// the same state in the new one, the peer's name kept as it is.
TEST(InputSharingSession, TheStatusFollowsAChangeOfLanguage) {
    testing::TemporaryHome home;
    UserDefaults::standard().setString(kAppLanguageSetting.toString(), QStringLiteral("en"));
    ManualRadio radio;
    Computer a(radio, {QRectF(0, 0, 1920, 1080)});
    a.session->begin(Mode::browsing);
    radio.onPeers({{QUuid::createUuid(), QStringLiteral("Studio")}});
    a.session->connectTo(a.session->peers()[0].id, QStringLiteral("ABCDE-FGHJK"), true);
    ASSERT_EQ(a.session->mode(), Mode::connecting);
    const QString english = a.session->status();
    EXPECT_EQ(english, Localizer::tr("Pairing with %@…", QStringLiteral("Studio")));
    UserDefaults::standard().setString(kAppLanguageSetting.toString(), QStringLiteral("zh-Hans"));
    EXPECT_EQ(a.session->status(), Localizer::tr("Pairing with %@…", QStringLiteral("Studio")));
    EXPECT_NE(a.session->status(), english);
    EXPECT_TRUE(a.session->status().contains(QStringLiteral("Studio")));
    a.session->cancelSetup();
    EXPECT_EQ(a.session->status(), InputSharingSession::chooseText());
    EXPECT_TRUE(a.session->showsChoosePrompt());
    // Stopped with the prompt as the page's Stop gives it, and as a text: the prompt either way.
    for (const bool kept : {true, false}) {
        a.session->begin(Mode::browsing);
        if (kept) {
            a.session->stop(InputSharingSession::choosePrompt());
        } else {
            a.session->stop(InputSharingSession::chooseText());
        }
        EXPECT_TRUE(a.session->showsChoosePrompt()) << kept;
    }
    UserDefaults::standard().remove(kAppLanguageSetting.toString());
}

TEST(InputSharingSession, RefusesBadSelectionsAndCodes) {
    ManualRadio radio;
    Computer a(radio, {QRectF(0, 0, 1920, 1080)});
    a.session->connectTo(QUuid::createUuid(), QStringLiteral("K7M2Q"));
    EXPECT_EQ(a.session->status(), Localizer::tr("Select a Mac that is waiting to receive control."));
    a.session->begin(Mode::browsing);
    radio.onPeers({{QUuid::createUuid(), QStringLiteral("Studio")}});
    a.session->connectTo(a.session->peers()[0].id, QStringLiteral("K7M2"));
    EXPECT_EQ(a.session->status(), Localizer::tr("Enter the pairing code shown on the other Mac."));
    EXPECT_EQ(a.session->mode(), Mode::browsing);

    // An older 10-character code needs the user's confirmation for this connection.
    a.session->connectTo(a.session->peers()[0].id, QStringLiteral("ABCDE-FGHJK"));
    EXPECT_EQ(a.session->mode(), Mode::browsing);
    EXPECT_TRUE(a.session->needsOlderConfirmation());
    a.session->connectTo(a.session->peers()[0].id, QStringLiteral("ABCDE-FGHJK"), true);
    EXPECT_EQ(a.session->mode(), Mode::connecting);
    a.session->cancelSetup();
    a.session->begin(Mode::browsing);
    radio.onPeers({{QUuid::createUuid(), QStringLiteral("Studio")}});

    // Begin does nothing while not idle; a cancel returns to the choice.
    a.session->begin(Mode::hosting);
    EXPECT_EQ(a.session->mode(), Mode::browsing);
    a.session->cancelSetup();
    EXPECT_EQ(a.session->mode(), Mode::idle);
    EXPECT_EQ(a.session->status(), InputSharingSession::chooseText());
}

TEST(InputSharingSession, AskingForPermissionsFirstWithoutBluetooth) {
    ManualRadio radio;
    radio.allowed = InputSharingRadio::Authorization::denied;
    Computer b(radio, {QRectF(0, 0, 1920, 1080)});
    b.canPost = false;
    b.session->begin(Mode::hosting);
    EXPECT_EQ(b.session->missingPermissions(), std::vector{InputSharingSession::Permission::bluetooth});
    radio.allowed = InputSharingRadio::Authorization::allowedAlways;
    b.session->refresh();
    EXPECT_EQ(b.session->missingPermissions(), std::vector{InputSharingSession::Permission::accessibility});
    EXPECT_EQ(b.session->status(), Localizer::tr("Allow control access on this Mac to show its pairing code."));
    EXPECT_FALSE(b.session->pairingCode());
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(InputSharingSessionShortcuts, AcceptedShortcutsAreStoredAndTakenOnesChangeNothing) {
    ManualRadio radio;
    Computer a(radio, {QRectF(0, 0, 1920, 1080)});
    int changes = 0;
    QObject::connect(a.session.get(), &InputSharingSession::changed, [&] { ++changes; });
    const InputSharingShortcut f6{97, 0, QStringLiteral("F6")};
    ASSERT_TRUE(a.session->setShortcut(f6, InputSharingTarget::receiverDisplay(0)));
    EXPECT_GT(changes, 0);
    const QByteArray stored = a.defaults.dataValue(InputSharingShortcuts::kKey);
    EXPECT_EQ(InputSharingShortcuts::decode(stored)->receiver, f6);

    EXPECT_FALSE(a.session->setShortcut(f6, InputSharingTarget{}));
    EXPECT_EQ(a.defaults.dataValue(InputSharingShortcuts::kKey), stored);

    EXPECT_EQ(a.capture->switchShortcuts().receiver, f6);
    // Outside sharing no row is offline.
    const auto rows = a.session->shortcutRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[1].isOffline);
}

}  // namespace
}  // namespace brimvale
