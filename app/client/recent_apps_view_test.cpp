/*
 * Drives one visible page through its public interface. A test hands in a full set of arguments
 * with set(), then finds widgets by object name and checks their state, so those names are part of
 * what the tests rely on. set() also carries out the pending deletions, which makes a pointer from
 * find() useless after the next call. Signals are counted with local handlers, and the focus test
 * watches the application for places the keyboard passes through.
 */
#include "app/client/recent_apps_view.h"

#include "app/client/recent_apps_controls.h"
#include "foundation/localization/localizer.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using App = RecentAppsView::App;
using Arguments = RecentAppsView::Arguments;

// Ids and names are read as Latin-1, so they should stay within it. Without an icon the app
// carries a null image, the case in which a row falls back to its own symbol.
App app(const char* id, const char* name, QImage icon = {}) {
    return {QString::fromLatin1(id), QString::fromLatin1(name),
            QStringLiteral("App Windows · Last used settings"), std::move(icon)};
}

class RecentAppsViewTest : public ::testing::Test {
protected:
    RecentAppsViewTest() {
        // 700 is above the compact limit of 600, so tests start with the roomy sizes. The page has
        // to be shown: Qt holds back the resize events of a hidden widget, and a hidden one cannot
        // take the keyboard focus.
        page.resize(900, 700);
        page.show();
    }

    template <typename T = QWidget>
    T* find(const QString& name) {
        // Searches the whole tree below the page and gives null when name and type do not both
        // match, which is how tests prove that something is absent.
        return page.findChild<T*>(name);
    }

    // The null receiver means all objects, and naming the event type runs the waiting deletions
    // without delivering other queued events. The old widgets are thus gone before the test looks
    // again.
    void set(Arguments arguments) {
        page.setArguments(std::move(arguments));
        // Replaced widgets go on the next turn of the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RecentAppsView page;
};

TEST_F(RecentAppsViewTest, CompactSizesApplyBelow600PointsOfHeight) {
    // 599 and 600 are the two sides of the limit: the comparison is strictly less than, so 600
    // itself is roomy. A visible widget gets its resize event within resize(), so no waiting is
    // needed.
    page.resize(900, 599);
    EXPECT_TRUE(page.isCompact());
    page.resize(900, 600);
    EXPECT_FALSE(page.isCompact());
}

TEST_F(RecentAppsViewTest, WithNoAppsTheEmptyCardShowsAndBothButtonsStayAvailable) {
    set({QStringLiteral("Studio Mac"), {}, std::nullopt, false, std::nullopt, false});
    EXPECT_EQ(page.objectName(), QStringLiteral("recentApps"));
    EXPECT_NE(find(QStringLiteral("noRecentApps")), nullptr);
    EXPECT_EQ(find(QStringLiteral("recentAppList")), nullptr);
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("chooseContent"))->isEnabled());
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("landingDisconnect"))->isEnabled());
    EXPECT_EQ(find<QLabel>(QStringLiteral("connectedComputerName"))->text(), QStringLiteral("Studio Mac"));
}

// The page is made anew as the session's state comes in (here A's name, then an app being
// opened): the keyboard stays on its control, made anew, and never passes through the scrolling
// area around the page, which Qt gave it to as the old part hid (a frame around the whole page).
TEST_F(RecentAppsViewTest, TheKeyboardStaysOnItsControlAsThePageIsMadeAnew) {
    // The two values differ only in the computer's name, so nothing about the controls themselves
    // gives a reason for the focus to move.
    const Arguments first{QStringLiteral("Studio Mac"), {app("a", "Editor"), app("b", "Mail")}, std::nullopt, false,
                          std::nullopt, false};
    Arguments renamed = first;
    renamed.computerName = QStringLiteral("Studio");
    // Two controls from the bottom bar and one from the scrolling part, because rebuild() replaces
    // these parts in different ways.
    for (const char* name : {"chooseContent", "landingDisconnect", "recentTask-b"}) {
        SCOPED_TRACE(name);
        set(first);
        page.activateWindow();
        // The window system activates a window in its own time, and focusWidget() stays null until
        // it has.
        ASSERT_TRUE(testing::waitUntil([&] { return page.isActiveWindow(); }));
        // A QPointer becomes null when its widget is destroyed; the last check of the loop uses
        // that to prove the control was really replaced.
        QPointer<QWidget> before = find(QString::fromLatin1(name));
        ASSERT_NE(before, nullptr);
        before->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), before);
        QStringList passedThrough;
        // The handler refers to passedThrough, which ends with this turn of the loop, so the
        // connection must be cut before then.
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                // A null widget means that nothing has the focus for a moment, and is let through;
                // only a stop on a scroll area counts.
                if (now != nullptr && qobject_cast<QScrollArea*>(now) != nullptr) {
                    passedThrough << QStringLiteral("the scrolling area");
                }
            });
        set(renamed);
        set(first);
        QObject::disconnect(watch);
        EXPECT_TRUE(passedThrough.isEmpty()) << passedThrough.join(QLatin1Char(' ')).toStdString();
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        // The new control is another object, so it is recognised by its name and not by its
        // address.
        EXPECT_EQ(now->objectName().toStdString(), name);
        EXPECT_TRUE(before == nullptr) << "the old control is still there: the page was not made anew";
    }
}

TEST_F(RecentAppsViewTest, DividersSeparateRowsButNoneFollowsTheLast) {
    set({QStringLiteral("Studio Mac"), {app("a", "Safari")}, std::nullopt, false, std::nullopt, false});
    EXPECT_NE(find(QStringLiteral("recentTask-a")), nullptr);
    EXPECT_TRUE(page.findChildren<QFrame*>(QStringLiteral("recentAppDivider")).isEmpty());
    set({QStringLiteral("Studio Mac"),
         {app("a", "Safari"), app("b", "Xcode"), app("c", "Notes")},
         std::nullopt,
         false,
         std::nullopt,
         false});
    // Three rows give two dividers: one after a, one after b and none after c.
    EXPECT_EQ(page.findChildren<QFrame*>(QStringLiteral("recentAppDivider")).size(), 2);
}

// Busy depends only on whether openingID is set, while the spinner needs a row with that id. "zzz"
// fits neither a nor b, which separates the two rules.
TEST_F(RecentAppsViewTest, OpeningAnAppThatIsNotListedStillDisablesEveryRowWithoutASpinner) {
    set({QStringLiteral("Studio Mac"),
         {app("a", "Safari"), app("b", "Xcode")},
         QStringLiteral("zzz"),
         false,
         std::nullopt,
         false});
    for (const char* id : {"recentTask-a", "recentTask-b"}) {
        auto* row = find<RecentAppRow>(QString::fromLatin1(id));
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->isEnabled()) << id;
        EXPECT_FALSE(row->isOpening()) << id;
    }
    EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("chooseContent"))->isEnabled());
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("landingDisconnect"))->isEnabled());
    // The expected text goes through the same lookup as the page, so the check does not depend on
    // the language.
    EXPECT_EQ(find<QLabel>(QStringLiteral("preparingAppText"))->text(), Localizer::tr("Opening app…"));
}

TEST_F(RecentAppsViewTest, TheOpeningRowSpinsAndStartingReadsPreparingDesktop) {
    set({QStringLiteral("Studio Mac"),
         {app("a", "Safari"), app("b", "Xcode")},
         QStringLiteral("b"),
         true,
         std::nullopt,
         false});
    // Both openingID and isStarting are set here: the row still follows the id, while the text
    // below follows isStarting.
    EXPECT_TRUE(find<RecentAppRow>(QStringLiteral("recentTask-b"))->isOpening());
    EXPECT_FALSE(find<RecentAppRow>(QStringLiteral("recentTask-a"))->isOpening());
    EXPECT_NE(find(QStringLiteral("recentTask-b"))->findChild<BusyIndicator*>(), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("preparingAppText"))->text(), Localizer::tr("Preparing desktop…"));
}

TEST_F(RecentAppsViewTest, NothingIsPreparingWhileIdle) {
    set({QStringLiteral("Studio Mac"), {app("a", "Safari")}, std::nullopt, false, std::nullopt, false});
    EXPECT_EQ(find(QStringLiteral("preparingApp")), nullptr);
    EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("recentTask-a"))->isEnabled());
}

TEST_F(RecentAppsViewTest, AnErrorIsRedANoticeIsSecondaryAndNoMessageTakesNoSpace) {
    set({QStringLiteral("Studio Mac"), {}, std::nullopt, false, QStringLiteral("Connection lost."), true});
    // This pointer is good only up to the next set(), so the error is checked in full before the
    // notice replaces it.
    auto* error = find<QLabel>(QStringLiteral("connectionMessage"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("Connection lost."));
    EXPECT_EQ(error->palette().color(QPalette::WindowText), QColor(255, 59, 48));

    set({QStringLiteral("Studio Mac"), {}, std::nullopt, false, QStringLiteral("Host is busy."), false});
    auto* notice = find<QLabel>(QStringLiteral("connectionMessage"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->foregroundRole(), QPalette::PlaceholderText);
    // The notice is a new label, so no red may carry over from the error shown before it.
    EXPECT_NE(notice->palette().color(QPalette::WindowText), QColor(255, 59, 48));

    set({QStringLiteral("Studio Mac"), {}, std::nullopt, false, std::nullopt, false});
    EXPECT_EQ(find(QStringLiteral("connectionMessage")), nullptr);
}

TEST_F(RecentAppsViewTest, AnAppWithoutAnIconShowsTheWindowIcon) {
    // Only an image that is not null is needed; its size and colour play no part in the checks.
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    set({QStringLiteral("Studio Mac"),
         {app("a", "Safari", icon), app("b", "Xcode")},
         std::nullopt,
         false,
         std::nullopt,
         false});
    EXPECT_TRUE(find<RecentAppRow>(QStringLiteral("recentTask-a"))->hasIcon());
    EXPECT_NE(find(QStringLiteral("recentTask-a"))->findChild<QLabel*>(QStringLiteral("recentAppIcon")),
              nullptr);
    EXPECT_FALSE(find<RecentAppRow>(QStringLiteral("recentTask-b"))->hasIcon());
    EXPECT_NE(
        find(QStringLiteral("recentTask-b"))->findChild<QWidget*>(QStringLiteral("recentAppFallbackIcon")),
        nullptr);
}

TEST_F(RecentAppsViewTest, TheButtonsOnlyAskTheOwner) {
    set({QStringLiteral("Studio Mac"), {app("a", "Safari")}, std::nullopt, false, std::nullopt, false});
    QStringList opens;
    int chooses = 0;
    int disconnects = 0;
    // The handlers hold references to the three locals above, so signals must not be sent once the
    // test body has ended.
    QObject::connect(&page, &RecentAppsView::openRequested, [&](const QString& id) { opens.append(id); });
    QObject::connect(&page, &RecentAppsView::chooseRequested, [&] { ++chooses; });
    QObject::connect(&page, &RecentAppsView::disconnectRequested, [&] { ++disconnects; });
    auto* row = find<QAbstractButton>(QStringLiteral("recentTask-a"));
    // Compared with the English text itself, so this check needs English as the language; it also
    // shows that the name replaces the placeholder.
    EXPECT_EQ(row->toolTip(), QStringLiteral("Open Safari using its last display and quality settings"));
    row->click();
    find<QAbstractButton>(QStringLiteral("chooseContent"))->click();
    find<QAbstractButton>(QStringLiteral("landingDisconnect"))->click();
    EXPECT_EQ(opens, QStringList{QStringLiteral("a")});
    EXPECT_EQ(chooses, 1);
    EXPECT_EQ(disconnects, 1);
    // The page changed nothing by itself.
    EXPECT_EQ(page.arguments().openingID, std::nullopt);
}

TEST_F(RecentAppsViewTest, DisconnectIsRed) {
    // No set() here: the constructor already builds the bar from empty arguments.
    auto* disconnect = find<TolmPrimaryButton>(QStringLiteral("landingDisconnect"));
    ASSERT_NE(disconnect, nullptr);
    // toRgb() matters because QColor treats colours of different specs as unequal even when they
    // look the same.
    EXPECT_EQ(disconnect->fillColor().toRgb(), QColor(217, 45, 62));
    EXPECT_EQ(disconnect->symbol(), QStringLiteral("disconnect"));
}

}  // namespace
}  // namespace brimvale
