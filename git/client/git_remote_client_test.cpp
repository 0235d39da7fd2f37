/*
 * Drives a GitRemoteClient from both ends with no network and no real clock: what it sends
 * collects in `sent`, host messages go straight into receive(), and time-outs fire by hand.
 * Requests run in the background and leave their result in a shared Outcome. Many checks read that
 * result right after receive() or reset(), so they rely on a settled reply resuming its waiter at
 * once. Prompt answers and cancels pass through the main thread's dispatch, so those tests run the
 * event loop before checking.
 */
#include "git/client/git_remote_client.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/wire/tolm_error.h"
#include "testing/support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

// Timers the test fires by hand: the client's clock.
struct ManualClock {
    struct Timer {
        std::chrono::milliseconds first;
        std::function<void()> fire;
        // Shared with the stop function handed to the client, so the flag can be read here after
        // the client has set it.
        std::shared_ptr<bool> stopped;  // by the client
    };
    std::vector<Timer> timers;

    // The returned function keeps a pointer to this clock, so the clock must outlive any client
    // that starts timers with it.
    GitRemoteClient::StartTimer starter() {
        return [this](std::chrono::milliseconds delay, std::function<void()> fire) -> std::function<void()> {
            auto stopped = std::make_shared<bool>(false);
            timers.push_back({delay, std::move(fire), stopped});
            return [stopped] { *stopped = true; };
        };
    }
    // Takes the list before firing, so a timer started by a callback lands in the new list and
    // waits for the next call. Stopped timers are dropped without firing.
    void fireAll() {
        for (Timer& timer : std::exchange(timers, {})) {
            if (!*timer.stopped) {
                timer.fire();
            }
        }
    }
    // Stopped timers stay in the list until fireAll(), so the flag, not the list's size, tells
    // what is still running.
    std::size_t running() const {
        return static_cast<std::size_t>(
            std::count_if(timers.begin(), timers.end(), [](const Timer& timer) { return !*timer.stopped; }));
    }
};

// A request run in the background; its outcome is kept for the test.
struct Outcome {
    // Stays empty when the request throws.
    std::optional<GitWire> reply;
    QString error;
    bool cancelled = false;
    // Set last, so once it is true the other fields are final.
    bool done = false;
};

// Everything but the client is taken by value, since the coroutine outlives the call that started
// it. The outcome is shared so that it can still be written when the client's destructor fails a
// request left waiting.
QCoro::Task<> runRequest(GitRemoteClient& client, GitWire request, GitAuthenticate authenticate,
                         CancellationToken cancel, std::shared_ptr<Outcome> outcome) {
    try {
        outcome->reply = co_await client.request(std::move(request), std::move(authenticate), cancel);
    } catch (const CancellationError&) {
        outcome->cancelled = true;
    } catch (const TolmError& error) {
        outcome->error = error.message();
    }
    outcome->done = true;
}

// The request runs up to its first wait before this returns, so a test can read sent.back() for
// its id on the next line.
std::shared_ptr<Outcome> start(GitRemoteClient& client, GitWire request, GitAuthenticate authenticate = {},
                               CancellationToken cancel = {}) {
    auto outcome = std::make_shared<Outcome>();
    launch(runRequest(client, std::move(request), std::move(authenticate), cancel, outcome), [](std::exception_ptr) {});
    return outcome;
}

// A credential handler that waits until the test answers.
class PendingPrompts {
public:
    // Records the prompt before waiting, so a test can count prompts without answering them. The
    // token is ignored: a handler whose prompt was cancelled goes on waiting, which lets a test
    // answer too late.
    QCoro::Task<std::optional<QString>> ask(GitWire prompt, CancellationToken) {
        prompts.push_back(prompt);
        auto answer = GitOneShot<std::optional<QString>>::make();
        answers.push_back(answer);
        std::optional<QString> result = co_await *answer;
        co_return result;
    }
    GitAuthenticate handler() {
        return [this](GitWire prompt, CancellationToken cancel) { return ask(std::move(prompt), cancel); };
    }
    std::vector<GitWire> prompts;
    std::vector<std::shared_ptr<GitOneShot<std::optional<QString>>>> answers;
};

class GitRemoteClientTest : public ::testing::Test {
protected:
    GitRemoteClientTest() : client(clock.starter()) {
        // Attaching clears repositoriesReceived, so tests set that callback in their own body,
        // after this.
        client.attach([this](const GitWire& wire) { sent.push_back(wire); });
    }

    GitWire prompt(const QString& requestID, const QString& promptID) {
        GitWire wire;
        wire.op = QStringLiteral("authPrompt");
        wire.requestID = requestID;
        wire.promptID = promptID;
        wire.prompt = QStringLiteral("Password: ");
        return wire;
    }

    // Declared before the client, whose constructor takes the starter, and so destroyed after it.
    ManualClock clock;
    GitRemoteClient client;
    std::vector<GitWire> sent;
};

TEST_F(GitRemoteClientTest, ADetachedClientRefusesAtOnceAndSendsNothing) {
    GitRemoteClient detached(clock.starter());
    const auto outcome = start(detached, GitWire::make(QStringLiteral("status")));
    EXPECT_TRUE(outcome->done);
    EXPECT_EQ(outcome->error, GitRemoteClient::kUnsupported);
    // The refusal comes before any timer is started or entry stored.
    EXPECT_TRUE(clock.timers.empty());
}

TEST_F(GitRemoteClientTest, RepliesResolveTheirRequestAndTimeOutsUseTheOperationsLimit) {
    PendingPrompts prompts;
    const auto plain = start(client, GitWire::make(QStringLiteral("status")));
    const auto withHandler = start(client, GitWire::make(QStringLiteral("status")), prompts.handler());
    const auto clone = start(client, GitWire::make(QStringLiteral("clone")));
    ASSERT_EQ(clock.timers.size(), 3u);
    // Plain "status" gets the short limit, the same op with a handler the long one, and "clone"
    // the long one by its name.
    EXPECT_EQ(clock.timers[0].first, 100s);
    EXPECT_EQ(clock.timers[1].first, 610s);
    EXPECT_EQ(clock.timers[2].first, 610s);
    EXPECT_EQ(sent[0].authentication, false);
    EXPECT_EQ(sent[1].authentication, true);

    GitWire reply = GitWire::resultFor(sent[2]);
    client.receive(reply);
    EXPECT_TRUE(clone->done);
    EXPECT_EQ(clone->reply, reply);
    client.receive(reply);  // a second reply for the same id finds nothing

    // Only the two unanswered requests time out; the clone's timer was stopped by its reply.
    clock.fireAll();
    EXPECT_EQ(plain->error, GitRemoteClient::kTimedOut);
    EXPECT_EQ(withHandler->error, GitRemoteClient::kTimedOut);
    EXPECT_FALSE(clone->error.size());
}

TEST_F(GitRemoteClientTest, EverySuccessfulReplyCarryingTheListReportsItAndEveryReplyStopsItsTimer) {
    std::vector<std::size_t> reported;
    client.repositoriesReceived = [&](const std::vector<GitRepository>& list) {
        reported.push_back(list.size());
    };
    const QStringList ops{QStringLiteral("remove"), QStringLiteral("deleteWorktree"),
                          QStringLiteral("deleteSelected"), QStringLiteral("list")};
    for (const QString& op : ops) {
        start(client, GitWire::make(op));
        GitWire reply = GitWire::resultFor(sent.back());
        // The list is as long as the number of reports so far: 0, 1, 2, then 3. A missed or
        // repeated report would therefore show in the sequence below.
        reply.repositories = std::vector<GitRepository>(static_cast<std::size_t>(reported.size()));
        client.receive(reply);
    }
    EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2, 3}));
    start(client, GitWire::make(QStringLiteral("status")));
    client.receive(GitWire::failureFor(sent.back().requestID, QStringLiteral("No.")));
    // Four listed operations plus the failed "status"; fireAll() is never called, so all five
    // timers are still in the list.
    EXPECT_EQ(clock.timers.size(), 5u);
    EXPECT_EQ(clock.running(), 0u) << "a reply leaves no time-out behind";
}

TEST_F(GitRemoteClientTest, OnlySuccessfulListRepliesReportTheRepositoryList) {
    int reported = 0;
    client.repositoriesReceived = [&](const std::vector<GitRepository>&) { ++reported; };
    start(client, GitWire::make(QStringLiteral("list")));
    GitWire failed = GitWire::failureFor(sent.back().requestID, QStringLiteral("No."));
    // The failure carries a list as well, so only its error keeps the callback quiet.
    failed.repositories = std::vector<GitRepository>{};
    client.receive(failed);
    EXPECT_EQ(reported, 0);
    start(client, GitWire::make(QStringLiteral("add")));
    GitWire added = GitWire::resultFor(sent.back());
    // An empty list is still a list: its presence decides, not its size.
    added.repositories = std::vector<GitRepository>{};
    client.receive(added);
    EXPECT_EQ(reported, 1);
}

TEST_F(GitRemoteClientTest, PromptsReachTheHandlerOneAtATimeAndTheAnswerGoesBack) {
    PendingPrompts prompts;
    const auto pull = start(client, GitWire::make(QStringLiteral("pull")), prompts.handler());
    const QString id = sent.back().requestID;
    client.receive(prompt(id, QStringLiteral("p1")));
    // Arrives while p1 is open and is neither queued nor answered.
    client.receive(prompt(id, QStringLiteral("p2")));
    ASSERT_EQ(prompts.prompts.size(), 1u) << "a second prompt while one is answered is dropped";
    prompts.answers[0]->resolve(QString());
    // The answer hops to the main thread before it is sent, so it is not there at once.
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 2; }));
    EXPECT_EQ(sent[1].op, QStringLiteral("authResponse"));
    EXPECT_EQ(sent[1].promptID, QStringLiteral("p1"));
    EXPECT_EQ(sent[1].secret, QString()) << "an empty answer is an answer";
    EXPECT_EQ(sent[1].cancelled, false);

    // Accepted, because sending the answer to p1 removed its open entry.
    client.receive(prompt(id, QStringLiteral("p3")));
    ASSERT_EQ(prompts.prompts.size(), 2u);
    prompts.answers[1]->resolve(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 3; }));
    EXPECT_FALSE(sent[2].secret);
    EXPECT_EQ(sent[2].cancelled, true);

    GitWire response = sent[2];
    // It bears the pull's own request id, so taking it for a reply would end the pull here.
    client.receive(response);  // an "authResponse" from the host is ignored
    EXPECT_FALSE(pull->done);
    client.receive(GitWire::resultFor(sent[0]));
    EXPECT_TRUE(pull->done);
}

TEST_F(GitRemoteClientTest, ResetFailsWaitingRequestsAndDiscardsLateAnswers) {
    PendingPrompts prompts;
    const auto pull = start(client, GitWire::make(QStringLiteral("pull")), prompts.handler());
    client.receive(prompt(sent.back().requestID, QStringLiteral("p1")));
    ASSERT_EQ(prompts.prompts.size(), 1u);
    // Fails the pull and cancels the open prompt, yet the test's handler is still waiting for its
    // answer.
    client.reset();
    EXPECT_EQ(pull->error, GitRemoteClient::kDisconnected);
    prompts.answers[0]->resolve(QStringLiteral("late"));
    // Gives the late answer its turn on the main thread; the only message sent remains the pull
    // itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent.size(), 1u) << "the late answer is never sent";
}

TEST_F(GitRemoteClientTest, OnlyACancelledReviewStopsWaitingAndTellsTheHost) {
    CancellationSource pullCancel;
    const auto pull = start(client, GitWire::make(QStringLiteral("pull")), {}, pullCancel.token());
    pullCancel.cancel();
    // Lets any queued cancel run first, so the check below shows that "pull" ignores its token.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pull->done);

    CancellationSource reviewCancel;
    const auto review = start(client, GitWire::make(QStringLiteral("inspectDelete")), {}, reviewCancel.token());
    const QString reviewID = sent.back().requestID;
    reviewCancel.cancel();
    ASSERT_TRUE(waitUntil([&] { return review->done; }));
    EXPECT_TRUE(review->cancelled);
    EXPECT_EQ(sent.back().op, QStringLiteral("cancel"));
    EXPECT_EQ(sent.back().requestID, reviewID);
    // The encoded text pins the whole message: fields left unset do not appear in it.
    EXPECT_EQ(encodeGitWire(sent.back()), QByteArray(R"({"op":"cancel","requestID":")") + reviewID.toUtf8() + "\"}");
}

}  // namespace
}  // namespace brimvale
