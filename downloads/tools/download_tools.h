#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace brimvale {

// Where yt-dlp, ffmpeg and aria2c are, found in a fixed, ordered folder list; and the
// environment they run in. Free of queue state: the container manager uses the search list too.
struct DownloadTools {
    std::optional<QString> ytDLP;
    std::optional<QString> ffmpeg;
    std::optional<QString> aria2c;

    // The usual install folders, then the absolute entries of PATH, then /usr/bin and /bin;
    // each folder once. Relative PATH entries are dropped: they would make the tool depend on
    // the current folder.
    static QStringList searchDirectories(const QMap<QString, QString>& environment, const QString& home);
    // The first executable regular file (links followed, path kept as formed) of each name.
    static DownloadTools locate(const QStringList& folders);
    // This process's environment searched the standard way.
    static DownloadTools standard();

    // The user's environment for a tool, without our own BRIMVALE_* variables, with PATH set to
    // the search list, Python unbuffered and writing UTF-8, and LC_ALL "C.UTF-8" unless set.
    static QMap<QString, QString> childEnvironment(const QMap<QString, QString>& environment);
    // This process's environment as a map.
    static QMap<QString, QString> processEnvironment();

    bool operator==(const DownloadTools&) const = default;
};

}  // namespace brimvale
