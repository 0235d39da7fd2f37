#pragma once

#include "apidebugger/engine/model/api_request.h"
#include "foundation/theme/adaptive_color.h"

#include <QString>

namespace brimvale {

// The colour of an HTTP method wherever the debugger shows one: GET green, POST yellow, PUT blue,
// PATCH purple, DELETE red (any letter case), anything else muted.
AdaptiveColor apiMethodColor(const QString& method);
// The colour of an HTTP status: 2xx green, 3xx blue, 4xx yellow, 500 and above red, below 200
// muted.
AdaptiveColor apiStatusColor(int status);

// The short word a list marks a request with, and its colour: the method of an HTTP request,
// "GQL", "gRPC" or "WS" for the other protocols.
struct ApiRequestTagText {
    QString text;
    AdaptiveColor color;
};
ApiRequestTagText apiRequestTagText(const ApiRequest& request);

}  // namespace brimvale
