/*
 * Checks an address from the whole to its parts: total length and "@" first, then the local part,
 * then each domain label, stopping at the first rule that fails.
 */
#include "account/session/email_address_syntax.h"

#include <QRegularExpression>
#include <QStringList>

namespace brimvale {

namespace {
bool isLocalPartCharacter(QChar c) {
    // Comes first because isLetterOrNumber also accepts letters outside ASCII, such as "é".
    if (c.unicode() > 0x7f) {
        return false;
    }
    if (c.isLetterOrNumber()) {
        return true;
    }
    static const QString allowed = QStringLiteral(".!#$%&'*+/=?^_{|}~-`");
    return allowed.contains(c);
}
}  // namespace

bool isValidEmail(const QString& text) {
    const QString address = text.trimmed();
    if (address.size() > 254 || address.count(QLatin1Char('@')) != 1) {
        return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (local.isEmpty() || local.size() > 64 || local.startsWith(QLatin1Char('.')) ||
        local.endsWith(QLatin1Char('.')) || local.contains(QStringLiteral(".."))) {
        return false;
    }
    for (const QChar c : local) {
        if (!isLocalPartCharacter(c)) {
            return false;
        }
    }
    // The label pattern alone would accept a single label such as "localhost".
    if (!domain.contains(QLatin1Char('.'))) {
        return false;
    }
    // One outer character, up to 61 inner ones and another outer one make 63. An empty label, as
    // in "a..b", doesn't match.
    static const QRegularExpression label(QStringLiteral("^[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?$"));
    for (const QString& part : domain.split(QLatin1Char('.'))) {
        if (!label.match(part).hasMatch()) {
            return false;
        }
    }
    return true;
}

}  // namespace brimvale
