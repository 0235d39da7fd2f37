#pragma once

#include <QString>

#include <optional>

class QMimeData;

namespace brimvale {

// What a paste puts into the terminal: local files as their paths, each quoted for the shell and
// separated by one space; otherwise the plain text.
std::optional<QString> pasteText(const QMimeData* data);

// A word the shell reads back unchanged: single-quoted unless it is made of safe characters.
QString shellQuoted(const QString& word);

}  // namespace brimvale
