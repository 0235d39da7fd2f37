#pragma once

#include <QString>

namespace brimvale {

// Opens a file-manager window with the item at `path` selected, through the desktop's
// file-manager service; when no file manager answers, opens the item's folder instead. Nothing
// is reported back.
void revealURLInFinder(const QString& path);

}  // namespace brimvale
