#include "platform/http/http_transfer.h"

namespace brimvale {

HttpTransferError::HttpTransferError(Kind kind, int code, QString description)
    : Error(std::move(description)), kind_(kind), code_(code) {}

}  // namespace brimvale
