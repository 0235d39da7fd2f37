#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace brimvale {

// What the utilities need of the signed-in account: whether someone is signed in and the owner
// identifier that gates the capture history and every capture. The application hands in the
// account session behind it; tests hand in FakeUtilitiesAccount. Main thread.
class UtilitiesAccount : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSignedIn() const = 0;
    // The signed-in user's identifier; none while signed out or without a record.
    virtual std::optional<QString> ownerID() const = 0;

Q_SIGNALS:
    void isSignedInChanged(bool signedIn);
};

class FakeUtilitiesAccount : public UtilitiesAccount {
    Q_OBJECT

public:
    using UtilitiesAccount::UtilitiesAccount;

    bool isSignedIn() const override { return owner_.has_value(); }
    std::optional<QString> ownerID() const override { return owner_; }

    // Signs in as `owner`, or out with none; the signal follows only a change of the flag.
    void setOwner(std::optional<QString> owner) {
        const bool was = isSignedIn();
        owner_ = std::move(owner);
        if (was != isSignedIn()) {
            Q_EMIT isSignedInChanged(isSignedIn());
        }
    }

private:
    std::optional<QString> owner_;
};

}  // namespace brimvale
