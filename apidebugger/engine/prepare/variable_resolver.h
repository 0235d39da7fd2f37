#pragma once

#include "apidebugger/engine/model/api_request.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The variables in force for {{name}} placeholders: the enabled rows of the active environment.
// A plain value; the five dynamic names ($guid, $uuid, $timestamp, $isoTimestamp, $randomInt) are
// computed anew at each use and lose to an environment variable of the same name.
struct ApiVariableResolver {
    QHash<QString, QString> values;

    // Enabled rows with a non-empty key; the last row of a name wins. No environment: no values.
    static ApiVariableResolver fromEnvironment(const ApiEnvironment* environment);
};

// The shared placeholder pattern, compiled once.
const QRegularExpression& variablePlaceholderExpression();

std::optional<QString> variableValue(const QString& name, const ApiVariableResolver& resolver);
// Replaces every placeholder that has a value, in one pass: inserted values are not scanned again.
QString resolveVariables(const QString& text, const ApiVariableResolver& resolver);
// The same for an address: values inserted into query keys and values are escaped so that they
// cannot add items or end the query.
QString resolveURLVariables(const QString& text, const ApiVariableResolver& resolver);
QStringList placeholderNames(const QString& text);
QStringList unresolvedPlaceholderNames(const QString& text, const ApiVariableResolver& resolver);
// Every placeholder of the fields a request sends that nothing resolves, each name once.
QStringList unresolvedVariableNames(const ApiRequest& request, const ApiVariableResolver& resolver);
// True for text such as "Bearer {{token}}": placeholders, and otherwise only letters and spaces.
bool isPlaceholderTemplate(const QString& text);

}  // namespace brimvale
