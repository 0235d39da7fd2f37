#include "link/wire/tolm_error.h"
