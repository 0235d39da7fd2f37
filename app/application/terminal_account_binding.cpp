#include "app/application/terminal_account_binding.h"

#include "app/lifetime/terminal_workspace.h"

#include <QTimer>

namespace brimvale {

TerminalAccountBinding::TerminalAccountBinding(TerminalWorkspace& workspace,
                                               std::function<bool()> isSignedIn,
                                               std::function<std::optional<QString>()> userID,
                                               QObject* parent)
    : QObject(parent),
      workspace_(workspace),
      isSignedIn_(std::move(isSignedIn)),
      userID_(std::move(userID)) {}

void TerminalAccountBinding::deliver(bool signedIn) {
    if (last_ == signedIn) {
        return;
    }
    last_ = signedIn;
    if (!signedIn) {
        workspace_.setOwner(std::nullopt);
        return;
    }
    QTimer::singleShot(0, this, &TerminalAccountBinding::bindCurrentUser);
}

void TerminalAccountBinding::bindCurrentUser() {
    if (isSignedIn_()) {
        workspace_.setOwner(userID_());
    } else {
        workspace_.setOwner(std::nullopt);
    }
}

}  // namespace brimvale
