// Input sharing end to end between two processes, each on a desktop of its own (Xvfb and icewm):
// this process is the controlling computer A, with its real X11 capture; B is
// input-sharing-peer on a 1920 × 1080 desktop started with it, receiving control. Both lay their
// screens out as RandR monitors of unequal sizes (xrandr --setmonitor). The test pairs A with B's
// code over loopback, then drives A's pointer and keyboard with xdotool (XTest) and reads B's
// pointer back with xdotool, B's typed text and scrolls from B's own report, and what is still
// pressed on B with xinput.
#include "foundation/keyboard/return_presses_buttons.h"
#include "foundation/localization/localizer.h"
#include "platform/input/fake_input_injector.h"
#include "sharing/input/capture/desktop_input_sharing_capture.h"
#include "sharing/input/capture/input_sharing_receiver.h"
#include "sharing/input/protocol/lan_input_radio.h"
#include "sharing/input/session/input_sharing_session.h"
#include "sharing/input/ui/input_sharing_workspace.h"
#include "sharing/input/ui/shared_input_sharing_session.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::LineReadingProcess;
using testing::waitUntil;
using Mode = InputSharingSession::Mode;

class MemoryItem : public SecureDataStore {
public:
    std::optional<QByteArray> read() override { return data_; }
    void write(const QByteArray& bytes) override { data_ = bytes; }
    void remove() override { data_.reset(); }

private:
    std::optional<QByteArray> data_;
};

QString tool(const QString& program, const QString& display, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(10'000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString run(const QString& display, const QStringList& arguments) {
    return tool(QStringLiteral("xdotool"), display, arguments);
}

// Replaces the server's own monitor (the one showing output "screen") by `first` and adds
// `second`, shown by no output: two monitors of one screen, as a desk with two displays.
bool layOutMonitors(const QString& display, const QString& first, const QString& second) {
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"),
                 {QStringLiteral("-display"), display, QStringLiteral("--setmonitor"),
                  QStringLiteral("first"), first, QStringLiteral("screen")});
    if (!xrandr.waitForFinished(20'000) || xrandr.exitCode() != 0) {
        return false;
    }
    xrandr.start(QStringLiteral("xrandr"),
                 {QStringLiteral("-display"), display, QStringLiteral("--setmonitor"),
                  QStringLiteral("second"), second, QStringLiteral("none")});
    return xrandr.waitForFinished(20'000) && xrandr.exitCode() == 0;
}

QPoint pointerOn(const QString& display) {
    const QString location = run(display, {QStringLiteral("getmouselocation")});
    const auto match = QRegularExpression(QStringLiteral("x:(-?\\d+) y:(-?\\d+)")).match(location);
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-1, -1);
}

// Whether a key or pointer button posted through XTest (where the receiver posts) is still down
// on `display`, as xinput reads the two XTest devices.
bool anythingPressed(const QString& display) {
    for (const QString& device :
         {QStringLiteral("Virtual core XTEST keyboard"), QStringLiteral("Virtual core XTEST pointer")}) {
        const QString state =
            tool(QStringLiteral("xinput"), display, {QStringLiteral("query-state"), device});
        if (state.isEmpty() || state.contains(QLatin1String("=down"))) {
            return true;
        }
    }
    return false;
}

TEST(InputSharingDesktop, ThePointerCrossesTheEdgeAndKeysAndScrollsReachTheOtherComputer) {
    QProcessEnvironment peerEnvironment = QProcessEnvironment::systemEnvironment();
    peerEnvironment.insert(QStringLiteral("BRIMVALE_DESKTOP_SCREEN"), QStringLiteral("1920x1080x24"));
    peerEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    LineReadingProcess b(QStringLiteral(BRIMVALE_WITH_DESKTOP), {QStringLiteral(BRIMVALE_INPUT_SHARING_PEER)},
                         peerEnvironment);
    const QByteArray discovery = b.waitForLine("discovery ", 60s);
    ASSERT_FALSE(discovery.isEmpty()) << b.output().constData();
    const QString bDisplay = QString::fromUtf8(b.waitForLine("display ").mid(8));
    const QByteArray codeLine = b.waitForLine("code ", 30s);
    ASSERT_FALSE(codeLine.isEmpty());
    const QString code = QString::fromUtf8(codeLine.mid(5));
    const QString aDisplay = qEnvironmentVariable("DISPLAY");
    // A (1280 × 800): a full-height monitor and, right of it, one of half the height, so the
    // right edge runs at x 1279 over the top half only. B (1920 × 1080): its main monitor on the
    // right half, a half-height one at the bottom left.
    ASSERT_TRUE(layOutMonitors(aDisplay, QStringLiteral("640/170x800/212+0+0"),
                               QStringLiteral("640/170x400/106+640+0")));
    ASSERT_TRUE(layOutMonitors(bDisplay, QStringLiteral("960/254x1080/286+960+0"),
                               QStringLiteral("960/254x540/143+0+540")));
    // B's window, as B last reported it, covers the top half of B's screen (all of it but the
    // taskbar), where B's pointer goes: the wheel clicks land in it.
    const auto bWindow = [&] {
        QRect last;
        for (const QByteArray& line : b.output().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 5 && words[0] == "window") {
                last = QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
            }
        }
        return last;
    };
    ASSERT_TRUE(waitUntil([&] { return bWindow().contains(QRect(0, 0, 1920, 540)); }, 10s))
        << b.output().constData();

    // A: this process, controlling.
    QTemporaryDir home;
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.ini")));
    LanInputRadio::Options options;
    options.instance = QUuid::createUuid();
    options.computerName = QStringLiteral("Desk");
    options.listenAddress = QHostAddress::LocalHost;
    options.discoveryPort = 0;
    options.queryTargets = {{QHostAddress::LocalHost, static_cast<std::uint16_t>(discovery.mid(10).toUInt())}};
    LanInputRadio radio(options);
    FakeInputInjector injector;
    InputSharingReceiver receiver({&injector, desktopSharingDisplays});
    InputSharingSession::Dependencies dependencies;
    dependencies.radio = &radio;
    dependencies.receiver = &receiver;
    dependencies.capture = makeDesktopInputSharingCapture();
    dependencies.eventAccess = {[] { return true; }, [] { return true; }, [] {}, [] {}};
    dependencies.codes =
        std::make_shared<InputSharingCodeStore>(std::make_shared<MemoryItem>(), std::make_shared<MemoryItem>(), [] {});
    double seconds = 0;
    dependencies.uptime = [&seconds] { return seconds; };
    dependencies.defaults = &defaults;
    dependencies.currentDisplays = desktopSharingDisplays;
    InputSharingSession a(std::move(dependencies));
    // A's status sentences as they came, shown with B's output when a step fails.
    QStringList aStatuses;
    QObject::connect(&a, &InputSharingSession::changed, [&] {
        if (aStatuses.isEmpty() || aStatuses.last() != a.status()) {
            aStatuses.append(a.status());
        }
    });
    const auto showStatuses = qScopeGuard([&] {
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "--- A's status sentences ---\n%s\n--- end ---\n",
                         qPrintable(aStatuses.join(QLatin1Char('\n'))));
        }
    });

    a.begin(Mode::browsing);
    ASSERT_TRUE(waitUntil([&] { return !a.peers().empty(); }, 30s));
    a.connectTo(a.peers()[0].id, code);
    ASSERT_TRUE(waitUntil([&] { return a.mode() == Mode::sending && !a.capture().remoteDisplays().isEmpty(); }, 30s))
        << a.status().toStdString();
    ASSERT_TRUE(waitUntil([&] { return a.capture().hasTap(); }));
    EXPECT_EQ(a.capture().localDisplays().frames(),
              (std::vector<QRectF>{QRectF(0, 0, 640, 800), QRectF(640, 0, 640, 400)}));
    EXPECT_EQ(a.capture().remoteDisplays().frames(),
              (std::vector<QRectF>{QRectF(960, 0, 960, 1080), QRectF(0, 540, 960, 540)}));

    // Against A's right edge, then a push through it.
    run(aDisplay, {QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("200")});
    ASSERT_TRUE(waitUntil([&] { return pointerOn(aDisplay) == QPoint(1279, 200); }));
    const auto push = [&] {
        run(aDisplay, {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("10"), QStringLiteral("0")});
    };
    // Another program holding the keyboard (a password prompt, a screen locker) keeps the pointer
    // here.
    {
        xcb_connection_t* prompt = xcb_connect(aDisplay.toUtf8().constData(), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(prompt)).data->root;
        std::free(xcb_grab_keyboard_reply(
            prompt, xcb_grab_keyboard(prompt, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        push();
        push();
        QTest::qWait(500);
        EXPECT_FALSE(a.capture().isRunning());
        xcb_disconnect(prompt);
    }
    push();
    push();
    ASSERT_TRUE(waitUntil([&] { return a.capture().isRunning(); }, 10s));
    // B's pointer enters its main monitor at its left edge (x 960), the height the same fraction
    // of B's main monitor as of A's displays: round(200 / 799 × 1079) = 270, then a push of 10 to
    // the right (x 970), perhaps with the second push (x 980).
    ASSERT_TRUE(waitUntil([&] { return b.saw("mode 5") && pointerOn(bDisplay).x() >= 962; }, 10s))
        << pointerOn(bDisplay).x();
    EXPECT_EQ(pointerOn(bDisplay).y(), 270);
    EXPECT_LE(pointerOn(bDisplay).x(), 980);
    // Motion, keys and a wheel click go over.
    run(aDisplay, {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("300"), QStringLiteral("-100")});
    ASSERT_TRUE(waitUntil([&] { return pointerOn(bDisplay).x() > 1250; }, 10s)) << pointerOn(bDisplay).x();
    EXPECT_EQ(pointerOn(bDisplay).y(), 170);
    // A's pointer is held two pixels inside its edge.
    EXPECT_EQ(pointerOn(aDisplay), QPoint(1277, 200));
    run(aDisplay, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("hi")});
    EXPECT_FALSE(b.waitForLine("text hi", 10s).isEmpty()) << b.output().constData();
    run(aDisplay, {QStringLiteral("click"), QStringLiteral("4")});
    EXPECT_FALSE(b.waitForLine("wheel ", 10s).isEmpty());

    // Ctrl+Alt+Esc brings control back; the pointer reappears where it waited. B's key log has
    // the typed letters and none of the return keys: A kept them, so it sent none of them.
    run(aDisplay, {QStringLiteral("key"), QStringLiteral("ctrl+alt+Escape")});
    ASSERT_TRUE(waitUntil([&] { return !a.capture().isRunning(); }, 10s));
    EXPECT_EQ(pointerOn(aDisplay), QPoint(1277, 200));
    ASSERT_TRUE(waitUntil([&] { return !anythingPressed(bDisplay); }, 10s));
    EXPECT_TRUE(b.saw("keydown H")) << b.output().constData();
    for (const char* kept : {"keydown Alt", "keydown Ctrl", "keydown Esc"}) {
        EXPECT_FALSE(b.saw(kept)) << kept << " reached B:\n" << b.output().constData();
    }

    // Across again, and back with Alt+1, this computer's shortcut: no stray Alt on B.
    push();
    push();
    push();
    ASSERT_TRUE(waitUntil([&] { return a.capture().isRunning(); }, 10s));
    run(aDisplay, {QStringLiteral("key"), QStringLiteral("alt+1")});
    ASSERT_TRUE(waitUntil([&] { return !a.capture().isRunning(); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return !anythingPressed(bDisplay); }, 10s));
    for (const char* kept : {"keydown Alt", "keyup Alt", "keydown 1"}) {
        EXPECT_FALSE(b.saw(kept)) << kept << " reached B:\n" << b.output().constData();
    }
    run(aDisplay, {QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("200")});
    ASSERT_TRUE(waitUntil([&] { return pointerOn(aDisplay) == QPoint(1279, 200); }));

    // Across again, then back by moving out through B's main monitor's left edge, which faces no
    // other monitor of B at that height.
    push();
    push();
    push();
    ASSERT_TRUE(waitUntil([&] { return a.capture().isRunning(); }, 10s));
    run(aDisplay, {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-60"), QStringLiteral("0")});
    ASSERT_TRUE(waitUntil([&] { return !a.capture().isRunning(); }, 10s));
    const QPoint back = pointerOn(aDisplay);
    EXPECT_GT(back.x(), 1200);
    EXPECT_LT(back.x(), 1279);
    // Free again: a local move moves it.
    run(aDisplay, {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-100"), QStringLiteral("0")});
    ASSERT_TRUE(waitUntil([&] { return pointerOn(aDisplay).x() == back.x() - 100; }, 10s));

    // Closing the link while forwarding gives A its pointer back and leaves nothing held on B.
    run(aDisplay, {QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("300")});
    push();
    push();
    ASSERT_TRUE(waitUntil([&] { return a.capture().isRunning(); }, 10s));
    run(aDisplay, {QStringLiteral("keydown"), QStringLiteral("shift")});
    a.stop(InputSharingSession::chooseText());
    run(aDisplay, {QStringLiteral("keyup"), QStringLiteral("shift")});
    EXPECT_FALSE(a.capture().isRunning());
    EXPECT_EQ(pointerOn(aDisplay), QPoint(1277, 300));
    ASSERT_TRUE(waitUntil([&] { return !anythingPressed(bDisplay); }, 10s));
    ASSERT_TRUE(waitUntil([&] { return !a.capture().hasTap(); }, 10s));

    b.tell("quit");
    b.process().waitForFinished(20'000);
}

// The controlling computer A of a test that drives A's page: its session over the local-network
// radio, querying B's discovery port on loopback, with the real X11 capture.
struct ControllingComputer {
    QTemporaryDir home;
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.ini"))};
    std::unique_ptr<LanInputRadio> radio;
    FakeInputInjector injector;
    InputSharingReceiver receiver{{&injector, desktopSharingDisplays}};
    std::unique_ptr<InputSharingSession> session;

    explicit ControllingComputer(const QByteArray& discoveryLine) {
        LanInputRadio::Options options;
        options.instance = QUuid::createUuid();
        options.computerName = QStringLiteral("Desk");
        options.listenAddress = QHostAddress::LocalHost;
        options.discoveryPort = 0;
        options.queryTargets = {
            {QHostAddress::LocalHost, static_cast<std::uint16_t>(discoveryLine.mid(10).toUInt())}};
        radio = std::make_unique<LanInputRadio>(options);
        InputSharingSession::Dependencies dependencies;
        dependencies.radio = radio.get();
        dependencies.receiver = &receiver;
        dependencies.capture = makeDesktopInputSharingCapture();
        dependencies.eventAccess = {[] { return true; }, [] { return true; }, [] {}, [] {}};
        dependencies.codes = std::make_shared<InputSharingCodeStore>(std::make_shared<MemoryItem>(),
                                                                     std::make_shared<MemoryItem>(), [] {});
        dependencies.uptime = [] { return 0.0; };
        dependencies.defaults = &defaults;
        dependencies.currentDisplays = desktopSharingDisplays;
        session = std::make_unique<InputSharingSession>(std::move(dependencies));
    }
};

// The mode B last reported.
QByteArray lastMode(LineReadingProcess& b) {
    QByteArray mode;
    for (const QByteArray& line : b.output().split('\n')) {
        if (line.startsWith("mode ")) {
            mode = line.mid(5);
        }
    }
    return mode;
}

// Every code B showed, in order.
QStringList codesShown(LineReadingProcess& b) {
    QStringList codes;
    for (const QByteArray& line : b.output().split('\n')) {
        if (line.startsWith("code ")) {
            codes.append(QString::fromUtf8(line.mid(5)));
        }
    }
    return codes;
}

// A's page in its own active window, as the application shows it: Return presses the focused
// button of a page.
struct ControllingPage {
    ReturnPressesButtons returnPresses;
    InputSharingWorkspace page;
    QPushButton* control = nullptr;
    QListWidget* peers = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* connect = nullptr;
    QPushButton* stop = nullptr;

    explicit ControllingPage(InputSharingSession& session) : page(session) {
        page.resize(760, 640);
        page.show();
        page.activateWindow();
        control = page.findChild<QPushButton*>(QStringLiteral("inputSharingControl"));
        peers = page.findChild<QListWidget*>(QStringLiteral("inputSharing.peers"));
        field = page.findChild<QLineEdit*>(QStringLiteral("inputSharing.codeField"));
        connect = page.findChild<QPushButton*>(QStringLiteral("inputSharing.connect"));
        stop = page.findChild<QPushButton*>(QStringLiteral("inputSharing.stop"));
    }
    bool complete() const { return control && peers && field && connect && stop; }
};

// Clicks the middle of `widget` through the X server, as the user's mouse does.
void clickOn(const QString& display, QWidget* widget) {
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    run(display, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("1")});
}

// Types `text` key by key, then Return, through the X server into whatever has the keyboard.
void typeThenReturn(const QString& display, const QString& text) {
    if (!text.isEmpty()) {
        run(display, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }
    run(display, {QStringLiteral("key"), QStringLiteral("Return")});
}

// One attempt on A's page as its user makes it: Control Another Mac clicked, B chosen once
// listed, `typed` typed into the code field that has the keyboard (nothing: the saved code), then
// Return. The one key starts the pairing and nothing else: Cancel, where the keyboard went, is not
// pressed by it. The attempt ends paired or back at the choice with a sentence.
void pairByReturn(ControllingPage& a, InputSharingSession& session, const QString& display, const QString& typed) {
    ASSERT_TRUE(a.complete());
    ASSERT_EQ(session.mode(), Mode::idle) << session.status().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a.page));
    clickOn(display, a.control);
    ASSERT_TRUE(waitUntil([&] { return !session.peers().empty() && a.peers->currentItem() != nullptr; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return a.field->hasFocus(); })) << "the code field does not have the keyboard";
    QSignalSpy cancelled(a.stop, &QAbstractButton::clicked);
    const auto started = [&] { return session.mode() != Mode::browsing; };
    typeThenReturn(display, typed);
    ASSERT_TRUE(waitUntil(started, 10s)) << "Return in the code field did not pair: "
                                         << session.status().toStdString();
    EXPECT_FALSE(a.stop->isDown()) << "the Return that started the pairing pressed Cancel as well";
    ASSERT_TRUE(waitUntil([&] { return session.mode() == Mode::sending || session.mode() == Mode::idle; }, 30s))
        << session.status().toStdString();
    EXPECT_EQ(cancelled.count(), 0) << "the pairing was cancelled by the key that started it";
}

// A pairs with B's code typed into its page and Return; the session ends, B receives control
// again and shows the same code, and Return in A's empty code field connects with the code it
// remembered. B then changes its code: the remembered one fails its check once, after which A
// asks for the code as for a computer never paired, and the new code typed pairs.
TEST(InputSharingDesktop, ASecondPairingConnectsWithTheRememberedCode) {
    QProcessEnvironment peerEnvironment = QProcessEnvironment::systemEnvironment();
    peerEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // B answers on one port each time it receives control, as on a real network.
    quint16 port = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    LineReadingProcess b(QStringLiteral(BRIMVALE_WITH_DESKTOP),
                         {QStringLiteral(BRIMVALE_INPUT_SHARING_PEER), QString::number(port)}, peerEnvironment);
    const QByteArray discovery = b.waitForLine("discovery ", 60s);
    ASSERT_FALSE(discovery.isEmpty()) << b.output().constData();
    ASSERT_FALSE(b.waitForLine("code ", 30s).isEmpty()) << b.output().constData();
    const QString code = codesShown(b).front();

    ControllingComputer a(discovery);
    InputSharingSession& session = *a.session;
    ControllingPage page(session);
    const QString aDisplay = qEnvironmentVariable("DISPLAY");

    // Paired with B receiving, then ended on both sides.
    const auto pairedThenEnded = [&] {
        ASSERT_EQ(session.mode(), Mode::sending) << session.status().toStdString();
        ASSERT_TRUE(waitUntil([&] { return lastMode(b) == "5"; }, 20s)) << b.output().constData();
        session.stop(InputSharingSession::chooseText());
        ASSERT_TRUE(waitUntil([&] { return lastMode(b) == "0"; }, 20s)) << b.output().constData();
    };
    pairByReturn(page, session, aDisplay, code);
    pairedThenEnded();

    b.tell("host");
    ASSERT_TRUE(waitUntil([&] { return codesShown(b).size() == 2; }, 20s)) << b.output().constData();
    EXPECT_EQ(codesShown(b)[1].toStdString(), code.toStdString()) << "B made a new code after the pairing";

    const auto savedCodeOffered = [&] {
        return page.field->text().isEmpty() && page.field->placeholderText() == Localizer::tr("Saved pairing code") &&
               page.connect->text() == Localizer::tr("Connect") && page.connect->isEnabled();
    };
    pairByReturn(page, session, aDisplay, QString());
    pairedThenEnded();

    // B's user changes its code: the remembered one is refused once, and then A asks for the code.
    b.tell("host");
    ASSERT_TRUE(waitUntil([&] { return codesShown(b).size() == 3; }, 20s)) << b.output().constData();
    b.tell("renew");
    ASSERT_TRUE(waitUntil([&] { return codesShown(b).size() == 4; }, 20s)) << b.output().constData();
    const QString renewed = codesShown(b)[3];
    ASSERT_NE(renewed, code);
    clickOn(aDisplay, page.control);
    ASSERT_TRUE(waitUntil([&] { return !session.peers().empty() && page.peers->currentItem() != nullptr; }, 30s));
    EXPECT_TRUE(savedCodeOffered());
    session.cancelSetup();
    pairByReturn(page, session, aDisplay, QString());
    EXPECT_EQ(session.mode(), Mode::idle);
    EXPECT_EQ(session.status(), InputSharingConnection::pairingFailedText());
    clickOn(aDisplay, page.control);
    ASSERT_TRUE(waitUntil([&] { return !session.peers().empty() && page.peers->currentItem() != nullptr; }, 30s));
    EXPECT_FALSE(savedCodeOffered()) << "the refused code is still offered";
    EXPECT_TRUE(page.field->placeholderText().isEmpty());
    EXPECT_EQ(page.connect->text(), Localizer::tr("Pair"));
    EXPECT_FALSE(page.connect->isEnabled());
    testing::keepScreenshot(page.page.grab().toImage(), QStringLiteral("input-sharing-after-a-refused-saved-code"));
    session.cancelSetup();
    pairByReturn(page, session, aDisplay, renewed);
    EXPECT_EQ(session.mode(), Mode::sending) << session.status().toStdString();
    ASSERT_TRUE(waitUntil([&] { return lastMode(b) == "5"; }, 20s)) << b.output().constData();

    session.stop(InputSharingSession::chooseText());
    b.tell("quit");
    b.process().waitForFinished(20'000);
}

// The status sentence B last reported.
QString lastStatus(LineReadingProcess& b) {
    QString status;
    for (const QByteArray& line : b.output().split('\n')) {
        if (line.startsWith("status ")) {
            status = QString::fromUtf8(line.mid(7));
        }
    }
    return status;
}

// A code of the right form that is not `code`: the user's slip of one character.
QString mistyped(const QString& code) {
    QString wrong = code;
    wrong[0] = code[0] == QLatin1Char('2') ? QLatin1Char('3') : QLatin1Char('2');
    return wrong;
}

// A's user mistypes B's code once, then types it right, each time with Return: the wrong one is
// said and costs one attempt, the right one pairs. Later five wrong codes in a row lock B out for
// a minute, in which even the right code is turned away, A saying why, while B keeps showing its
// code; once the minute is over the right code pairs again.
TEST(InputSharingDesktop, AMistypedCodeCostsOneAttemptAndFiveLockTheReceiverOutForAMinute) {
    QProcessEnvironment peerEnvironment = QProcessEnvironment::systemEnvironment();
    peerEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    quint16 port = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    LineReadingProcess b(QStringLiteral(BRIMVALE_WITH_DESKTOP),
                         {QStringLiteral(BRIMVALE_INPUT_SHARING_PEER), QString::number(port)},
                         peerEnvironment);
    const QByteArray discovery = b.waitForLine("discovery ", 60s);
    ASSERT_FALSE(discovery.isEmpty()) << b.output().constData();
    ASSERT_FALSE(b.waitForLine("code ", 30s).isEmpty()) << b.output().constData();
    const QString code = codesShown(b).front();

    ControllingComputer a(discovery);
    InputSharingSession& session = *a.session;
    ControllingPage controlling(session);
    InputSharingWorkspace& page = controlling.page;
    const QString aDisplay = qEnvironmentVariable("DISPLAY");
    // One attempt as A's user makes it: the code typed and Return.
    const auto pair = [&](const QString& typed) { pairByReturn(controlling, session, aDisplay, typed); };
    const QString wrong = mistyped(code);

    // What A's page says, where its user reads it.
    const auto sentenceShown = [&](const QString& sentence) {
        const auto labels = page.findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel* label) { return label->isVisible() && label->text() == sentence; });
    };
    pair(wrong);
    EXPECT_EQ(session.mode(), Mode::idle);
    EXPECT_EQ(session.status(), InputSharingConnection::pairingFailedText());
    EXPECT_TRUE(sentenceShown(InputSharingConnection::pairingFailedText()));
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("input-sharing-after-a-mistyped-code"));
    // B still waits with the same code and the sentence that asks for it.
    EXPECT_EQ(lastMode(b), "1");
    EXPECT_EQ(codesShown(b).size(), 1);
    EXPECT_EQ(lastStatus(b), InputSharingSession::showCodeText());

    pair(code);
    ASSERT_EQ(session.mode(), Mode::sending) << session.status().toStdString() << "\n"
                                             << b.output().constData();
    ASSERT_TRUE(waitUntil([&] { return lastMode(b) == "5"; }, 20s)) << b.output().constData();
    session.stop(InputSharingSession::chooseText());
    ASSERT_TRUE(waitUntil([&] { return lastMode(b) == "0"; }, 20s)) << b.output().constData();
    b.tell("host");
    ASSERT_TRUE(waitUntil([&] { return codesShown(b).size() == 2; }, 20s)) << b.output().constData();

    // The pairing cleared the count: four wrong codes leave B showing its code, the fifth locks
    // it out.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        pair(wrong);
        ASSERT_EQ(session.mode(), Mode::idle) << attempt;
        EXPECT_EQ(session.status(), InputSharingConnection::pairingFailedText()) << attempt;
        EXPECT_EQ(lastMode(b), "1") << attempt;
        if (attempt < 5) {
            EXPECT_EQ(lastStatus(b), InputSharingSession::showCodeText()) << attempt;
        }
    }
    ASSERT_TRUE(waitUntil([&] { return lastStatus(b) == InputSharingSession::lockoutText(); }, 10s))
        << b.output().constData();
    // The right code is turned away unread during the lockout, and B keeps its code shown.
    pair(code);
    EXPECT_EQ(session.mode(), Mode::idle);
    EXPECT_EQ(session.status(), InputSharingConnection::lockedOutText());
    EXPECT_TRUE(sentenceShown(InputSharingConnection::lockedOutText()));
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("input-sharing-turned-away-in-a-lockout"));
    EXPECT_EQ(lastMode(b), "1");
    EXPECT_EQ(lastStatus(b), InputSharingSession::lockoutText());
    EXPECT_EQ(codesShown(b).size(), 2);

    // A minute later B asks for the code again, and the right one pairs.
    b.tell("advance 61");
    ASSERT_TRUE(waitUntil([&] { return lastStatus(b) == InputSharingSession::showCodeText(); }, 10s))
        << b.output().constData();
    pair(code);
    EXPECT_EQ(session.mode(), Mode::sending) << session.status().toStdString();
    ASSERT_TRUE(waitUntil([&] { return lastMode(b) == "5"; }, 20s)) << b.output().constData();

    session.stop(InputSharingSession::chooseText());
    b.tell("quit");
    b.process().waitForFinished(20'000);
}

// Strangers on the network beside A: ten channels to B's port that end without a word and one
// that stays silent. None costs B an attempt or keeps A out: A's wrong code is still the first
// attempt counted (four leave B asking for its code), the right one pairs while the silent channel
// is open, and B then drops that one.
TEST(InputSharingDesktop, BareAndSilentChannelsOfStrangersNeitherCountNorKeepTheControllerOut) {
    QProcessEnvironment peerEnvironment = QProcessEnvironment::systemEnvironment();
    peerEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    LineReadingProcess b(QStringLiteral(BRIMVALE_WITH_DESKTOP), {QStringLiteral(BRIMVALE_INPUT_SHARING_PEER)},
                         peerEnvironment);
    const QByteArray discovery = b.waitForLine("discovery ", 60s);
    ASSERT_FALSE(discovery.isEmpty()) << b.output().constData();
    const auto channelPort = static_cast<quint16>(b.waitForLine("channel ").mid(8).toUInt());
    ASSERT_NE(channelPort, 0);
    ASSERT_FALSE(b.waitForLine("code ", 30s).isEmpty()) << b.output().constData();
    const QString code = codesShown(b).front();

    // Each ends its sending side and waits until B has closed the channel: B has handled it.
    for (int bare = 0; bare < 10; ++bare) {
        QTcpSocket stranger;
        stranger.connectToHost(QHostAddress::LocalHost, channelPort);
        ASSERT_TRUE(stranger.waitForConnected(10'000)) << bare;
        ASSERT_EQ(::shutdown(static_cast<int>(stranger.socketDescriptor()), SHUT_WR), 0);
        ASSERT_TRUE(waitUntil(
            [&] {
                stranger.waitForReadyRead(10);
                return stranger.state() == QAbstractSocket::UnconnectedState;
            },
            10s))
            << "B kept a channel that ended, " << bare;
    }
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, channelPort);
    ASSERT_TRUE(silent.waitForConnected(10'000));
    EXPECT_EQ(lastStatus(b), InputSharingSession::showCodeText());

    ControllingComputer a(discovery);
    InputSharingSession& session = *a.session;
    ControllingPage page(session);
    const QString aDisplay = qEnvironmentVariable("DISPLAY");
    for (int attempt = 1; attempt < InputSharingSession::kAttemptsBeforeLockout; ++attempt) {
        pairByReturn(page, session, aDisplay, mistyped(code));
        EXPECT_EQ(session.status(), InputSharingConnection::pairingFailedText()) << attempt;
        EXPECT_EQ(lastStatus(b), InputSharingSession::showCodeText()) << attempt << "\n" << b.output().constData();
    }
    EXPECT_EQ(silent.state(), QAbstractSocket::ConnectedState);
    pairByReturn(page, session, aDisplay, code);
    EXPECT_EQ(session.mode(), Mode::sending) << session.status().toStdString() << "\n" << b.output().constData();
    ASSERT_TRUE(waitUntil([&] { return lastMode(b) == "5"; }, 20s)) << b.output().constData();
    EXPECT_TRUE(waitUntil(
        [&] {
            silent.waitForReadyRead(10);
            return silent.state() == QAbstractSocket::UnconnectedState;
        },
        10s))
        << "the silent channel stayed open after the pairing";
    EXPECT_FALSE(b.output().contains(InputSharingSession::lockoutText().toUtf8()));

    session.stop(InputSharingSession::chooseText());
    b.tell("quit");
    b.process().waitForFinished(20'000);
}

// B receives control, A's page lists it and chooses it; B quits, and once its answers are older
// than the radio's lifetime A's list is empty and the choice with it.
TEST(InputSharingDesktop, AComputerThatStopsReceivingLeavesTheListAndTheChoiceGivesWay) {
    QProcessEnvironment peerEnvironment = QProcessEnvironment::systemEnvironment();
    peerEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    LineReadingProcess b(QStringLiteral(BRIMVALE_WITH_DESKTOP), {QStringLiteral(BRIMVALE_INPUT_SHARING_PEER)},
                         peerEnvironment);
    const QByteArray discovery = b.waitForLine("discovery ", 60s);
    ASSERT_FALSE(discovery.isEmpty()) << b.output().constData();

    ControllingComputer computer(discovery);
    InputSharingSession& a = *computer.session;
    InputSharingWorkspace page(a);
    page.resize(760, 640);
    page.show();

    QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("inputSharingControl")), Qt::LeftButton);
    auto* peers = page.findChild<QListWidget*>(QStringLiteral("inputSharing.peers"));
    ASSERT_NE(peers, nullptr);
    ASSERT_TRUE(waitUntil([&] { return peers->count() == 1 && peers->currentItem() != nullptr; }, 30s));
    EXPECT_EQ(peers->currentItem()->text(), QStringLiteral("Studio"));

    b.tell("quit");
    ASSERT_TRUE(b.process().waitForFinished(20'000));
    ASSERT_TRUE(waitUntil([&] { return a.peers().empty(); }, 20s)) << "B stays listed after it quit";
    // The list holds only its "waiting" line again, which cannot be chosen.
    ASSERT_EQ(peers->count(), 1);
    EXPECT_EQ(peers->item(0)->flags(), Qt::NoItemFlags);
    EXPECT_EQ(peers->currentItem(), nullptr);
}

// How many connections of this machine's controllers to `port` are established: their own ends,
// which the kernel completes while the receiving program is stopped.
int establishedTo(quint16 port) {
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-Htn"), QStringLiteral("state"), QStringLiteral("established"),
                                    QStringLiteral("( dport = :%1 )").arg(port)});
    if (!ss.waitForFinished(10'000)) {
        return -1;
    }
    const QByteArray lines = ss.readAllStandardOutput().trimmed();
    return lines.isEmpty() ? 0 : static_cast<int>(lines.count('\n')) + 1;
}

// Two controlling computers, each a process of its own on its own desktop with B's code saved,
// pair with B at once: both channels are open and both have sent their pairing value before B
// reads either (B is stopped meanwhile). One pairs; the other is told that another computer
// paired first, and keeps its saved code.
TEST(InputSharingDesktop, TwoControllersPairingAtOnceOneIsServedAndTheOtherToldWhyKeepingItsCode) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    LineReadingProcess b(QStringLiteral(BRIMVALE_WITH_DESKTOP), {QStringLiteral(BRIMVALE_INPUT_SHARING_PEER)},
                         environment);
    const QByteArray discovery = b.waitForLine("discovery ", 60s);
    ASSERT_FALSE(discovery.isEmpty()) << b.output().constData();
    const auto channelPort = static_cast<quint16>(b.waitForLine("channel ").mid(8).toUInt());
    const auto bProcess = static_cast<pid_t>(b.waitForLine("pid ").mid(4).toInt());
    ASSERT_GT(bProcess, 0) << b.output().constData();
    ASSERT_FALSE(b.waitForLine("code ", 30s).isEmpty()) << b.output().constData();
    const QString code = codesShown(b).front();

    const QStringList arguments{QStringLiteral(BRIMVALE_INPUT_SHARING_CONTROLLER),
                                QString::fromLatin1(discovery.mid(10)), code};
    std::vector<std::unique_ptr<LineReadingProcess>> controllers;
    for (int made = 0; made < 2; ++made) {
        controllers.push_back(
            std::make_unique<LineReadingProcess>(QStringLiteral(BRIMVALE_WITH_DESKTOP), arguments, environment));
    }
    for (auto& controller : controllers) {
        ASSERT_FALSE(controller->waitForLine("found", 60s).isEmpty()) << controller->output().constData();
    }
    ASSERT_EQ(establishedTo(channelPort), 0);

    ASSERT_EQ(::kill(bProcess, SIGSTOP), 0);
    auto resumed = qScopeGuard([&] { ::kill(bProcess, SIGCONT); });
    for (auto& controller : controllers) {
        controller->tell("pair");
    }
    ASSERT_TRUE(waitUntil([&] { return establishedTo(channelPort) == 2; }, 30s))
        << establishedTo(channelPort) << " channels open";
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(controllers.begin(), controllers.end(),
                           [](auto& controller) { return lastMode(*controller) == "3"; });
    }));
    ::kill(bProcess, SIGCONT);
    resumed.dismiss();

    const auto settled = [&] {
        return std::all_of(controllers.begin(), controllers.end(), [](auto& controller) {
            const QByteArray mode = lastMode(*controller);
            return mode == "4" || mode == "0";
        });
    };
    ASSERT_TRUE(waitUntil(settled, 60s)) << controllers[0]->output().constData() << "\n"
                                         << controllers[1]->output().constData();
    const bool firstPaired = lastMode(*controllers[0]) == "4";
    LineReadingProcess& paired = *controllers[firstPaired ? 0 : 1];
    LineReadingProcess& away = *controllers[firstPaired ? 1 : 0];
    ASSERT_EQ(lastMode(paired), "4") << paired.output().constData() << "\n" << away.output().constData();
    ASSERT_EQ(lastMode(away), "0") << away.output().constData();
    EXPECT_EQ(lastStatus(away).toStdString(), InputSharingConnection::pairedElsewhereText().toStdString())
        << away.output().constData();
    ASSERT_TRUE(waitUntil([&] { return away.saw("remembered "); }));
    EXPECT_EQ(away.waitForLine("remembered ").mid(11).toStdString(), code.toStdString())
        << "the saved code was forgotten";
    EXPECT_TRUE(waitUntil([&] { return lastMode(b) == "5"; }, 20s)) << b.output().constData();

    for (auto& controller : controllers) {
        controller->tell("quit");
        controller->process().waitForFinished(20'000);
    }
    b.tell("quit");
    b.process().waitForFinished(20'000);
}

}  // namespace
}  // namespace brimvale
