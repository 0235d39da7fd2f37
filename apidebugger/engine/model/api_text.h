#pragma once

#include <QString>

namespace brimvale {

// Trims spaces (every Unicode space separator) and tabs from both ends; line breaks stay.
QString apiTrimBlanks(const QString& text);
// True for a space separator or a tab.
bool apiIsBlank(QChar c);
// "~" or a leading "~/" becomes the home folder; any other path is returned unchanged.
QString apiExpandTilde(const QString& path);

}  // namespace brimvale
