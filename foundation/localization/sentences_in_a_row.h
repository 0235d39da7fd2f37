#pragma once

#include <QString>

namespace brimvale {

// Two sentences one after the other: a space after a Western full stop, none after a Chinese
// one ("。"), as each language writes them. Either may be empty.
QString sentencesInARow(const QString& first, const QString& second);

}  // namespace brimvale
