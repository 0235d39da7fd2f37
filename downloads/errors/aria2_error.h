#pragma once

#include "core/error.h"

namespace brimvale {

// A failure of the aria2 daemon or of talking to it: its JSON-RPC error, a reply that is not
// JSON-RPC, a daemon that does not answer. The message is the sentence users see as the detail.
class Aria2Error : public Error {
public:
    using Error::Error;
};

}  // namespace brimvale
