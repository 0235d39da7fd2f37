/*
 * Drives the account section through its widgets while the session talks to a service the tests
 * can script. Each test starts a session for a Computer, signs it in, shows an AccountDevicesView
 * and finds its controls by object name. Actions may end only after the click returns, so the
 * tests wait for the session to stop being busy before they go on. Results are read from the
 * widgets, from the session and from service_. Questions go to confirmation_ and opened links to
 * opened_, both shared by the views of one test.
 */
#include "account/views/pages/account_devices_view.h"

#include "account/session/session_against_service.h"
#include "account/views/pages/account_confirmation.h"
#include "account/views/pages/account_feedback_draft.h"
#include "account/views/pages/account_rows.h"
#include "account/views/pages/rename_account_device_sheet.h"
#include "core/launch.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/app_language_model.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using session_test::Computer;
using session_test::SessionAgainstService;

// Tests declare the session before the view built on it: locals are destroyed in reverse order, so
// the view goes first.
class AccountSectionAgainstService : public SessionAgainstService {
protected:
    // Builds and shows a view whose surroundings the test controls. The openURL callback captures
    // the fixture, so a view must not outlive it. The pending count is captured by value, so a
    // test that needs another count makes another view.
    std::unique_ptr<AccountDevicesView> section(AccountSession& session, QStringList arguments = {},
                                                int pendingTaskChanges = 0) {
        AccountDevicesView::Environment environment;
        environment.confirmation = confirmation_;
        environment.openURL = [this](const QUrl& url) { opened_.push_back(url); };
        environment.pendingTaskChanges = [pendingTaskChanges] { return pendingTaskChanges; };
        environment.arguments = std::move(arguments);
        auto view = std::make_unique<AccountDevicesView>(session, environment);
        view->resize(820, 640);
        view->show();
        return view;
    }

    // A page left behind is hidden until it is deleted: only what is shown counts.
    template <typename T = QAbstractButton>
    static T* find(const QWidget& view, const QString& name) {
        for (T* found : view.findChildren<T*>(name)) {
            // isVisibleTo asks whether the widget would show if the view were shown, so the result
            // does not hang on the window system having mapped the window yet.
            if (found->isVisibleTo(&view)) {
                return found;
            }
        }
        // Null stands for both "no such widget" and "there, but hidden", and the tests use it for
        // controls that must not be offered.
        return nullptr;
    }

    // QAbstractButton::click does nothing on a disabled button, so the enabled state is asserted
    // first; otherwise a test would fail later and further from the cause. An ASSERT here returns
    // from this helper, not from the calling test.
    static void click(const QWidget& view, const QString& name) {
        auto* button = find(view, name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
    }

    // The device rows of the shown page, top to bottom, by device id.
    static QStringList listedDevices(const QWidget& view) {
        QStringList ids;
        const auto* page = find<QWidget>(view, QStringLiteral("account-devices-page"));
        if (page == nullptr) {
            return ids;
        }
        // The pattern matches the rows and also the named parts inside them. For a device X,
        // "account-device-X" leaves "X", which is kept, while "account-device-name-X" leaves
        // "name-X", which the prefix checks drop.
        for (const auto* row :
             page->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^account-device-")))) {
            const QString name = row->objectName();
            const QString id = name.mid(QStringLiteral("account-device-").size());
            if (!id.startsWith(QStringLiteral("name-")) && !id.startsWith(QStringLiteral("status-")) &&
                !id.startsWith(QStringLiteral("rename-")) && !id.startsWith(QStringLiteral("signout-"))) {
                ids << id;
            }
        }
        return ids;
    }

    // The same object is handed to each view, so questions() grows over a whole test and back() is
    // the question asked last.
    std::shared_ptr<ScriptedAccountConfirmation> confirmation_ =
        std::make_shared<ScriptedAccountConfirmation>();
    // Takes the URLs the views ask to open, so no browser is started.
    std::vector<QUrl> opened_;
};

TEST_F(AccountSectionAgainstService, ListsThisDeviceFirstRenamesItAndSignsAnotherDeviceOut) {
    Computer mine{.name = QStringLiteral("Zephyr")};
    Computer other{.name = QStringLiteral("Atlas")};
    // The other computer signs in first, so this session can come to list both devices without an
    // explicit refresh.
    auto session = start(mine);
    auto second = start(other);
    signIn(*second);
    signIn(*session);
    const QString user = userOf(*session);
    const QString me = session->localDeviceIDText();
    const QString them = second->localDeviceIDText();
    ASSERT_FALSE(me.isEmpty());

    auto view = section(*session);
    // Both conditions matter: the list must be complete, and a busy session disables the section,
    // which would make the next click fail.
    ASSERT_TRUE(testing::waitUntil([&] { return session->devices().size() == 2 && !session->busy(); }));
    click(*view, QStringLiteral("account-devices"));
    ASSERT_EQ(view->page(), AccountDevicesView::Page::devices);
    // "Zephyr" sorts after "Atlas" by name, but this device comes first.
    EXPECT_EQ(listedDevices(*view), (QStringList{me, them}));
    // This device's row has no sign-out button of its own; the overview's account-logout does that
    // and asks a different question.
    EXPECT_EQ(find(*view, QStringLiteral("account-device-signout-") + me), nullptr);
    ASSERT_NE(find(*view, QStringLiteral("account-device-signout-") + them), nullptr);
    // Registered as "macos", as the service expects, but named as what it runs.
    EXPECT_EQ(find<QLabel>(*view, QStringLiteral("account-device-status-") + me)->text(),
              QStringLiteral("Linux \u00B7 This device"));

    // Rename, under the name rule; a refusal keeps the sheet open with the reason.
    click(*view, QStringLiteral("account-device-rename-") + me);
    RenameAccountDeviceSheet* sheet = view->renameSheet();
    ASSERT_NE(sheet, nullptr);
    // The sheet opens with the current name. Saving it unchanged is not offered, yet no message is
    // shown, since nothing wrong was typed.
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Zephyr"));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->messageLine(), QString());
    // The tab stands at the end and is still refused, while the spaces around "  Desk " further
    // down are accepted. Trimming therefore must not swallow control characters before the rule is
    // checked.
    sheet->nameField()->setText(QStringLiteral("Desk\t"));
    // QLineEdit emits textEdited for edits by the user but not for setText, so it is emitted by
    // hand to reach the sheet as typing would.
    Q_EMIT sheet->nameField()->textEdited(sheet->nameField()->text());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_EQ(sheet->messageLine(), QStringLiteral("Use 1\u201380 characters without control characters."));
    sheet->nameField()->setText(QStringLiteral("  Desk "));
    Q_EMIT sheet->nameField()->textEdited(sheet->nameField()->text());
    ASSERT_TRUE(sheet->saveButton()->isEnabled());

    // The failure has to count for one request only, because the second save below renames through
    // the service again and must succeed.
    service_->failPath(QStringLiteral("/v1/devices/rename"), 400, QStringLiteral("invalid_device_name"));
    sheet->saveButton()->click();
    ASSERT_TRUE(testing::waitUntil([&] { return !sheet->saving(); }));
    // Comparing with the pointer taken earlier shows that the sheet stayed open, not that a new
    // one took its place.
    ASSERT_EQ(view->renameSheet(), sheet);
    EXPECT_EQ(sheet->messageLine(), session->messageText());
    // Needed beside the comparison above, which two empty texts would also pass.
    EXPECT_FALSE(sheet->messageLine().isEmpty());
    // An edit takes the refusal's message away, so the reason never stands beside a name it was
    // not given for.
    sheet->nameField()->setText(QStringLiteral("Desk"));
    Q_EMIT sheet->nameField()->textEdited(sheet->nameField()->text());
    EXPECT_EQ(sheet->messageLine(), QString());

    sheet->saveButton()->click();
    ASSERT_TRUE(testing::waitUntil([&] { return view->renameSheet() == nullptr; }));
    EXPECT_EQ(service_->device(user, me)->name, QStringLiteral("Desk"));
    // The closed sheet does not by itself say that the session has finished, so this is waited for
    // before the row's label is read.
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy(); }));
    EXPECT_EQ(find<QLabel>(*view, QStringLiteral("account-device-name-") + me)->text(),
              QStringLiteral("Desk"));

    // Sign the other device out: asked first, cancelling sends nothing.
    click(*view, QStringLiteral("account-device-signout-") + them);
    ASSERT_TRUE(confirmation_->isOpen());
    EXPECT_EQ(confirmation_->questions().back().title,
              QStringLiteral("Sign this device out of your account?"));
    EXPECT_EQ(confirmation_->questions().back().action, QStringLiteral("Sign out Atlas"));
    // Signing another device out carries no extra message; the warning about remote connections
    // belongs to signing out this one.
    EXPECT_FALSE(confirmation_->questions().back().message.has_value());
    confirmation_->answer(false);
    EXPECT_EQ(service_->devices(user).size(), 2u);

    click(*view, QStringLiteral("account-device-signout-") + them);
    confirmation_->answer(true);
    ASSERT_TRUE(testing::waitUntil([&] { return session->devices().size() == 1 && !session->busy(); }));
    EXPECT_FALSE(service_->device(user, them).has_value());
    EXPECT_EQ(listedDevices(*view), QStringList{me});
    // Only the other device's sign-in ends; this session must survive it.
    EXPECT_TRUE(session->isSignedIn());
}

TEST_F(AccountSectionAgainstService, SigningThisDeviceOutAsksFirstThenLeavesTheSessionSignedOut) {
    // Pairs a number of unsent task changes with the message the question must then carry.
    struct Case {
        int pendingTaskChanges;
        QString message;
    };
    // With 0 changes the message speaks of remote connections alone; with 1 it first explains what
    // becomes of the changes and then ends with the same warning.
    const Case cases[] = {
        {0, QStringLiteral("Remote connections on this device will end.")},
        {1, QStringLiteral(
                "There are task changes waiting to upload. Cancel and refresh Tasks to upload them first, "
                "or sign out and keep them on this device for this account. Remote connections on this "
                "device will end.")},
    };
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    // One sign-in serves both cases because each is answered with a refusal, which must leave the
    // session signed in. The view is made anew since its count is fixed when it is built.
    for (const auto& c : cases) {
        auto view = section(*session, {}, c.pendingTaskChanges);
        ASSERT_TRUE(testing::waitUntil([&] { return !session->busy(); }));
        click(*view, QStringLiteral("account-logout"));
        ASSERT_TRUE(confirmation_->isOpen());
        EXPECT_EQ(confirmation_->questions().back().title, QStringLiteral("Sign out of this device?"));
        EXPECT_EQ(confirmation_->questions().back().message, c.message);
        EXPECT_EQ(confirmation_->questions().back().action, QStringLiteral("Sign out"));
        confirmation_->answer(false);
        EXPECT_TRUE(session->isSignedIn());
    }

    auto view = section(*session);
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy(); }));
    // The login and the user are read before signing out, because the session's record is gone
    // afterwards and the service could no longer be asked about them.
    const QString login = session->record()->tokens.sessionId;
    const QString user = userOf(*session);
    ASSERT_TRUE(service_->liveSessions(user).contains(login));
    click(*view, QStringLiteral("account-logout"));
    confirmation_->answer(true);
    ASSERT_TRUE(testing::waitUntil([&] { return !session->isSignedIn() && !session->busy(); }));
    EXPECT_FALSE(session->record().has_value());
    // Forgetting the record locally is not enough: the login must also have ended at the service.
    EXPECT_FALSE(service_->liveSessions(user).contains(login));
    EXPECT_TRUE(session->devices().empty());
}

// The signed-in address stays readable beside the sign-out button in every language and at the
// widths the window allows.
TEST_F(AccountSectionAgainstService, TheIdentityRowShowsTheAddressInEveryLanguage) {
    Computer computer;
    auto session = start(computer);
    signIn(*session, QStringLiteral("someone.long@example.com"));
    AppLanguageModel language;
    for (const auto chosen :
         {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::traditionalChinese}) {
        language.setLanguage(chosen);
        for (const int width : {700, 820, 1100}) {
            // The view is built after the language is set, so its texts and their widths are those
            // of that language from the start.
            auto view = section(*session);
            ASSERT_TRUE(testing::resizeShownWindow(*view, {width, 640}));
            // Lets pending layout work run before the geometry is measured.
            QCoreApplication::processEvents();
            auto* email = find<QLabel>(*view, QStringLiteral("account-email"));
            ASSERT_NE(email, nullptr);
            EXPECT_EQ(email->text(), QStringLiteral("someone.long@example.com"))
                << static_cast<int>(chosen) << " at " << width << ": " << email->width() << " wide";
            // A label keeps its full text() even when it is too narrow to paint it, so the text
            // check alone would pass a clipped address. The width must hold the whole text in the
            // label's own font.
            EXPECT_GE(email->width(), email->fontMetrics().horizontalAdvance(email->text()))
                << static_cast<int>(chosen) << " at " << width;
            const auto* overview = find<QWidget>(*view, QStringLiteral("account-overview"));
            const QWidget* holder = overview->parentWidget();
            // The overview fills its holder up to 960. In a holder 1100 wide it stops at 960,
            // which leaves 140 to share between the two sides.
            EXPECT_EQ(overview->width(), std::min(960, holder->width())) << width;
            // QRect::right() is x + width - 1, hence the extra 1. With x 70 and width 960, right()
            // is 1029 and the gap is 1100 - 1029 - 1 = 70, equal to x. A difference of 1 is
            // allowed for an odd remainder.
            EXPECT_LE(std::abs(overview->x() - (holder->width() - overview->geometry().right() - 1)), 1)
                << "centred at " << width;
        }
    }
    // Other tests compare English texts, so the language is put back.
    language.setLanguage(AppLanguage::english);
}

TEST_F(AccountSectionAgainstService, OverviewFollowsItsWidthTheSessionAndTheExactDiagnosticsArgument) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    struct Case {
        int width;
        bool subtitle;
        int padding;
    };
    // The two widths sit on either side of the switch: 700 still has the subtitle and a padding of
    // 40, while 699 loses the subtitle and has 20.
    for (const Case c : {Case{700, true, 40}, Case{699, false, 20}}) {
        auto view = section(*session);
        ASSERT_TRUE(testing::resizeShownWindow(*view, {c.width, 640}));
        QCoreApplication::processEvents();
        const auto* overview = find<QWidget>(*view, QStringLiteral("account-overview"));
        ASSERT_NE(overview, nullptr);
        // findChild also returns hidden widgets, so in the narrow form the subtitle must not exist
        // at all.
        EXPECT_EQ(overview->findChild<QLabel*>(QStringLiteral("account-subtitle")) != nullptr, c.subtitle)
            << c.width;
        EXPECT_EQ(overview->layout()->contentsMargins().left(), c.padding) << c.width;
    }

    // Near misses must not turn the row on: a value added, a single dash, and no arguments.
    for (const auto& arguments : {QStringList{QStringLiteral("--connection-diagnostics=1")},
                                  QStringList{QStringLiteral("-connection-diagnostics")}, QStringList{}}) {
        EXPECT_FALSE(AccountDevicesView::offersConnectionDiagnostics(arguments))
            << arguments.join(u' ').toStdString();
        auto view = section(*session, arguments);
        EXPECT_EQ(find(*view, QStringLiteral("account-connection-diagnostics")), nullptr);
    }
    auto withDiagnostics =
        section(*session, {QStringLiteral("brimvale"), QStringLiteral("--connection-diagnostics")});
    EXPECT_NE(find(*withDiagnostics, QStringLiteral("account-connection-diagnostics")), nullptr);

    // The devices row counts the session's list as it changes.
    auto view = section(*session);
    // The count comes from the session's list, so the row is read only once this device is in it.
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy() && session->devices().size() == 1; }));
    EXPECT_EQ(find<AccountNavigationRow>(*view, QStringLiteral("account-devices"))->detailText(),
              QStringLiteral("1 device"))
        << "a count takes the plural form of the language";
    click(*view, QStringLiteral("account-delete-account"));
    // The link is expected during the click itself, and exactly once. The earlier views of this
    // test report into the same list, so it also shows that they opened nothing.
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_.front().path(), QStringLiteral("/delete-account"));

    // Titles: the devices page keeps "Account" for the window; About names both.
    click(*view, QStringLiteral("account-devices"));
    EXPECT_EQ(view->navigationTitle(), QStringLiteral("Account"));
    EXPECT_EQ(view->pageHeaderTitle(), QStringLiteral("Signed-in devices"));
    // The About row is on the overview, and find sees only the shown page, so the way there leads
    // through Back.
    click(*view, QStringLiteral("account-back"));
    click(*view, QStringLiteral("account-about"));
    EXPECT_EQ(view->navigationTitle(), QStringLiteral("About"));
    EXPECT_EQ(view->pageHeaderTitle(), QStringLiteral("About"));

    // While the session is busy the section takes no clicks.
    click(*view, QStringLiteral("account-back"));
    // The delay keeps the rename under way long enough for the busy state to be looked at.
    service_->delayPath(QStringLiteral("/v1/devices/rename"), std::chrono::milliseconds(300));
    // The outcome is dropped here; what counts is that the session is already busy when launch
    // returns.
    launch(session->renameDevice(session->localDeviceIDText(), QStringLiteral("Busy")),
           [](std::exception_ptr) {});
    ASSERT_TRUE(session->busy());
    EXPECT_FALSE(view->isEnabled());
    // setPage called from code is ignored too while the session is busy, so the page stays the
    // overview.
    view->setPage(AccountDevicesView::Page::about);
    EXPECT_EQ(view->page(), AccountDevicesView::Page::overview);
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy(); }));
    EXPECT_TRUE(view->isEnabled());
}


// The About page's links each show a symbol of their own, none the default square, in both
// languages and in the main window's room at 880 by 620 and 1024 by 700.
// The session told anew about what the page already shows (renewed, the same devices): the page
// keeps its rows as they are, so the focused one is not made again and announced anew; a change
// the page shows is drawn.
// Back from a page an overview row opened, by the keyboard: the keyboard goes from the Back button
// straight to that row of the overview (made anew), not to the overview's first or last control.
TEST_F(AccountSectionAgainstService, BackFromAPageARowOpenedTakesTheKeyboardToThatRow) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    auto view = section(*session);
    view->activateWindow();
    // Qt gives keyboard focus only within the active window; without this wait focusWidget() could
    // be null and the moves incomplete.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), testing::kWindowSystemPatienceMs));
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy() && session->devices().size() == 1; }));
    for (const char* row : {"account-devices", "account-about"}) {
        const QString name = QString::fromLatin1(row);
        QAbstractButton* opens = nullptr;
        // The row is looked up again on each try and in each round, because returning to the
        // overview makes its rows anew and an older pointer would be stale.
        ASSERT_TRUE(testing::waitUntil([&] {
            opens = find(*view, name);
            return opens != nullptr && opens->isEnabled() && !session->busy();
        })) << row;
        opens->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opens, Qt::Key_Space);
        ASSERT_NE(view->page(), AccountDevicesView::Page::overview) << row;
        QAbstractButton* back = find(*view, QStringLiteral("account-back"));
        ASSERT_NE(back, nullptr) << row;
        back->setFocus(Qt::TabFocusReason);
        std::vector<QString> moves;
        QObject context;
        // Connected after Back has taken the focus, so that move is not counted. The context is
        // declared after moves and is destroyed before it, which ends the connection before the
        // vector goes.
        QObject::connect(qApp, &QApplication::focusChanged, &context, [&moves](QWidget*, QWidget* now) {
            moves.push_back(now != nullptr ? now->objectName() : QStringLiteral("nothing"));
        });
        QTest::keyClick(back, Qt::Key_Space);
        ASSERT_EQ(view->page(), AccountDevicesView::Page::overview) << row;
        QCoreApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        // Compared by name, since the row that has the focus now is a different object from the
        // one pressed.
        EXPECT_TRUE(now != nullptr && now->objectName() == name && now->isVisible())
            << row << ": back on "
            << (now != nullptr ? now->objectName().toStdString() : std::string("nothing"));
        QString trail;
        for (const QString& move : moves) {
            trail += u' ' + move;
        }
        // One move means from Back straight to the row. A stop at "nothing" or at another control
        // would make it two, even though the focus ends in the right place.
        EXPECT_EQ(moves.size(), 1U) << row << ": the keyboard went" << trail.toStdString();
    }
}

TEST_F(AccountSectionAgainstService, TheOverviewDrawsAgainOnlyWhatChanged) {
    Computer mine{.name = QStringLiteral("Zephyr")};
    Computer other{.name = QStringLiteral("Atlas")};
    auto session = start(mine);
    signIn(*session);
    auto view = section(*session);
    ASSERT_TRUE(testing::waitUntil([&] { return session->devices().size() == 1 && !session->busy(); }));
    QCoreApplication::processEvents();
    // The QPointer becomes null when the button is deleted. A raw pointer could match a new button
    // placed at the same address and hide that the row was remade.
    const QPointer<QAbstractButton> devices = find(*view, QStringLiteral("account-devices"));
    ASSERT_NE(devices, nullptr);
    // Both signals are sent with nothing changed, and then a real refresh brings back the same one
    // device; none of these may replace the row.
    Q_EMIT session->revisionChanged();
    Q_EMIT session->messageChanged();
    launch(session->refreshDevices(), [](std::exception_ptr) {});
    ASSERT_TRUE(testing::waitUntil([&] { return !session->busy(); }));
    // Gives a redraw that was put off to the event loop its chance to happen before the rows are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(find(*view, QStringLiteral("account-devices")), devices.data()) << "the rows were made anew";
    // A second device signed in: the count on the row changes.
    auto second = start(other);
    signIn(*second);
    // The first session learns of the new device by asking again.
    launch(session->refreshDevices(), [](std::exception_ptr) {});
    EXPECT_TRUE(testing::waitUntil([&] {
        return session->devices().size() == 2 && find(*view, QStringLiteral("account-devices")) != devices.data();
    })) << "a change the page shows was not drawn";
}

TEST_F(AccountSectionAgainstService, TheAboutPagesLinksShowTheirOwnSymbols) {
    Computer computer;
    auto session = start(computer);
    signIn(*session);
    AppLanguageModel language;
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        language.setLanguage(shown);
        // The view gets the window's width less 230, so 650 and 794. That covers a width below and
        // one above the 700 at which the overview changes its form.
        for (const QSize size : {QSize(880 - 230, 620), QSize(1024 - 230, 700)}) {
            auto view = section(*session);
            ASSERT_TRUE(testing::resizeShownWindow(*view, size));
            click(*view, QStringLiteral("account-about"));
            QCoreApplication::processEvents();
            for (const char* link : {"about-website", "about-privacy", "about-terms"}) {
                const auto* row = find<QWidget>(*view, QString::fromLatin1(link));
                ASSERT_NE(row, nullptr) << link;
                const QList<TolmIcon*> icons = row->findChildren<TolmIcon*>();
                // The exact count guards the loop below, which would pass without checking
                // anything if the row had no icons.
                ASSERT_EQ(icons.size(), 2) << link << ": its symbol and the arrow";
                for (const TolmIcon* icon : icons) {
                    EXPECT_TRUE(isKnownTolmIcon(icon->name()))
                        << link << ": " << icon->name().toStdString() << " is drawn as the default square";
                }
            }
            // The 230 is added back, so the names carry the window widths 880 and 1024, and each
            // language and size gets its own picture.
            testing::keepScreenshot(view->grab().toImage(), QStringLiteral("account-about-%1-%2")
                                                                .arg(AppLanguage(shown).rawValue())
                                                                .arg(size.width() + 230));
        }
    }
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
