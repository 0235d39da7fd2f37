/*
 * Decides when to ask the service for a release, whether that release is newer, and when the user
 * may be offered it. The timer and check() both enter runCheck(), which picks a fresh or cached
 * release and passes it to evaluate(), where packages are either removed or prepared for an offer;
 * install() takes its own path through runInstall(). The flags checking_, installing_ and offered_
 * keep these paths apart. Three settings per environment and platform, "release", "checked" and
 * "prompted", carry the state across launches. The coroutines hold a QPointer, and after a wait
 * they return to the main thread and test it before touching the service.
 */
#include "app/updates/app_update_service.h"

#include "app/updates/update_installer.h"
#include "core/error.h"
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "core/launch.h"
#include "core/user_defaults.h"
#include "platform/dispatch/main_thread.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <exception>
#include <utility>

namespace brimvale {

Q_LOGGING_CATEGORY(lcUpdates, "brimvale.Updates")

namespace {

constexpr qint64 kRetryAfterMilliseconds = 60'000;

// Rethrowing is the only way to get the type back out of an exception_ptr. The pointer must not be
// null, because std::rethrow_exception requires a real exception.
void logFailure(const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        qCWarning(lcUpdates).noquote() << what << failure.what();
    } catch (...) {
        qCWarning(lcUpdates).noquote() << what << "unknown failure";
    }
}

// Read once, when shared() builds the service, so an application version set after that is not
// seen.
QString installedVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.0") : version;
}

}  // namespace

AppUpdateService& AppUpdateService::shared() {
    static AppUpdateService* service = [] {
        Dependencies dependencies;
        dependencies.defaults = &UserDefaults::standard();
        dependencies.api = AccountAPI(AccountEnvironment::current());
        dependencies.installed = installedVersion();
        dependencies.now = [] { return QDateTime::currentDateTime(); };
        dependencies.timeZone = [] { return QTimeZone::systemTimeZone(); };
        // A plain QCoreApplication has no application state, hence the cast first. When this gives
        // false the package is still prepared, but evaluate() makes no offer.
        dependencies.canPresent = [] {
            return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
                   QGuiApplication::applicationState() == Qt::ApplicationActive;
        };
        dependencies.preparePackage = [](AppRelease release, QString environment) {
            return UpdateInstaller::prepare(std::move(release), std::move(environment));
        };
        dependencies.removePackages = [](QString environment) {
            return UpdateInstaller::removePackages(std::move(environment));
        };
        dependencies.installPackage = [](QString package, AppRelease release) {
            return UpdateInstaller::install(std::move(package), std::move(release));
        };
        // Lives as long as the application object; nothing outlives it that could call it.
        return new AppUpdateService(std::move(dependencies), QCoreApplication::instance());
    }();
    return *service;
}

AppUpdateService::AppUpdateService(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {}

AppUpdateService::~AppUpdateService() = default;

// Month and day are not padded, so stamps can be compared for equality but do not sort. 13:30 UTC
// on 5 March 2026 in a zone ten hours ahead is 23:30 and gives "2026-3-5"; forty minutes later it
// gives "2026-3-6".
QString AppUpdateService::dayStamp(const QDateTime& now, const QTimeZone& zone) {
    const QDate date = now.toTimeZone(zone).date();
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

// Environment and platform are part of the key, so a day already checked in one environment does
// not silence the check in another.
QString AppUpdateService::settingsKey(const QString& suffix) const {
    return QStringLiteral("appUpdates.") + dependencies_.api.environment().name + QLatin1Char('.') +
           updatePlatformComponent() + QLatin1Char('.') + suffix;
}

// The notes are appended and not passed through arg(), so a "%1" in them stays as written.
QString AppUpdateService::offerMessage(const AppRelease& release) {
    QString message = QStringLiteral("Version ") + release.latestVersion +
                      QStringLiteral(" is available.\n\n") + release.releaseNotes;
    if (release.platform == updatePlatform()) {
        message += QStringLiteral(
            "\n\nThe installer is ready. Updating will close Brimvale and end current connections.");
    }
    return message;
}

// Handlers are tried in order, so an Error supplies its message() before the general what() is
// considered. The pointer must not be null.
QString AppUpdateService::failureText(std::exception_ptr error) {
    QString description;
    try {
        std::rethrow_exception(error);
    } catch (const Error& failure) {
        description = failure.message();
    } catch (const std::exception& failure) {
        description = QString::fromUtf8(failure.what());
    } catch (...) {
        description = QStringLiteral("An unknown error occurred.");
    }
    return QStringLiteral("Could not start the update. ") + description +
           QStringLiteral(" The downloaded installer has been kept for the next attempt.");
}

void AppUpdateService::dismissOffer() {
    setOffered(std::nullopt);
}

void AppUpdateService::clearFailure() {
    setFailure(std::nullopt);
}

// The value is stored before the signal goes out, so a directly connected slot reads the new
// state. Setting an equal value emits nothing; dismissing twice signals once. The two setters
// below follow the same rule.
void AppUpdateService::setOffered(std::optional<AppRelease> release) {
    if (offered_ == release) {
        return;
    }
    offered_ = std::move(release);
    Q_EMIT offeredChanged();
}

void AppUpdateService::setInstalling(bool value) {
    if (installing_ == value) {
        return;
    }
    installing_ = value;
    Q_EMIT installingChanged();
}

void AppUpdateService::setFailure(std::optional<QString> text) {
    if (failure_ == text) {
        return;
    }
    failure_ = std::move(text);
    Q_EMIT failureChanged();
}

void AppUpdateService::start() {
    // The timer doubles as the mark that the loop runs, so a second call does nothing.
    if (timer_ != nullptr) {
        return;
    }
    timer_ = new QTimer(this);
    // Single shot, because runLoopTurn() restarts it after each check. A repeating timer would
    // count from the start of a check instead.
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::CoarseTimer);
    timer_->setInterval(dependencies_.loopInterval);
    connect(timer_, &QTimer::timeout, this, [this] {
        launch(runLoopTurn(QPointer<AppUpdateService>(this)),
               [](std::exception_ptr error) { logFailure("Update loop failed:", error); });
    });
    launch(runLoopTurn(QPointer<AppUpdateService>(this)),
           [](std::exception_ptr error) { logFailure("Update loop failed:", error); });
}

// Static with a QPointer, so the service may be destroyed while a check waits; the turn then ends
// without touching the timer.
QCoro::Task<> AppUpdateService::runLoopTurn(QPointer<AppUpdateService> self) {
    co_await runCheck(self);
    co_await onMain();
    if (self && self->timer_ != nullptr) {
        // The next turn counts from the end of this check, never overlapping it.
        self->timer_->start();
    }
}

QCoro::Task<> AppUpdateService::check() {
    return runCheck(QPointer<AppUpdateService>(this));
}

std::optional<AppRelease> AppUpdateService::cachedRelease() const {
    const QString key = settingsKey(QStringLiteral("release"));
    if (!dependencies_.defaults->contains(key)) {
        return std::nullopt;
    }
    // A damaged entry counts as no cached release. It stays in the settings until a usable answer
    // from the service overwrites or removes it.
    try {
        return AppRelease::fromCacheJson(json::parse(dependencies_.defaults->dataValue(key)));
    } catch (const json::JsonError& error) {
        qCInfo(lcUpdates).noquote() << "The cached release does not read:" << error.what();
        return std::nullopt;
    }
}

namespace {

QList<AccountQueryItem> updateQuery() {
    return {AccountQueryItem{QStringLiteral("platform"), updatePlatform()},
            AccountQueryItem{QStringLiteral("arch"), updateArchitecture()}};
}

// The release of the reply's "data"; none when the service has none for this platform.
std::optional<AppRelease> releaseOf(const nlohmann::json& document) {
    const nlohmann::json& data = json::requireObject(json::requiredMember(document, "data"), "data");
    const nlohmann::json* release = json::optionalMember(data, "release");
    if (release == nullptr) {
        return std::nullopt;
    }
    return AppRelease::fromServiceJson(*release);
}

}  // namespace

// nullopt: the request failed. A value: the service's answer, which may be "no release".
QCoro::Task<std::optional<std::optional<AppRelease>>> AppUpdateService::requestRelease() const {
    // Copied into the coroutine's frame, so nothing after the wait reads the service, which may be
    // gone by then.
    const AccountAPI api = dependencies_.api;
    std::optional<std::optional<AppRelease>> answer;
    try {
        const nlohmann::json document = co_await api.requestDocument(
            QStringLiteral("v1/app-updates"), std::nullopt, std::nullopt, updateQuery(), true, {});
        // Reading the reply happens inside the try, so a standard exception from a malformed
        // document counts as a failed request and leaves the outer optional empty.
        answer.emplace(releaseOf(document));
    } catch (const std::exception& error) {
        qCInfo(lcUpdates).noquote() << "The update check failed:" << error.what();
    }
    co_return answer;
}

QCoro::Task<> AppUpdateService::runCheck(QPointer<AppUpdateService> self) {
    // No wait lies between this test and setting checking_, so two checks on the main thread
    // cannot both pass. From here on, each path that ends with the service alive must clear
    // checking_, or later checks would return at once.
    if (!self || self->checking_ || self->installing_ || self->offered_) {
        co_return;
    }
    self->checking_ = true;
    const Dependencies& dependencies = self->dependencies_;
    const QDateTime now = dependencies.now();
    const QString today = dayStamp(now, dependencies.timeZone());
    std::optional<AppRelease> cached = self->cachedRelease();

    // The day's answer is already stored, yet the cached release is still evaluated: an offer held
    // back earlier, with the application in the background or the package not ready, gets another
    // chance.
    if (dependencies.defaults->stringValue(self->settingsKey(QStringLiteral("checked"))) == today) {
        co_await evaluate(self, std::move(cached), today);
        co_return;
    }
    // Kept in memory only, so a relaunch may ask at once. After 59 seconds, 59000 is below 60000
    // and the cache is used; after 60 seconds the service is asked again.
    if (self->lastAttempt_ && self->lastAttempt_->msecsTo(now) < kRetryAfterMilliseconds) {
        co_await evaluate(self, std::move(cached), today);
        co_return;
    }
    // Set before the request, so a failed attempt starts the waiting time too.
    self->lastAttempt_ = now;
    const auto answer = co_await self->requestRelease();
    co_await onMain();
    if (!self) {
        co_return;
    }
    // The day is not marked as checked, so a later turn asks again; meanwhile the cached release
    // can still be offered.
    if (!answer) {
        co_await evaluate(self, std::move(cached), today);
        co_return;
    }
    const std::optional<AppRelease>& release = *answer;
    // Returns before anything is written: the cached release, the packages and the "checked" stamp
    // stay as they were.
    if (release && (release->platform != updatePlatform() || !release->isValid())) {
        qCInfo(lcUpdates) << "The service offered a release this build cannot use; ignored.";
        self->checking_ = false;
        co_return;
    }
    UserDefaults& defaults = *self->dependencies_.defaults;
    if (release) {
        defaults.setData(self->settingsKey(QStringLiteral("release")), json::dump(release->toCacheJson()));
    } else {
        defaults.remove(self->settingsKey(QStringLiteral("release")));
    }
    // This stamp makes later checks rely on the cache, so it follows the write or removal of the
    // release it vouches for.
    defaults.setString(self->settingsKey(QStringLiteral("checked")), today);
    co_await evaluate(self, release, today);
}

QCoro::Task<> AppUpdateService::evaluate(QPointer<AppUpdateService> self, std::optional<AppRelease> candidate,
                                         QString today) {
    const auto offeredVersion = candidate ? parseVersion(candidate->latestVersion) : std::nullopt;
    const auto installedVersion = parseVersion(self->dependencies_.installed);
    // A version that does not parse, on either side, counts as not newer, so nothing is offered
    // and the packages are removed.
    const bool newer = candidate && candidate->isValid() && offeredVersion && installedVersion &&
                       *offeredVersion > *installedVersion;
    const QString environment = self->dependencies_.api.environment().name;
    if (!newer) {
        try {
            co_await self->dependencies_.removePackages(environment);
        } catch (const std::exception& error) {
            qCInfo(lcUpdates).noquote() << "Old packages could not be removed:" << error.what();
        }
        co_await onMain();
        if (self) {
            self->checking_ = false;
        }
        co_return;
    }
    const QString promptedKey = self->settingsKey(QStringLiteral("prompted"));
    // Tested before preparing, so a day that has had its prompt does not prepare the package
    // again.
    if (self->dependencies_.defaults->stringValue(promptedKey) == today) {
        self->checking_ = false;
        co_return;
    }
    // A flag carries the result out of the try, because co_await is not allowed inside a catch
    // handler and the switch to the main thread must follow in both cases.
    bool prepared = false;
    try {
        co_await self->dependencies_.preparePackage(*candidate, environment);
        prepared = true;
    } catch (const std::exception& error) {
        qCInfo(lcUpdates).noquote() << "The update package is not ready:" << error.what();
    }
    co_await onMain();
    if (!self) {
        co_return;
    }
    // "prompted" is not written here, so the next turn on the same day may still make the offer.
    if (!prepared || !self->dependencies_.canPresent()) {
        self->checking_ = false;
        co_return;
    }
    // Another process of this user may have offered it meanwhile.
    self->dependencies_.defaults->reload();
    if (self->dependencies_.defaults->stringValue(promptedKey) == today) {
        self->checking_ = false;
        co_return;
    }
    // Stamped before the offer is published, so the day counts as used however the offer ends.
    self->dependencies_.defaults->setString(promptedKey, today);
    self->setOffered(std::move(candidate));
    self->checking_ = false;
}

void AppUpdateService::install(const AppRelease& release) {
    setOffered(std::nullopt);
    // Set before the coroutine is launched, so checks are refused for as long as the install runs.
    setInstalling(true);
    launch(runInstall(QPointer<AppUpdateService>(this), release),
           [](std::exception_ptr error) { logFailure("Update install failed:", error); });
}

QCoro::Task<> AppUpdateService::runInstall(QPointer<AppUpdateService> self, AppRelease release) {
    // A full copy, because the service may be destroyed during the waits while the installer
    // functions are still needed.
    const Dependencies dependencies = self->dependencies_;
    std::exception_ptr failure;
    try {
        const QString package =
            co_await dependencies.preparePackage(release, dependencies.api.environment().name);
        co_await onMain();
        co_await dependencies.installPackage(package, release);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await onMain();
    if (!self) {
        co_return;
    }
    if (failure) {
        logFailure("The update could not start:", failure);
        // Published before installing_ is cleared, so whoever reacts to the end of the install
        // already finds the reason.
        self->setFailure(failureText(failure));
    }
    self->setInstalling(false);
}

}  // namespace brimvale
