/*
 * Drives AppActionsHost from request to reply with fake targets, a hand-set clock and a switchable
 * microphone answer. send() builds a request, runs handle() to its end and returns the reply,
 * while add() puts targets into the list that the fake scan hands out. Most tests list first to
 * get a revision and then invoke with it, as the host refuses an invoke without a current list.
 * The scan and press counters show whether the host got as far as the scan or the press.
 */
#include "sharing/assistant/app_actions_host.h"

#include "core/run_sync.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

QString hostRequestID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A control that records its presses.
class RecordingTarget : public AppActionTarget {
public:
    RecordingTarget(RemoteAppAction action, int element, AppVoiceActionMatcher::Application application =
                                                             AppVoiceActionMatcher::Application::chatGPT)
        : action_(std::move(action)),
          element_(std::make_shared<Ref>(element)),
          window_(std::make_shared<Ref>(-1)),
          application_(application) {}

    const RemoteAppAction& action() const override { return action_; }
    const AccessibleElement& element() const override { return element_; }
    const AccessibleElement& window() const override { return window_; }
    AppVoiceActionMatcher::Application application() const override { return application_; }
    std::int64_t processID() const override { return 77; }
    const std::optional<AppApprovalContext>& approvalContext() const override { return context_; }
    QCoro::Task<bool> press(std::function<bool()> shouldPress, CancellationToken) override {
        // Counted before shouldPress is asked, so a press that the host refuses at the last moment
        // is counted too. A count of 0 means press() was not called at all.
        ++presses;
        co_return shouldPress() && works;
    }

    int presses = 0;
    bool works = true;

private:
    struct Ref : AccessibleElementRef {
        explicit Ref(int id) : id(id) {}
        QString identity() const override { return QString::number(id); }
        int id;
    };
    RemoteAppAction action_;
    AccessibleElement element_;
    AccessibleElement window_;
    AppVoiceActionMatcher::Application application_;
    std::optional<AppApprovalContext> context_;
};

class AppActionsHostTest : public ::testing::Test {
protected:
    QCoro::Task<AppActionsHost::Targets> currentTargets(AppActionsWire) {
        ++scans_;
        // A copy: GCC 12 moves from a member named in co_return.
        AppActionsHost::Targets copy = targets_;
        co_return copy;
    }
    std::optional<AppActionsWire> send(const QString& op, std::optional<QString> revision = std::nullopt,
                                       std::optional<QString> actionID = std::nullopt, bool approvals = true,
                                       QString id = hostRequestID()) {
        AppActionsWire request;
        request.op = op;
        request.id = id;
        request.revision = std::move(revision);
        request.actionID = std::move(actionID);
        // Left unset rather than set to false, which the host reads as false.
        if (approvals) {
            request.includeApprovals = true;
        }
        // A plain lambda that returns the member coroutine's task, so no coroutine depends on the
        // lambda's captures staying alive.
        AppActionsHost::TargetsFunction targets = [this](const AppActionsWire& r) { return currentTargets(r); };
        AppActionsHost::AvailabilityFunction available = [this](const RemoteAppAction&) { return microphone_; };
        return runSync(host_.handle(request, targets, available));
    }
    // The target goes into the fixture's list and is also returned, so a test can change works or
    // read presses on the very object the host holds.
    std::shared_ptr<RecordingTarget> add(Operation operation, int element, bool enabled = true,
                                         AppVoiceActionMatcher::Application app = AppVoiceActionMatcher::Application::chatGPT) {
        auto target = std::make_shared<RecordingTarget>(
            RemoteAppAction{operation, enabled, RemoteAppAction::isApproval(operation) ? std::optional(QStringLiteral("ctx")) : std::nullopt},
            element, app);
        targets_.push_back(target);
        return target;
    }

    double now_ = 100;
    // The clock reads now_ at each call, so a test moves time by assigning to it.
    AppActionsHost host_{[this] { return now_; }};
    AppActionsHost::Targets targets_;
    int scans_ = 0;
    bool microphone_ = true;
};

// One request has a bad id, the other an unknown op. With scans_ still 0, both were dropped before
// the scan.
TEST_F(AppActionsHostTest, MalformedRequestsGetNoReply) {
    EXPECT_FALSE(send(QStringLiteral("list"), {}, {}, true, QStringLiteral("abc")).has_value());
    EXPECT_FALSE(send(QStringLiteral("stop")).has_value());
    EXPECT_EQ(scans_, 0);
}

// Of the four controls the two dictation ones share an id and drop out, which leaves allowOnce and
// startVoiceChat in scan order; sorting by operation swaps them. The second list finds the same
// targets and so keeps the revision. The third leaves includeApprovals unset, and only
// startVoiceChat remains.
TEST_F(AppActionsHostTest, AListIsSortedWithoutDuplicateIdsAndKeepsItsRevisionWhileNothingChanges) {
    add(Operation::allowOnce, 1);
    add(Operation::stopDictation, 2);
    add(Operation::startDictation, 3);
    add(Operation::startVoiceChat, 4);
    const auto first = send(QStringLiteral("list"));
    ASSERT_TRUE(first && first->actions);
    std::vector<Operation> ops;
    for (const auto& a : *first->actions) {
        ops.push_back(a.operation);
    }
    EXPECT_EQ(ops, (std::vector<Operation>{Operation::startVoiceChat, Operation::allowOnce}))
        << "both dictation controls share an id and go";
    EXPECT_EQ(send(QStringLiteral("list"))->revision, first->revision);
    EXPECT_EQ(send(QStringLiteral("list"), {}, {}, false)->actions->size(), 1U) << "voice operations only";
}

// Each case lists first, so it fails for its own reason and not for want of a current list. In the
// fourth the invoke passes the first check, but its rescan drops both approvals, the empty list
// gets a new revision and the reply is "stale". In the last the clock goes from 100 to 103, which
// is exactly validUntil_ and no longer below it.
TEST_F(AppActionsHostTest, StaleInvokesPressNothing) {
    const auto allow = add(Operation::allowOnce, 1);
    const auto disabled = add(Operation::allowAlways, 2, false);
    const QString revision = *send(QStringLiteral("list"))->revision;
    struct Case {
        std::optional<QString> revision;
        QString actionID;
        double advance;
        bool approvals;
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, QStringLiteral("allowOnce"), 0, true, "no revision"},
        {hostRequestID(), QStringLiteral("allowOnce"), 0, true, "another revision"},
        {revision, QStringLiteral("allowAlways"), 0, true, "a disabled action"},
        {revision, QStringLiteral("allowOnce"), 0, false, "approvals not asked for: the list changes"},
        {revision, QStringLiteral("allowOnce"), 3.0, true, "a list older than 3 s"},
    };
    for (const Case& c : cases) {
        const QString current = *send(QStringLiteral("list"))->revision;
        now_ += c.advance;
        // The revision in the table is only a marker for "the one just listed". The fourth case
        // changes the host's revision, so the value recorded before the loop would be outdated by
        // the fifth and hide what that case is about.
        const auto reply = send(QStringLiteral("invoke"), c.revision == revision ? current : c.revision, c.actionID, c.approvals);
        ASSERT_TRUE(reply.has_value()) << c.why;
        EXPECT_EQ(reply->status, QStringLiteral("stale")) << c.why;
    }
    EXPECT_EQ(allow->presses, 0);
    EXPECT_EQ(disabled->presses, 0);
}

// The press at 100 s sets the cool-down to 101 s. A list at 100 s is empty and costs no scan; at
// 101 s the limit is reached, the host scans again and the button is back.
TEST_F(AppActionsHostTest, APressEmptiesTheListForASecondAndReportsTheOutcome) {
    const auto allow = add(Operation::allowOnce, 1);
    const QString revision = *send(QStringLiteral("list"))->revision;
    const auto result = send(QStringLiteral("invoke"), revision, QStringLiteral("allowOnce"));
    EXPECT_EQ(result->status, QStringLiteral("sent"));
    EXPECT_EQ(allow->presses, 1);
    const int scans = scans_;
    const auto after = send(QStringLiteral("list"));
    EXPECT_TRUE(after->actions->empty());
    EXPECT_NE(after->revision, revision);
    EXPECT_EQ(scans_, scans) << "no scan during the cool-down";
    now_ += 1.0;
    EXPECT_EQ(send(QStringLiteral("list"))->actions->size(), 1U);

    // shouldPress still agrees here, but the press itself returns false. With no microphone
    // problem recorded, the status falls back to "failed".
    allow->works = false;
    const QString again = *send(QStringLiteral("list"))->revision;
    EXPECT_EQ(send(QStringLiteral("invoke"), again, QStringLiteral("allowOnce"))->status, QStringLiteral("failed"));
}

// The target belongs to chatGPT, so the invoke depends on the microphone answer alone and the
// config file isn't consulted. The file rules are then tested directly through the static
// function.
TEST_F(AppActionsHostTest, MicrophoneAndAgentSettingsGuardVoiceOperations) {
    add(Operation::startDictation, 1);
    microphone_ = false;
    QString revision = *send(QStringLiteral("list"))->revision;
    EXPECT_EQ(send(QStringLiteral("invoke"), revision, QStringLiteral("dictation"))->status,
              QStringLiteral("microphoneUnavailable"));

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.json"));
    // The file closes when the lambda returns, so the text is on disk before the host's function
    // opens it.
    const auto write = [&](const QByteArray& text) {
        QFile file(config);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
    };
    struct Case {
        QByteArray text;
        bool expected;
    };
    // An absent section counts as the default device, but one of the wrong type doesn't. The last
    // text is one byte over the limit of 1'048'576 and is refused for its size before any parsing.
    const Case cases[] = {
        {R"({"userSettings":{"voiceInputDeviceId":"default"}})", true},
        {R"({"userSettings":{"voiceInputDeviceId":""}})", true},
        {R"({"other":1})", true},
        {R"({"userSettings":{"voiceInputDeviceId":"usb-mic"}})", false},
        {R"({"userSettings":[]})", false},
        {"not json", false},
        {QByteArray(1'048'577, ' '), false},
    };
    for (const Case& c : cases) {
        write(c.text);
        EXPECT_EQ(AppActionsHost::antigravityUsesDefaultMicrophone(config), c.expected) << c.text.left(60).constData();
    }
    EXPECT_FALSE(AppActionsHost::antigravityUsesDefaultMicrophone(dir.filePath(QStringLiteral("missing.json"))));
}

// The reset comes from inside the scan, after the host has noted its epoch and set busy_. On
// resuming, the host sees another epoch and gives no reply; busy() is false because reset()
// cleared it, not the abandoned run.
TEST_F(AppActionsHostTest, AResetDuringAScanDropsTheReply) {
    add(Operation::allowOnce, 1);
    AppActionsWire request;
    request.op = QStringLiteral("list");
    request.id = hostRequestID();
    AppActionsHost::TargetsFunction targets = [this](const AppActionsWire& r) {
        host_.reset();
        return currentTargets(r);
    };
    AppActionsHost::AvailabilityFunction available = [](const RemoteAppAction&) { return true; };
    EXPECT_FALSE(runSync(host_.handle(request, targets, available)).has_value());
    EXPECT_FALSE(host_.busy());
}

}  // namespace
}  // namespace brimvale
