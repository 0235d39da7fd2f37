/*
 * Carries out a provider's sign-in through the browser as a coroutine. A challenge is validated,
 * its address is opened, and waitForCallback suspends on a Pending that the frame shares with the
 * login object. The callback, the time-out, a browser failure and a cancellation all go through
 * finishBrowserAttempt, which clears the attempt's members, stores the result and resumes the
 * call. The resumed frame then takes the ticket out of the callback address with the static
 * ticketFrom, without touching the object, which may have been destroyed by then.
 */
#include "account/session/account_browser_login.h"

#include "account/api/account_api_error.h"
#include "core/error.h"
#include "platform/browser/browser_opener.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace brimvale {

namespace {

// Compares with ASCII ranges because QChar's own letter and digit tests also accept other scripts.
bool isUrlSafeCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'_';
}

// Upper case is left out on purpose: isLowerHex64 depends on it, and isHexDigit adds the
// upper-case range for identifiers.
bool isLowerHexDigit(char16_t u) {
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
}

bool isHexDigit(char16_t u) {
    return isLowerHexDigit(u) || (u >= u'A' && u <= u'F');
}

// 43 characters of the URL-safe Base64 alphabet: 32 random bytes without padding.
bool isUrlSafeToken(const QString& text) {
    // 32 bytes are 256 bits, and at 6 bits a character that takes 43 characters, the last one only
    // partly used.
    if (text.size() != 43) {
        return false;
    }
    for (const QChar c : text) {
        if (!isUrlSafeCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool isLowerHex64(const QString& text) {
    if (text.size() != 64) {
        return false;
    }
    for (const QChar c : text) {
        if (!isLowerHexDigit(c.unicode())) {
            return false;
        }
    }
    return true;
}

// The plain 8-4-4-4-12 form, either case, no braces.
bool isUuidText(const QString& text) {
    if (text.size() != 36) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23, which with
        // 32 digits makes the 36 characters.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != QLatin1Char('-') : !isHexDigit(text[i].unicode())) {
            return false;
        }
    }
    return true;
}

// Digits, "-", lower-case letters or digits, then the suffix every Google OAuth client carries.
bool isGoogleClientId(const QString& text) {
    const QLatin1String suffix(AccountBrowserLogin::kGoogleClientIdSuffix);
    if (!text.endsWith(suffix)) {
        return false;
    }
    const QString head = text.chopped(suffix.size());
    const qsizetype dash = head.indexOf(QLatin1Char('-'));
    // Refuses a missing dash (-1), a dash with no digits before it (0) and a dash with nothing
    // after it.
    if (dash <= 0 || dash == head.size() - 1) {
        return false;
    }
    for (qsizetype i = 0; i < head.size(); ++i) {
        const char16_t u = head[i].unicode();
        const bool digit = u >= u'0' && u <= u'9';
        // For "123-ab9" the dash is at 3, so 0 to 2 must be digits and 4 to 6 may be digits or
        // lower-case letters. A second dash lies past the first and matches none of the choices,
        // so it is refused.
        const bool allowed = i < dash ? digit : i == dash || digit || (u >= u'a' && u <= u'z');
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Zero and negative lifetimes are refused, and so is NaN, since both comparisons are false for it.
bool isLifetime(double seconds, double longest) {
    return seconds > 0 && seconds <= longest;
}

// The exact endpoint over https, with nothing in the address that could send the browser
// elsewhere or hide another host.
bool isEndpoint(const QUrl& url, const char* host, const char* path) {
    // Port -1 means that the address names none, so even an explicit ":443" is refused. The host
    // is compared in its encoded form, where a look-alike international name appears as "xn--" and
    // cannot match.
    return url.isValid() && url.scheme() == QLatin1String("https") &&
           url.host(QUrl::FullyEncoded) == QLatin1String(host) &&
           url.path(QUrl::FullyDecoded) == QLatin1String(path) && url.userName().isEmpty() &&
           url.password().isEmpty() && url.port() == -1 && !url.hasFragment();
}

// The service's own callback for the provider, where the provider returns the browser:
// `origin` with the path appended as components.
QString serviceCallback(const AccountEnvironment& environment, const QString& provider) {
    // An origin without a path gives "/v1/auth/apple/callback"; one with the path "/api" gives
    // "/api/v1/auth/apple/callback". The path is taken encoded and set back in strict mode, so a
    // percent escape in it is kept and not encoded twice.
    QUrl url = environment.origin;
    QString base = url.path(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/'))) {
        base.append(QLatin1Char('/'));
    }
    url.setPath(base + QStringLiteral("v1/auth/%1/callback").arg(provider), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

struct RequiredItem {
    const char* name;
    QString value;
};

// Each listed item must occur once with the given value. Items not listed do not make it fail,
// which is why the Google check can examine "scope" and "code_challenge" separately afterwards.
bool carriesExactly(const QUrl& url, std::initializer_list<RequiredItem> required) {
    const QList<AccountQueryItem> items = queryItems(url);
    for (const RequiredItem& item : required) {
        if (uniqueQueryValue(QLatin1String(item.name), items) != item.value) {
            return false;
        }
    }
    return true;
}

// The callback address of `flow` for the attempt with `state`: "scheme:/flow?state=…", with no
// authority (after "scheme://" the flow would be read as a host) and no fragment.
bool isCallbackFor(const QString& flow, const QUrl& url, const QString& state) {
    // A state that is missing, repeated or written without a value gives an empty optional, which
    // never equals a string, so the address is refused.
    return url.isValid() && url.scheme() == QLatin1String(AccountBrowserLogin::kCallbackScheme) &&
           url.authority().isEmpty() && url.path(QUrl::FullyDecoded) == QLatin1Char('/') + flow &&
           !url.hasFragment() && uniqueQueryValue(QStringLiteral("state"), queryItems(url)) == state;
}

// The desktop's browser, told of a browser that gave up as soon as it started.
bool openInBrowser(const QUrl& url, BrowserOpener::Failed failed) {
    // One opener serves both logins. It belongs to the application object and not to a call,
    // because it may have to report a failure after open has returned.
    static DesktopBrowserOpener* const opener =
        new DesktopBrowserOpener(QStringLiteral("xdg-open"), {}, QCoreApplication::instance());
    return opener->open(url, std::move(failed));
}

AccountBrowserLogin::WatchingOpener watching(AccountBrowserLogin::Opener opener) {
    // An empty opener stays empty, so waitForCallback can see that there is none. Wrapped in the
    // lambda it would look usable and throw std::bad_function_call when called.
    if (!opener) {
        return {};
    }
    return
        [opener = std::move(opener)](const QUrl& url, const BrowserOpener::Failed&) { return opener(url); };
}

// Wraps the error without throwing it, so it can be kept in a Result and rethrown inside the
// waiting call.
std::exception_ptr apiError(const QString& code) {
    return std::make_exception_ptr(AccountAPIError(code));
}

}  // namespace

// ---- Address checks ----

QList<AccountQueryItem> queryItems(const QUrl& url) {
    QList<AccountQueryItem> items;
    if (!url.hasQuery()) {
        return items;
    }
    // Split before decoding, so an encoded "&" or "=" stays part of its value.
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QStringView part : QStringView(query).split(QLatin1Char('&'))) {
        // Only the first "=" separates, so "t=x=y" has the value "x=y". The query "a=1%262&b&c="
        // gives "a" with "1&2", "b" with no value and "c" with an empty one.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // The text is still percent-encoded and therefore ASCII, so toLatin1 loses nothing.
        const auto decoded = [](QStringView text) { return QUrl::fromPercentEncoding(text.toLatin1()); };
        if (equals < 0) {
            items.append({decoded(part), std::nullopt});
        } else {
            items.append({decoded(part.left(equals)), decoded(part.mid(equals + 1))});
        }
    }
    return items;
}

std::optional<QString> uniqueQueryValue(const QString& name, const QList<AccountQueryItem>& items) {
    const AccountQueryItem* found = nullptr;
    for (const AccountQueryItem& item : items) {
        if (item.name == name) {
            // Two items with the same value are refused as well: "state=a&state=a" has no unique
            // value.
            if (found != nullptr) {
                return std::nullopt;
            }
            found = &item;
        }
    }
    return found != nullptr ? found->value : std::nullopt;
}

QUrl validatedAuthorizationURL(const AccountAppleChallenge& challenge,
                               const AccountEnvironment& environment) {
    const AccountAPIError refused(QStringLiteral("invalid_apple_challenge"));
    // The optionals are tested first because later operands and the code below dereference them.
    // The authorise methods also rely on this: they read the state after validation without a
    // check of their own. The client identifier must differ from the application's own bundle
    // identifier.
    if (!challenge.authorizationUrl || !challenge.state || !isUrlSafeToken(*challenge.state) ||
        challenge.callbackScheme != QLatin1String(AccountBrowserLogin::kCallbackScheme) ||
        !isUuidText(challenge.challengeId) || !isLowerHex64(challenge.nonce) ||
        !isLifetime(challenge.expiresIn, AccountBrowserLogin::kAppleLongestLifetime) ||
        challenge.clientId == QLatin1String(AccountBrowserLogin::kBundleIdentifier)) {
        throw refused;
    }
    const QUrl& url = *challenge.authorizationUrl;
    // Values are compared after percent-decoding, so the redirect address is matched as plain
    // text. Requiring the challenge's own state here ties the address to the callback that is
    // accepted later.
    if (!isEndpoint(url, AccountBrowserLogin::kAppleAuthorizationHost,
                    AccountBrowserLogin::kAppleAuthorizationPath) ||
        !carriesExactly(url, {{"client_id", challenge.clientId},
                              {"state", *challenge.state},
                              {"nonce", challenge.nonce},
                              {"redirect_uri", serviceCallback(environment, QStringLiteral("apple"))},
                              {"response_type", QStringLiteral("code")},
                              {"response_mode", QStringLiteral("form_post")},
                              {"scope", QStringLiteral("email")}})) {
        throw refused;
    }
    return url;
}

QUrl validatedAuthorizationURL(const AccountGoogleChallenge& challenge,
                               const AccountEnvironment& environment) {
    const AccountAPIError refused(QStringLiteral("invalid_google_challenge"));
    // Differs from the Apple check in its shorter longest lifetime, 300 seconds against 900, and
    // in requiring a client identifier of the provider's form where Apple's refuses one particular
    // value.
    if (!challenge.authorizationUrl || !challenge.state || !isUrlSafeToken(*challenge.state) ||
        challenge.callbackScheme != QLatin1String(AccountBrowserLogin::kCallbackScheme) ||
        !isUuidText(challenge.challengeId) || !isLowerHex64(challenge.nonce) ||
        !isLifetime(challenge.expiresIn, AccountBrowserLogin::kGoogleLongestLifetime) ||
        !isGoogleClientId(challenge.serverClientId)) {
        throw refused;
    }
    const QUrl& url = *challenge.authorizationUrl;
    if (!isEndpoint(url, AccountBrowserLogin::kGoogleAuthorizationHost,
                    AccountBrowserLogin::kGoogleAuthorizationPath) ||
        !carriesExactly(url, {{"client_id", challenge.serverClientId},
                              {"state", *challenge.state},
                              {"nonce", challenge.nonce},
                              {"redirect_uri", serviceCallback(environment, QStringLiteral("google"))},
                              {"response_type", QStringLiteral("code")},
                              {"code_challenge_method", QStringLiteral("S256")}})) {
        throw refused;
    }
    // A form encoder writes the spaces of the scope as "+"; the verifier stays with the service,
    // so only the shape of its challenge can be checked here.
    const QList<AccountQueryItem> items = queryItems(url);
    const std::optional<QString> scope = uniqueQueryValue(QStringLiteral("scope"), items);
    const std::optional<QString> codeChallenge = uniqueQueryValue(QStringLiteral("code_challenge"), items);
    // Both "openid+email+profile" and "openid%20email%20profile" end up as the expected text;
    // another order of the scopes does not. The replacement works on a copy because replace
    // changes the string in place. An S256 challenge is a 32-byte digest, so it has the same
    // 43-character shape as a token.
    if (!scope ||
        QString(*scope).replace(QLatin1Char('+'), QLatin1Char(' ')) !=
            QLatin1String("openid email profile") ||
        !codeChallenge || !isUrlSafeToken(*codeChallenge)) {
        throw refused;
    }
    return url;
}

// ---- The waiting attempt ----

// The one-shot completion of a waiting call: whoever ends the attempt stores the result and
// resumes the call, if it has suspended yet.
struct AccountBrowserLogin::Pending {
    // Stored before the waiter is resumed and moved out by await_resume, so it can be read just
    // once.
    std::optional<Result> result;
    // Does not own the frame. It is null before the call suspends and again once the call has been
    // resumed.
    std::coroutine_handle<> waiter;
};

class AccountBrowserLogin::Awaiter {
public:
    explicit Awaiter(std::shared_ptr<Pending> pending) : pending_(std::move(pending)) {}
    // Leaves the source empty, so that its destructor does not clear the waiter registered through
    // the new one.
    Awaiter(Awaiter&& other) noexcept : pending_(std::move(other.pending_)) {}
    Awaiter& operator=(Awaiter&&) = delete;
    // Matters only when the suspended frame itself is destroyed: nobody may resume it afterwards.
    ~Awaiter() {
        if (pending_) {
            pending_->waiter = nullptr;
        }
    }

    // True when the attempt ended before the await was reached, for example because no browser
    // could be opened; the call then goes on without suspending.
    bool await_ready() const noexcept { return pending_->result.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { pending_->waiter = waiter; }
    // The result is present on both ways in: await_ready has seen it, or finishBrowserAttempt
    // stored it before resuming.
    Result await_resume() { return std::move(*pending_->result); }

private:
    std::shared_ptr<Pending> pending_;
};

AccountBrowserLogin& AccountBrowserLogin::apple() {
    static QPointer<AccountBrowserLogin> instance;
    // The instance is a child of the application object and may be deleted with it. The QPointer
    // then turns null, so a later call makes a new login and does not return a dangling reference.
    if (instance.isNull()) {
        instance = new AccountBrowserLogin(QStringLiteral("apple"), Opener(), DiagnosticsClock::system(),
                                           QCoreApplication::instance());
        // The constructors take only the plain one-argument opener, so the login starts with an
        // empty one and the opener that reports later failures is put in here.
        instance->setOpener(WatchingOpener(openInBrowser));
    }
    return *instance;
}

// A separate instance from Apple's, with its own attempt: a Google sign-in can wait while an Apple
// one does.
AccountBrowserLogin& AccountBrowserLogin::google() {
    static QPointer<AccountBrowserLogin> instance;
    if (instance.isNull()) {
        instance = new AccountBrowserLogin(QStringLiteral("google"), Opener(), DiagnosticsClock::system(),
                                           QCoreApplication::instance());
        instance->setOpener(WatchingOpener(openInBrowser));
    }
    return *instance;
}

AccountBrowserLogin::AccountBrowserLogin(QString flow, Opener opener, QObject* parent)
    : AccountBrowserLogin(std::move(flow), std::move(opener), DiagnosticsClock::system(),
                          AccountEnvironment::current(), parent) {}

AccountBrowserLogin::AccountBrowserLogin(QString flow, Opener opener, std::shared_ptr<DiagnosticsClock> clock,
                                         QObject* parent)
    : AccountBrowserLogin(std::move(flow), std::move(opener), std::move(clock), AccountEnvironment::current(),
                          parent) {}

AccountBrowserLogin::AccountBrowserLogin(QString flow, Opener opener, std::shared_ptr<DiagnosticsClock> clock,
                                         AccountEnvironment environment, QObject* parent)
    : QObject(parent),
      flow_(std::move(flow)),
      opener_(watching(std::move(opener))),
      clock_(std::move(clock)),
      environment_(std::move(environment)) {
    // Tests the member because the parameter has been moved from by now. The other constructors
    // delegate to this one, so the check covers them too.
    if (flow_ != QLatin1String("apple") && flow_ != QLatin1String("google")) {
        throw std::invalid_argument("a browser login is for \"apple\" or \"google\"");
    }
}

void AccountBrowserLogin::setOpener(Opener opener) {
    // Takes effect with the next attempt; one that is already waiting has called its opener.
    opener_ = watching(std::move(opener));
}

AccountBrowserLogin::~AccountBrowserLogin() {
    // The waiting call must not be left suspended for ever: its frame (and its caller's) would
    // never be freed.
    cancel();
}

QString AccountBrowserLogin::expiredCode() const {
    return QStringLiteral("invalid_%1_challenge").arg(flow_);
}

// The challenge is taken by value, so it lives in the coroutine's frame and does not depend on the
// caller's object during the wait.
QCoro::Task<AccountAppleProof> AccountBrowserLogin::authorizeApple(AccountAppleChallenge challenge) {
    if (!isApple()) {
        throw std::logic_error("an Apple challenge handed to the Google login");
    }
    // Has to come before waitForCallback, which overwrites the attempt's members and would leave
    // the first caller waiting with nothing to resume it.
    if (isWaiting()) {
        throw AccountAPIError(expiredCode());
    }
    const QUrl url = validatedAuthorizationURL(challenge, environment_);
    const QString ticket = co_await waitForCallback(url, *challenge.state, challenge.expiresIn);
    co_return AccountAppleProof::fromTicket(ticket);
}

QCoro::Task<AccountGoogleProof> AccountBrowserLogin::authorizeGoogle(AccountGoogleChallenge challenge) {
    if (isApple()) {
        throw std::logic_error("a Google challenge handed to the Apple login");
    }
    // Reports the same code as an expired or malformed challenge, so callers cannot tell a busy
    // login from those by the code.
    if (isWaiting()) {
        throw AccountAPIError(expiredCode());
    }
    const QUrl url = validatedAuthorizationURL(challenge, environment_);
    const QString ticket = co_await waitForCallback(url, *challenge.state, challenge.expiresIn);
    co_return AccountGoogleProof{AccountGoogleProof::Kind::Ticket, ticket};
}

QCoro::Task<QString> AccountBrowserLogin::waitForCallback(QUrl authorizationUrl, QString state,
                                                          double lifetime) {
    // Copied into the frame now, because the flow cannot be read from the object after the wait.
    const bool apple = isApple();
    const QUuid attempt = QUuid::createUuid();
    // Shared between the object and this frame, so the result outlives the object when its
    // destructor ends the attempt.
    const auto pending = std::make_shared<Pending>();
    // Set before the opener is called, so that a callback arriving during that call already finds
    // the attempt and its state.
    browserPending_ = pending;
    browserAttempt_ = attempt;
    browserState_ = state;
    // A browser that gives up after starting ends this attempt only: a later one has another id.
    const QPointer<AccountBrowserLogin> watcher(this);
    const bool opened =
        opener_ && opener_(authorizationUrl, [watcher, attempt] {
            if (!watcher.isNull()) {
                watcher->finishBrowserAttempt(apiError(QStringLiteral("browser_unavailable")), attempt);
            }
        });
    // The opener may already have ended the attempt (a callback delivered at once).
    if (browserPending_ == pending) {
        if (opened) {
            const QPointer<AccountBrowserLogin> self(this);
            // The lifetime is counted from the moment the browser has opened, not from when the
            // challenge was received. The timer is held in a member, which finishBrowserAttempt
            // resets.
            browserTimeout_ = clock_->schedule(lifetime, [self, attempt, code = expiredCode()] {
                if (!self.isNull()) {
                    self->finishBrowserAttempt(apiError(code), attempt);
                }
            });
        } else {
            // Nothing is suspended yet, so this only stores the error; the await below finds it
            // ready and the error is rethrown at once.
            finishBrowserAttempt(apiError(QStringLiteral("browser_unavailable")), attempt);
        }
    }
    // From here on this object may be gone: only the frame's own values are used.
    const Result result = co_await Awaiter(pending);
    if (const auto* error = std::get_if<std::exception_ptr>(&result)) {
        std::rethrow_exception(*error);
    }
    // The stored result is the whole address, so the ticket is extracted here, with the state kept
    // in the frame since the member has been cleared.
    co_return ticketFrom(apple, std::get<QUrl>(result), state);
}

bool AccountBrowserLogin::handleCallbackURL(const QUrl& url) {
    // An address that does not match changes nothing, so a stray or forged callback without the
    // right state cannot end the attempt.
    if (!browserAttempt_ || !browserState_ || !isCallbackFor(flow_, url, *browserState_)) {
        return false;
    }
    // Copied, because finishBrowserAttempt takes the identifier by reference and resets the member
    // it would otherwise refer to.
    const QUuid attempt = *browserAttempt_;
    Result result = url;
    try {
        // Called for its exceptions; the returned ticket is dropped. An address that reports an
        // error or has a malformed ticket turns the result into that exception, and a good one
        // stays an address for waitForCallback to read.
        callbackTicket(url, *browserState_);
    } catch (...) {
        result = std::current_exception();
    }
    finishBrowserAttempt(std::move(result), attempt);
    // The resumed code may have destroyed this object, so no member is used after the attempt is
    // finished. The answer is true even when the callback carried an error, since the address was
    // this attempt's.
    return true;
}

void AccountBrowserLogin::finishBrowserAttempt(Result result, const QUuid& attempt) {
    // Lets the first ending win: a late time-out or browser failure carries an identifier that no
    // longer matches.
    if (browserAttempt_ != attempt || !browserPending_) {
        return;
    }
    // Everything is cleared before the call resumes, so whatever the resumed code does next
    // (including a new attempt, or destroying this object) finds nothing left of this one.
    const std::shared_ptr<Pending> pending = std::exchange(browserPending_, nullptr);
    browserAttempt_.reset();
    browserState_.reset();
    browserTimeout_.reset();
    // Stored before the resume because await_resume reads it without checking.
    pending->result = std::move(result);
    // The handle is cleared first so the frame cannot be resumed twice. It is null when the call
    // has not suspended yet, and await_ready then picks up the result. The resume runs the
    // caller's continuation inside this function, before it returns.
    if (const std::coroutine_handle<> waiter = std::exchange(pending->waiter, nullptr)) {
        waiter.resume();
    }
}

void AccountBrowserLogin::cancel() {
    // The identifier is copied for the same reason as in handleCallbackURL. The waiting call sees
    // a CancellationError and not an API error, so callers can tell giving up from failing.
    if (browserAttempt_) {
        const QUuid attempt = *browserAttempt_;
        finishBrowserAttempt(std::make_exception_ptr(CancellationError()), attempt);
    }
}

QString AccountBrowserLogin::callbackTicket(const QUrl& url, const QString& expectedState) const {
    return ticketFrom(isApple(), url, expectedState);
}

// Static, with the flow passed in, because waitForCallback calls it when the object may no longer
// exist.
QString AccountBrowserLogin::ticketFrom(bool apple, const QUrl& url, const QString& expectedState) {
    const QString flow = apple ? QStringLiteral("apple") : QStringLiteral("google");
    const QString expired = QStringLiteral("invalid_%1_challenge").arg(flow);
    if (!isCallbackFor(flow, url, expectedState)) {
        throw AccountAPIError(expired);
    }
    const QList<AccountQueryItem> items = queryItems(url);
    // A reported failure wins over a ticket that came with it.
    const bool reportsError = std::any_of(items.begin(), items.end(), [](const AccountQueryItem& item) {
        return item.name == QLatin1String("error");
    });
    if (reportsError) {
        const std::optional<QString> error = uniqueQueryValue(QStringLiteral("error"), items);
        // For Apple, "apple_cancelled" becomes a cancellation, while "verified_email_required" and
        // "invalid_apple_challenge" are passed on as they are. Anything else, a repeated error
        // included, becomes "apple_unavailable", so arbitrary text from the address does not reach
        // the caller as a code. Google's own "invalid_google_challenge" is not passed on and
        // becomes "google_unavailable".
        if (error == flow + QStringLiteral("_cancelled")) {
            throw CancellationError();
        }
        if (error == QLatin1String("verified_email_required") || (apple && error == expired)) {
            throw AccountAPIError(*error);
        }
        throw AccountAPIError(flow + QStringLiteral("_unavailable"));
    }
    const std::optional<QString> ticket = uniqueQueryValue(QStringLiteral("ticket"), items);
    // A missing, repeated or valueless ticket is treated like one of the wrong shape.
    if (!ticket || !isUrlSafeToken(*ticket)) {
        throw AccountAPIError(expired);
    }
    return *ticket;
}

}  // namespace brimvale
