#pragma once

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace brimvale {

// The pairing form's state on the controlling computer: the computer chosen, what the user typed
// and the code remembered for that computer, which is never put in the field: it stands behind
// it ("Saved pairing code") and is used while nothing is typed. A plain value; the screen holds
// one and resets it when the session stops browsing.
struct InputSharingPeerSelection {
    std::optional<QUuid> id;
    QString typedCode;
    std::optional<QString> savedCode;
    // The remembered code could not be read (the keyring refused): the form says so and offers
    // to try again.
    bool couldNotReadCode = false;

    // The remembered code of a computer, or none; throws when the store cannot be read.
    using ReadCode = std::function<std::optional<QString>(const QUuid& peer)>;

    // What a connection uses: the typed code, else the remembered one.
    QString effectiveCode() const;
    // A computer is chosen, the code to use parses and nothing the session needs is missing.
    bool canConnect(bool permissionsGranted) const;
    // "Connect" for a remembered code with nothing typed, else "Pair" (keys of the string tables).
    const char* buttonTitle() const;

    // Chooses `peer` (none clears it): what was typed for another computer goes, a first choice
    // keeps it; the remembered code of the new one is read.
    void select(std::optional<QUuid> peer, const ReadCode& read);
    // Reads the remembered code of the chosen computer again (after the store was retried).
    void readSavedCode(const ReadCode& read);
};

}  // namespace brimvale
