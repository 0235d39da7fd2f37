/*
 * Tests the notifier against a recording delivery, the history limit on the bare state, and
 * LocalApprovalNotifications against a fake desktop. The fixture joins notifier and recorder, and
 * its show method plays the part of one arriving button list. Contexts such as "a" stand for
 * approval requests, and reusing one across calls is how the tests tell a known request from a new
 * one.
 */
#include "sharing/assistant/approval_notifier.h"

#include "core/user_defaults.h"
#include "platform/notifications/fake_desktop_notifications.h"
#include "sharing/assistant/local_approval_notifications.h"
#include "testing/support/temporary_home.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

// The context is always set, even when empty, so approval(QString()) tests the empty id and not an
// absent one.
RemoteAppAction approval(const QString& context, Operation operation = Operation::allowOnce,
                         bool enabled = true) {
    return RemoteAppAction{operation, enabled, context};
}

// Records what the notifier asks of its delivery.
class RecordingDelivery : public ApprovalNotificationDelivery {
public:
    void requestPermissionIfNeeded() override {}
    QCoro::Task<> deliver(QString identifier, QString title, QString body,
                          std::function<bool()> isCurrent) override {
        // Asks isCurrent before recording, as the interface requires, so posted holds only notices
        // that were still wanted.
        if (isCurrent()) {
            posted.push_back({identifier, title, body});
        }
        co_return;
    }
    void withdraw(const QStringList& identifiers) override { withdrawn << identifiers; }

    struct Posted {
        QString identifier, title, body;
    };
    std::vector<Posted> posted;
    QStringList withdrawn;
};

class ApprovalNotifierTest : public ::testing::Test {
protected:
    ApprovalNotifierTest() { notifier_.setDelivery(&delivery_); }
    // Each call replaces the whole list of actions: an approval left out of it counts as gone.
    void show(std::vector<RemoteAppAction> actions, const QString& scope = QStringLiteral("legacy"),
              std::optional<QString> source = QStringLiteral("ChatGPT")) {
        notifier_.update(scope, actions, QStringLiteral("Studio"), source);
        // Lets work queued on the event loop run before the test looks at the recorder.
        QCoreApplication::processEvents();
    }
    RecordingDelivery delivery_;
    ApprovalNotifier notifier_;
};

TEST_F(ApprovalNotifierTest, AnApprovalIsAnnouncedOnceWithdrawnWhenGoneAndNotAnnouncedAgain) {
    show({approval(QStringLiteral("a"))});
    // Two buttons share context "a", which is already known, so nothing more is posted.
    show({approval(QStringLiteral("a")), approval(QStringLiteral("a"), Operation::allowAlways)});
    ASSERT_EQ(delivery_.posted.size(), 1U);
    EXPECT_TRUE(delivery_.posted[0].identifier.startsWith(QStringLiteral("approval-")));
    EXPECT_EQ(delivery_.posted[0].title, QStringLiteral("ChatGPT needs approval"));
    EXPECT_EQ(delivery_.posted[0].body,
              QStringLiteral("A new approval request is waiting on Studio. Open Brimvale to review it."));
    show({});
    // Exactly one withdrawal is expected: the delivery had finished, so deliverNotice adds none of
    // its own.
    EXPECT_EQ(delivery_.withdrawn, QStringList{delivery_.posted[0].identifier});
    // The approval is pending again but still remembered, so the count stays at one until reset
    // clears the memory.
    show({approval(QStringLiteral("a"))});
    EXPECT_EQ(delivery_.posted.size(), 1U);
    notifier_.reset();
    show({approval(QStringLiteral("a"))});
    EXPECT_EQ(delivery_.posted.size(), 2U) << "forgotten at the end of the session";
}

TEST_F(ApprovalNotifierTest, WhatCountsAsAPendingApproval) {
    // Each action fails one condition: disabled, empty context, 257 characters, the options
    // button, and an operation that is no approval.
    show({approval(QStringLiteral("a"), Operation::allowOnce, false), approval(QString()),
          approval(QString(257, QLatin1Char('x'))), approval(QStringLiteral("b"), Operation::approvalOptions),
          RemoteAppAction{Operation::startDictation, true, QStringLiteral("c")}});
    EXPECT_TRUE(delivery_.posted.empty());
    // A context of 256 characters is just within the limit. The same context under another scope
    // is a different key and is announced again. The source of 100 characters is cut to 80, and a
    // missing one becomes "Remote app".
    show({approval(QString(256, QLatin1Char('x')))}, QStringLiteral("w1"), QString(100, QLatin1Char('s')));
    show({approval(QString(256, QLatin1Char('x')))}, QStringLiteral("w2"), std::nullopt);
    ASSERT_EQ(delivery_.posted.size(), 2U) << "one per workspace";
    EXPECT_EQ(delivery_.posted[0].title, QString(80, QLatin1Char('s')) + QStringLiteral(" needs approval"));
    EXPECT_EQ(delivery_.posted[1].title, QStringLiteral("Remote app needs approval"));
}

TEST(ApprovalNotificationState, TheHistoryKeepsTheNewest512AndWhatIsStillPending) {
    ApprovalNotificationState state;
    state.update(QStringLiteral("s"), {approval(QStringLiteral("kept"))});
    // "kept" enters first and is followed by "0" to "510", which fills the 512 places. Adding
    // "511" brings "kept" to the front; as it is still pending it goes to the back, and "0" is
    // dropped instead. From then on each round drops the oldest number, so at the end 511 numbers
    // and "kept" remain.
    for (int i = 0; i < 600; ++i) {
        state.update(QStringLiteral("s"), {approval(QStringLiteral("kept")), approval(QString::number(i))});
    }
    EXPECT_EQ(state.history.size(), 512U);
    EXPECT_EQ(state.seen.size(), 512U);
    EXPECT_TRUE(state.seen.contains({QStringLiteral("s"), QStringLiteral("kept")})) << "still pending, kept";
    EXPECT_FALSE(state.seen.contains({QStringLiteral("s"), QStringLiteral("0")}));
    EXPECT_TRUE(state.seen.contains({QStringLiteral("s"), QStringLiteral("599")}));
}

TEST(LocalApprovalNotifications, TheSettingOpeningAndWithdrawing) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    // Stored before the notifications object exists, so it finds an unreadable setting from the
    // start.
    defaults.setString(LocalApprovalNotifications::kEnabledKey, QStringLiteral("banana"));
    FakeDesktopNotifications desktop;
    LocalApprovalNotifications notifications(desktop, defaults);
    EXPECT_TRUE(notifications.enabled()) << "a value that is not a Boolean counts as on";

    ApprovalNotifier notifier;
    notifier.setDelivery(&notifications);
    QUuid requestSeenByOnOpen;
    // Copies the request id inside the callback, so the test can tell that it had changed before
    // onOpen ran and not after.
    notifications.onOpen = [&] { requestSeenByOnOpen = notifications.openRequest(); };
    notifier.update(QStringLiteral("legacy"), {approval(QStringLiteral("a"))}, QStringLiteral("Studio"),
                    std::nullopt);
    // The notice may need several turns of the event loop to reach the desktop, so the test waits
    // for it.
    ASSERT_TRUE(testing::waitUntil([&] { return desktop.shown.size() == 1; }));
    const QUuid before = notifications.openRequest();
    // A click that names another action must leave the request id as it was.
    desktop.click(desktop.shown.begin()->first, QStringLiteral("other"));
    EXPECT_EQ(notifications.openRequest(), before) << "only the notification itself opens";
    desktop.click(desktop.shown.begin()->first);
    EXPECT_NE(notifications.openRequest(), before);
    EXPECT_EQ(requestSeenByOnOpen, notifications.openRequest()) << "renewed before onOpen runs";

    notifier.clearActive();
    EXPECT_TRUE(desktop.shown.empty());
    // clearActive keeps the memory of announced approvals, so without this reset the second update
    // with "a" would post nothing.
    notifier.reset();
    notifier.update(QStringLiteral("legacy"), {approval(QStringLiteral("a"))}, QStringLiteral("Studio"),
                    std::nullopt);
    ASSERT_TRUE(testing::waitUntil([&] { return desktop.shown.size() == 1; }));
    // Turning the setting off also has to take down the notice already on screen and store the
    // choice.
    notifications.setEnabled(false);
    EXPECT_TRUE(desktop.shown.empty());
    EXPECT_EQ(defaults.stringValue(LocalApprovalNotifications::kEnabledKey), QStringLiteral("false"));
    notifier.reset();
    // A new context after a reset is certain to be fresh, so an empty desktop here is due to the
    // setting and not to the notifier's memory.
    notifier.update(QStringLiteral("legacy"), {approval(QStringLiteral("b"))}, QStringLiteral("Studio"),
                    std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_TRUE(desktop.shown.empty()) << "off: nothing is shown";
}

// A withdrawal of a notification that is not on its way (never posted, or closed already) must
// not close a later one of the same name.
TEST(LocalApprovalNotifications, WithdrawingWhatIsNotOnItsWayLeavesLaterNotificationsAlone) {
    testing::TemporaryHome home;
    UserDefaults defaults(home.path() + QStringLiteral("/defaults.ini"));
    FakeDesktopNotifications desktop;
    LocalApprovalNotifications notifications(desktop, defaults);
    // Nothing named "a" has been posted yet. If this withdrawal were remembered, it would take
    // down the delivery that follows.
    notifications.withdraw({QStringLiteral("a")});
    // isCurrent always agrees here, so only the earlier withdrawal could keep the notice from
    // showing.
    auto delivery = notifications.deliver(QStringLiteral("a"), QStringLiteral("Title"),
                                          QStringLiteral("Body"), [] { return true; });
    ASSERT_TRUE(testing::waitUntil([&] { return delivery.isReady(); }));
    EXPECT_EQ(notifications.posted(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(desktop.shown.size(), 1u);
}

}  // namespace
}  // namespace brimvale
