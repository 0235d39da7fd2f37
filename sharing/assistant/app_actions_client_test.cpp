/*
 * Plays the host against the client: messages the client transmits are collected in sent_, and
 * each test answers by passing a hand-made snapshot or result to handle(). Time comes from a
 * variable that the tests move forward, so expiry needs no real waiting. Notices and finished
 * presses are recorded through the client's callbacks and checked afterwards.
 */
#include "sharing/assistant/app_actions_client.h"

#include "core/error.h"
#include "testing/support/wait_until.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

class AppActionsClientTest : public ::testing::Test {
protected:
    AppActionsClientTest() : client_([this] { return now_; }) {
        client_.onNotice = [this](const QString& notice) { notices_ << notice; };
        client_.onInvocationFinished = [this](const RemoteAppAction& action, bool ok) { finished_.emplace_back(action, ok); };
    }
    void start() {
        client_.start([this](const TolmMessage& message) { sent_.push_back(*message.appActions); });
    }
    // Answers the latest message sent, so something must have been sent before. Each call makes a
    // new revision, and an ID that does not fit has to be written in afterwards.
    AppActionsWire snapshot(std::vector<RemoteAppAction> actions) {
        AppActionsWire wire;
        wire.op = QStringLiteral("snapshot");
        wire.id = sent_.back().id;
        wire.revision = QUuid::createUuid().toString(QUuid::WithoutBraces);
        wire.actions = std::move(actions);
        return wire;
    }
    AppActionsWire result(const QString& status) {
        AppActionsWire wire;
        wire.op = QStringLiteral("result");
        wire.id = sent_.back().id;
        wire.status = status;
        return wire;
    }

    // The client's clock, read anew through the lambda at each call. It moves only when a test
    // changes it.
    double now_ = 10;
    AppActionsClient client_;
    std::vector<AppActionsWire> sent_;
    QStringList notices_;
    std::vector<std::pair<RemoteAppAction, bool>> finished_;
};

const RemoteAppAction kAllow{Operation::allowOnce, true, QStringLiteral("c")};
const RemoteAppAction kDictate{Operation::startDictation, true, std::nullopt};

TEST_F(AppActionsClientTest, StartingTwiceAsksOnceAndOnlyTheOutstandingRequestIsAnswered) {
    start();
    start();
    ASSERT_EQ(sent_.size(), 1U);
    EXPECT_EQ(sent_[0].op, QStringLiteral("list"));
    EXPECT_EQ(sent_[0].includeApprovals, true);
    // Acceptable in every respect except the ID, so the empty list below is down to the ID check
    // alone.
    AppActionsWire other = snapshot({kAllow});
    other.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    client_.handle(other);
    EXPECT_TRUE(client_.actions().empty());
    client_.handle(snapshot({kAllow}));
    EXPECT_EQ(client_.actions(), std::vector<RemoteAppAction>{kAllow});
}

TEST_F(AppActionsClientTest, UnacceptableSnapshotsExpireAndEmptyTheList) {
    start();
    client_.handle(snapshot({kAllow}));
    // The first request was closed by its snapshot. This opens the second, which the refused list
    // of 14 leaves open.
    client_.requestSnapshot();
    std::vector<RemoteAppAction> fourteen(13, kAllow);
    fourteen.push_back(kDictate);
    client_.handle(snapshot(fourteen));
    EXPECT_EQ(client_.actions(), std::vector<RemoteAppAction>{kAllow}) << "ignored";
    // The elapsed 3.1 is just over the lifetime of 3.0, so the next call gives up the second
    // request, empties the list and sends a third.
    now_ += 3.1;
    client_.requestSnapshot();
    EXPECT_TRUE(client_.actions().empty()) << "the request was lost";
    EXPECT_EQ(sent_.size(), 3U);
}

TEST_F(AppActionsClientTest, AResultEndsThePressAndEmptiesTheList) {
    start();
    client_.handle(snapshot({kAllow}));
    client_.invoke(kAllow);
    ASSERT_EQ(sent_.back().op, QStringLiteral("invoke"));
    // The action carries context "c", but the ID sent for it is the operation's name alone.
    EXPECT_EQ(sent_.back().actionID, QStringLiteral("allowOnce"));
    // The helper copies the ID of the invoke, so this snapshot passes the ID check and is dropped
    // only because a press is under way. The result after it is still accepted, which shows that
    // the request stayed open.
    client_.handle(snapshot({kAllow}));  // a late snapshot while invoking
    client_.handle(result(QStringLiteral("sent")));
    EXPECT_TRUE(client_.actions().empty());
    EXPECT_FALSE(client_.invoking());
    ASSERT_EQ(finished_.size(), 1U);
    EXPECT_TRUE(finished_[0].second);
    EXPECT_TRUE(notices_.isEmpty());

    // The result emptied the list, so a new snapshot is needed before the button can be pressed
    // again.
    client_.requestSnapshot();
    client_.handle(snapshot({kAllow}));
    client_.invoke(kAllow);
    client_.handle(result(QStringLiteral("microphoneUnavailable")));
    EXPECT_EQ(notices_.last(), QStringLiteral("This device’s microphone is not ready. Recording has not started."));
}

TEST_F(AppActionsClientTest, APreparedDictationIsSentOnlyWhenAFreshListStillHoldsIt) {
    int prepared = 0;
    client_.prepareInvocation = [&](const RemoteAppAction&) -> QCoro::Task<> {
        ++prepared;
        co_return;
    };
    start();
    client_.handle(snapshot({kDictate}));
    client_.invoke(kDictate);
    // The first message is the list from start(). The second is the list requested once
    // preparation is over; no invoke has been sent at this point.
    ASSERT_TRUE(testing::waitUntil([&] { return sent_.back().op == QStringLiteral("list") && sent_.size() == 2; }));
    EXPECT_EQ(prepared, 1);
    // The same operation, now disabled, is not equal to the parked action, so the press ends as
    // failed instead of being sent.
    client_.handle(snapshot({RemoteAppAction{Operation::startDictation, false, std::nullopt}}));
    EXPECT_EQ(notices_.last(), QStringLiteral("The remote action changed. Tap again."));
    ASSERT_EQ(finished_.size(), 1U);
    EXPECT_FALSE(finished_[0].second);

    const RemoteAppAction stop{Operation::stopDictation, true, std::nullopt};
    // The previous snapshot closed its request, so another has to be opened for the helper to
    // answer.
    client_.requestSnapshot();
    client_.handle(snapshot({stop}));
    client_.invoke(stop);
    // prepareInvocation is still set here, so the count staying at 1 shows that the choice depends
    // on the operation. The invoke goes out within the call, with no waiting.
    EXPECT_EQ(prepared, 1) << "stopping needs no preparation";
    EXPECT_EQ(sent_.back().op, QStringLiteral("invoke"));
}

TEST_F(AppActionsClientTest, StandingGrantsAreTheOnesThatOutliveThePrompt) {
    EXPECT_TRUE(AppActionsClient::grantsStandingPermission(Operation::allowAlways));
    EXPECT_TRUE(AppActionsClient::grantsStandingPermission(Operation::allowConversation));
    EXPECT_FALSE(AppActionsClient::grantsStandingPermission(Operation::allowOnce));
    // Not in the list of standing grants, so it takes the default branch just as allowOnce does.
    EXPECT_FALSE(AppActionsClient::grantsStandingPermission(Operation::allowForSite));
}

}  // namespace
}  // namespace brimvale
