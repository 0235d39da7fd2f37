#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace brimvale {

// Checks a user's login password, as the privacy screen does before it uncovers the displays.
// check() blocks: call it on a worker thread. The password is never stored or logged; the
// caller wipes its copy afterwards.
class PasswordCheck {
public:
    virtual ~PasswordCheck() = default;
    // True only when the system accepts the password and the account may log in now. A failed
    // conversation or any other error counts as a wrong password.
    virtual bool check(const QString& user, const QByteArray& password) = 0;
};

// The check through PAM, with the service "brimvale-unlock" (packaging/pam/brimvale-unlock,
// which includes common-auth, so the system's rules, faillock among them, apply unchanged).
class PamPasswordCheck : public PasswordCheck {
public:
    static inline const QString kService = QStringLiteral("brimvale-unlock");

    // `configurationFolder`: where the service file is read from instead of /etc/pam.d (tests).
    explicit PamPasswordCheck(QString service = kService, std::optional<QString> configurationFolder = std::nullopt);

    bool check(const QString& user, const QByteArray& password) override;

private:
    QString service_;
    std::optional<QString> folder_;
};

// The waits between unlock attempts: none for the first five failures, then 60 seconds before
// each further check, doubling with every failure, until one succeeds. Main thread.
class UnlockBackoff {
public:
    static constexpr int kFreeFailures = 5;
    static constexpr std::chrono::seconds kFirstWait{60};
    static constexpr std::chrono::seconds kLongestWait{std::chrono::hours(24)};

    // How long the next check must wait after the last failure.
    std::chrono::seconds waitBeforeNextCheck() const;
    void recordFailure() { ++failures_; }
    void recordSuccess() { failures_ = 0; }
    int failures() const { return failures_; }

private:
    int failures_ = 0;
};

}  // namespace brimvale
