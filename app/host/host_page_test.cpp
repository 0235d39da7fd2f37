/*
 * Drives the page the way a user would, by finding widgets through their object names or texts and
 * clicking them, and compares what it shows with the state of the host controller behind it. The
 * fixture builds a signed-in account, settings, host and page for each test; the host listens on
 * loopback. Tests that need a controller sign a second computer in and connect a client to the
 * host's actual port with the host's current code. Network results arrive through the event loop,
 * so they are awaited, while effects that a click must have at once are checked directly. Naming a
 * folder in BRIMVALE_HOST_PAGE_SCREENSHOT also saves pictures along the way.
 */
#include "app/host/host_page.h"

#include "foundation/controls/work_area_fit.h"

#include "account/session/session_against_service.h"
#include "app/keepawake/keep_awake_service.h"
#include "core/user_defaults.h"
#include "files/window/file_transfer_model.h"
#include "files/window/file_transfer_view.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "platform/net/psk_network.h"
#include "platform/pasteboard/fake_pasteboard.h"
#include "platform/power/fake_power_assertions.h"
#include "remote/client/remote_client.h"
#include "remote/client/remote_sharing_channels.h"
#include "remote/host/desktop_access.h"
#include "remote/host_controller/remote_host_controller.h"
#include "sharing/clipboard/clipboard_section.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"
#include "sharing/note/shared_note_store.h"
#include "testing/support/cut_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

// Member order matters here: the host keeps raw pointers to the account, the settings, the desktop
// access and both clipboards, and the page refers to the host. Members are destroyed in reverse
// order, so a new dependency belongs above `host_`, and `page_` stays last.
class HostPageTest : public session_test::SessionAgainstService {
protected:
    // The order is fixed by who needs whom: the account exists and is signed in before the host
    // receives it, and the settings exist before the keep-awake service and the host that use
    // them.
    void SetUp() override {
        SessionAgainstService::SetUp();
        account_ = start(computer_);
        signIn(*account_);
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        keepAwake_ = std::make_unique<KeepAwakeService>(*defaults_,
                                                        std::make_unique<KeepAwakeRequests>(power_->api()));
        makeHost(0);
    }

    // The host listening on `port` (0: any free one), and its page.
    void makeHost(quint16 port) {
        // A test may call this again after SetUp, so the old pair goes first, and the page before
        // the host it shows. The code and attempt stores are new for each host, while `defaults_`
        // is shared, so settings written by an earlier host are still there for the next.
        page_.reset();
        host_.reset();
        RemoteHostController::Dependencies d;
        d.account = account_.get();
        d.network = &PskNetwork::system();
        d.listenAddress = QHostAddress::LocalHost;
        d.port = port;
        d.codeStorage = std::make_shared<MemoryDataStore>();
        d.attemptStorage = std::make_shared<MemoryDataStore>();
        d.defaults = defaults_.get();
        d.clock = std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
        d.computerName = [] { return std::optional<QString>(QStringLiteral("Studio")); };
        d.desktopPresent = [] { return true; };
        d.desktopAccess = &desktop_;
        d.textClipboard = &text_;
        d.desktopClipboard = &desktopClipboard_;
        host_ = std::make_unique<RemoteHostController>(std::move(d));
        page_ = std::make_unique<HostPage>(*host_, *keepAwake_);
        page_->resize(900, 1100);
        // A child of a window that is not shown reports isVisible() as false, so without this the
        // visibility checks in the tests would say nothing about the page's own choices.
        page_->show();
    }

    void TearDown() override {
        // The fixture's members would otherwise live until its destructor, which runs after
        // TearDown. Page and host therefore go here, before the base class takes its part down.
        page_.reset();
        host_.reset();
        SessionAgainstService::TearDown();
    }

    // The label must exist, since the result of the search is dereferenced directly. A hidden
    // label still returns its text, so visibility has to be checked separately.
    QString text(const char* name) const { return page_->findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    session_test::Computer computer_;
    std::unique_ptr<AccountSession> account_;
    std::unique_ptr<UserDefaults> defaults_;
    std::shared_ptr<FakePowerAssertions> power_ = std::make_shared<FakePowerAssertions>();
    std::unique_ptr<KeepAwakeService> keepAwake_;
    FakeDesktopAccess desktop_;
    // Both clipboards below take their hooks from this one pasteboard, so it is declared before
    // them, and a test can read from it what either of them wrote.
    FakePasteboard board_;
    TextClipboard text_{TextClipboard::hooksFor(board_)};
    DesktopClipboard desktopClipboard_{DesktopClipboard::hooksFor(board_), &DesktopClipboard::Clock::now, false};
    std::unique_ptr<RemoteHostController> host_;
    std::unique_ptr<HostPage> page_;
};

// Follows one whole cycle: off, on with a code, a changed code, and off again.
TEST_F(HostPageTest, TheSwitchTheCodeAndTheStatusFollowTheHost) {
    auto* enabled = page_->findChild<QCheckBox*>(QStringLiteral("host-enabled"));
    ASSERT_NE(enabled, nullptr);
    EXPECT_FALSE(enabled->isChecked());
    EXPECT_EQ(text("hostStatus"), QStringLiteral("Remote control off"));
    EXPECT_FALSE(page_->findChild<QLabel*>(QStringLiteral("pairingCode"))->isVisible());

    enabled->click();
    // Listening starts asynchronously, so the status is awaited; on a timeout the message shows
    // the status the page was left with.
    ASSERT_TRUE(waitUntil([this] { return text("hostStatus") == QStringLiteral("Ready to connect"); }))
        << text("hostStatus").toStdString();
    EXPECT_TRUE(host_->listening());
    const QString code = text("pairingCode");
    EXPECT_EQ(code, host_->code());
    EXPECT_EQ(code.size(), 6);

    // The button is found by its caption, so changing that text on the page means changing it here
    // too.
    QPushButton* change = nullptr;
    for (QPushButton* button : page_->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Change code")) {
            change = button;
        }
    }
    ASSERT_NE(change, nullptr);
    change->click();
    EXPECT_NE(text("pairingCode"), code) << "a new code is shown at once";
    // The label must match the host's new code as well as differ from the old one; either check
    // alone would let a stale or invented text through.
    EXPECT_EQ(text("pairingCode"), host_->code());
    ASSERT_TRUE(waitUntil([this] { return text("hostStatus") == QStringLiteral("Ready to connect"); }))
        << "the listener restarts with the new code";

    // qgetenv gives an empty array for an unset variable, so an ordinary run saves nothing.
    if (const QByteArray folder = qgetenv("BRIMVALE_HOST_PAGE_SCREENSHOT"); !folder.isEmpty()) {
        page_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/host-page-ready.png"));
    }
    // The computer's symbol heads the card; each permission row shows its state as a symbol.
    ASSERT_NE(page_->findChild<TolmIcon*>(QStringLiteral("hostComputerIcon")), nullptr);
    EXPECT_EQ(page_->findChild<TolmIcon*>(QStringLiteral("hostComputerIcon"))->name(),
              QStringLiteral("desktopcomputer"));
    // The expected symbol is derived from the host's own answer, so the test holds either way:
    // allowed gives the filled check mark, not allowed the plain circle. Both rows below follow
    // this one value.
    const QString permissionSymbol =
        host_->desktopAllowed() ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    for (const char* name : {"hostScreenPermissionIcon", "hostInputPermissionIcon"}) {
        const auto* icon = page_->findChild<TolmIcon*>(QString::fromLatin1(name));
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->name(), permissionSymbol) << name;
        EXPECT_TRUE(isKnownTolmIcon(icon->name())) << name << ": drawn as itself, not the default square";
    }

    enabled->click();
    // No wait here: switching off must change the status and stop the listener within the click
    // itself.
    EXPECT_EQ(text("hostStatus"), QStringLiteral("Remote control off"));
    EXPECT_FALSE(host_->listening());
    // Checks that the choice was stored under the key, not which value it has.
    EXPECT_TRUE(defaults_->contains(RemoteHostController::kRemoteControlKey));
}

// Another program holds the port: the page says so in the user's words, not the socket layer's
// "Could not listen on 127.0.0.1 port …: The bound address is already in use".
TEST_F(HostPageTest, APortAnotherProgramHoldsIsSaidInTheUsersWords) {
    // Port 0 lets the system pick a free port, which serverPort() then reports. The server lives
    // to the end of the test, so the port stays taken throughout.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    // Replaces the host from SetUp with one bound to the same loopback address and the taken port,
    // so that its attempt to listen collides.
    makeHost(taken.serverPort());
    page_->findChild<QCheckBox*>(QStringLiteral("host-enabled"))->click();
    const QString said = QStringLiteral(
                             "Could not start remote control: another program is using port %1 on this "
                             "computer. Quit that program, then turn remote control off and on again.")
                             .arg(taken.serverPort());
    ASSERT_TRUE(waitUntil([&] { return text("hostStatus") == said; })) << text("hostStatus").toStdString();
    EXPECT_FALSE(host_->listening());
    // Beside an orange dot, and with no code: nothing could use one.
    EXPECT_EQ(HostPage::statusLine(*host_).dot, QStringLiteral("orange"));
    EXPECT_FALSE(page_->findChild<QLabel*>(QStringLiteral("pairingCode"))->isVisible());
    // One visible label with this text is enough; a hidden one does not count.
    bool saysWhy = false;
    for (const QLabel* label : page_->findChildren<QLabel*>()) {
        saysWhy = saysWhy || (label->isVisible() && label->text() == QStringLiteral("Remote control could not start"));
    }
    EXPECT_TRUE(saysWhy) << "the code's place does not say why it is empty";
    // The new status settles through posted layout requests (each address is a line, and this
    // machine may have several), which one pass of events need not have worked through.
    waitUntil([&] { return testing::cutTexts(*page_).isEmpty(); }, std::chrono::seconds(5));
    // Collected again after the wait, whose result is not checked itself, so that a failure lists
    // the texts still cut, one per line.
    const QStringList cut = testing::cutTexts(*page_);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    if (const QByteArray folder = qgetenv("BRIMVALE_HOST_PAGE_SCREENSHOT"); !folder.isEmpty()) {
        page_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/host-page-port-taken.png"));
    }
}

TEST_F(HostPageTest, TheAudioGroupStartsFoldedAndOpensOnItsTitle) {
    auto* toggle = page_->findChild<QToolButton*>(QStringLiteral("host-audio-group"));
    ASSERT_NE(toggle, nullptr);
    page_->resize(900, 1400);
    page_->show();
    // Gives false both when the label is hidden and when there is none. The check after the first
    // click, which needs true, is what proves that the label exists.
    const auto shown = [this] {
        for (QLabel* label : page_->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("Remote microphone")) {
                return label->isVisible();
            }
        }
        return false;
    };
    EXPECT_FALSE(shown());
    toggle->click();
    EXPECT_TRUE(shown());
    if (const QByteArray folder = qgetenv("BRIMVALE_HOST_PAGE_SCREENSHOT"); !folder.isEmpty()) {
        page_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/host-page-audio.png"));
    }
    toggle->click();
    EXPECT_FALSE(shown());
}

// Follows one copied text from the controller's pasteboard over the connection to the prompt on
// the page, and into this computer's pasteboard once the user accepts.
TEST_F(HostPageTest, AConnectedControllersCopyWaitsOnThePageForTheUsersAnswer) {
    auto* clipboard = page_->findChild<ClipboardSection*>(QStringLiteral("clipboardSection"));
    ASSERT_NE(clipboard, nullptr);
    EXPECT_FALSE(clipboard->isVisible()) << "no controller yet";
    host_->setRemoteControlEnabled(true);
    // The listener's port is read further down, and it has a value to read once the host is
    // listening.
    ASSERT_TRUE(waitUntil([this] { return host_->listening(); }));

    // A controller of the same account on loopback, with its own clipboard.
    session_test::Computer deskComputer;
    std::unique_ptr<AccountSession> desk = start(deskComputer);
    signIn(*desk);
    // Separate from the fixture's `board_`, so text that turns up there can only have come through
    // the connection.
    FakePasteboard deskBoard;
    SharedNoteStore deskNotes(folder_.filePath(QStringLiteral("desk-note.json")), QStringLiteral("desk"));
    RemoteSharingChannels channels(RemoteSharingChannels::Dependencies{&deskBoard, &deskNotes, [] { return 1; }, false});
    RemoteClient::Dependencies c;
    c.account = desk.get();
    c.clock = std::make_shared<ManualDiagnosticsClock>();
    c.localDeviceName = QStringLiteral("Desk");
    c.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
    const quint16 port = *host_->listenerPort();
    // The endpoint supplies just the host address; the port is the one the system gave this test's
    // host. The code goes into the connection parameters, so both ends must hold the same one.
    c.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
        return TolmConnection::make(
            PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
    };
    RemoteClient client(std::move(c));
    // Attached before connecting, so the sharing channels are in place when the connection comes
    // up. The client is declared after them and is therefore destroyed first.
    channels.attach(client);
    client.connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), host_->code());
    // Ends on success or on an error, so a refused connection fails at once with its reason below
    // instead of using up the 30 seconds.
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return clipboard->isVisible(); }));

    deskBoard.put({PasteboardContent::Kind::text, QStringLiteral("from the desk"), {}});
    // Polled by hand, so the new content is noticed now and the test does not depend on a timer.
    channels.desktopClipboard().poll();
    ASSERT_TRUE(waitUntil([&] { return clipboard->prompt()->isVisible(); }));
    // "Desk" is the `localDeviceName` given to the client above, as it arrived at the host.
    EXPECT_EQ(clipboard->prompt()->text(), QStringLiteral("Text from Desk – Copy?"));
    if (const QByteArray folder = qgetenv("BRIMVALE_HOST_PAGE_SCREENSHOT"); !folder.isEmpty()) {
        page_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/host-page-clipboard.png"));
    }
    clipboard->acceptButton()->click();
    // Read straight after the click: accepting must write the pasteboard before the click returns.
    EXPECT_EQ(board_.readContent().text, QStringLiteral("from the desk"));
    EXPECT_FALSE(clipboard->prompt()->isVisible());

    client.disconnect();
    ASSERT_TRUE(waitUntil([&] { return !host_->hasPeer(); }));
    EXPECT_FALSE(clipboard->isVisible());
}

TEST_F(HostPageTest, FilesOpensTheFileWindowInASheetWhileAControllerIsConnected) {
    // The model and the counter are captured by reference in the callbacks below, so they have to
    // outlive the sheet.
    FileTransferModel files;
    int connectAsked = 0;
    page_->setFilesSheet(
        [&files](QWidget* parent, std::function<void()> connect, std::function<void()> close) -> QWidget* {
            auto* view = new FileTransferView(files, false, std::move(connect), parent);
            // With `parent` as the context object, the connection ends when the parent is
            // destroyed, and the close action cannot run after that.
            QObject::connect(view, &FileTransferView::closeRequested, parent, std::move(close));
            return view;
        },
        [&connectAsked] { ++connectAsked; });
    auto* button = page_->findChild<QPushButton*>(QStringLiteral("hostFiles"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible()) << "nobody is connected";

    page_->findChild<QCheckBox*>(QStringLiteral("host-enabled"))->click();
    ASSERT_TRUE(waitUntil([this] { return host_->listening(); }));
    session_test::Computer deskComputer;
    std::unique_ptr<AccountSession> desk = start(deskComputer);
    signIn(*desk);
    RemoteClient::Dependencies d;
    d.account = desk.get();
    d.clock = std::make_shared<ManualDiagnosticsClock>();
    d.localDeviceName = QStringLiteral("Desk");
    d.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
    // The port is read once, when the lambda is created, which is why the wait for listening comes
    // first.
    d.makeConnection = [port = *host_->listenerPort()](const SavedMacEndpoint& endpoint, const QString& code) {
        return TolmConnection::make(
            PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
    };
    auto client = std::make_unique<RemoteClient>(std::move(d));
    client->connect(SavedMacEndpoint::address(QStringLiteral("127.0.0.1")), host_->code());
    ASSERT_TRUE(waitUntil([&] { return client->connected() || client->error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client->connected()) << client->error().value_or(QString()).toStdString();
    // The client can know that it is connected before the page has reacted, so the button gets a
    // wait of its own.
    ASSERT_TRUE(waitUntil([&] { return button->isVisible(); })) << "no Files button for the connected controller";
    const auto* endTitle = page_->findChild<QLabel*>(QStringLiteral("hostEndRemoteControlTitle"));
    ASSERT_NE(endTitle, nullptr);
    EXPECT_TRUE(endTitle->isVisible()) << "the stop button's title is on the page, not only in a tool tip";
    EXPECT_EQ(endTitle->text(), QStringLiteral("End remote control"));
    if (const QByteArray folder = qgetenv("BRIMVALE_HOST_PAGE_SCREENSHOT"); !folder.isEmpty()) {
        page_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/host-page-connected.png"));
    }

    // As the application does: its sheets stay within the screen's work area. The page is a
    // window taller than this 800-pixel screen, so a sheet centred on it would stand above the
    // top edge.
    const WorkAreaFit workArea;
    button->click();
    // The sheet is there as soon as the click returns, so it has to open without running an event
    // loop of its own; a blocking dialog would hold the test inside the click.
    QDialog* sheet = page_->filesSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const QRect area = sheet->screen()->availableGeometry();
    // Under a window manager (app.desktop.HostFilesSheetStaysInTheWorkArea runs this under icewm)
    // once it has framed the sheet; the offscreen screen of the other runs has no frames and is too
    // narrow for the file window's 920 points.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Until the window manager has added its frame, both geometries are equal, and the
        // containment check would judge the sheet without its title bar. Requiring them to differ
        // first makes the check cover the framed window.
        EXPECT_TRUE(waitUntil([&] {
            return sheet->frameGeometry() != sheet->geometry() && area.contains(sheet->frameGeometry());
        })) << "frame "
            << sheet->frameGeometry().x() << "," << sheet->frameGeometry().y() << " "
            << sheet->frameGeometry().width() << "x" << sheet->frameGeometry().height() << ", work area "
            << area.width() << "x" << area.height();
    }
    auto* view = sheet->findChild<FileTransferView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(sheet->isModal());
    if (const QByteArray folder = qgetenv("BRIMVALE_HOST_PAGE_SCREENSHOT"); !folder.isEmpty()) {
        sheet->grab().save(QString::fromUtf8(folder) + QStringLiteral("/host-page-files-sheet.png"));
    }
    // A second press brings the same sheet forward instead of stacking another.
    button->click();
    // The sheet is modal, which blocks the user's input to the page, but click() calls the button
    // directly and so still reaches it.
    EXPECT_EQ(page_->filesSheet(), sheet);

    // The window's connect action closes the sheet, then asks the shell for the devices page.
    const QPointer<QDialog> closing(sheet);
    // The sheet's model has no peer here, so the window shows its disconnected panel.
    auto* connect = view->findChild<QPushButton*>(QStringLiteral("fileRemoteConnect"));
    ASSERT_NE(connect, nullptr);
    ASSERT_TRUE(waitUntil([&] { return connect->isVisible(); }));
    connect->click();
    // The pointer turns null when the dialog is destroyed, so this proves that the sheet is
    // deleted and not merely hidden. From here on `sheet`, `view` and `connect` point to destroyed
    // objects and must not be used.
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    // Exactly one call: neither the second press of the Files button nor the closing of the sheet
    // may count as asking to connect.
    EXPECT_EQ(connectAsked, 1);

    client->disconnect();
    ASSERT_TRUE(waitUntil([&] { return !button->isVisible(); }));
}

}  // namespace
}  // namespace brimvale
