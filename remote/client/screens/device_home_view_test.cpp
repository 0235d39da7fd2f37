/*
 * Feeds the device home hand-made sources and checks what its buttons do, what it shows and where
 * the keyboard ends up. The fixture builds the view over plain callbacks that write into lists: a
 * test shows a source, presses a button found by its object name and reads what was recorded, with
 * no controller or account behind it. The connect sheet and the takeover alert are reached through
 * the view's accessors, which turn null once the widget is deleted. Tests about focus or mouse
 * input also show the widget itself, a call apart from showing a source.
 */
#include "remote/client/screens/device_home_view.h"

#include "foundation/localization/app_language_model.h"
#include "link/connection/tolm_connection.h"
#include "remote/client/screens/connection_takeover_alert.h"
#include "remote/client/screens/screen_shots.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

// GoogleTest makes a new fixture for each test, so the records start empty; a test that loops over
// cases has to clear them between rows itself.
class DeviceHomeViewTest : public ::testing::Test {
protected:
    DeviceHomeViewTest() {
        home_ = std::make_unique<DeviceHomeView>(DeviceHomeView::Actions{
            .connect = [this](const SavedMacEndpoint& endpoint,
                              const QString& code) { local_.emplace_back(endpoint.asAddress()->host, code); },
            .connectOverInternet = [this](const QString& device,
                                          const QString& code) { internet_.emplace_back(device, code); },
            .savedCode = [this](const QString& device) -> std::optional<QString> {
                // A device without an entry gives no value at all, which is distinct from an entry
                // holding an empty code.
                const auto found = codes_.find(device);
                return found == codes_.end() ? std::nullopt : std::optional<QString>(found->second);
            },
            .clearError = [this] { ++cleared_; },
            .forgetDevice = [this](const QString& id) { forgotten_.push_back(id); },
            .disconnect = {}});
        home_->resize(640, 520);
    }

    // An online host that reports itself ready. lastSeenAt keeps its default, and the keyboard
    // test moves it on by 20 to imitate a later device list.
    static AccountDevice accountComputer(const char* id, const char* name) {
        AccountDevice device;
        device.id = QString::fromLatin1(id);
        device.name = QString::fromLatin1(name);
        device.platform = QStringLiteral("macos");
        device.online = true;
        device.hostStatus = QStringLiteral("ready");
        return device;
    }

    static SavedComputer savedComputer(const char* host, const char* code, const char* name) {
        SavedMacConnection connection{SavedMacEndpoint::address(QString::fromLatin1(host)),
                                      QString::fromLatin1(code), QString::fromLatin1(name), std::nullopt};
        const QString id = SavedComputer::identifier(connection);
        return SavedComputer{id, std::move(connection), false, QDateTime(), {}};
    }

    std::unique_ptr<DeviceHomeView> home_;
    // Remembered codes by device id, read by the savedCode callback at the moment the view asks.
    std::map<QString, QString> codes_;
    // Host and code of each attempt by address, in the order made.
    std::vector<std::pair<QString, QString>> local_;
    // Device id and code of each attempt over the internet.
    std::vector<std::pair<QString, QString>> internet_;
    std::vector<QString> forgotten_;
    // How often the view asked for the error to be cleared.
    int cleared_ = 0;
};

// A remembered code connects at once unless the error showing came from an attempt the host did
// not let in; a session that ended (the host turned remote control off and on again) is no
// reason to ask for the code again.
TEST_F(DeviceHomeViewTest, AnAccountComputerConnectsAtOnceWithACodeTheHostStillTakes) {
    // endedAuthorizedSession matters only together with errorShowing: it tells the view which kind
    // of attempt the error came from.
    struct Case {
        const char* why;
        bool hasCode;
        bool errorShowing;
        bool endedAuthorizedSession;
        bool connectsAtOnce;
    };
    // The second and third rows differ only in how the error came about, and that alone turns the
    // sheet into a direct connection. The last row shows that an ended session does not stand in
    // for a missing code.
    const Case cases[] = {
        {"a remembered code and no error", true, false, false, true},
        {"an attempt failed", true, true, false, false},
        {"a session the host had let in ended", true, true, true, true},
        {"no remembered code", false, false, false, false},
        {"no remembered code after a session ended", false, true, true, false},
    };
    for (const auto& c : cases) {
        // One view serves all the rows, so what the row before recorded or remembered must go
        // first, or an old attempt would be counted for this row.
        internet_.clear();
        cleared_ = 0;
        codes_.clear();
        if (c.hasCode) {
            codes_[QStringLiteral("host-1")] = QStringLiteral("135790");
        }
        DeviceHomeView::Source source;
        source.account = {accountComputer("host-1", "Studio")};
        if (c.errorShowing) {
            source.error =
                c.endedAuthorizedSession
                    ? QStringLiteral("Studio turned remote control off.")
                    : QStringLiteral("This computer is offline or no longer available in your account.");
        }
        source.errorEndedAuthorizedSession = c.endedAuthorizedSession;
        home_->show(source);
        home_->findChild<QPushButton*>(QStringLiteral("accountComputer-host-1"))->click();
        if (c.connectsAtOnce) {
            EXPECT_EQ(internet_, (std::vector<std::pair<QString, QString>>{{"host-1", "135790"}})) << c.why;
            // The sheet may be null or a closed one from an earlier row; either means that nothing
            // was asked.
            EXPECT_FALSE(home_->connectSheet() && home_->connectSheet()->isVisible()) << c.why;
            continue;
        }
        EXPECT_TRUE(internet_.empty()) << c.why;
        // Opening the sheet clears the error once, also in the row where none was showing.
        EXPECT_EQ(cleared_, 1) << c.why;
        ASSERT_NE(home_->connectSheet(), nullptr) << c.why;
        EXPECT_EQ(home_->connectSheet()->addressField(), nullptr) << "an account computer needs no address";
        // A code the host did not take is still filled in, so in the second row the field holds
        // 135790; with nothing remembered it is empty.
        EXPECT_EQ(home_->connectSheet()->codeField()->text(),
                  c.hasCode ? QStringLiteral("135790") : QString())
            << c.why;
        // Closed here so that a later row that connects at once does not find this sheet still
        // visible.
        home_->connectSheet()->close();
    }
}

// Shows the same computer twice, first during an attempt and then after it failed, to check that
// the second source undoes what the first one put up.
TEST_F(DeviceHomeViewTest, AnAttemptShowsWhatItDoesBesideCancelAndItsEndingSentence) {
    DeviceHomeView::Source source;
    source.account = {accountComputer("host-1", "Studio")};
    source.connecting = true;
    source.status = QString::fromUtf8("Connecting over the internet\u2026");
    home_->show(source);
    const auto* line = home_->findChild<QLabel*>(QStringLiteral("homeConnecting"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), source.status);
    EXPECT_NE(home_->findChild<QPushButton*>(QStringLiteral("cancelConnecting")), nullptr);
    session_screens_test::saveShot(*home_, QStringLiteral("home-connecting"));

    source.connecting = false;
    source.error = QStringLiteral("The computer did not answer over the internet.");
    home_->show(source);
    // Looked up straight after the update, with no events handled between: the label has to be out
    // of the view's children by the time show() returns, so a delayed deletion alone would not be
    // enough.
    EXPECT_EQ(home_->findChild<QLabel*>(QStringLiteral("homeConnecting")), nullptr)
        << "the line goes with the attempt";
    EXPECT_EQ(home_->findChild<QLabel*>(QStringLiteral("homeError"))->text(), *source.error);
}

// An attempt by address that the computer refused (a wrong code): Connect by IP opens with the
// address typed last, so only the code is typed again.
TEST_F(DeviceHomeViewTest, ConnectByAddressAgainKeepsTheAddressTypedLast) {
    // An empty source is enough here, as Connect by IP does not depend on any computer being
    // listed.
    home_->show(DeviceHomeView::Source{});
    // The view's own show(source) hides the one of QWidget, so making the widget visible needs the
    // qualified call.
    home_->QWidget::show();
    auto* byAddress = home_->findChild<QPushButton*>(QStringLiteral("connectByAddress"));
    ASSERT_NE(byAddress, nullptr);
    QTest::mouseClick(byAddress, Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return home_->connectSheet() != nullptr && home_->connectSheet()->isVisible(); }));
    QTest::keyClicks(home_->connectSheet()->addressField(), QStringLiteral("10.0.0.7"));
    QTest::keyClicks(home_->connectSheet()->codeField(), QStringLiteral("111111"));
    QTest::mouseClick(home_->connectSheet()->connectButton(), Qt::LeftButton);
    // Stops the test here if the sheet did not hand its address and code on exactly once, since
    // the rest relies on that attempt.
    ASSERT_EQ(local_.size(), 1u);
    DeviceHomeView::Source refused;
    refused.error = QStringLiteral("The authorization code is incorrect.");
    home_->show(refused);
    // Waits until the first sheet is deleted, not just hidden. Otherwise the wait after the next
    // click could be met by the old sheet and the old fields would be read.
    ASSERT_TRUE(waitUntil([&] { return home_->connectSheet() == nullptr; }));
    // Found anew because an update is free to replace the button.
    byAddress = home_->findChild<QPushButton*>(QStringLiteral("connectByAddress"));
    QTest::mouseClick(byAddress, Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return home_->connectSheet() != nullptr && home_->connectSheet()->isVisible(); }));
    EXPECT_EQ(home_->connectSheet()->addressField()->text(), QStringLiteral("10.0.0.7"));
    // Only the address comes back; the refused 111111 must not.
    EXPECT_TRUE(home_->connectSheet()->codeField()->text().isEmpty());
    session_screens_test::saveShot(*home_->connectSheet(), QStringLiteral("connect-sheet-again"));
}

// The link ends in English sentences of its own; the page says each in the app's language and
// follows a live switch while it shows.
TEST_F(DeviceHomeViewTest, TheLinksEndingSentencesAreSaidInTheAppLanguage) {
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    // Runs on leaving the test, also through a failed ASSERT, so the language does not stay
    // Chinese for tests that compare English texts. It is declared after the model it refers to
    // and so runs before that is destroyed.
    const auto english = qScopeGuard([&] { language.setLanguage(AppLanguage::english); });
    struct Case {
        const char* reason;
        const char* chinese;
    };
    const Case cases[] = {
        {TolmConnection::kTlsFailedReason, "授权码不正确，或无法建立加密连接。"},
        {TolmConnection::kTimedOutReason, "连接超时。请检查本地网络访问权限，或使用 VPN IP 地址连接。"},
        {TolmConnection::kInterruptedReason, "连接已中断。"},
        {TolmConnection::kDisconnectedReason, "已断开连接。"},
        {TolmConnection::kConnectFailedReason, "无法连接。请检查授权码、网络和电脑。"},
    };
    // Fetched once and read in all the rows, so the view has to keep this very label through
    // updates and language changes.
    const auto* error = home_->findChild<QLabel*>(QStringLiteral("homeError"));
    ASSERT_NE(error, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Back to English before the source is shown. The Chinese text can then come only from the
        // switch made while the sentence is already on the page.
        language.setLanguage(AppLanguage::english);
        DeviceHomeView::Source source;
        source.error = QString::fromUtf8(c.reason);
        home_->show(source);
        EXPECT_EQ(error->text(), *source.error);
        language.setLanguage(AppLanguage::simplifiedChinese);
        // The new language may reach the view through posted events, so the text is polled rather
        // than read at once.
        EXPECT_TRUE(waitUntil([&] { return error->text() == QString::fromUtf8(c.chinese); }))
            << error->text().toStdString();
    }
    session_screens_test::saveShot(*home_, QStringLiteral("home-error-zh"));
}

TEST_F(DeviceHomeViewTest, SavedComputersConnectWithTheirCodeAndCanBeForgotten) {
    DeviceHomeView::Source source;
    // Studio has a code and connects directly; Attic's is empty and so leads to the sheet.
    source.saved = {savedComputer("192.168.1.20", "246810", "Studio"),
                    savedComputer("10.0.0.4", "", "Attic")};
    const DiscoveredMac nearby{
        QStringLiteral("nearby-1"),
        QStringLiteral("Kitchen"),
        SavedMacEndpoint::service(QStringLiteral("Kitchen"), SavedMacEndpoint::kServiceType,
                                  QStringLiteral("local.")),
        {QStringLiteral("192.168.1.33")}};
    source.nearby = {nearby};
    source.account = {accountComputer("host-1", "Studio Mac")};
    home_->show(source);
    home_->QWidget::show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(home_.get()));
    session_screens_test::saveShot(*home_, QStringLiteral("device-home"));

    home_->findChild<QPushButton*>(QStringLiteral("savedComputer-ip:192.168.1.20"))->click();
    EXPECT_EQ(local_, (std::vector<std::pair<QString, QString>>{{"192.168.1.20", "246810"}}));
    // Without a usable code the sheet opens with the address.
    home_->findChild<QPushButton*>(QStringLiteral("savedComputer-ip:10.0.0.4"))->click();
    ASSERT_NE(home_->connectSheet(), nullptr);
    EXPECT_EQ(home_->connectSheet()->addressField()->text(), QStringLiteral("10.0.0.4"));
    home_->connectSheet()->close();
    // A nearby computer asks for its code.
    home_->findChild<QPushButton*>(QStringLiteral("nearbyComputer-nearby-1"))->click();
    ASSERT_NE(home_->connectSheet(), nullptr);
    EXPECT_EQ(home_->connectSheet()->addressField()->text(), QStringLiteral("192.168.1.33"));
    home_->connectSheet()->close();

    home_->findChild<QPushButton*>(QStringLiteral("forgetComputer-ip:10.0.0.4"))->click();
    // Forgetting reports the id and nothing more; the list itself changes when a later source
    // leaves the computer out.
    EXPECT_EQ(forgotten_, std::vector<QString>{QStringLiteral("ip:10.0.0.4")});
    // Still the single attempt from Studio: neither the two sheets nor forgetting Attic started
    // another.
    EXPECT_EQ(local_.size(), 1u);
}

// The controller and the account send updates all the time (the account's device list every
// 20 seconds, with new last-seen times): the keyboard stays where it is, on the same control
// when its card is unchanged, on its card's button made anew when its section changed, on the
// nearest control left when its card went; and it never passes through anything else meanwhile,
// where a key pressed in that instant would land.
TEST_F(DeviceHomeViewTest, UpdatesLeaveTheKeyboardWhereItWas) {
    SavedComputer studio = savedComputer("192.168.1.20", "246810", "Studio");
    const QString studioButton = QStringLiteral("savedComputer-") + studio.id;
    // A fresh source per row, so one row's change does not leak into the next.
    const auto base = [&] {
        DeviceHomeView::Source source;
        source.account = {accountComputer("host-1", "Attic Mac")};
        source.saved = {studio};
        return source;
    };
    struct Case {
        const char* why;
        QString focused;
        std::function<void(DeviceHomeView::Source&)> change;
        QString lands;     // where the keyboard is after the update
        bool sameControl;  // the very widget, not one made anew
    };
    // A card added while the focus is outside its section leaves the focused control alone. Added
    // beside the focused card, it makes that section anew, so the keyboard lands on a new button
    // with the old name. A forgotten computer and a vanished Cancel leave no such button, and
    // Connect by IP takes over.
    const Case cases[] = {
        {"the device list again, seen later", QStringLiteral("accountComputer-host-1"),
         [](DeviceHomeView::Source& s) { s.account[0].lastSeenAt += 20; },
         QStringLiteral("accountComputer-host-1"), true},
        {"a computer added to the account", QStringLiteral("connectByAddress"),
         [](DeviceHomeView::Source& s) { s.account.push_back(accountComputer("host-2", "Den Mac")); },
         QStringLiteral("connectByAddress"), true},
        {"a computer added beside the focused one", QStringLiteral("accountComputer-host-1"),
         [](DeviceHomeView::Source& s) { s.account.push_back(accountComputer("host-2", "Den Mac")); },
         QStringLiteral("accountComputer-host-1"), false},
        {"the focused computer forgotten", studioButton, [](DeviceHomeView::Source& s) { s.saved.clear(); },
         QStringLiteral("connectByAddress"), false},
        {"an error shown", QStringLiteral("connectByAddress"),
         [](DeviceHomeView::Source& s) { s.error = QStringLiteral("The computer did not answer."); },
         QStringLiteral("connectByAddress"), true},
        {"the attempt ended under Cancel", QStringLiteral("cancelConnecting"),
         [](DeviceHomeView::Source& s) { s.connecting = false; }, QStringLiteral("connectByAddress"), false},
    };
    home_->QWidget::show();
    home_->activateWindow();
    // A widget reports hasFocus() only in an active window, so without this wait the focus checks
    // could not hold.
    ASSERT_TRUE(QTest::qWaitForWindowActive(home_.get()));
    for (const Case& c : cases) {
        DeviceHomeView::Source source = base();
        // Cancel exists only during an attempt, so only the row that focuses it starts with one.
        source.connecting = c.focused == u"cancelConnecting";
        home_->show(source);
        // Deletes now what earlier updates left to deleteLater(); otherwise findChild could return
        // an old button that carries the same name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* focused = home_->findChild<QWidget*>(c.focused);
        ASSERT_NE(focused, nullptr) << c.why;
        focused->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return focused->hasFocus(); })) << c.why;
        QStringList passedBy;
        // Connected only once the focus has settled, so the setup's own moves are not recorded.
        const QMetaObject::Connection watching =
            QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                // A move is accepted only to a control of this view with the expected name, which
                // allows for a button made anew. Losing the focus altogether counts as passing by
                // "nothing", even if it comes back at once.
                if (now == nullptr || !home_->isAncestorOf(now) || now->objectName() != c.lands) {
                    passedBy << (now != nullptr ? now->objectName() : QStringLiteral("nothing"));
                }
            });
        c.change(source);
        home_->show(source);
        // Lets focus moves that were put off to the event loop happen while they are still being
        // watched.
        QCoreApplication::processEvents();
        QObject::disconnect(watching);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr) << c.why;
        EXPECT_EQ(now->objectName(), c.lands) << c.why;
        EXPECT_TRUE(now->isVisible() && home_->isAncestorOf(now)) << c.why;
        // The name alone cannot tell a kept button from a new one that took its name; comparing
        // the pointers can.
        EXPECT_EQ(now == focused, c.sameControl) << c.why;
        EXPECT_TRUE(passedBy.isEmpty())
            << c.why << ": the keyboard passed by " << passedBy.join(u' ').toStdString();
    }
}

TEST_F(DeviceHomeViewTest, ATakeoverOfferIsAskedOverTheSheet) {
    home_->QWidget::show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(home_.get()));
    // Without an account computer the sheet is the one for an address.
    home_->openSheet(std::nullopt, QStringLiteral("127.0.0.1"), QStringLiteral("123456"));
    const QUuid offer = QUuid::createUuid();
    std::vector<QUuid> accepted;
    home_->offerTakeover(
        offer, [&](const QUuid& id) { accepted.push_back(id); }, [] {});
    ASSERT_NE(home_->takeoverAlert(), nullptr);
    // The open sheet, not the page beneath it, must be the alert's parent, so that the question
    // appears over what the user is looking at.
    EXPECT_EQ(home_->takeoverAlert()->parentWidget(), home_->connectSheet());
    home_->takeoverAlert()->takeoverButton()->click();
    // The id handed back must be that of the offer asked about, once.
    EXPECT_EQ(accepted, std::vector<QUuid>{offer});
    home_->connectSheet()->close();
}

}  // namespace
}  // namespace brimvale
