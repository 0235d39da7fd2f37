/*
 * Supplies the text lists behind apiRawValue and apiEnumFromRaw, which convert by position alone:
 * ApiBodyMode::urlEncoded has value 2 and so becomes entry 2, "urlEncoded". A case added, moved or
 * removed in an enumeration needs the same change at the same place in its list. Each list is
 * built on first use and lives until the program ends, so the returned references stay valid.
 */
#include "apidebugger/engine/model/api_enums.h"

namespace brimvale {

template <>
const QStringList& apiRawValues<ApiProtocolKind>() {
    static const QStringList values{"http", "graphQL", "grpc", "webSocket"};
    return values;
}

template <>
const QStringList& apiRawValues<ApiBodyMode>() {
    static const QStringList values{"none", "raw", "urlEncoded", "multipart", "binary"};
    return values;
}

template <>
const QStringList& apiRawValues<ApiRawFormat>() {
    static const QStringList values{"json", "text", "xml", "html", "javascript"};
    return values;
}

template <>
const QStringList& apiRawValues<ApiAuthKind>() {
    static const QStringList values{"none", "bearer", "basic", "apiKey"};
    return values;
}

template <>
const QStringList& apiRawValues<ApiKeyPlacement>() {
    static const QStringList values{"header", "query"};
    return values;
}

template <>
const QStringList& apiRawValues<ApiGrpcSource>() {
    static const QStringList values{"reflection", "protoFiles"};
    return values;
}

template <>
const QStringList& apiRawValues<ApiGrpcSecurity>() {
    static const QStringList values{"plaintext", "tls", "insecureTLS"};
    return values;
}

template <>
const QStringList& apiRawValues<ApiMessageFormat>() {
    static const QStringList values{"text", "json", "hex", "base64"};
    return values;
}

}  // namespace brimvale
