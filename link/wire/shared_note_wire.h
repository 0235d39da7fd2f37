#pragma once

#include "link/wire/opaque_wire_payload.h"

namespace brimvale {

// SharedNoteWire: the shared-text payload of "sharedNote" messages (op, id, clock, author, savedAt, size,
// hash, offset, data, revision, error, mode). Carried as a JSON object until its feature defines the record.
using SharedNoteWire = OpaqueWirePayload<struct SharedNoteWireTag>;

}  // namespace brimvale
