// The browser sign-in: the checks of the authorisation address the service prepared, the callback
// that ends an attempt, and the ways an attempt ends (callback, time-out on the boot-time clock,
// cancellation, the login going away), each resuming the waiting call at once.
#include "account/session/account_browser_login.h"

#include "account/api/account_api_error.h"
#include "account/session/account_provider_sign_in.h"
#include "account/session/browser_challenge_samples.h"
#include "core/error.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "platform/browser/fake_browser_opener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace brimvale {
namespace {

using namespace session_test;

// The sample challenges are built for this origin and make() gives the login the same one. A test
// that wants a mismatch has to bring another environment.
const AccountEnvironment kLoginEnvironment{QStringLiteral("test"),
                                      QUrl(QStringLiteral("https://api.example.test"))};

// How one attempt ended, as its caller saw it.
struct Outcome {
    // settle() sets this last, so it stays false while the attempt is suspended and also when the
    // attempt ends with an exception settle() doesn't handle. Tests check it to tell "resumed"
    // from "still waiting". At most one of the other three fields is set by then.
    bool ended = false;
    std::optional<QString> ticket;
    std::optional<QString> code;
    bool cancelled = false;
};

// The two proofs keep their ticket in differently named fields. These overloads hide that, so that
// the settle() template can serve both flows.
QString ticketOf(const AccountAppleProof& proof) {
    return proof.ticket;
}
QString ticketOf(const AccountGoogleProof& proof) {
    return proof.value;
}

// Both parameters are taken by value because a coroutine keeps its parameters in its own frame.
// The task and the outcome therefore stay alive after startAttempt() has returned, for as long as
// the attempt is suspended.
template <typename Proof>
QCoro::Task<> settle(QCoro::Task<Proof> task, std::shared_ptr<Outcome> outcome) {
    try {
        outcome->ticket = ticketOf(co_await task);
    } catch (const CancellationError&) {
        // Cancellation is recorded apart from the error codes: a cancelled attempt leaves `code`
        // empty, and the tests tell the two endings apart by that.
        outcome->cancelled = true;
    } catch (const AccountAPIError& error) {
        outcome->code = error.code();
    }
    // Reached after a ticket, a cancellation or an API error. Another exception type skips this
    // line and goes to the empty handler given to launch(), so it shows up as `ended` staying
    // false.
    outcome->ended = true;
}

// Starts an attempt with a sample challenge that passes every check.
std::shared_ptr<Outcome> startAttempt(AccountBrowserLogin& login, double expiresIn = 200) {
    // Shared between the test and the running coroutine, since either may let go first: a test can
    // destroy the login and still read how the attempt ended.
    auto outcome = std::make_shared<Outcome>();
    // The login's own flow picks the call, so one test body can run for both providers. The
    // default of 200 seconds lies within both limits tested above the attempts, 900 for Apple and
    // 300 for Google.
    if (login.flow() == QLatin1String("apple")) {
        // The attempt runs up to its first suspension before launch() returns. Tests rely on this
        // when they look at the opened addresses, or at an immediate failure, directly after
        // startAttempt().
        launch(settle(login.authorizeApple(sampleAppleChallenge(kLoginEnvironment, expiresIn)), outcome),
               [](std::exception_ptr) {});
    } else {
        launch(settle(login.authorizeGoogle(sampleGoogleChallenge(kLoginEnvironment, expiresIn)), outcome),
               [](std::exception_ptr) {});
    }
    return outcome;
}

// The logins made here call back into the fixture through the captured `this` and share its clock.
// They have to be destroyed before the fixture is, which holds for logins that are locals of a
// test body.
class BrowserLogin : public ::testing::Test {
protected:
    std::unique_ptr<AccountBrowserLogin> make(const QString& flow, bool opens = true) {
        auto login = std::make_unique<AccountBrowserLogin>(
            flow,
            [this, opens](const QUrl& url) {
                // The address is recorded before the answer is given, so an attempt whose browser
                // "does not open" still shows up in the list.
                opened_.append(url);
                return opens;
            },
            clock_);
        // Set before an attempt can start, because the checks compare the callback address in the
        // challenge with this environment's origin.
        login->setEnvironment(kLoginEnvironment);
        return login;
    }

    // Time stands still unless a test advances it, so time-outs fire at exact moments. The count
    // of pending timers also shows whether an ended attempt left its time-out armed.
    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    QList<QUrl> opened_;
};

// ---- The authorisation address ----

void setItem(QueryList& query, const QString& name, const QString& value) {
    // Rewrites every item of that name and adds none when the name is absent. A case that needs an
    // additional or repeated item appends it to the query instead.
    for (auto& item : query) {
        if (item.first == name) {
            item.second = value;
        }
    }
}

void removeItem(QueryList& query, const QString& name) {
    // Removes repeated items too, so afterwards the name is certain to be missing from the query.
    query.removeIf([&](const auto& item) { return item.first == name; });
}

TEST(AuthorizationAddress, ApplesIsTakenOnlyWhenEveryItemIsRight) {
    struct Case {
        const char* why;
        // The challenge's fields and the items of its address are changed separately. A case can
        // make the two disagree, or change both alike so that a mismatch can't be the reason for
        // the refusal.
        std::function<void(AccountAppleChallenge&, QueryList&)> change;
        // Set when the change writes the address itself.
        std::optional<QString> address;
        bool passes = false;
    };
    using C = AccountAppleChallenge;
    using Q = QueryList;
    // The first four rows pass and show what is tolerated: an unknown extra item, exactly 900
    // seconds and an upper-case challenge id. The others each spoil one thing. In the rows that
    // replace the address, the correct query is still attached, so scheme, host, port, path, user
    // or fragment is what gets refused.
    const Case cases[] = {
        {"the sample", [](C&, Q&) {}, {}, true},
        {"an extra item of another name",
         [](C&, Q& q) { q.append(std::pair<QString, QString>("prompt", "login")); },
         {},
         true},
        {"900 seconds", [](C& c, Q&) { c.expiresIn = 900; }, {}, true},
        {"an upper-case challenge id", [](C& c, Q&) { c.challengeId = c.challengeId.toUpper(); }, {}, true},
        {"no address", [](C&, Q&) {}, QString(), false},
        {"over http", [](C&, Q&) {}, QStringLiteral("http://appleid.apple.com/auth/authorize"), false},
        {"another host", [](C&, Q&) {}, QStringLiteral("https://appleid.apple.com.example/auth/authorize"),
         false},
        {"another path", [](C&, Q&) {}, QStringLiteral("https://appleid.apple.com/auth/authorize/"), false},
        {"port 443 written out", [](C&, Q&) {},
         QStringLiteral("https://appleid.apple.com:443/auth/authorize"), false},
        {"a user", [](C&, Q&) {}, QStringLiteral("https://someone@appleid.apple.com/auth/authorize"), false},
        {"a fragment", [](C&, Q&) {}, QStringLiteral("https://appleid.apple.com/auth/authorize#top"), false},
        {"a script", [](C&, Q&) {}, QStringLiteral("javascript:alert(1)"), false},
        {"no state", [](C& c, Q&) { c.state.reset(); }, {}, false},
        {"a 42-character state",
         [](C& c, Q& q) {
             // The shortened state goes into both the field and the address. They still match,
             // which leaves the length as the reason for the refusal.
             c.state = kSampleState.left(42);
             setItem(q, "state", *c.state);
         },
         {},
         false},
        {"a state outside the alphabet",
         [](C& c, Q& q) {
             // 42 characters and the plus sign make 43, one more than in the case before, so here
             // the alphabet is tested and not the length.
             c.state = kSampleState.left(42) + QLatin1Char('+');
             setItem(q, "state", *c.state);
         },
         {},
         false},
        {"no callback scheme", [](C& c, Q&) { c.callbackScheme.reset(); }, {}, false},
        {"another callback scheme", [](C& c, Q&) { c.callbackScheme = QStringLiteral("https"); }, {}, false},
        {"a challenge id that is no UUID", [](C& c, Q&) { c.challengeId = QStringLiteral("c1"); }, {}, false},
        {"a challenge id in braces", [](C& c, Q&) { c.challengeId = '{' + c.challengeId + '}'; }, {}, false},
        {"an upper-case nonce",
         [](C& c, Q& q) {
             // Field and item agree again, so the refusal comes from the letter case. The
             // challenge id differs: its upper-case form is accepted above.
             c.nonce = c.nonce.toUpper();
             setItem(q, "nonce", c.nonce);
         },
         {},
         false},
        {"a 63-digit nonce",
         [](C& c, Q& q) {
             c.nonce.chop(1);
             setItem(q, "nonce", c.nonce);
         },
         {},
         false},
        {"900.5 seconds", [](C& c, Q&) { c.expiresIn = 900.5; }, {}, false},
        {"0 seconds", [](C& c, Q&) { c.expiresIn = 0; }, {}, false},
        {"no number of seconds", [](C& c, Q&) { c.expiresIn = std::nan(""); }, {}, false},
        {"the application as client",
         [](C& c, Q& q) {
             // The address names the same client as the field. The value itself is refused, not a
             // difference between the two.
             c.clientId = QStringLiteral("com.brimvale.brimvale");
             setItem(q, "client_id", c.clientId);
         },
         {},
         false},
        {"client_id twice",
         [](C& c, Q& q) { q.append(std::pair<QString, QString>("client_id", c.clientId)); },
         {},
         false},
        {"another client_id", [](C&, Q& q) { setItem(q, "client_id", "com.example.other"); }, {}, false},
        {"another state item", [](C&, Q& q) { setItem(q, "state", kSampleTicket); }, {}, false},
        {"no nonce item", [](C&, Q& q) { removeItem(q, "nonce"); }, {}, false},
        {"another deployment's callback",
         [](C&, Q& q) { setItem(q, "redirect_uri", "https://api.example.other/v1/auth/apple/callback"); },
         {},
         false},
        {"the Google callback",
         [](C&, Q& q) { setItem(q, "redirect_uri", serviceCallbackOf(kLoginEnvironment, "google")); },
         {},
         false},
        {"response_type token", [](C&, Q& q) { setItem(q, "response_type", "token"); }, {}, false},
        {"response_mode query", [](C&, Q& q) { setItem(q, "response_mode", "query"); }, {}, false},
        {"the name asked for too", [](C&, Q& q) { setItem(q, "scope", "name email"); }, {}, false},
    };
    for (const Case& c : cases) {
        // Fresh samples for each row, so that a change made by one case can't reach the next.
        AccountAppleChallenge challenge = sampleAppleChallenge(kLoginEnvironment);
        QueryList query = appleQuery(kLoginEnvironment);
        // Has to run before the address is put together below, because the address is built from
        // the query as the case left it.
        c.change(challenge, query);
        // Three settings are possible. Without a value the changed query is attached to Apple's
        // endpoint; an empty text means that the challenge has no address; another text is the
        // base to which the query is attached.
        if (c.address) {
            challenge.authorizationUrl =
                c.address->isEmpty() ? std::nullopt : std::optional<QUrl>(addressWith(*c.address, query));
        } else {
            challenge.authorizationUrl = addressWith(kAppleEndpoint, query);
        }
        if (c.passes) {
            // Acceptance also means that the address comes back unchanged: an extra item such as
            // prompt=login is neither dropped nor moved.
            EXPECT_EQ(validatedAuthorizationURL(challenge, kLoginEnvironment), *challenge.authorizationUrl)
                << c.why;
            continue;
        }
        try {
            validatedAuthorizationURL(challenge, kLoginEnvironment);
            // Reached when the check did not throw. The failure is recorded without leaving the
            // loop, so one run reports every row that was wrongly taken.
            ADD_FAILURE() << "taken: " << c.why;
        } catch (const AccountAPIError& error) {
            EXPECT_EQ(error.code(), QStringLiteral("invalid_apple_challenge")) << c.why;
            EXPECT_FALSE(error.status().has_value()) << c.why;
        }
    }
}

TEST(AuthorizationAddress, GooglesIsTakenOnlyWhenEveryItemIsRight) {
    struct Case {
        const char* why;
        // As in the Apple table, fields and items are changed separately. A change may also set
        // the challenge's address outright, which the loop below notices.
        std::function<void(AccountGoogleChallenge&, QueryList&)> change;
        // Replaces the scope item as written in the address, encoded as given.
        std::optional<QString> rawScope;
        bool passes = false;
    };
    using C = AccountGoogleChallenge;
    using Q = QueryList;
    // The upper limit here is 300 seconds, with 301 refused, where Apple's is 900. The scope may
    // be written with plus signs or with %20, but its words must keep their order:
    // "email+openid+profile" is refused although it names the same three.
    const Case cases[] = {
        {"the sample", [](C&, Q&) {}, {}, true},
        {"the scope with plus signs", [](C&, Q&) {}, QStringLiteral("openid+email+profile"), true},
        {"the scope with encoded spaces", [](C&, Q&) {}, QStringLiteral("openid%20email%20profile"), true},
        {"300 seconds", [](C& c, Q&) { c.expiresIn = 300; }, {}, true},
        {"an extra item",
         [](C&, Q& q) { q.append(std::pair<QString, QString>("access_type", "online")); },
         {},
         true},
        {"the words in another order", [](C&, Q&) {}, QStringLiteral("email+openid+profile"), false},
        {"a scope without a value", [](C&, Q&) {}, QString(), false},
        {"301 seconds", [](C& c, Q&) { c.expiresIn = 301; }, {}, false},
        {"another method", [](C&, Q& q) { setItem(q, "code_challenge_method", "plain"); }, {}, false},
        {"a 42-character code challenge",
         [](C&, Q& q) { setItem(q, "code_challenge", kSampleCodeChallenge.left(42)); },
         {},
         false},
        {"no code challenge", [](C&, Q& q) { removeItem(q, "code_challenge"); }, {}, false},
        {"a client with an upper-case letter",
         [](C& c, Q& q) {
             // One capital letter in an otherwise well-formed client, written to both places so
             // that the two still match.
             c.serverClientId = QStringLiteral("123456789012-Abc123def456.apps.googleusercontent.com");
             setItem(q, "client_id", c.serverClientId);
         },
         {},
         false},
        {"something after the suffix",
         [](C& c, Q& q) {
             // The expected suffix is still contained in the text but no longer ends it. A check
             // that merely searched for the suffix would take this client.
             c.serverClientId += QStringLiteral(".example");
             setItem(q, "client_id", c.serverClientId);
         },
         {},
         false},
        {"a client without its number",
         [](C& c, Q& q) {
             c.serverClientId = QStringLiteral("abc123def456.apps.googleusercontent.com");
             setItem(q, "client_id", c.serverClientId);
         },
         {},
         false},
        {"a client_id item other than the server client",
         [](C&, Q& q) { setItem(q, "client_id", "98765-zzz.apps.googleusercontent.com"); },
         {},
         false},
        {"the Apple path",
         [](C& c, Q& q) {
             // The change writes the whole address itself, with Google's host and Apple's path.
             // The loop must then leave it alone.
             c.authorizationUrl =
                 addressWith(QStringLiteral("https://accounts.google.com/auth/authorize"), q);
         },
         {},
         false},
        {"the Apple callback",
         [](C&, Q& q) { setItem(q, "redirect_uri", serviceCallbackOf(kLoginEnvironment, "apple")); },
         {},
         false},
        {"no state item", [](C&, Q& q) { removeItem(q, "state"); }, {}, false},
        {"a nonce item twice",
         [](C&, Q& q) { q.append(std::pair<QString, QString>("nonce", kSampleNonce)); },
         {},
         false},
        {"a challenge id that is no UUID",
         [](C& c, Q&) { c.challengeId = QStringLiteral("g-1"); },
         {},
         false},
    };
    for (const Case& c : cases) {
        AccountGoogleChallenge challenge = sampleGoogleChallenge(kLoginEnvironment);
        QueryList query = googleQuery(kLoginEnvironment);
        c.change(challenge, query);
        // An address that still equals the fresh sample was not touched by the change, so it is
        // rebuilt from the changed query. Without this comparison the rebuild would overwrite the
        // address a case had set itself, and that case would test the ordinary endpoint.
        if (challenge.authorizationUrl == sampleGoogleChallenge(kLoginEnvironment).authorizationUrl) {
            if (c.rawScope) {
                // The scope is taken out and appended as raw text, because building it through the
                // query list would settle its encoding and the spellings could not be told apart.
                // It ends up as the last item, and the passing rows show that this position is
                // accepted.
                removeItem(query, "scope");
                QString text = addressWith(kGoogleEndpoint, query).toString(QUrl::FullyEncoded);
                // A null string stands for an item without an equals sign, giving "&scope". A row
                // that leaves the field without a value never gets here.
                text +=
                    c.rawScope->isNull() ? QStringLiteral("&scope") : QStringLiteral("&scope=") + *c.rawScope;
                // Strict mode keeps the parser from repairing the hand-written text, so the check
                // sees the spelling the case asked for.
                challenge.authorizationUrl = QUrl(text, QUrl::StrictMode);
            } else {
                challenge.authorizationUrl = addressWith(kGoogleEndpoint, query);
            }
        }
        if (c.passes) {
            EXPECT_EQ(validatedAuthorizationURL(challenge, kLoginEnvironment), *challenge.authorizationUrl)
                << c.why;
            continue;
        }
        try {
            validatedAuthorizationURL(challenge, kLoginEnvironment);
            ADD_FAILURE() << "taken: " << c.why;
        } catch (const AccountAPIError& error) {
            EXPECT_EQ(error.code(), QStringLiteral("invalid_google_challenge")) << c.why;
        }
    }
}

TEST(AuthorizationAddress, TheServicesCallbackFollowsTheDeploymentsOrigin) {
    // The same origin as the sample's but with a trailing slash. The expected callback must not
    // end up with a doubled slash, or the challenge would be refused.
    const AccountEnvironment withSlash{QStringLiteral("test"),
                                       QUrl(QStringLiteral("https://api.example.test/"))};
    EXPECT_NO_THROW(validatedAuthorizationURL(sampleAppleChallenge(kLoginEnvironment), withSlash));
    const AccountEnvironment local{QStringLiteral("local"), QUrl(QStringLiteral("https://127.0.0.1:8443"))};
    // The challenge names the callback of api.example.test, so it is refused when the deployment
    // is the local one. The next line passes because the challenge is made for that same origin,
    // port 8443 included.
    EXPECT_THROW(validatedAuthorizationURL(sampleAppleChallenge(kLoginEnvironment), local), AccountAPIError);
    EXPECT_NO_THROW(validatedAuthorizationURL(sampleGoogleChallenge(local), local));
}

TEST(AuthorizationAddress, ARepeatedOrValuelessItemHasNoUniqueValue) {
    // One address holds a case for each rule: a single item, a repeated one, one without an equals
    // sign, one with an empty value and one with encoded characters.
    const QList<AccountQueryItem> items =
        queryItems(QUrl(QStringLiteral("https://x.example/?a=1&b=2&b=2&c&d=&e=x%26y%3Dz+w")));
    EXPECT_EQ(uniqueQueryValue(QStringLiteral("a"), items), QStringLiteral("1"));
    // Both values of b are "2", and still there is no result: repetition alone decides, not
    // whether the values differ.
    EXPECT_EQ(uniqueQueryValue(QStringLiteral("b"), items), std::nullopt);
    EXPECT_EQ(uniqueQueryValue(QStringLiteral("c"), items), std::nullopt);
    // "d=" has a value, which is empty, while "c" has none. An empty text must not be confused
    // with no result.
    EXPECT_EQ(uniqueQueryValue(QStringLiteral("d"), items), QString());
    // Percent codes are decoded after the items have been split, so %26 becomes part of the value
    // instead of starting a new item. The plus sign stays a plus sign and does not turn into a
    // space.
    EXPECT_EQ(uniqueQueryValue(QStringLiteral("e"), items), QStringLiteral("x&y=z+w"));
    EXPECT_EQ(uniqueQueryValue(QStringLiteral("f"), items), std::nullopt);
}

TEST(ProviderChallengeDecoding, AnAddressThatIsNoWebAddressReachesTheLoginWhichRefusesIt) {
    // A file address is valid as a URL, so decoding the challenge has to succeed and leave the
    // refusal to the check. The conversion runs inside the try block, which catches API errors; a
    // JSON exception would escape and fail the test.
    const nlohmann::json apple = {{"challengeId", "0f0e0d0c-0b0a-4909-8807-060504030201"},
                                  {"nonce", "n"},
                                  {"clientId", "com.example.web"},
                                  {"expiresIn", 300},
                                  {"authorizationUrl", "file:///etc/passwd"}};
    // The same challenge in Google's form: the two differ in the name of the client field.
    nlohmann::json google = apple;
    google.erase("clientId");
    google["serverClientId"] = "1.apps.googleusercontent.com";
    try {
        validatedAuthorizationURL(apple.get<AccountAppleChallenge>(), kLoginEnvironment);
        ADD_FAILURE() << "apple";
    } catch (const AccountAPIError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("invalid_apple_challenge"));
    }
    try {
        validatedAuthorizationURL(google.get<AccountGoogleChallenge>(), kLoginEnvironment);
        ADD_FAILURE() << "google";
    } catch (const AccountAPIError& error) {
        EXPECT_EQ(error.code(), QStringLiteral("invalid_google_challenge"));
    }
}

// ---- Attempts ----

TEST_F(BrowserLogin, ARefusedChallengeOpensNothingAndLeavesNothingWaiting) {
    auto login = make(QStringLiteral("google"));
    AccountGoogleChallenge challenge = sampleGoogleChallenge(kLoginEnvironment);
    challenge.authorizationUrl = QUrl(QStringLiteral("file:///etc/passwd"));
    auto outcome = std::make_shared<Outcome>();
    // The check fails before the coroutine would suspend, so the outcome is complete when launch()
    // returns.
    launch(settle(login->authorizeGoogle(challenge), outcome), [](std::exception_ptr) {});
    EXPECT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->code, QStringLiteral("invalid_google_challenge"));
    // These three show the order of steps: the check comes before the opener, the waiting state
    // and the time-out. A refusal therefore has nothing to undo.
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_FALSE(login->isWaiting());
    EXPECT_EQ(clock_->pendingTimers(), 0);
}

TEST_F(BrowserLogin, OpensTheCheckedAddressAndEndsWithTheTicketOfItsCallback) {
    for (const QString& flow : {QStringLiteral("apple"), QStringLiteral("google")}) {
        // The list belongs to the fixture and would still hold the address opened for the previous
        // flow.
        opened_.clear();
        auto login = make(flow);
        const auto outcome = startAttempt(*login);
        // An assertion and not an expectation, because the next statement reads the first element.
        ASSERT_EQ(opened_.size(), 1);
        EXPECT_EQ(opened_[0], flow == QLatin1String("apple")
                                  ? sampleAppleChallenge(kLoginEnvironment).authorizationUrl
                                  : sampleGoogleChallenge(kLoginEnvironment).authorizationUrl);
        EXPECT_TRUE(login->isWaiting());
        EXPECT_EQ(clock_->pendingTimers(), 1);

        // The provider stands in the path, as in "/google?state=...&ticket=...". The state must be
        // the one from the challenge, since it ties the callback to this attempt.
        const QUrl callback = callbackURL('/' + flow + QStringLiteral("?state=") + kSampleState +
                                          QStringLiteral("&ticket=") + kSampleTicket);
        EXPECT_TRUE(login->handleCallbackURL(callback));
        // The waiting call has resumed within the handler, with nothing left over.
        EXPECT_TRUE(outcome->ended);
        EXPECT_EQ(outcome->ticket, kSampleTicket);
        EXPECT_FALSE(login->isWaiting());
        EXPECT_EQ(clock_->pendingTimers(), 0);
        // The very same address was accepted a moment ago. The attempt is used up by its first
        // callback, so opening the link twice has no second effect.
        EXPECT_FALSE(login->handleCallbackURL(callback)) << "an ended attempt takes no callback";
    }
}

TEST_F(BrowserLogin, RefusesEveryAddressThatIsNotTheWaitingAttemptsCallback) {
    auto login = make(QStringLiteral("google"));
    const QString query =
        QStringLiteral("?state=") + kSampleState + QStringLiteral("&ticket=") + kSampleTicket;
    // Most entries are close to the correct callback and differ in one point: a wrong, missing or
    // repeated state, "google" as host instead of path, the other provider, a trailing slash, a
    // fragment or another scheme. The last one is an unrelated file address.
    const QUrl refused[] = {
        callbackURL("/google?state=" + kSampleTicket + "&ticket=" + kSampleTicket),
        QUrl(QStringLiteral("com.brimvale.brimvale.auth://google") + query),
        callbackURL("/apple" + query),
        callbackURL("/google/" + query),
        callbackURL("/google" + query + "#x"),
        callbackURL("/google?state=" + kSampleState + "&state=" + kSampleState + "&ticket=" + kSampleTicket),
        callbackURL("/google?ticket=" + kSampleTicket),
        QUrl(QStringLiteral("https:/google") + query),
        QUrl(QStringLiteral("file:///tmp/report.pdf")),
    };
    EXPECT_FALSE(login->handleCallbackURL(callbackURL("/google" + query))) << "nothing waits yet";
    const auto outcome = startAttempt(*login);
    for (const QUrl& url : refused) {
        EXPECT_FALSE(login->handleCallbackURL(url)) << url.toString().toStdString();
    }
    // Refused addresses must not use up the attempt. If one of them ended it, a stray link could
    // break a sign-in in progress, and the correct callback below would find nothing waiting.
    EXPECT_TRUE(login->isWaiting());
    EXPECT_FALSE(outcome->ended);
    EXPECT_TRUE(login->handleCallbackURL(callbackURL("/google" + query)));
    EXPECT_EQ(outcome->ticket, kSampleTicket);
}

TEST_F(BrowserLogin, ACallbackEndsItsAttemptWithWhatItReports) {
    struct Case {
        QString flow;
        QString query;  // after the state
        // Stays empty for the cancelled cases, in which the waiting call gets a cancellation
        // instead of an API error.
        std::optional<QString> code;
        bool cancelled = false;
    };
    const QString ticket = QStringLiteral("&ticket=") + kSampleTicket;
    // An error item outweighs a ticket, whichever comes first. A cancellation counts only under
    // the flow's own name: "apple_cancelled" gives google_unavailable in the Google flow. An error
    // that is unknown, repeated or without a value becomes the flow's "unavailable" code. Without
    // an error item, a ticket that is missing, repeated or malformed gives the flow's "invalid
    // challenge" code; 42 characters and a dot have the length but not the alphabet.
    const Case cases[] = {
        {"apple", "&error=access_denied" + ticket, QStringLiteral("apple_unavailable")},
        {"apple", ticket + "&error=apple_cancelled", {}, true},
        {"apple", "&error=verified_email_required", QStringLiteral("verified_email_required")},
        {"apple", "&error=invalid_apple_challenge", QStringLiteral("invalid_apple_challenge")},
        {"apple", "&error" + ticket, QStringLiteral("apple_unavailable")},
        {"apple", "&error=apple_cancelled&error=apple_cancelled", QStringLiteral("apple_unavailable")},
        {"apple", "&ticket=" + kSampleTicket.left(42), QStringLiteral("invalid_apple_challenge")},
        {"apple", ticket + ticket, QStringLiteral("invalid_apple_challenge")},
        {"apple", "", QStringLiteral("invalid_apple_challenge")},
        {"google", "&error=google_cancelled", {}, true},
        {"google", "&error=apple_cancelled", QStringLiteral("google_unavailable")},
        {"google", "&error=verified_email_required" + ticket, QStringLiteral("verified_email_required")},
        {"google", "&error=invalid_google_challenge", QStringLiteral("google_unavailable")},
        {"google", "&ticket=" + kSampleTicket.left(42) + ".", QStringLiteral("invalid_google_challenge")},
    };
    for (const Case& c : cases) {
        const std::string why = (c.flow + c.query).toStdString();
        auto login = make(c.flow);
        const auto outcome = startAttempt(*login);
        // The state matches, so the callback is taken and ends the attempt even when the rest of
        // it is unusable. The result tells whether the address belonged to the attempt, not
        // whether the sign-in succeeded.
        EXPECT_TRUE(login->handleCallbackURL(callbackURL('/' + c.flow + "?state=" + kSampleState + c.query)))
            << why;
        EXPECT_TRUE(outcome->ended) << why;
        EXPECT_FALSE(outcome->ticket.has_value()) << why;
        EXPECT_EQ(outcome->code, c.code) << why;
        EXPECT_EQ(outcome->cancelled, c.cancelled) << why;
        EXPECT_FALSE(login->isWaiting()) << why;
    }
}

TEST_F(BrowserLogin, ASecondAttemptFailsAtOnceAndTheFirstGoesOn) {
    for (const QString& flow : {QStringLiteral("apple"), QStringLiteral("google")}) {
        opened_.clear();
        auto login = make(flow);
        const auto first = startAttempt(*login);
        // Both attempts use the same sample state. The second must be turned away before it
        // replaces anything the first one needs, or the callback below would not reach the first.
        const auto second = startAttempt(*login);
        EXPECT_TRUE(second->ended);
        // The flow name fills the placeholder, giving for example "invalid_apple_challenge", the
        // same code as for a refused address.
        EXPECT_EQ(second->code, QStringLiteral("invalid_%1_challenge").arg(flow));
        EXPECT_EQ(opened_.size(), 1) << "the second attempt opened nothing";
        EXPECT_FALSE(first->ended);
        EXPECT_TRUE(login->handleCallbackURL(
            callbackURL('/' + flow + "?state=" + kSampleState + "&ticket=" + kSampleTicket)));
        EXPECT_EQ(first->ticket, kSampleTicket);
    }
}

TEST_F(BrowserLogin, ABrowserThatWillNotOpenFailsAtOnceWithoutATimeOut) {
    auto login = make(QStringLiteral("apple"), /*opens=*/false);
    const auto outcome = startAttempt(*login);
    EXPECT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->code, QStringLiteral("browser_unavailable"));
    EXPECT_FALSE(login->isWaiting());
    // The time-out must be gone as well. Left armed, it would fire later for an attempt that has
    // already ended.
    EXPECT_EQ(clock_->pendingTimers(), 0);
}

// The desktop's opener starts, and the browser it starts gives up (one that will not run as root):
// the attempt ends there and then, not at its time-out, and a browser of an earlier attempt giving
// up ends no later one.
TEST_F(BrowserLogin, ABrowserThatGivesUpAsItStartsEndsItsOwnAttemptOnly) {
    // Declared outside the loop because the opener holds it by reference, so it outlives the
    // logins that call it.
    FakeBrowserOpener browser;
    for (const QString& flow : {QStringLiteral("apple"), QStringLiteral("google")}) {
        auto login = make(flow);
        // This opener also receives a function to call if the browser fails later. Returning true
        // therefore means that the start was attempted, and the failure can still follow.
        login->setOpener([&browser](const QUrl& url, BrowserOpener::Failed failed) {
            return browser.open(url, std::move(failed));
        });
        const auto outcome = startAttempt(*login);
        EXPECT_FALSE(outcome->ended) << "it waits while the browser starts";
        browser.browserFails();
        EXPECT_TRUE(outcome->ended);
        EXPECT_EQ(outcome->code, QStringLiteral("browser_unavailable"));
        EXPECT_FALSE(login->isWaiting());
        EXPECT_EQ(clock_->pendingTimers(), 0);

        const auto first = startAttempt(*login);
        // Takes the first attempt's failure function out of the fake before the second attempt
        // stores its own there. That way the test can call the old one at a moment of its
        // choosing.
        BrowserOpener::Failed firstGivesUp = std::exchange(browser.pendingFailure, nullptr);
        login->cancel();
        const auto second = startAttempt(*login);
        // The late report arrives while the second attempt waits. It has to be tied to the attempt
        // it was handed out for; if it ended whatever is waiting, the second would fail here.
        firstGivesUp();
        EXPECT_FALSE(second->ended) << "the earlier browser ended the later attempt";
        EXPECT_TRUE(login->isWaiting());
        login->cancel();
    }
}

TEST_F(BrowserLogin, AnAttemptEndsWhenTheChallengesLifetimeHasPassedOnTheContinuousClock) {
    for (const QString& flow : {QStringLiteral("apple"), QStringLiteral("google")}) {
        auto login = make(flow);
        const auto outcome = startAttempt(*login, 120);
        // 119.9 seconds is just short of the 120 given to the attempt, and the next 0.1 reaches
        // it. The time-out therefore follows the challenge's own lifetime and not a fixed period.
        clock_->advance(119.9);
        EXPECT_FALSE(outcome->ended);
        clock_->advance(0.1);
        EXPECT_TRUE(outcome->ended);
        EXPECT_EQ(outcome->code, QStringLiteral("invalid_%1_challenge").arg(flow));
        EXPECT_FALSE(login->isWaiting());
        EXPECT_FALSE(login->handleCallbackURL(
            callbackURL('/' + flow + "?state=" + kSampleState + "&ticket=" + kSampleTicket)))
            << "a callback after the time-out finds nothing";
    }
}

TEST_F(BrowserLogin, AnEndOfAnEarlierAttemptChangesNothing) {
    auto login = make(QStringLiteral("google"));
    const auto first = startAttempt(*login);
    // Read while the first attempt waits, as there is an id to read only then. It is used below,
    // after that attempt has ended.
    const QUuid firstId = *login->browserAttempt();
    login->cancel();
    EXPECT_TRUE(first->cancelled);

    const auto second = startAttempt(*login);
    // The id decides whether an ending applies. This one carries the first attempt's id, so it is
    // ignored although another attempt waits; without the comparison, a late time-out or browser
    // failure could end the wrong sign-in.
    login->finishBrowserAttempt(
        std::make_exception_ptr(AccountAPIError(QStringLiteral("invalid_google_challenge"))), firstId);
    EXPECT_FALSE(second->ended);
    EXPECT_TRUE(login->isWaiting());
    EXPECT_EQ(clock_->pendingTimers(), 1) << "the second attempt's time-out stays armed";
}

TEST_F(BrowserLogin, CancellingOrDestroyingTheLoginEndsTheWaitingCallThereAndThen) {
    auto login = make(QStringLiteral("google"));
    const auto cancelled = startAttempt(*login);
    login->cancel();
    EXPECT_TRUE(cancelled->ended);
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_EQ(clock_->pendingTimers(), 0);
    login->cancel();  // nothing waits: nothing happens

    const auto abandoned = startAttempt(*login);
    // Destroying the login has to resume the suspended call, otherwise its coroutine would wait
    // forever. The outcome is shared with the coroutine and can still be read afterwards.
    login.reset();
    EXPECT_TRUE(abandoned->ended);
    EXPECT_TRUE(abandoned->cancelled);
    EXPECT_EQ(clock_->pendingTimers(), 0);
}

TEST_F(BrowserLogin, AppleAndGoogleAttemptsAreIndependent) {
    auto apple = make(QStringLiteral("apple"));
    auto google = make(QStringLiteral("google"));
    const auto outcome = startAttempt(*apple);
    const QUrl googleCallback = callbackURL("/google?state=" + kSampleState + "&ticket=" + kSampleTicket);
    // The two refusals have different reasons: the Apple login waits but the path names Google,
    // while the Google login gets its own path but has no attempt waiting.
    EXPECT_FALSE(apple->handleCallbackURL(googleCallback));
    EXPECT_FALSE(google->handleCallbackURL(googleCallback));
    EXPECT_TRUE(apple->isWaiting());
    EXPECT_FALSE(outcome->ended);
    google.reset();
    EXPECT_TRUE(apple->isWaiting()) << "the other login going away ends nothing";
}

TEST(AccountBrowserLoginFlow, IsAppleOrGoogle) {
    // The flow name goes into paths and error codes, so another provider is rejected on
    // construction, before an attempt can start.
    EXPECT_THROW(AccountBrowserLogin(QStringLiteral("github"), [](const QUrl&) { return true; }),
                 std::invalid_argument);
}

}  // namespace
}  // namespace brimvale
