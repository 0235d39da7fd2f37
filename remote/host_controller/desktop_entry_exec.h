#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// The program and arguments of an installed application's desktop entry "Exec" value, split by
// the Desktop Entry rules: words separated by spaces, double quotes around words with reserved
// characters, and inside quotes a backslash before `"`, `` ` ``, `$` or `\`. Field codes (%f, %U,
// %i, ...) are dropped, as an app started with nothing to open takes none; "%%" is a percent
// sign. Nothing is handed to a shell: the list is run as it stands.
struct DesktopEntryExec {
    // The list, or none for a value with bad quoting or nothing to run.
    static std::optional<QStringList> split(const QString& exec);
    // Undoes the escapes of a desktop entry string value (\s, \n, \t, \r, \\), which come before
    // the "Exec" quoting.
    static QString unescapeValue(const QString& value);
};

}  // namespace brimvale
