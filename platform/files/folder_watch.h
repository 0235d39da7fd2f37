#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

class QSocketNotifier;

namespace brimvale {

// Watches a folder tree through inotify and reports what changed in batches: events are gathered
// for a quarter of a second after the first one, so a save that writes a temporary file and
// renames it arrives as one batch. Each batch is either the set of changed paths relative to the
// folder, or "everything" when the kernel dropped events, the folder itself was moved, removed,
// unmounted or changed, or a path outside it was named. Main thread; stops when destroyed.
class FolderWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int kLatencyMs = 250;

    // A watch that could not be set up reports nothing and says so in isActive().
    explicit FolderWatch(const QString& root, QObject* parent = nullptr);
    ~FolderWatch() override;

    bool isActive() const { return fd_ >= 0; }

Q_SIGNALS:
    // `everything` set: refresh all, `paths` is empty.
    void changed(const QStringList& paths, bool everything);

private:
    void readEvents();
    void addTree(const QString& relative);
    void flush();

    QString root_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::map<int, QString> watches_;  // descriptor -> folder relative to the root ("" for the root)
    QSet<QString> pending_;
    bool everything_ = false;
    QTimer batch_;
};

}  // namespace brimvale
