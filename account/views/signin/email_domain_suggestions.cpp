/*
 * Completes the domain while an address is typed: the text is split at "@", the local part is
 * judged by the session's own address rule, and the listed domains that begin with the rest are
 * offered. A picked domain is then joined to the local part.
 */
#include "account/views/signin/email_domain_suggestions.h"

#include "account/session/email_address_syntax.h"

namespace brimvale {

const QStringList& commonEmailDomains() {
    static const QStringList domains = {
        QStringLiteral("gmail.com"), QStringLiteral("outlook.com"), QStringLiteral("hotmail.com"),
        QStringLiteral("yahoo.com"), QStringLiteral("icloud.com"),  QStringLiteral("live.com"),
        QStringLiteral("aol.com"),   QStringLiteral("proton.me"),   QStringLiteral("protonmail.com"),
        QStringLiteral("gmx.com"),   QStringLiteral("qq.com"),      QStringLiteral("163.com"),
        QStringLiteral("126.com"),   QStringLiteral("sina.com"),    QStringLiteral("foxmail.com"),
        QStringLiteral("yeah.net"),
    };
    return domains;
}

bool isValidEmailAddress(const QString& text) {
    return isValidEmail(text);
}

QStringList emailDomainSuggestions(const QString& text) {
    // Empty parts are kept so that "ada@" gives "ada" and "", two pieces; every domain begins with
    // the empty one, so the whole list is offered.
    const QStringList pieces = text.trimmed().split(QLatin1Char('@'), Qt::KeepEmptyParts);
    if (pieces.size() != 2) {
        return {};
    }
    // Only the local part is judged here; the placeholder domain passes every domain rule.
    if (!isValidEmailAddress(pieces[0] + QStringLiteral("@example.com"))) {
        return {};
    }
    const QString typed = pieces[1].toLower();
    const QStringList& domains = commonEmailDomains();
    if (domains.contains(typed)) {
        return {};
    }
    QStringList result;
    for (const QString& domain : domains) {
        if (domain.startsWith(typed)) {
            result.append(domain);
        }
    }
    return result;
}

QString applyEmailDomainSuggestion(const QString& text, const QString& domain) {
    const QString trimmed = text.trimmed();
    return trimmed.section(QLatin1Char('@'), 0, 0) + QLatin1Char('@') + domain;
}

}  // namespace brimvale
