#pragma once

#include "foundation/secure_storage/secure_data_store.h"

#include <QString>

#include <functional>
#include <memory>

namespace brimvale {

// The items of one secret store, each reached by its name. Owners that touch several items, or
// make items beside their own, take one of these instead of a single store.
using SecureItems = std::function<std::unique_ptr<SecureDataStore>(const QString& name)>;

// The items of the credentials service, kept as records of the credential vault.
SecureItems credentialItems();

}  // namespace brimvale
