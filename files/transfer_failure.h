#pragma once

#include "core/error.h"

#include <QString>

namespace brimvale {

// A failure of one transfer step, said twice: to the user of this computer and to the peer.
// File-system sentences name this computer's paths (a staging folder, a hidden part file), which
// stay here: the peer reads which device failed for which item, and the system's reason.
struct TransferFailure {
    QString local;
    QString forPeer;

    // `item`: the name of the file or folder the step was for, as both sides show it (may be
    // empty); `writing`: whether the step was storing what arrived rather than reading a source.
    static TransferFailure of(const Error& error, const QString& item, bool writing);
};

}  // namespace brimvale
