#include "platform/web/page_text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace brimvale {

QString pageLanguage(const QLocale& locale) {
    if (locale.language() != QLocale::Chinese) {
        return QStringLiteral("en");
    }
    if (locale.script() == QLocale::TraditionalChineseScript) {
        return QStringLiteral("zh-Hant");
    }
    if (locale.script() == QLocale::SimplifiedChineseScript) {
        return QStringLiteral("zh-Hans");
    }
    const QLocale::Territory territory = locale.territory();
    const bool traditional = territory == QLocale::Taiwan || territory == QLocale::HongKong || territory == QLocale::Macao;
    return traditional ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
}

QString jsonStringLiteral(const QString& text) {
    QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    literal = literal.mid(1, literal.size() - 2);
    // A script placed in HTML must not close its own tag, and two separators JavaScript once read
    // as line ends must not break the literal.
    literal.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

}  // namespace brimvale
