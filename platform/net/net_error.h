#pragma once

#include "core/error.h"

namespace brimvale {

// A listener or connection that could not be set up (the port is taken, the address is not
// local). The message names the cause for logs and for the owner to show.
class NetError : public Error {
public:
    explicit NetError(QString message) : Error(std::move(message)) {}
};

}  // namespace brimvale
