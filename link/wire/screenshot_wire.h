#pragma once

#include "link/wire/opaque_wire_payload.h"

namespace brimvale {

// ScreenshotWire: the screenshot-paste payload of "screenshot" messages (op, id, size, offset, data, hash,
// status, text). Carried as a JSON object until its feature defines the record.
using ScreenshotWire = OpaqueWirePayload<struct ScreenshotWireTag>;

}  // namespace brimvale
