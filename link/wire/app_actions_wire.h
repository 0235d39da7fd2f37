#pragma once

#include "link/wire/opaque_wire_payload.h"

namespace brimvale {

// AppActionsWire: the assistant-app actions payload of "appActions" messages (op, id, revision, actions,
// actionID, status, includeApprovals). Carried as a JSON object until its feature defines the record.
using AppActionsWire = OpaqueWirePayload<struct AppActionsWireTag>;

}  // namespace brimvale
