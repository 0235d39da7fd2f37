/*
 * Composes the localized lines about a JSON document: where an error is, what the document holds
 * and how many nodes are shown. Each line looks up a pattern by its English key and fills in
 * numbers that are already strings. Counts pass through groupedCount(), while error positions use
 * plain digits.
 */
#include "json/views/json_page_texts.h"

#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

#include <QCoreApplication>
#include <QLocale>

namespace brimvale::json_texts {
namespace {

QString lookedUp(const char* key) {
    return localizedStringForAppLanguage(QString::fromUtf8(key));
}

// Null leaves the switch and shares the final return, so there is a result on every path. Without
// a default, compilers can warn about a kind that has no case; it would read as "Null".
QString kindName(JSONNode::Kind kind) {
    switch (kind) {
        case JSONNode::Kind::object:
            return lookedUp(QT_TRANSLATE_NOOP("Localizable", "Object"));
        case JSONNode::Kind::array:
            return lookedUp(QT_TRANSLATE_NOOP("Localizable", "Array"));
        case JSONNode::Kind::string:
            return lookedUp(QT_TRANSLATE_NOOP("Localizable", "String"));
        case JSONNode::Kind::number:
            return lookedUp(QT_TRANSLATE_NOOP("Localizable", "Number"));
        case JSONNode::Kind::boolean:
            return lookedUp(QT_TRANSLATE_NOOP("Localizable", "Boolean"));
        case JSONNode::Kind::null:
            break;
    }
    return lookedUp(QT_TRANSLATE_NOOP("Localizable", "Null"));
}

}  // namespace

QString groupedCount(qint64 count) {
    QLocale locale = AppLanguage::current().locale();
    // The options are set on a local copy of the language's locale. The defaults bring grouping
    // back if that locale was set to omit it.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(count);
}

QString positionLine(const JSONParseError& error) {
    return formatLocalized(lookedUp(QT_TRANSLATE_NOOP("Localizable", "Line %@, column %@ (offset %@)")),
                           {QString::number(error.line), QString::number(error.column), QString::number(error.offset)});
}

QString summaryText(const JSONDocumentSummary& summary) {
    QString kind = kindName(summary.kind);
    // Objects and arrays carry their child count, other roots just the name: an object with 1500
    // children gives "Object { 1,500 }" in English, a string root "String".
    if (summary.kind == JSONNode::Kind::object) {
        kind += QStringLiteral(" { ") + groupedCount(summary.childCount) + QStringLiteral(" }");
    } else if (summary.kind == JSONNode::Kind::array) {
        kind += QStringLiteral(" [ ") + groupedCount(summary.childCount) + QStringLiteral(" ]");
    }
    const QString nodes =
        formatLocalized(lookedUp(QT_TRANSLATE_NOOP("Localizable", "Nodes: %@")), {groupedCount(summary.nodeCount)});
    const QString depth =
        formatLocalized(lookedUp(QT_TRANSLATE_NOOP("Localizable", "Depth: %@")), {groupedCount(summary.depth)});
    const QString size = localizedDataSize(summary.bytes);
    const QString separator = QStringLiteral("  \u00B7  ");
    return kind + separator + nodes + separator + depth + separator + size;
}

QString nodeCountLine(qint64 shown, qint64 nodes) {
    return formatLocalized(lookedUp(QT_TRANSLATE_NOOP("Localizable", "Showing %@ of %@ nodes")),
                           {groupedCount(shown), groupedCount(nodes)});
}

}  // namespace brimvale::json_texts
