/*
 * Turns GraphQL response bodies into plain values: the root fields of an introspection result, and
 * the rows of an "errors" array. Both parsers read JSON through helpers such as memberOfKind()
 * that answer nullptr or nullopt for a member that is missing or of the wrong kind, so odd parts
 * are left out instead of failing the whole read. A body without a data.__schema object makes
 * parseSchema() throw, while parseResponseErrors() returns no rows for a body it cannot read. Some
 * helpers return pointers into the parsed document, which therefore has to outlive them.
 */
#include "apidebugger/engine/http/graphql_schema.h"

#include "core/json.h"
#include "core/json_error.h"

#include <QStringList>

namespace brimvale::ApiGraphQL {

namespace {

// The kind must match exactly: a member holding JSON null counts as missing, just as one of
// another type does.
const nlohmann::json* memberOfKind(const nlohmann::json& object, const char* key, nlohmann::json::value_t kind) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    if (found == object.end() || found->type() != kind) {
        return nullptr;
    }
    return &*found;
}

std::optional<QString> textMember(const nlohmann::json& object, const char* key) {
    if (const auto* value = memberOfKind(object, key, nlohmann::json::value_t::string)) {
        return QString::fromStdString(value->get<std::string>());
    }
    return std::nullopt;
}

// A list whose elements are all objects; nullptr otherwise.
const nlohmann::json* objectList(const nlohmann::json& object, const char* key) {
    const auto* list = memberOfKind(object, key, nlohmann::json::value_t::array);
    if (list == nullptr) {
        return nullptr;
    }
    // One element of another kind rejects the whole list, so callers can treat each element as an
    // object without checking.
    for (const auto& element : *list) {
        if (!element.is_object()) {
            return nullptr;
        }
    }
    return list;
}

// Recurses from the outside in: NON_NULL around LIST around NON_NULL around String gives
// "[String!]!". The introspection query asks for five levels of ofType, so a deeper type shows "?"
// where the next level was not requested.
QString typeReferenceText(const nlohmann::json* value) {
    if (value == nullptr || !value->is_object()) {
        return QStringLiteral("?");
    }
    const auto kind = textMember(*value, "kind");
    const auto found = value->find("ofType");
    const nlohmann::json* inner = found == value->end() ? nullptr : &*found;
    if (kind == QLatin1String("NON_NULL")) {
        return typeReferenceText(inner) + u'!';
    }
    if (kind == QLatin1String("LIST")) {
        return u'[' + typeReferenceText(inner) + u']';
    }
    return textMember(*value, "name").value_or(QStringLiteral("?"));
}

const nlohmann::json* memberOrNull(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<Field> makeField(const nlohmann::json& object) {
    const auto name = textMember(object, "name");
    if (!name) {
        return std::nullopt;
    }
    QStringList items;
    if (const auto* args = objectList(object, "args")) {
        for (const auto& argument : *args) {
            // A nameless argument is dropped, while a named one without a usable type stays, as in
            // "tags(n: ?)".
            if (const auto argumentName = textMember(argument, "name")) {
                items.push_back(*argumentName + QStringLiteral(": ") + typeReferenceText(memberOrNull(argument, "type")));
            }
        }
    }
    Field field;
    field.name = *name;
    field.signature = *name + (items.isEmpty() ? QString() : u'(' + items.join(QStringLiteral(", ")) + u')') +
                      QStringLiteral(": ") + typeReferenceText(memberOrNull(object, "type"));
    if (const auto description = textMember(object, "description")) {
        const QString trimmed = description->trimmed();
        if (!trimmed.isEmpty()) {
            field.description = trimmed;
        }
    }
    return field;
}

std::optional<QString> rootTypeName(const nlohmann::json& schema, const char* key) {
    if (const auto* root = memberOfKind(schema, key, nlohmann::json::value_t::object)) {
        return textMember(*root, "name");
    }
    return std::nullopt;
}

std::vector<Field> rootFields(const nlohmann::json* types, const std::optional<QString>& rootName) {
    std::vector<Field> fields;
    // Without this check a missing root name would equal the missing name of a nameless type and
    // take that type's fields.
    if (!rootName || types == nullptr) {
        return fields;
    }
    for (const auto& type : *types) {
        if (textMember(type, "name") != rootName) {
            continue;
        }
        if (const auto* list = objectList(type, "fields")) {
            for (const auto& element : *list) {
                if (auto field = makeField(element)) {
                    fields.push_back(std::move(*field));
                }
            }
        }
        // Only the first type of that name is read, even if it has no usable fields.
        break;
    }
    return fields;
}

QString textualForm(const nlohmann::json& value) {
    // Strings come out without their quotes; everything else is written as JSON, so path element 0
    // gives "0".
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromUtf8(json::dump(value));
}

}  // namespace

SchemaError::SchemaError()
    : Error(QStringLiteral(
          QT_TRANSLATE_NOOP("Localizable", "The response is not a GraphQL introspection result."))) {}

const QString& introspectionQuery() {
    // Built once on the first call and shared afterwards, so the returned reference stays valid. A
    // test pins its length and line count, so a change of the text needs a change there too.
    static const QString query = QStringLiteral(
        "query IntrospectionQuery {\n"
        "  __schema {\n"
        "    queryType { name }\n"
        "    mutationType { name }\n"
        "    subscriptionType { name }\n"
        "    types {\n"
        "      kind\n"
        "      name\n"
        "      fields(includeDeprecated: true) {\n"
        "        name\n"
        "        description\n"
        "        args { name type { ...TypeRef } }\n"
        "        type { ...TypeRef }\n"
        "      }\n"
        "    }\n"
        "  }\n"
        "}\n"
        "\n"
        "fragment TypeRef on __Type {\n"
        "  kind\n"
        "  name\n"
        "  ofType { kind name ofType { kind name ofType { kind name ofType { kind name ofType { kind name } } } } }\n"
        "}");
    return query;
}

Schema parseSchema(const QByteArray& body) {
    nlohmann::json root;
    try {
        root = json::parse(body);
    } catch (const json::JsonError&) {
        throw SchemaError();
    }
    const auto* data = memberOfKind(root, "data", nlohmann::json::value_t::object);
    const auto* schemaObject = data ? memberOfKind(*data, "__schema", nlohmann::json::value_t::object) : nullptr;
    if (schemaObject == nullptr) {
        throw SchemaError();
    }
    const nlohmann::json* types = objectList(*schemaObject, "types");
    Schema schema;
    schema.queryType = rootTypeName(*schemaObject, "queryType");
    schema.mutationType = rootTypeName(*schemaObject, "mutationType");
    schema.subscriptionType = rootTypeName(*schemaObject, "subscriptionType");
    schema.queries = rootFields(types, schema.queryType);
    schema.mutations = rootFields(types, schema.mutationType);
    schema.subscriptions = rootFields(types, schema.subscriptionType);
    // A missing or malformed type list is not an error: the field lists stay empty and the count
    // 0.
    if (types != nullptr) {
        for (const auto& type : *types) {
            // Names starting with "__" belong to GraphQL's introspection system and are not
            // counted; a nameless type is.
            if (!textMember(type, "name").value_or(QString()).startsWith(QLatin1String("__"))) {
                ++schema.typeCount;
            }
        }
    }
    return schema;
}

std::vector<ResponseError> parseResponseErrors(const QByteArray& body) {
    std::vector<ResponseError> rows;
    if (body.isEmpty()) {
        return rows;
    }
    nlohmann::json root;
    try {
        root = json::parse(body);
    } catch (const json::JsonError&) {
        return rows;
    }
    const auto* errors = memberOfKind(root, "errors", nlohmann::json::value_t::array);
    if (errors == nullptr) {
        return rows;
    }
    for (const auto& element : *errors) {
        // Each row starts with a random id, so two rows with the same text still compare unequal.
        ResponseError row;
        if (!element.is_object()) {
            row.message = textualForm(element);
            rows.push_back(row);
            continue;
        }
        if (const auto* path = memberOfKind(element, "path", nlohmann::json::value_t::array)) {
            QStringList parts;
            for (const auto& part : *path) {
                parts.push_back(textualForm(part));
            }
            // An empty path array gives an empty string, not an absent path.
            row.path.emplace(parts.join(u'.'));
        }
        if (const auto* locations = objectList(element, "locations")) {
            QStringList items;
            for (const auto& location : *locations) {
                // A location with only a line is skipped; if none is left, the row has no
                // locations.
                if (location.contains("line") && location.contains("column")) {
                    items.push_back(textualForm(location["line"]) + u':' + textualForm(location["column"]));
                }
            }
            if (!items.isEmpty()) {
                row.locations.emplace(items.join(QStringLiteral(", ")));
            }
        }
        // When the message is missing or not a string, the whole element is shown as JSON, so its
        // content is not lost.
        row.message = textMember(element, "message").value_or(textualForm(element));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace brimvale::ApiGraphQL
