#pragma once

#include <QString>

namespace brimvale {

// What the host's own page says of a sentence it sends the controller: the same sentence, except
// where that one speaks of "the controlled computer", which on this page is this computer.
QString hostStatusText(const QString& toldTheController);

}  // namespace brimvale
