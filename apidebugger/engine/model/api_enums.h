#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The enumerations of a saved request. Each is stored as its raw value text, which is the case
// name itself; the order of the cases is the order of the lists below.
enum class ApiProtocolKind { http, graphQL, grpc, webSocket };
enum class ApiBodyMode { none, raw, urlEncoded, multipart, binary };
enum class ApiRawFormat { json, text, xml, html, javascript };
enum class ApiAuthKind { none, bearer, basic, apiKey };
enum class ApiKeyPlacement { header, query };
enum class ApiGrpcSource { reflection, protoFiles };
enum class ApiGrpcSecurity { plaintext, tls, insecureTLS };
enum class ApiMessageFormat { text, json, hex, base64 };

// The raw values of one enumeration, in case order.
template <typename E>
const QStringList& apiRawValues();

template <typename E>
QString apiRawValue(E value) {
    return apiRawValues<E>().at(static_cast<int>(value));
}

// Exact match: letter case matters and nothing is trimmed.
template <typename E>
std::optional<E> apiEnumFromRaw(const QString& raw) {
    const int index = apiRawValues<E>().indexOf(raw);
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<E>(index);
}

template <>
const QStringList& apiRawValues<ApiProtocolKind>();
template <>
const QStringList& apiRawValues<ApiBodyMode>();
template <>
const QStringList& apiRawValues<ApiRawFormat>();
template <>
const QStringList& apiRawValues<ApiAuthKind>();
template <>
const QStringList& apiRawValues<ApiKeyPlacement>();
template <>
const QStringList& apiRawValues<ApiGrpcSource>();
template <>
const QStringList& apiRawValues<ApiGrpcSecurity>();
template <>
const QStringList& apiRawValues<ApiMessageFormat>();

}  // namespace brimvale
