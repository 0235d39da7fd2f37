#include "sharing/input/ui/input_sharing_workspace.h"

#include "core/error.h"
#include "foundation/localization/localizer.h"
#include "platform/input/fake_input_injector.h"
#include "sharing/input/capture/fake_input_sharing_capture.h"
#include "sharing/input/protocol/fake_input_sharing_stream.h"
#include "sharing/input/ui/input_sharing_diagram.h"
#include "sharing/input/ui/input_sharing_permission_guide.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Mode = InputSharingSession::Mode;

// A keyring entry held in memory. Reading has two ways to give no code: an empty optional when
// nothing is stored, and an exception while `locked` is set. The page has to tell these apart,
// since the second brings up its "couldn't load" sentence and the first does not. Writing and
// removing ignore `locked`.
class WorkspaceSecret : public SecureDataStore {
public:
    std::optional<QByteArray> read() override {
        if (locked) {
            throw Error(QStringLiteral("The keyring is locked."));
        }
        return data;
    }
    void write(const QByteArray& bytes) override { data = bytes; }
    void remove() override { data.reset(); }
    std::optional<QByteArray> data;
    bool locked = false;  // every read fails, as from a keyring that stays locked
};

// A radio with no hardware behind it. Starting to browse or host finds nobody by itself; a test
// delivers peers, failures and channels by calling the inherited callbacks. `allowed` and
// `carrier` are read on each query, so a test can change the permission in the middle of a
// session.
class WorkspaceRadio : public InputSharingRadio {
public:
    Authorization authorization() const override { return allowed; }
    Medium medium() const override { return carrier; }
    Authorization allowed = Authorization::allowedAlways;
    Medium carrier = Medium::bluetooth;
    void startHosting() override {}
    void startBrowsing() override {}
    // Reports advertising at once, inside the call, so a click on the receiving role can be
    // checked on the next line without waiting for an event.
    void accept() override {
        if (onAdvertising) {
            onAdvertising();
        }
    }
    // Notes that a connection was asked for and does nothing more: the session stays in connecting
    // until the test calls `onChannel` or `onFailure`. The flag is not cleared by `stop`.
    void connect(const QUuid&) override { connected = true; }
    void stopAccepting() override {}
    void stop() override {}
    bool connected = false;
};

// Everything a page needs, wired together. The order of the members matters: they are built
// downwards and destroyed upwards, so the page goes before the session it refers to, and the
// session before the radio, receiver and defaults it was given as plain pointers.
struct WorkspaceFixture {
    QTemporaryDir home;
    // Kept in the temporary directory, so a test starts without stored settings and leaves the
    // user's own untouched. `home` has to be declared first because the path is built from it.
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.ini"))};
    FakeInputInjector injector;
    // Two screens side by side, meeting at x = 1920. The receiver and the session both get this
    // through a lambda that reads the member at the time of the call.
    SharingDisplays displays =
        SharingDisplays::fromFrames({QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)});
    InputSharingReceiver receiver{{&injector, [this] { return displays; }}};
    WorkspaceRadio radio;
    // Not owned: it points into the capture handed to the session and is valid as long as the
    // session lives.
    FakeInputSharingCapture* capture = nullptr;
    // The stores are shared with the session's code store, so a test can lock one or change its
    // contents after the session was built.
    std::shared_ptr<WorkspaceSecret> hostCode = std::make_shared<WorkspaceSecret>();
    std::shared_ptr<WorkspaceSecret> peerCodes = std::make_shared<WorkspaceSecret>();
    int keyringRetries = 0;
    std::unique_ptr<InputSharingSession> session;
    std::unique_ptr<InputSharingWorkspace> page;
    bool canPost = true;

    explicit WorkspaceFixture(InputSharingRadio::Medium medium = InputSharingRadio::Medium::bluetooth) {
        radio.carrier = medium;
        // Stored before the session exists, so that hosting shows a code the tests know in advance
        // rather than a new one.
        hostCode->data = QByteArray("K7M2Q");
        InputSharingSession::Dependencies dependencies;
        dependencies.radio = &radio;
        dependencies.receiver = &receiver;
        auto fake = std::make_unique<FakeInputSharingCapture>();
        // Taken before the move below, which leaves `fake` empty.
        capture = fake.get();
        dependencies.capture = std::move(fake);
        // The first function reads `canPost` when called, so a test can withhold the permission
        // and grant it later. The second check always passes, which leaves `canPost` as the one
        // input permission that can be missing here.
        dependencies.eventAccess = {[this] { return canPost; }, [] { return true; }, [] {}, [] {}};
        // Trying the keyring again unlocks it, as the user's answer to its prompt would.
        dependencies.codes = std::make_shared<InputSharingCodeStore>(hostCode, peerCodes, [this] {
            // Counted so that a test can show the retry came from its click, once, and not from an
            // earlier step.
            ++keyringRetries;
            peerCodes->locked = false;
        });
        // The clock stands still, and the connection's liveness timer is off below, so the outcome
        // does not depend on how long a test takes.
        dependencies.uptime = [] { return 100.0; };
        dependencies.defaults = &defaults;
        dependencies.currentDisplays = [this] { return displays; };
        dependencies.connectionOptions.livenessTimer = false;
        session = std::make_unique<InputSharingSession>(std::move(dependencies));
        page = std::make_unique<InputSharingWorkspace>(*session);
        page->resize(760, 640);
        // The page has to be shown: `isVisible` is false for a child whose window is hidden, so
        // checks for visible widgets would fail without it.
        page->show();
    }

    template <typename T>
    T* find(const char* name) const {
        // Searches the whole tree below the page by object name. Gives null when no widget has
        // that name or when the one that has it is not a `T`, so a wrong type looks the same as a
        // missing widget.
        return page->findChild<T*>(QString::fromLatin1(name));
    }

    QImage shot(const char* name) const {
        // Pending layout work is carried out first, so the picture and the positions read
        // afterwards with `areaOf` agree. Call `shot` before `areaOf`, not after.
        QCoreApplication::processEvents();
        const QImage image = page->grab().toImage();
        testing::keepScreenshot(image, QString::fromLatin1(name));
        return image;
    }

    // The part of the screenshot a widget covers.
    QRect areaOf(const QWidget* widget) const {
        // `mapTo` needs the page to be an ancestor of the widget. The result is in page
        // coordinates, which fit the image because `shot` grabs the page from its top left corner.
        return QRect(widget->mapTo(page.get(), QPoint(0, 0)), widget->size());
    }
};

TEST(InputSharingWorkspace, IdleOffersBothRoles) {
    WorkspaceFixture f;
    const QImage image = f.shot("input-sharing-idle");
    auto* control = f.find<QPushButton>("inputSharingControl");
    auto* receive = f.find<QPushButton>("inputSharingReceive");
    ASSERT_TRUE(control && receive);
    EXPECT_TRUE(control->isVisible());
    EXPECT_TRUE(receive->isVisible());
    EXPECT_EQ(f.find<QLabel>("inputSharing.badge")->text(), Localizer::tr("Not connected"));
    EXPECT_GE(testing::areaContrast(image, f.areaOf(control)).ratio, 4.5);
    // The label exists while idle but is hidden; the test relies on finding it, as a null result
    // would crash here.
    EXPECT_FALSE(f.find<QLabel>("inputSharing.code")->isVisible());
}

TEST(InputSharingWorkspace, HostingShowsTheCodeAndCopiesItAsASecret) {
    WorkspaceFixture f;
    QTest::mouseClick(f.find<QPushButton>("inputSharingReceive"), Qt::LeftButton);
    EXPECT_EQ(f.session->mode(), Mode::hosting);
    const QImage image = f.shot("input-sharing-hosting");
    auto* code = f.find<QLabel>("inputSharing.code");
    ASSERT_TRUE(code->isVisible());
    EXPECT_EQ(code->text(), QStringLiteral("K7M2Q"));
    EXPECT_GE(testing::areaContrast(image, f.areaOf(code)).ratio, 4.5);
    EXPECT_EQ(f.find<QLabel>("inputSharing.badge")->text(), Localizer::tr("Waiting to pair"));
    EXPECT_EQ(f.find<QPushButton>("inputSharing.stop")->text(), Localizer::tr("Cancel"));

    QTest::mouseClick(f.find<QPushButton>("inputSharing.copyCode"), Qt::LeftButton);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), QStringLiteral("K7M2Q"));
    // Clipboard managers that honour this hint, such as KDE's, keep the entry out of their
    // history. Losing it would not change what is pasted, so the text check above could not
    // notice.
    EXPECT_EQ(copied->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));

    // Comes after the copy, because renewing replaces the code that the clipboard check expects.
    // The label has to show the new code within the click itself.
    QTest::mouseClick(f.find<QPushButton>("inputSharing.renewCode"), Qt::LeftButton);
    EXPECT_NE(code->text(), QStringLiteral("K7M2Q"));
}

TEST(InputSharingWorkspace, PermissionGuideSaysWhatThisDesktopNeedsWithoutButtons) {
    WorkspaceFixture f;
    // Set before the click, so the permission is already missing when hosting begins.
    f.canPost = false;
    QTest::mouseClick(f.find<QPushButton>("inputSharingReceive"), Qt::LeftButton);
    // Compares the whole list: accessibility is missing and nothing else is, so the guide's text
    // below can be put down to it alone.
    ASSERT_EQ(f.session->missingPermissions(), std::vector{InputSharingSession::Permission::accessibility});
    const QImage image = f.shot("input-sharing-permissions");
    auto* guide = f.find<InputSharingPermissionGuide>("inputSharing.permissions");
    ASSERT_TRUE(guide && guide->isVisible());
    EXPECT_EQ(guide->headline(), Localizer::tr("Brimvale needs permission to share input on this Mac."));
    // The text passed to `tr` names a Mac, the text shown must not. Together with the line above,
    // this passes only if the localizer replaces the wording for this desktop.
    EXPECT_FALSE(guide->headline().contains(QLatin1String("Mac")));
    EXPECT_TRUE(guide->detail().contains(QLatin1String("X11"))) << guide->detail().toStdString();
    // Searches all descendants, so a button nested anywhere in the guide would fail this.
    EXPECT_TRUE(guide->findChildren<QPushButton*>().isEmpty());
    for (const char* name : {"inputSharing.permissions.headline", "inputSharing.permissions.detail"}) {
        EXPECT_GE(testing::areaContrast(image, f.areaOf(f.find<QLabel>(name))).ratio, 4.5) << name;
    }
    // Hosting was chosen, yet no code is offered while a permission is missing.
    EXPECT_FALSE(f.find<QLabel>("inputSharing.code")->isVisible());

    // Without the network that is all it says.
    f.radio.allowed = InputSharingRadio::Authorization::denied;
    // The radio's field changed without a callback, so the session has to be told to look again.
    // `canPost` is still false: two things are missing now, and the guide must speak of the
    // network alone.
    f.session->refresh();
    EXPECT_TRUE(guide->detail().contains(QLatin1String("local network"))) << guide->detail().toStdString();
    EXPECT_FALSE(guide->detail().contains(QLatin1String("X11")));

    // Granted elsewhere: coming back to the application takes the card away.
    f.radio.allowed = InputSharingRadio::Authorization::allowedAlways;
    f.canPost = true;
    // Sent by hand in place of a real switch between applications. `refresh` is deliberately not
    // called: the signal alone must lead to the permissions being read again and the guide giving
    // way to the code.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(f.find<QLabel>("inputSharing.code")->isVisible());
}

TEST(InputSharingWorkspace, BrowsingListsPeersAndConnectsWithTheTypedCode) {
    WorkspaceFixture f;
    QTest::mouseClick(f.find<QPushButton>("inputSharingControl"), Qt::LeftButton);
    EXPECT_EQ(f.session->mode(), Mode::browsing);
    f.radio.onPeers(
        {{QUuid::createUuid(), QStringLiteral("Studio")}, {QUuid::createUuid(), QStringLiteral("Attic")}});
    auto* peers = f.find<QListWidget>("inputSharing.peers");
    ASSERT_EQ(peers->count(), 2);
    EXPECT_EQ(peers->item(0)->text(), QStringLiteral("Studio"));
    const QImage image = f.shot("input-sharing-browsing");
    EXPECT_GE(testing::areaContrast(image, f.areaOf(peers)).ratio, 4.5);

    // Takes the second row, since the first is chosen by default: with "Studio" the name check
    // below would pass even if the selection were ignored.
    peers->setCurrentRow(1);
    // Typed in lower case on purpose; reaching connecting shows that the code was accepted that
    // way.
    QTest::keyClicks(f.find<QLineEdit>("inputSharing.codeField"), QStringLiteral("k7m2q"));
    QTest::mouseClick(f.find<QPushButton>("inputSharing.connect"), Qt::LeftButton);
    EXPECT_EQ(f.session->mode(), Mode::connecting);
    EXPECT_EQ(f.session->peerName(), QStringLiteral("Attic"));
    EXPECT_TRUE(f.radio.connected);
    EXPECT_EQ(f.find<QLabel>("inputSharing.badge")->text(), Localizer::tr("Pairing…"));
}

// Keyboard only, in a window where something comes before the page (the main window's sidebar):
// the choice opens the form with the keyboard in the code field, Return pairs, and when the
// attempt fails the keyboard is on the choice it came from, not on what comes first in the
// window. A control that stays shown keeps the keyboard.
TEST(InputSharingWorkspace, TheKeyboardFollowsThePairingAndComesBackToTheChoiceWhenItFails) {
    WorkspaceFixture f;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("Remote devices"), &window);
    column->addWidget(before);
    f.page->setParent(&window);
    // While it sits in `window`, the page has two owners: the window as its parent and the
    // fixture's `unique_ptr`. The window is destroyed first and would delete the page, and the
    // fixture would then delete it again. The guard was declared after the window, so it runs
    // before that, also when an ASSERT leaves the test early.
    const auto release = qScopeGuard([&] { f.page->setParent(nullptr); });
    column->addWidget(f.page.get());
    window.resize(800, 760);
    window.show();
    window.activateWindow();
    // Qt reports a focus widget only for the active window; without this wait the focus checks
    // below could see null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* control = f.find<QPushButton>("inputSharingControl");
    control->setFocus(Qt::TabFocusReason);

    QTest::keyClick(control, Qt::Key_Space);
    ASSERT_EQ(f.session->mode(), Mode::browsing);
    auto* field = f.find<QLineEdit>("inputSharing.codeField");
    EXPECT_EQ(QApplication::focusWidget(), field);
    f.radio.onPeers({{QUuid::createUuid(), QStringLiteral("Studio")}});
    // Keys go to whatever holds the focus, not to a widget looked up by name, so a focus that went
    // astray shows up as a pairing that never starts.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("k7m2q"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(f.session->mode(), Mode::connecting);
    // The code field that had the keyboard goes away with the form, so the focus has to be moved
    // to a control that is still there.
    EXPECT_EQ(QApplication::focusWidget(), f.find<QPushButton>("inputSharing.stop"));

    // The failure arrives as the radio would report it, with no click or key that could move the
    // focus by itself.
    f.radio.onFailure(InputSharingConnection::pairingFailedText());
    ASSERT_EQ(f.session->mode(), Mode::idle);
    EXPECT_EQ(QApplication::focusWidget(), control)
        << "the keyboard went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "nothing");
    f.shot("input-sharing-keyboard-back-on-the-choice");

    // Receive Control, then Cancel by the keyboard: back on Receive Control.
    auto* receive = f.find<QPushButton>("inputSharingReceive");
    receive->setFocus(Qt::TabFocusReason);
    QTest::keyClick(receive, Qt::Key_Space);
    ASSERT_EQ(f.session->mode(), Mode::hosting);
    EXPECT_EQ(QApplication::focusWidget(), f.find<QPushButton>("inputSharing.stop"));
    // The focused stop button acts as Cancel while hosting, so Space ends the session.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(f.session->mode(), Mode::idle);
    EXPECT_EQ(QApplication::focusWidget(), receive);

    // The edge picker stays shown from idle to browsing's end: it keeps the keyboard.
    QTest::mouseClick(control, Qt::LeftButton);
    ASSERT_EQ(f.session->mode(), Mode::browsing);
    auto* edge = f.page->findChild<QAbstractButton*>(QStringLiteral("inputSharingEdge.0"));
    ASSERT_NE(edge, nullptr);
    edge->setFocus(Qt::TabFocusReason);
    // Called directly, because pressing the Cancel button could take the focus from the edge
    // picker and spoil the check.
    f.session->cancelSetup();
    EXPECT_EQ(QApplication::focusWidget(), edge);
    EXPECT_NE(QApplication::focusWidget(), before);
}

TEST(InputSharingWorkspace, EqualNamesAreToldApartAndTheSelectionFollowsTheList) {
    WorkspaceFixture f;
    QTest::mouseClick(f.find<QPushButton>("inputSharingControl"), Qt::LeftButton);
    // Fixed ids, because the labels are derived from them: the first four hex digits in capitals,
    // so {ab12cd34-…} becomes "AB12" and {9f0e1d2c-…} becomes "9F0E".
    const QUuid first = QUuid::fromString(QStringLiteral("{ab12cd34-0000-4000-8000-000000000001}"));
    const QUuid second = QUuid::fromString(QStringLiteral("{9f0e1d2c-0000-4000-8000-000000000002}"));
    const QUuid third = QUuid::fromString(QStringLiteral("{77aa88bb-0000-4000-8000-000000000003}"));
    f.radio.onPeers({{first, QStringLiteral("Studio")},
                     {second, QStringLiteral("Studio")},
                     {third, QStringLiteral("Attic")}});
    auto* peers = f.find<QListWidget>("inputSharing.peers");
    const auto labels = [&] {
        QStringList shown;
        for (int row = 0; row < peers->count(); ++row) {
            shown.push_back(peers->item(row)->text());
        }
        return shown;
    };
    // The suffix is given to names that occur more than once. "Attic" is alone and stays plain;
    // further down, with one "Studio" left, its suffix goes too.
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("Studio (AB12)"), QStringLiteral("Studio (9F0E)"),
                                     QStringLiteral("Attic")}));
    // The first of several is chosen, not only a lone one.
    ASSERT_NE(peers->currentItem(), nullptr);
    EXPECT_EQ(peers->currentItem()->text(), QStringLiteral("Studio (AB12)"));

    // The chosen one goes: the first left takes its place, without the code typed for it.
    QTest::keyClicks(f.find<QLineEdit>("inputSharing.codeField"), QStringLiteral("k7m2q"));
    f.radio.onPeers({{second, QStringLiteral("Studio")}, {third, QStringLiteral("Attic")}});
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("Studio"), QStringLiteral("Attic")}));
    ASSERT_NE(peers->currentItem(), nullptr);
    // The row carries the computer's id as text. The label could not prove which "Studio" is
    // chosen, as both can be shown under the same name.
    EXPECT_EQ(peers->currentItem()->data(Qt::UserRole).toString(), second.toString());
    EXPECT_TRUE(f.find<QLineEdit>("inputSharing.codeField")->text().isEmpty());
    // With nobody left there is nothing to fall back on, so the selection becomes empty.
    f.radio.onPeers({});
    EXPECT_EQ(peers->currentItem(), nullptr);
}

// The code remembered for a computer stands behind the empty field ("Saved pairing code") and is
// what "Connect" uses; anything typed replaces it and the button says "Pair". A keyring that
// cannot be read says so, and trying it again reads the code.
TEST(InputSharingWorkspace, ARememberedCodeStaysHiddenAndAnUnreadableKeyringIsSaidAndRetried) {
    WorkspaceFixture f;
    const QUuid studio = QUuid::createUuid();
    const QUuid attic = QUuid::createUuid();
    // Saved before browsing starts, so the code is there when "Studio", the first in the list, is
    // chosen by default. "Attic" has none yet.
    f.session->codes().rememberPeerCode(*InputSharingCode::parse(QStringLiteral("R8T4W")), studio);
    QTest::mouseClick(f.find<QPushButton>("inputSharingControl"), Qt::LeftButton);
    f.radio.onPeers({{studio, QStringLiteral("Studio")}, {attic, QStringLiteral("Attic")}});
    auto* field = f.find<QLineEdit>("inputSharing.codeField");
    auto* button = f.find<QPushButton>("inputSharing.connect");
    auto* unreadable = f.find<QWidget>("inputSharing.peerCodeUnreadable");
    ASSERT_TRUE(field && button && unreadable);
    EXPECT_TRUE(field->text().isEmpty()) << "the remembered code was typed into the field";
    EXPECT_EQ(field->placeholderText(), Localizer::tr("Saved pairing code"));
    EXPECT_EQ(button->text(), Localizer::tr("Connect"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(unreadable->isVisible());
    f.shot("input-sharing-saved-code");

    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_EQ(button->text(), Localizer::tr("Pair"));
    EXPECT_FALSE(button->isEnabled()) << "a typed code that does not parse cannot pair";
    // Emptying the field brings the remembered code back into use: typing had set it aside, not
    // dropped it.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(button->text(), Localizer::tr("Connect"));

    // Another computer, with the keyring locked: the form says it cannot read its code.
    f.peerCodes->locked = true;
    // Locked before the row changes, because choosing a computer is what makes the page read its
    // code.
    auto* peers = f.find<QListWidget>("inputSharing.peers");
    peers->setCurrentRow(1);
    EXPECT_TRUE(unreadable->isVisible());
    // Neither "Saved pairing code" nor a usable button may appear: the page cannot know whether a
    // code exists for this computer, so one has to be typed or the keyring tried again.
    EXPECT_TRUE(field->placeholderText().isEmpty());
    EXPECT_EQ(button->text(), Localizer::tr("Pair"));
    EXPECT_FALSE(button->isEnabled());
    const QImage locked = f.shot("input-sharing-peer-code-unreadable");
    auto* sentence = unreadable->findChild<QLabel*>();
    ASSERT_NE(sentence, nullptr);
    EXPECT_EQ(sentence->text(), Localizer::tr("Couldn’t load the Bluetooth pairing code from Keychain."));
    EXPECT_GE(testing::areaContrast(locked, f.areaOf(sentence)).ratio, 4.5);
    // Opened while the code for "Attic" is saved, then locked again. The page has not been told of
    // the new code, so the click on retry is what has to unlock the store and read it.
    f.peerCodes->locked = false;
    f.session->codes().rememberPeerCode(*InputSharingCode::parse(QStringLiteral("Q3W5E")), attic);
    f.peerCodes->locked = true;
    QTest::mouseClick(f.find<QPushButton>("inputSharing.retryPeerCode"), Qt::LeftButton);
    EXPECT_EQ(f.keyringRetries, 1);
    EXPECT_FALSE(unreadable->isVisible());
    EXPECT_EQ(field->placeholderText(), Localizer::tr("Saved pairing code"));

    // Connect uses the remembered code: the session pairs, nothing was typed.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(f.session->mode(), Mode::connecting);
    EXPECT_EQ(f.session->peerName(), QStringLiteral("Attic"));
    EXPECT_TRUE(f.radio.connected);
}

TEST(InputSharingWorkspace, ThePageNamesTheRadioInUseAndScrollsWhenShort) {
    struct Case {
        InputSharingRadio::Medium medium;
        const char* title;
    };
    for (const Case c :
         {Case{InputSharingRadio::Medium::bluetooth, "Bluetooth Keyboard & Mouse"},
          Case{InputSharingRadio::Medium::localNetwork, "Keyboard & Mouse over the Local Network"}}) {
        // The medium goes in through the constructor because the fixture creates the page there;
        // the title is checked without any later refresh.
        WorkspaceFixture f(c.medium);
        EXPECT_EQ(f.find<QLabel>("inputSharing.title")->text(), Localizer::tr(c.title));
        EXPECT_EQ(f.page->findChild<InputSharingDiagram*>()->medium(), c.medium);
        // Shorter than the content on purpose; the click below adds the pairing form and makes the
        // page need still more height.
        f.page->resize(760, 360);
        QTest::mouseClick(f.find<QPushButton>("inputSharingControl"), Qt::LeftButton);
        // Lets the new layout settle before heights and the scroll range are read.
        QCoreApplication::processEvents();
        auto* diagram = f.page->findChild<InputSharingDiagram*>();
        // The diagram keeps its height for its width; the page scrolls instead of clipping it.
        EXPECT_GE(diagram->height(), diagram->heightForWidth(diagram->width()));
        // A maximum above zero means that the content is taller than the visible part, so there is
        // something to scroll.
        EXPECT_GT(f.find<QScrollArea>("inputSharing.scroll")->verticalScrollBar()->maximum(), 0);
        f.shot(c.medium == InputSharingRadio::Medium::localNetwork ? "input-sharing-short-lan"
                                                                   : "input-sharing-short-bluetooth");
    }
}

TEST(InputSharingWorkspace, ConnectedDrawsBothComputersTiles) {
    WorkspaceFixture f;
    // Starts through the session instead of the buttons; the page has to follow its state all the
    // same.
    f.session->begin(Mode::browsing);
    const QUuid peer = QUuid::createUuid();
    f.radio.onPeers({{peer, QStringLiteral("Studio")}});
    f.session->connectTo(peer, QStringLiteral("K7M2Q"));
    // The other side, played by a connection of our own on a stream pair.
    auto [mine, theirs] = FakeInputSharingStream::pair();
    InputSharingConnection::Options options;
    options.livenessTimer = false;
    // Uses the same code that `connectTo` was given above, so that the two ends can pair.
    InputSharingConnection receiver(std::move(theirs), *InputSharingCode::parse(QStringLiteral("K7M2Q")),
                                    false, options);
    // Set before `start`, so no message can arrive without a handler. It answers the announcement
    // of layout sharing with a single 2560 by 1440 screen, which becomes the one remote tile
    // checked below.
    receiver.onMessage = [&](const InputSharingMessage& message) {
        if (message.controlType() == InputSharingControl::sharesLayout) {
            for (const auto& record :
                 SharingDisplays::fromFrames({QRectF(0, 0, 2560, 1440)}).layoutMessages()) {
                receiver.send(record);
            }
        }
    };
    receiver.start();
    // Gives the session its end of the pair; the ownership moves with it.
    f.radio.onChannel(std::move(mine));
    // The pairing and the layout messages take several turns to pass between the two ends. Remote
    // displays are the last thing needed, so once they are there the mode can be checked directly.
    ASSERT_TRUE(testing::waitUntil([&] { return !f.session->diagramDisplays().remote.empty(); }));
    EXPECT_EQ(f.session->mode(), Mode::sending);
    f.capture->enter(QPointF(6, 667));
    // What the capture reports once the pointer is over there.
    f.capture->onPointerDisplayChange(InputSharingPointerDisplay{true, 0});
    const QImage image = f.shot("input-sharing-connected");
    EXPECT_EQ(f.find<QLabel>("inputSharing.badge")->text(), Localizer::tr("Connected"));
    EXPECT_EQ(f.find<QPushButton>("inputSharing.stop")->text(), Localizer::tr("Disconnect"));
    EXPECT_TRUE(f.find<QPushButton>("inputSharing.return")->isVisible());

    // Two tiles of this computer on the left, the other computer's one on the right, with the
    // pointer there.
    auto* diagram = f.find<InputSharingDiagram>("inputSharingDiagram");
    // Mind the two flags: `true` means this computer in `tileRect`, but the other computer in
    // `InputSharingPointerDisplay`, so {true, 0} belongs to `remote0`.
    const auto local0 = diagram->tileRect(true, 0);
    const auto local1 = diagram->tileRect(true, 1);
    const auto remote0 = diagram->tileRect(false, 0);
    ASSERT_TRUE(local0 && local1 && remote0);
    // The two local screens share an edge, so their tiles may touch; the added 1 allows for less
    // than a pixel of overlap. The remote tile gets no such allowance.
    EXPECT_LT(local0->right(), local1->left() + 1);
    EXPECT_LT(local1->right(), remote0->left());
    EXPECT_EQ(f.session->pointerDisplay(), (InputSharingPointerDisplay{true, 0}));
    const QRect area = f.areaOf(diagram);
    // The active tile's outline is drawn in the accent colour around its screen.
    bool accent = false;
    // The tile's rectangle is relative to the diagram, the image to the page, so it is shifted by
    // the diagram's position before pixels are read.
    const QRectF onPage = remote0->translated(area.topLeft());
    for (int x = int(onPage.left()); x < int(onPage.right()) && !accent; ++x) {
        for (int y = int(onPage.top()); y < int(onPage.bottom()) && !accent; ++y) {
            // Needs an exact match, so a blended edge pixel does not count; one match is enough
            // and ends both loops.
            accent = QColor(image.pixel(x, y)) == QColor(0x12, 0x5D, 0xDD);
        }
    }
    EXPECT_TRUE(accent);
    // The side picker is disabled while forwarding, the chosen side still readable.
    auto* chosen = f.find<QPushButton>("inputSharingEdge.1");
    // The test never picks a side: with empty defaults this is the one the session starts with,
    // and it agrees with the remote tile being drawn on the right.
    ASSERT_TRUE(chosen && chosen->isChecked() && !chosen->isEnabled());
    EXPECT_GE(testing::areaContrast(image, f.areaOf(chosen)).ratio, 4.5);

    QTest::mouseClick(f.find<QPushButton>("inputSharing.stop"), Qt::LeftButton);
    EXPECT_EQ(f.session->mode(), Mode::idle);
}

}  // namespace
}  // namespace brimvale
