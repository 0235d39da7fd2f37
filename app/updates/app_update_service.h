#pragma once

#include "account/api/account_api.h"
#include "app/updates/app_release.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QTimer;

namespace brimvale {

class UserDefaults;

// "brimvale.Updates": checks, downloads and installs; addresses and versions, never contents.
Q_DECLARE_LOGGING_CATEGORY(lcUpdates)

// Asks the service at most once per successful day whether a newer release exists, has its
// package downloaded and verified, and only then offers it, at most once a local day. Lives on
// the main thread; the prompt shows what it publishes.
class AppUpdateService : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        UserDefaults* defaults = nullptr;
        AccountAPI api;
        // The running version; "0.0" when unknown.
        QString installed;
        std::function<QDateTime()> now;
        // The zone whose midnight starts a new day.
        std::function<QTimeZone()> timeZone;
        // Whether an offer may be shown now (the application is in front).
        std::function<bool()> canPresent;
        // The path of a verified package for a release and environment name.
        std::function<QCoro::Task<QString>(AppRelease, QString)> preparePackage;
        // Deletes the downloaded packages of an environment.
        std::function<QCoro::Task<>(QString)> removePackages;
        // Installs a prepared package; on success the application has been asked to quit.
        std::function<QCoro::Task<>(QString, AppRelease)> installPackage;
        std::chrono::milliseconds loopInterval = std::chrono::seconds(900);
    };

    // The one instance, made on first use with the standard settings, the current environment's
    // client and the live installer.
    static AppUpdateService& shared();

    explicit AppUpdateService(Dependencies dependencies, QObject* parent = nullptr);
    ~AppUpdateService() override;

    const std::optional<AppRelease>& offered() const { return offered_; }
    const std::optional<QString>& failure() const { return failure_; }
    bool installing() const { return installing_; }
    bool isLoopRunning() const { return timer_ != nullptr; }

    // Dismissing the offer by any means.
    void dismissOffer();
    void clearFailure();

    // Starts the periodic check unless it runs already: a check now, then one each interval
    // after the previous one ended.
    void start();
    // One check; returns at once while another check, an offer or an install is under way.
    QCoro::Task<> check();
    // "Update now": prepares the package again (finding the verified one) and installs it.
    void install(const AppRelease& release);

    // "2026-3-5": the local date of `now` in `zone`.
    static QString dayStamp(const QDateTime& now, const QTimeZone& zone);
    // "appUpdates.<environment>.linux-<arch>.<suffix>".
    QString settingsKey(const QString& suffix) const;
    // The text of the failure alert for an error thrown by preparing or installing.
    static QString failureText(std::exception_ptr error);
    // The text of the offer alert.
    static QString offerMessage(const AppRelease& release);

Q_SIGNALS:
    void offeredChanged();
    void failureChanged();
    void installingChanged();

private:
    static QCoro::Task<> runCheck(QPointer<AppUpdateService> self);
    static QCoro::Task<> evaluate(QPointer<AppUpdateService> self, std::optional<AppRelease> candidate,
                                  QString today);
    static QCoro::Task<> runInstall(QPointer<AppUpdateService> self, AppRelease release);
    static QCoro::Task<> runLoopTurn(QPointer<AppUpdateService> self);
    QCoro::Task<std::optional<std::optional<AppRelease>>> requestRelease() const;
    std::optional<AppRelease> cachedRelease() const;
    void setOffered(std::optional<AppRelease> release);
    void setInstalling(bool value);
    void setFailure(std::optional<QString> text);

    Dependencies dependencies_;
    std::optional<AppRelease> offered_;
    std::optional<QString> failure_;
    bool installing_ = false;
    bool checking_ = false;
    std::optional<QDateTime> lastAttempt_;
    QTimer* timer_ = nullptr;
};

}  // namespace brimvale
