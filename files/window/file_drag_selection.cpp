/*
 * Writes a dragged selection as compact JSON and reads it back at two levels of strictness.
 * decoded() checks the shape: the four keys, their types, a known side and a usable connection.
 * accepted() puts the size limit before that step and the count and name checks after it. One bad
 * element rejects the whole record, so a caller never gets a partial selection.
 */
#include "files/window/file_drag_selection.h"

#include "files/file_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace brimvale {

QByteArray FileDragSelection::encoded() const {
    QJsonObject object;
    object.insert(QStringLiteral("side"), fileSideText(side));
    object.insert(QStringLiteral("path"), path);
    object.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    object.insert(QStringLiteral("connectionID"), connectionID.toString(QUuid::WithoutBraces).toUpper());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<FileDragSelection> FileDragSelection::decoded(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue side = object.value(QStringLiteral("side"));
    const QJsonValue path = object.value(QStringLiteral("path"));
    const QJsonValue names = object.value(QStringLiteral("names"));
    const QJsonValue connection = object.value(QStringLiteral("connectionID"));
    // A missing key yields an undefined value, which fails these type tests just as a wrong type
    // does.
    if (!side.isString() || !path.isString() || !names.isArray() || !connection.isString()) {
        return std::nullopt;
    }
    FileDragSelection selection;
    const auto decodedSide = fileSideFromText(side.toString());
    if (!decodedSide) {
        return std::nullopt;
    }
    selection.side = *decodedSide;
    selection.path = path.toString();
    // An empty array passes and gives a selection without names.
    for (const QJsonValue& name : names.toArray()) {
        if (!name.isString()) {
            return std::nullopt;
        }
        selection.names.push_back(name.toString());
    }
    // Either letter case names the same connection; only the value counts.
    selection.connectionID = QUuid::fromString(connection.toString());
    // QUuid::fromString gives a null UUID for malformed text, so this one test catches that as
    // well as a null id.
    if (selection.connectionID.isNull()) {
        return std::nullopt;
    }
    return selection;
}

std::optional<FileDragSelection> FileDragSelection::accepted(const QByteArray& data) {
    // The size is tested before parsing, so oversized data never reaches the JSON parser. Exactly
    // 131,072 bytes still pass.
    if (data.isEmpty() || data.size() > kMaxFileSelectionBytes) {
        return std::nullopt;
    }
    auto selection = decoded(data);
    if (!selection || selection->names.size() > kMaxFileSelectionNames) {
        return std::nullopt;
    }
    for (const QString& name : selection->names) {
        if (!isValidFileName(name, false)) {
            return std::nullopt;
        }
    }
    return selection;
}

}  // namespace brimvale
