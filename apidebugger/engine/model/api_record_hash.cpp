/*
 * Gives the request, environment, history and header types hash functions, so they can be keys in
 * Qt's hash containers. Each overload folds its fields into the seed one by one, through small
 * helpers for texts, numbers, enumerations, lists and optional values. Values that compare equal
 * must hash alike, so a field added here must also take part in the type's equality. Calls written
 * ::qHash reach Qt's own functions, which the overloads of this namespace would otherwise hide for
 * plain numbers.
 */
#include "apidebugger/engine/model/api_record_hash.h"

#include <QHashFunctions>

#include <optional>

namespace brimvale {
namespace {

// Order matters: a field's hash is folded into everything before it.
std::size_t fold(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Normalising first makes a precomposed letter and the same letter with a combining accent hash
// alike. Such texts are still unequal as QString, which costs a collision and nothing more.
std::size_t textHash(const QString& text, std::size_t seed) {
    return fold(seed, ::qHash(text.normalized(QString::NormalizationForm_C)));
}

std::size_t numberHash(double value, std::size_t seed) {
    // 0.0 and -0.0 are equal, so they must hash alike.
    return fold(seed, ::qHash(value == 0 ? 0.0 : value));
}

template <typename E>
std::size_t enumHash(E value, std::size_t seed) {
    // Hashes the raw value text, so the result follows the case name and not its position. The
    // value must be a real case, as it indexes the list of names.
    return textHash(apiRawValue(value), seed);
}

template <typename List>
std::size_t listHash(const List& list, std::size_t seed) {
    // The size goes in first to mark where a list ends: one row in params and none in headers
    // folds 1, row, 0, while the reverse folds 0, 1, row.
    seed = fold(seed, static_cast<std::size_t>(list.size()));
    for (const auto& element : list) {
        // Each element is hashed from seed 0 and then folded, so its place in the list counts
        // through fold.
        seed = fold(seed, qHash(element, 0));
    }
    return seed;
}

std::size_t textListHash(const QStringList& list, std::size_t seed) {
    seed = fold(seed, static_cast<std::size_t>(list.size()));
    for (const QString& text : list) {
        seed = textHash(text, seed);
    }
    return seed;
}

template <typename T, typename Hash>
std::size_t optionalHash(const std::optional<T>& value, std::size_t seed, Hash hash) {
    // The presence mark keeps an absent value apart from a present zero: the first folds 0 and
    // stops, the second folds 1 and then the hash of zero.
    seed = fold(seed, value.has_value() ? 1 : 0);
    return value ? hash(*value, seed) : seed;
}

}  // namespace

// The id is part of the hash, so two rows with the same key and value but different ids are
// different keys.
std::size_t qHash(const ApiKeyValue& row, std::size_t seed) {
    seed = fold(seed, ::qHash(row.id));
    seed = textHash(row.key, seed);
    seed = textHash(row.value, seed);
    seed = fold(seed, row.enabled ? 1 : 0);
    return fold(seed, row.isFile ? 1 : 0);
}

std::size_t qHash(const ApiBody& body, std::size_t seed) {
    seed = enumHash(body.mode, seed);
    seed = enumHash(body.rawFormat, seed);
    seed = textHash(body.raw, seed);
    seed = listHash(body.urlEncoded, seed);
    seed = listHash(body.multipart, seed);
    return textHash(body.binaryPath, seed);
}

std::size_t qHash(const ApiAuth& auth, std::size_t seed) {
    seed = enumHash(auth.kind, seed);
    seed = textHash(auth.token, seed);
    seed = textHash(auth.username, seed);
    seed = textHash(auth.password, seed);
    seed = textHash(auth.apiKeyName, seed);
    seed = textHash(auth.apiKeyValue, seed);
    return enumHash(auth.apiKeyPlacement, seed);
}

std::size_t qHash(const ApiRequestOptions& options, std::size_t seed) {
    seed = numberHash(options.timeout, seed);
    seed = fold(seed, options.followRedirects ? 1 : 0);
    return fold(seed, options.allowInsecureTLS ? 1 : 0);
}

std::size_t qHash(const ApiGraphQLFields& fields, std::size_t seed) {
    seed = textHash(fields.query, seed);
    seed = textHash(fields.variables, seed);
    return textHash(fields.operationName, seed);
}

std::size_t qHash(const ApiGrpcFields& fields, std::size_t seed) {
    seed = textHash(fields.method, seed);
    seed = textHash(fields.message, seed);
    seed = enumHash(fields.security, seed);
    seed = enumHash(fields.source, seed);
    // Both lists fold their sizes, so moving a path from protoFiles to importPaths changes the
    // sequence that is hashed.
    seed = textListHash(fields.protoFiles, seed);
    seed = textListHash(fields.importPaths, seed);
    return fold(seed, fields.emitDefaults ? 1 : 0);
}

std::size_t qHash(const ApiWebSocketFields& fields, std::size_t seed) {
    seed = textHash(fields.subprotocols, seed);
    seed = textHash(fields.message, seed);
    return enumHash(fields.messageFormat, seed);
}

std::size_t qHash(const ApiRequest& request, std::size_t seed) {
    seed = fold(seed, ::qHash(request.id));
    seed = textHash(request.name, seed);
    seed = enumHash(request.kind, seed);
    seed = textHash(request.method, seed);
    seed = textHash(request.url, seed);
    seed = listHash(request.params, seed);
    seed = listHash(request.headers, seed);
    // Nested records start from seed 0 and enter as one value each. The overloads for them stand
    // above this one.
    seed = fold(seed, qHash(request.body, 0));
    seed = fold(seed, qHash(request.auth, 0));
    seed = fold(seed, qHash(request.options, 0));
    seed = fold(seed, qHash(request.graphQL, 0));
    seed = fold(seed, qHash(request.grpc, 0));
    return fold(seed, qHash(request.webSocket, 0));
}

std::size_t qHash(const ApiEnvironment& environment, std::size_t seed) {
    seed = fold(seed, ::qHash(environment.id));
    seed = textHash(environment.name, seed);
    return listHash(environment.variables, seed);
}

// An invalid date has no instant to hash and goes in as 0; a valid one goes in as milliseconds
// since the epoch.
std::size_t qHash(const ApiHistoryEntry& entry, std::size_t seed) {
    seed = fold(seed, ::qHash(entry.id));
    // Equal dates are the same instant, whatever their time zones say.
    seed = fold(seed, entry.date.isValid() ? ::qHash(entry.date.toMSecsSinceEpoch()) : 0);
    seed = fold(seed, qHash(entry.request, 0));
    seed = optionalHash(entry.statusCode, seed, [](int code, std::size_t s) { return fold(s, ::qHash(code)); });
    seed = textHash(entry.summary, seed);
    seed = fold(seed, entry.succeeded ? 1 : 0);
    // numberHash already takes a value and a seed, so it fits as it is, and a duration of -0.0
    // hashes like 0.0.
    seed = optionalHash(entry.duration, seed, numberHash);
    seed = optionalHash(entry.bytes, seed, [](qint64 count, std::size_t s) { return fold(s, ::qHash(count)); });
    return fold(seed, entry.omittedLargeFields ? 1 : 0);
}

// Uses the name as written, matching operator== and not id(): "Accept" and "accept" share an id
// for equal values but are different keys here.
std::size_t qHash(const ApiHeader& header, std::size_t seed) {
    seed = textHash(header.name, seed);
    return textHash(header.value, seed);
}

}  // namespace brimvale
