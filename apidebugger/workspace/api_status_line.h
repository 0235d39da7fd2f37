#pragma once

#include <QString>

namespace brimvale {

// A status line ("404 Not Found", "599 Server Error") or a history summary as a page shows it,
// in the app's language: the class name of a code without a phrase of its own is ours and said
// in that language, a server's phrase stays as the standard writes it, and a summary of ours
// ("Connection failed") is looked up whole.
QString shownStatusLine(const QString& line);

}  // namespace brimvale
