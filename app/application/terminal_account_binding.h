#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

class TerminalWorkspace;

// Keeps the terminal workspace bound to the signed-in account. A sign-out unbinds at once; a
// sign-in binds a moment later, after reading the account again, so a sign-in undone in the
// same turn of the event loop never binds.
class TerminalAccountBinding : public QObject {
    Q_OBJECT

public:
    TerminalAccountBinding(TerminalWorkspace& workspace, std::function<bool()> isSignedIn,
                           std::function<std::optional<QString>()> userID, QObject* parent = nullptr);

    // One value of the account's sign-in state; a value equal to the last one is dropped.
    void deliver(bool signedIn);

private:
    void bindCurrentUser();

    TerminalWorkspace& workspace_;
    std::function<bool()> isSignedIn_;
    std::function<std::optional<QString>()> userID_;
    std::optional<bool> last_;
};

}  // namespace brimvale
