/*
 * Decides which code a connection uses, and keeps the remembered code in step with the chosen
 * computer by passing each change through readSavedCode.
 */
#include "sharing/input/ui/input_sharing_peer_selection.h"

#include "sharing/input/protocol/input_sharing_code.h"

#include <QCoreApplication>

#include <exception>

namespace brimvale {

QString InputSharingPeerSelection::effectiveCode() const {
    if (!typedCode.isEmpty()) {
        return typedCode;
    }
    return savedCode.value_or(QString());
}

bool InputSharingPeerSelection::canConnect(bool permissionsGranted) const {
    return id.has_value() && permissionsGranted && InputSharingCode::parse(effectiveCode()).has_value();
}

const char* InputSharingPeerSelection::buttonTitle() const {
    return typedCode.isEmpty() && savedCode ? QT_TRANSLATE_NOOP("Localizable", "Connect")
                                            : QT_TRANSLATE_NOOP("Localizable", "Pair");
}

void InputSharingPeerSelection::select(std::optional<QUuid> peer, const ReadCode& read) {
    // Choosing the same computer again reads nothing; a retry has to call readSavedCode.
    if (peer == id) {
        return;
    }
    if (id) {
        typedCode.clear();
    }
    id = peer;
    readSavedCode(read);
}

void InputSharingPeerSelection::readSavedCode(const ReadCode& read) {
    // Both results are cleared before the read, so a failure or an empty choice can't leave
    // another computer's code behind.
    savedCode.reset();
    couldNotReadCode = false;
    if (!id) {
        return;
    }
    try {
        savedCode = read(*id);
    } catch (const std::exception&) {
        couldNotReadCode = true;
    }
}

}  // namespace brimvale
