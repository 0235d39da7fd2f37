#pragma once

#include "link/wire/opaque_wire_payload.h"

namespace brimvale {

// FileWire: the file-transfer payload of "file" messages (op, id, path, name, size, offset, data,
// hash, entries, cursor, nextCursor, error, batchID, directory, totalSize, destination, names,
// deletion). Carried as a JSON object until its feature defines the record.
using FileWire = OpaqueWirePayload<struct FileWireTag>;

}  // namespace brimvale
