#pragma once

#include "link/wire/opaque_wire_payload.h"

namespace brimvale {

// GitWire: the Git request, reply or credential prompt of "git" messages. Carried as a JSON object until its
// feature defines the record.
using GitWire = OpaqueWirePayload<struct GitWireTag>;

}  // namespace brimvale
