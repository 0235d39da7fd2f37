#pragma once

// The icon view moved to the shared controls; this keeps older includes building until they
// name the new place.
#include "foundation/controls/tolm_icon.h"
