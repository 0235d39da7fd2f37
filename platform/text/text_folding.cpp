/*
 * Makes two kinds of search key, one that keeps accents and one that drops them. Both sides of a
 * comparison must go through the same function: "é" stays "é" in the first and becomes "e" in the
 * second.
 */
#include "platform/text/text_folding.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <vector>

namespace brimvale {

QString foldedForSearch(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    if (composed.isEmpty()) {
        return composed;
    }
    const auto* source = reinterpret_cast<const UChar*>(composed.utf16());
    // Full folding may grow the text (ß becomes ss); three times is ICU's own bound.
    std::vector<UChar> folded(static_cast<size_t>(composed.size()) * 3 + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(folded.data(), static_cast<int32_t>(folded.size()), source,
                                         static_cast<int32_t>(composed.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) {
        // Should ICU fail, Qt's own folding still gives a usable key.
        return composed.toCaseFolded();
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(folded.data()), length);
}

QString foldedIgnoringMarks(const QString& text) {
    // Decomposition splits "é" into "e" and U+0301, which makes the accent a character of its own
    // that the loop can drop. The compatibility form also turns the ligature "ﬁ" into "fi".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining ||
            c.category() == QChar::Mark_Enclosing) {
            continue;
        }
        folded += c;
    }
    return folded.toCaseFolded();
}

}  // namespace brimvale
