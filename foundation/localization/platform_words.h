#pragma once

#include <QStringList>

namespace brimvale {

// The keys whose English text names something of macOS ("Finder", "System Settings", "this Mac",
// "⌘"). The English table gives each of them in the words of this desktop, so keys stay as they
// are written and users read what their desktop calls things; docs/platform-words.md lists the
// mappings. Listing the keys here also keeps them in the tables while the code that shows them is
// still to come.
QStringList platformWordKeys();

}  // namespace brimvale
