#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// Starts installed applications by their desktop entry id ("org.gnome.TextEditor"), the host's
// answer to a controller's "launchApp": only an entry found in an applications folder runs, with
// its own Exec line split by the Desktop Entry rules and started directly, never through a shell.
class DesktopApplicationLauncher {
public:
    // The folders searched, in order: "applications" below each XDG data folder.
    explicit DesktopApplicationLauncher(QStringList applicationFolders = standardFolders());
    static QStringList standardFolders();

    // The entry file of an installed application; none for an id that is empty, longer than 255
    // bytes, holds a path separator, or names no entry.
    std::optional<QString> entryFor(const QString& id) const;
    // The program and arguments of an entry file's Exec line; none when the file has no
    // [Desktop Entry] group with an Exec key, or its quoting is bad.
    static std::optional<QStringList> commandOf(const QString& entryPath);
    // Starts the entry's command detached; false when it cannot be split or started.
    static bool launch(const QString& entryPath);

private:
    QStringList folders_;
};

}  // namespace brimvale
