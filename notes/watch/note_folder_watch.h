#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brimvale {

class FolderWatch;

// Changes in the notes folder as the page wants them: relative paths of changed notes and
// folders, hidden items left out and cloud placeholders named after the note they stand for, or
// none for "refresh everything". Made by the note host for its current folder; main thread.
class NoteFolderWatch : public QObject {
    Q_OBJECT

public:
    using Notify = std::function<void(const std::optional<QStringList>& paths)>;

    NoteFolderWatch(const QString& root, Notify notify, QObject* parent = nullptr);

    // The paths of one batch as the page receives them; none asks for everything, an empty list
    // for nothing.
    static std::optional<QStringList> pagePaths(const QStringList& changed, bool everything);

private:
    FolderWatch* watch_;
    Notify notify_;
};

}  // namespace brimvale
