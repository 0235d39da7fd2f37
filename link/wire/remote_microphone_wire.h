#pragma once

#include "link/wire/opaque_wire_payload.h"

namespace brimvale {

// RemoteMicrophoneWire: the remote-microphone payload of "microphone" messages (op, id, needed, text).
// Carried as a JSON object until its feature defines the record.
using RemoteMicrophoneWire = OpaqueWirePayload<struct RemoteMicrophoneWireTag>;

}  // namespace brimvale
