#pragma once

#include "apidebugger/engine/model/api_request.h"

#include <QString>

namespace brimvale {

// A request's title in the app language: its display name, with the fallback for a request
// without name, method or path translated.
QString apiRequestTitle(const ApiRequest& request);

}  // namespace brimvale
