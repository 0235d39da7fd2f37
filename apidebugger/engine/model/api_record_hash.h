#pragma once

#include "apidebugger/engine/model/api_header.h"
#include "apidebugger/engine/model/api_history.h"
#include "apidebugger/engine/model/api_request.h"

#include <cstddef>

namespace brimvale {

// Hashes that agree with the records' equality: every field in declaration order, texts in
// their canonical (NFC) form so that canonically equivalent texts hash alike, enumerations by
// their stored text, lists by their length and then each element. Found by QHash and QSet.
std::size_t qHash(const ApiKeyValue& row, std::size_t seed = 0);
std::size_t qHash(const ApiBody& body, std::size_t seed = 0);
std::size_t qHash(const ApiAuth& auth, std::size_t seed = 0);
std::size_t qHash(const ApiRequestOptions& options, std::size_t seed = 0);
std::size_t qHash(const ApiGraphQLFields& fields, std::size_t seed = 0);
std::size_t qHash(const ApiGrpcFields& fields, std::size_t seed = 0);
std::size_t qHash(const ApiWebSocketFields& fields, std::size_t seed = 0);
std::size_t qHash(const ApiRequest& request, std::size_t seed = 0);
std::size_t qHash(const ApiEnvironment& environment, std::size_t seed = 0);
std::size_t qHash(const ApiHistoryEntry& entry, std::size_t seed = 0);
std::size_t qHash(const ApiHeader& header, std::size_t seed = 0);

}  // namespace brimvale

// For std::unordered_set and std::unordered_map.
template <>
struct std::hash<brimvale::ApiRequest> {
    std::size_t operator()(const brimvale::ApiRequest& request) const { return brimvale::qHash(request); }
};
template <>
struct std::hash<brimvale::ApiEnvironment> {
    std::size_t operator()(const brimvale::ApiEnvironment& environment) const { return brimvale::qHash(environment); }
};
template <>
struct std::hash<brimvale::ApiHistoryEntry> {
    std::size_t operator()(const brimvale::ApiHistoryEntry& entry) const { return brimvale::qHash(entry); }
};
