#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace brimvale::ApiGraphQL {

struct Field {
    QString name;
    QString signature;  // name(arg: Type, ...): Type
    std::optional<QString> description;

    bool operator==(const Field& other) const = default;
};

struct Schema {
    std::optional<QString> queryType;
    std::optional<QString> mutationType;
    std::optional<QString> subscriptionType;
    std::vector<Field> queries;
    std::vector<Field> mutations;
    std::vector<Field> subscriptions;
    int typeCount = 0;

    bool operator==(const Schema& other) const = default;
};

// The one way a schema fetch's body can fail to read.
class SchemaError : public Error {
public:
    SchemaError();
};

struct ResponseError {
    QUuid id = QUuid::createUuid();
    QString message;
    std::optional<QString> path;
    std::optional<QString> locations;

    bool operator==(const ResponseError& other) const = default;
};

// The fixed introspection document the schema fetch sends.
const QString& introspectionQuery();
// Throws SchemaError when the body is not an introspection result.
Schema parseSchema(const QByteArray& body);
// The rows of the body's "errors" array; empty for anything else. Never fails.
std::vector<ResponseError> parseResponseErrors(const QByteArray& body);

}  // namespace brimvale::ApiGraphQL
