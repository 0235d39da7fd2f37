/*
 * Gives the saved request records their equality, their derived texts and their JSON form.
 * Equality goes through one canonical text comparison and covers the fields of every protocol,
 * whatever the kind. Writing puts out every field, and reading first resets the record to its
 * defaults and then overwrites what the JSON supplies, so missing keys need no handling of their
 * own. Nested records have a reader each, run by a helper that adds the member's name to errors. A
 * new field has to be added to the equality, the writer and the reader here, and to the matching
 * hash.
 */
#include "apidebugger/engine/model/api_request.h"

#include "apidebugger/engine/model/api_text.h"
#include "core/json_error.h"
#include "core/json_reader.h"

#include <algorithm>

namespace brimvale {

namespace {

// The four-iterator form of std::equal also compares the lengths, so a list never equals its own
// beginning. Order counts: the same rows in another order are unequal.
template <typename T>
bool requestListsEqual(const std::vector<T>& a, const std::vector<T>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The == of QStringList would compare code units, so the elements are compared by apiTextEqual to
// treat them like the single texts.
bool requestTextListsEqual(const QStringList& a, const QStringList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), apiTextEqual);
}

// Reads an optional member into `field`; absent or null keeps the default.
template <typename T>
void readRequestMember(const nlohmann::json& json, std::string_view key, T& field) {
    // The field is assigned only once the whole value has been read, so a value of the wrong type
    // throws and leaves the field as it was.
    if (auto value = json::optional<T>(json, key)) {
        field = std::move(*value);
    }
}

// Unknown enumeration text keeps the field's default; a non-string value is an error.
template <typename E>
void readRequestEnum(const nlohmann::json& json, std::string_view key, E& field, E fallback) {
    // The fallback replaces whatever the field held, so callers pass the same value as the
    // member's initializer in the header. The two must be changed together, or an unknown text and
    // a missing key would give different results.
    if (auto text = json::optional<QString>(json, key)) {
        field = apiEnumFromRaw<E>(*text).value_or(fallback);
    }
}

// Without an id in the JSON the record keeps the random one from its initializer, so reading the
// same text twice gives two different ids.
void readRequestId(const nlohmann::json& json, QUuid& id) {
    if (const nlohmann::json* member = json::optionalMember(json, "id")) {
        id = readApiUuid(*member, "id");
    }
}

// Starting from array() makes an empty list come out as [], since a default json value would stay
// null. Each row is converted by its to_json.
nlohmann::json rowsJson(const std::vector<ApiKeyValue>& rows) {
    nlohmann::json array = nlohmann::json::array();
    for (const ApiKeyValue& row : rows) {
        array.push_back(row);
    }
    return array;
}

nlohmann::json textListJson(const QStringList& texts) {
    nlohmann::json array = nlohmann::json::array();
    for (const QString& text : texts) {
        array.push_back(text);
    }
    return array;
}

// The texts are read into a vector first, so one element of the wrong type, as in [1], fails the
// read before the field is touched.
void readTextList(const nlohmann::json& json, std::string_view key, QStringList& field) {
    if (auto texts = json::optional<std::vector<QString>>(json, key)) {
        field = QStringList(texts->begin(), texts->end());
    }
}

}  // namespace

// The plain comparison comes first and spares identical texts the two normalizations. Letter case
// still counts, and so do compatibility forms: the single character U+FB01 does not equal the two
// letters "fi", because NFC leaves it alone.
bool apiTextEqual(const QString& a, const QString& b) {
    return a == b || a.normalized(QString::NormalizationForm_C) ==
                         b.normalized(QString::NormalizationForm_C);
}

// QUuid writes lower-case digits, so the stored form needs the conversion.
QString apiUuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUuid readApiUuid(const nlohmann::json& value, std::string_view path) {
    const QString text = json::read<QString>(value, path);
    // fromString gives the null id for text it cannot parse, which looks the same as a properly
    // written nil id. The comparison of the text tells the two apart, so nil is accepted and
    // garbage is not.
    const QUuid id = QUuid::fromString(text);
    const bool nil = text == QStringLiteral("00000000-0000-0000-0000-000000000000");
    // The length check turns away forms that QUuid itself would parse, such as the 38 characters
    // of an id in braces.
    if (text.size() != 36 || (id.isNull() && !nil)) {
        throw json::JsonError(std::string(path), QStringLiteral("must be an identifier."));
    }
    return id;
}

// The row gets a random id and is enabled, both from the member initializers.
ApiKeyValue ApiKeyValue::make(QString key, QString value, bool isFile) {
    ApiKeyValue row;
    row.key = std::move(key);
    row.value = std::move(value);
    row.isFile = isFile;
    return row;
}

// The id takes part, so two rows made separately from the same key and value are unequal, while a
// copy equals its source.
bool ApiKeyValue::operator==(const ApiKeyValue& other) const {
    return id == other.id && apiTextEqual(key, other.key) && apiTextEqual(value, other.value) &&
           enabled == other.enabled && isFile == other.isFile;
}

// Both row lists and the raw text are compared whatever the mode, so an edit to a part not in use
// still makes the bodies differ.
bool ApiBody::operator==(const ApiBody& other) const {
    return mode == other.mode && rawFormat == other.rawFormat && apiTextEqual(raw, other.raw) &&
           requestListsEqual(urlEncoded, other.urlEncoded) &&
           requestListsEqual(multipart, other.multipart) &&
           apiTextEqual(binaryPath, other.binaryPath);
}

bool ApiAuth::operator==(const ApiAuth& other) const {
    return kind == other.kind && apiTextEqual(token, other.token) &&
           apiTextEqual(username, other.username) && apiTextEqual(password, other.password) &&
           apiTextEqual(apiKeyName, other.apiKeyName) &&
           apiTextEqual(apiKeyValue, other.apiKeyValue) && apiKeyPlacement == other.apiKeyPlacement;
}

bool ApiGraphQLFields::operator==(const ApiGraphQLFields& other) const {
    return apiTextEqual(query, other.query) && apiTextEqual(variables, other.variables) &&
           apiTextEqual(operationName, other.operationName);
}

// The order of the proto files and of the import paths counts.
bool ApiGrpcFields::operator==(const ApiGrpcFields& other) const {
    return apiTextEqual(method, other.method) && apiTextEqual(message, other.message) &&
           security == other.security && source == other.source &&
           requestTextListsEqual(protoFiles, other.protoFiles) &&
           requestTextListsEqual(importPaths, other.importPaths) &&
           emitDefaults == other.emitDefaults;
}

bool ApiWebSocketFields::operator==(const ApiWebSocketFields& other) const {
    return apiTextEqual(subprotocols, other.subprotocols) && apiTextEqual(message, other.message) &&
           messageFormat == other.messageFormat;
}

// The method is chosen once, from the kind given here. Assigning another kind later leaves it as
// it is, which is why effectiveMethod() looks at the kind again.
ApiRequest ApiRequest::make(ApiProtocolKind kind) {
    ApiRequest request;
    request.kind = kind;
    request.method = kind == ApiProtocolKind::graphQL ? QStringLiteral("POST") : QStringLiteral("GET");
    return request;
}

QString ApiRequest::effectiveMethod() const {
    if (kind == ApiProtocolKind::graphQL) {
        return QStringLiteral("POST");
    }
    // Only spaces and tabs are trimmed here: " \tpatch " gives "PATCH", but "get\n" keeps its line
    // break and gives "GET\n".
    const QString trimmed = apiTrimBlanks(method).toUpper();
    return trimmed.isEmpty() ? QStringLiteral("GET") : trimmed;
}

// Tries the name, then the method of a gRPC request, then the last piece of the URL, and ends with
// a fixed title.
QString ApiRequest::displayName() const {
    // trimmed() removes line breaks too, so " Users \n" becomes "Users", and a name of nothing but
    // whitespace counts as missing.
    const QString trimmedName = name.trimmed();
    if (!trimmedName.isEmpty()) {
        return trimmedName;
    }
    // The method is tested and returned untrimmed, so one made of two spaces becomes the title as
    // it stands.
    if (kind == ApiProtocolKind::grpc && !grpc.method.isEmpty()) {
        return grpc.method;
    }
    qsizetype cut = url.size();
    for (const QChar mark : {u'?', u'#'}) {
        const qsizetype at = url.indexOf(mark);
        if (at >= 0) {
            cut = std::min(cut, at);
        }
    }
    QString base = url.left(cut);
    base.replace(QStringLiteral("://"), QStringLiteral("/"));
    // Skipping empty parts lets a trailing slash pass: "https/api.test/v1/items/" ends in "items".
    // A URL of "/" leaves no pieces at all.
    const QStringList pieces = base.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("Untitled Request") : pieces.last();
}

// Has to cover the same fields as the hash, since equal requests must hash alike. The options use
// their defaulted comparison, in which timeouts of 0.0 and -0.0 are equal.
bool ApiRequest::operator==(const ApiRequest& other) const {
    return id == other.id && apiTextEqual(name, other.name) && kind == other.kind &&
           apiTextEqual(method, other.method) && apiTextEqual(url, other.url) &&
           requestListsEqual(params, other.params) && requestListsEqual(headers, other.headers) &&
           body == other.body && auth == other.auth && options == other.options &&
           graphQL == other.graphQL && grpc == other.grpc && webSocket == other.webSocket;
}

ApiEnvironment ApiEnvironment::named(QString name) {
    ApiEnvironment environment;
    environment.name = std::move(name);
    return environment;
}

// As with requests, the id counts: two environments of the same name made separately are unequal.
bool ApiEnvironment::operator==(const ApiEnvironment& other) const {
    return id == other.id && apiTextEqual(name, other.name) &&
           requestListsEqual(variables, other.variables);
}

// Texts are written as typed, not normalized; the canonical form serves comparison only.
void to_json(nlohmann::json& json, const ApiKeyValue& row) {
    json = nlohmann::json{{"id", apiUuidText(row.id)},
                          {"key", row.key},
                          {"value", row.value},
                          {"enabled", row.enabled},
                          {"isFile", row.isFile}};
}

// The object check comes before the reset, so a value that is no object leaves the row untouched.
// After the reset nothing of the old row survives, and an error in a later member leaves the row
// partly read.
void from_json(const nlohmann::json& json, ApiKeyValue& row) {
    json::requireObject(json, "");
    row = ApiKeyValue{};
    readRequestId(json, row.id);
    readRequestMember(json, "key", row.key);
    readRequestMember(json, "value", row.value);
    readRequestMember(json, "enabled", row.enabled);
    readRequestMember(json, "isFile", row.isFile);
}

void to_json(nlohmann::json& json, const ApiRequest& request) {
    const ApiBody& body = request.body;
    const ApiAuth& auth = request.auth;
    const ApiGrpcFields& grpc = request.grpc;
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, and
    // this builds the nested records too. Fields of the protocols not in use are written as well,
    // so that a request read back equals the one written.
    json = nlohmann::json{
        {"id", apiUuidText(request.id)},
        {"name", request.name},
        {"kind", apiRawValue(request.kind)},
        {"method", request.method},
        {"url", request.url},
        {"params", rowsJson(request.params)},
        {"headers", rowsJson(request.headers)},
        {"body",
         {{"mode", apiRawValue(body.mode)},
          {"rawFormat", apiRawValue(body.rawFormat)},
          {"raw", body.raw},
          {"urlEncoded", rowsJson(body.urlEncoded)},
          {"multipart", rowsJson(body.multipart)},
          {"binaryPath", body.binaryPath}}},
        {"auth",
         {{"kind", apiRawValue(auth.kind)},
          {"token", auth.token},
          {"username", auth.username},
          {"password", auth.password},
          {"apiKeyName", auth.apiKeyName},
          {"apiKeyValue", auth.apiKeyValue},
          {"apiKeyPlacement", apiRawValue(auth.apiKeyPlacement)}}},
        {"options",
         {{"timeout", request.options.timeout},
          {"followRedirects", request.options.followRedirects},
          {"allowInsecureTLS", request.options.allowInsecureTLS}}},
        {"graphQL",
         {{"query", request.graphQL.query},
          {"variables", request.graphQL.variables},
          {"operationName", request.graphQL.operationName}}},
        {"grpc",
         {{"method", grpc.method},
          {"message", grpc.message},
          {"security", apiRawValue(grpc.security)},
          {"source", apiRawValue(grpc.source)},
          {"protoFiles", textListJson(grpc.protoFiles)},
          {"importPaths", textListJson(grpc.importPaths)},
          {"emitDefaults", grpc.emitDefaults}}},
        {"webSocket",
         {{"subprotocols", request.webSocket.subprotocols},
          {"message", request.webSocket.message},
          {"messageFormat", apiRawValue(request.webSocket.messageFormat)}}}};
}

namespace {

// Like the other nested readers, it fills the record in place and reports errors by names inside
// that record; readNested() adds the outer name.
void readBody(const nlohmann::json& json, ApiBody& body) {
    json::requireObject(json, "");
    readRequestEnum(json, "mode", body.mode, ApiBodyMode::none);
    readRequestEnum(json, "rawFormat", body.rawFormat, ApiRawFormat::json);
    readRequestMember(json, "raw", body.raw);
    readRequestMember(json, "urlEncoded", body.urlEncoded);
    readRequestMember(json, "multipart", body.multipart);
    readRequestMember(json, "binaryPath", body.binaryPath);
}

void readAuth(const nlohmann::json& json, ApiAuth& auth) {
    json::requireObject(json, "");
    readRequestEnum(json, "kind", auth.kind, ApiAuthKind::none);
    readRequestMember(json, "token", auth.token);
    readRequestMember(json, "username", auth.username);
    readRequestMember(json, "password", auth.password);
    // A missing key keeps the default header name, but an empty text replaces it.
    readRequestMember(json, "apiKeyName", auth.apiKeyName);
    readRequestMember(json, "apiKeyValue", auth.apiKeyValue);
    readRequestEnum(json, "apiKeyPlacement", auth.apiKeyPlacement, ApiKeyPlacement::header);
}

void readOptions(const nlohmann::json& json, ApiRequestOptions& options) {
    json::requireObject(json, "");
    // Zero and negative numbers pass unchanged, while a number written as text, such as "30", is
    // an error.
    readRequestMember(json, "timeout", options.timeout);
    readRequestMember(json, "followRedirects", options.followRedirects);
    readRequestMember(json, "allowInsecureTLS", options.allowInsecureTLS);
}

void readGraphQL(const nlohmann::json& json, ApiGraphQLFields& fields) {
    json::requireObject(json, "");
    readRequestMember(json, "query", fields.query);
    readRequestMember(json, "variables", fields.variables);
    readRequestMember(json, "operationName", fields.operationName);
}

void readGrpc(const nlohmann::json& json, ApiGrpcFields& fields) {
    json::requireObject(json, "");
    readRequestMember(json, "method", fields.method);
    // An empty text is taken as it is; the default "{}" stays only when the key is missing or
    // null.
    readRequestMember(json, "message", fields.message);
    readRequestEnum(json, "security", fields.security, ApiGrpcSecurity::plaintext);
    readRequestEnum(json, "source", fields.source, ApiGrpcSource::reflection);
    readTextList(json, "protoFiles", fields.protoFiles);
    readTextList(json, "importPaths", fields.importPaths);
    readRequestMember(json, "emitDefaults", fields.emitDefaults);
}

void readWebSocket(const nlohmann::json& json, ApiWebSocketFields& fields) {
    json::requireObject(json, "");
    readRequestMember(json, "subprotocols", fields.subprotocols);
    readRequestMember(json, "message", fields.message);
    readRequestEnum(json, "messageFormat", fields.messageFormat, ApiMessageFormat::text);
}

// A nested record: absent or null keeps its defaults; errors name the member.
template <typename T>
void readNested(const nlohmann::json& json, std::string_view key, T& field,
                void (*reader)(const nlohmann::json&, T&)) {
    const nlohmann::json* member = json::optionalMember(json, key);
    if (member == nullptr) {
        return;
    }
    try {
        // The reader works directly on the request's member, so keys missing inside the object
        // keep the defaults that from_json() has just set.
        reader(*member, field);
    } catch (const json::JsonError& error) {
        throw error.within(key);
    }
}

}  // namespace

// Starting from make() gives a new id, the method GET and every default, so the calls below only
// need to overwrite what is present.
void from_json(const nlohmann::json& json, ApiRequest& request) {
    json::requireObject(json, "");
    request = ApiRequest::make(ApiProtocolKind::http);
    readRequestId(json, request.id);
    readRequestMember(json, "name", request.name);
    // Reading the kind does not touch the method: JSON with kind "graphQL" and no method keeps
    // "GET", and effectiveMethod() still answers "POST".
    readRequestEnum(json, "kind", request.kind, ApiProtocolKind::http);
    readRequestMember(json, "method", request.method);
    readRequestMember(json, "url", request.url);
    readRequestMember(json, "params", request.params);
    readRequestMember(json, "headers", request.headers);
    readNested(json, "body", request.body, &readBody);
    readNested(json, "auth", request.auth, &readAuth);
    readNested(json, "options", request.options, &readOptions);
    readNested(json, "graphQL", request.graphQL, &readGraphQL);
    readNested(json, "grpc", request.grpc, &readGrpc);
    readNested(json, "webSocket", request.webSocket, &readWebSocket);
}

void to_json(nlohmann::json& json, const ApiEnvironment& environment) {
    json = nlohmann::json{{"id", apiUuidText(environment.id)},
                          {"name", environment.name},
                          {"variables", rowsJson(environment.variables)}};
}

// A missing id is replaced by a new one and missing variables leave the list empty, whatever the
// environment held before.
void from_json(const nlohmann::json& json, ApiEnvironment& environment) {
    json::requireObject(json, "");
    environment = ApiEnvironment{};
    readRequestId(json, environment.id);
    readRequestMember(json, "name", environment.name);
    readRequestMember(json, "variables", environment.variables);
}

}  // namespace brimvale
