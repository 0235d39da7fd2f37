#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// In a namespace of their own: the terminal has a shellQuoted of its own.
namespace brimvale::container_cli {

// Removes colour control sequences and window-title commands; a text without the escape
// character is returned untouched.
QString stripTerminalEscapes(const QString& text);

// The text without spaces and tabs at either end (line breaks stay).
QString trimmedBlanks(const QString& text);

// Absent for an empty text.
std::optional<QString> nonEmptyText(const QString& text);

// One word as a POSIX shell reads it back: unchanged when it is plain ASCII of letters, digits
// and "-_./:@=", else in single quotes.
QString shellQuoted(const QString& word);

// The arguments joined by spaces for showing to a reader; not for a shell.
QString displayCommandLine(const QStringList& arguments);

// A typed command line cut into arguments by the shell's quoting and word rules, with no
// expansion of any kind.
QStringList splitCommandLine(const QString& text);

}  // namespace brimvale::container_cli
