/*
 * Passes folder changes on to the page: each signal from FolderWatch goes through pagePaths, and
 * the callback gets the result. A batch in which only hidden items changed ends as an empty list
 * and causes no call.
 */
#include "notes/watch/note_folder_watch.h"

#include "platform/files/folder_watch.h"

#include <QSet>

namespace brimvale {

NoteFolderWatch::NoteFolderWatch(const QString& root, Notify notify, QObject* parent)
    : QObject(parent), watch_(new FolderWatch(root, this)), notify_(std::move(notify)) {
    connect(watch_, &FolderWatch::changed, this, [this](const QStringList& paths, bool everything) {
        const std::optional<QStringList> page = pagePaths(paths, everything);
        if (!page) {
            notify_(std::nullopt);
        } else if (!page->isEmpty()) {
            notify_(page);
        }
    });
}

std::optional<QStringList> NoteFolderWatch::pagePaths(const QStringList& changed, bool everything) {
    if (everything) {
        return std::nullopt;
    }
    // A set, so a path reported twice appears once; the order of the result is unspecified.
    QSet<QString> paths;
    for (const QString& path : changed) {
        QStringList components = path.split(QLatin1Char('/'));
        QString& last = components.last();
        // Must run before the hidden check, which would drop the placeholder for its dot. The 8
        // counts the dot and ".icloud": ".x.icloud" has 9 characters and gives "x", while
        // "..icloud" would leave an empty name.
        if (last.startsWith(QLatin1Char('.')) && last.endsWith(QLatin1String(".icloud")) && last.size() > 8) {
            last = last.mid(1, last.size() - 8);
        }
        bool hidden = false;
        for (const QString& component : components) {
            hidden = hidden || component.startsWith(QLatin1Char('.'));
        }
        if (!hidden) {
            paths.insert(components.join(QLatin1Char('/')));
        }
    }
    return QStringList(paths.begin(), paths.end());
}

}  // namespace brimvale
