#pragma once

// The presentation state of the remote app streams lives with the remote session screens.
#include "remote/client/screens/workspace_presentation.h"
