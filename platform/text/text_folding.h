#pragma once

#include <QString>

namespace brimvale {

// Text as compared when the letter case and Unicode normalisation should not count: canonical
// composition (NFC) and then ICU's full case folding ("Straße" and "STRASSE" fold alike).
QString foldedForSearch(const QString& text);

// Text folded for a search where accents should not count either: compatibility decomposition,
// combining marks removed, case folded ("Café" and "cafe" fold alike).
QString foldedIgnoringMarks(const QString& text);

}  // namespace brimvale
