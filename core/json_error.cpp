/*
 * Builds member sentences from a path and a predicate, and keeps both so that within() can rebuild
 * the sentence as outer readers add their part.
 */
#include "core/json_error.h"

#include <utility>

namespace brimvale::json {
namespace {

QString memberSentence(const std::string& path, const QString& predicate) {
    const QString subject = path.empty()
                                ? QStringLiteral("The value")
                                : QStringLiteral("The member \"%1\"").arg(QString::fromStdString(path));
    return subject + QLatin1Char(' ') + predicate;
}

}  // namespace

JsonError::JsonError(QString sentence) : Error(std::move(sentence)) {}

// The base is initialised first, so memberSentence() reads both arguments before they are moved.
JsonError::JsonError(std::string path, QString predicate)
    : Error(memberSentence(path, predicate)), path_(std::move(path)), predicate_(std::move(predicate)) {}

JsonError JsonError::within(std::string_view outerPath) const {
    // hasPath() looks at the predicate, so a problem with the root value, whose path is empty,
    // still gains the outer path.
    if (!hasPath()) {
        return *this;
    }
    return JsonError(joinPath(outerPath, path_), predicate_);
}

std::string joinPath(std::string_view outer, std::string_view inner) {
    if (outer.empty()) {
        return std::string(inner);
    }
    if (inner.empty()) {
        return std::string(outer);
    }
    std::string joined(outer);
    // An index attaches directly: "records" and "[3].id" give "records[3].id".
    if (inner.front() != '[') {
        joined += '.';
    }
    joined += inner;
    return joined;
}

}  // namespace brimvale::json
