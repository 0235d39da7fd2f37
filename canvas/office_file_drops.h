#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QMimeData;

namespace brimvale {

// Takes files dropped on an office page's view before its web engine does (which would ignore
// them, or hand their bytes to the page with no path): a drop of local files the tool opens is
// handed to `open`, as the window hands over a file it routes to the tool; a drop of local files
// among which one is a folder or a file of another kind opens none and hands that one to `refuse`
// (its path, and whether it is a folder), so the page says why nothing opened. Drops of anything
// else go on to the page. Watches the view and the widgets the engine puts inside it. Main thread;
// owned by the view it watches.
class OfficeFileDrops : public QObject {
    Q_OBJECT

public:
    // `extensions` in lower case.
    OfficeFileDrops(QWidget* view, QStringList extensions, std::function<void(const QList<QUrl>&)> open,
                    std::function<void(const QString& path, bool folder)> refuse);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The dragged files when they are all local; none otherwise.
    static QList<QUrl> localFiles(const QMimeData* data);
    // The first of `files` the tool does not open, if any.
    std::optional<QString> refused(const QList<QUrl>& files) const;
    void watch(QObject* object);

    QStringList extensions_;
    std::function<void(const QList<QUrl>&)> open_;
    std::function<void(const QString&, bool)> refuse_;
};

}  // namespace brimvale
