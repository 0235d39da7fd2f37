/*
 * Splits a status line into number and phrase, so a class name is translated without its code.
 */
#include "apidebugger/workspace/api_status_line.h"

#include "apidebugger/engine/http/status_text.h"
#include "foundation/localization/localized_string.h"

#include <QRegularExpression>

namespace brimvale {

QString shownStatusLine(const QString& line) {
    static const QRegularExpression kStatus(QStringLiteral("^(\\d{3}) (.+)$"));
    const QRegularExpressionMatch match = kStatus.match(line);
    if (match.hasMatch() && isStatusClassName(match.captured(2))) {
        return match.captured(1) + QLatin1Char(' ') + localizedStringForAppLanguage(match.captured(2));
    }
    // Also reached when the pattern matches but the phrase is refused: the lookup key then
    // includes the number.
    return localizedStringForAppLanguage(line);
}

}  // namespace brimvale
