#pragma once

#include <QObject>

#include <memory>

namespace brimvale {

class AccountSession;
class DisplayRelayModel;
class LoginSessionSource;

// Makes the display relay model on first use and keeps it for the life of its owner. The model
// follows the account: while someone is signed in it watches screen changes and wake-ups; on
// sign-out it stops watching and any custom-code sheet closes.
class DisplayRelayHolder : public QObject {
    Q_OBJECT

public:
    explicit DisplayRelayHolder(QObject* parent = nullptr);
    ~DisplayRelayHolder() override;

    DisplayRelayModel& model(AccountSession& account);

private:
    std::unique_ptr<LoginSessionSource> session_;
    std::unique_ptr<DisplayRelayModel> model_;
};

}  // namespace brimvale
