#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace brimvale {

// Takes files dropped on an office page's view before its web engine does (which would ignore
// them, or hand their bytes to the page with no path): a drop of local files the tool opens is
// handed to `open`, as the window hands over a file it routes to the tool. Drops of anything else
// go on to the page. Watches the view and the widgets the engine puts inside it. Main thread;
// owned by the view it watches.
class OfficeFileDrops : public QObject {
    Q_OBJECT

public:
    // `extensions` in lower case.
    OfficeFileDrops(QWidget* view, QStringList extensions, std::function<void(const QList<QUrl>&)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The dragged files the tool opens, or none when any of them is not one.
    QList<QUrl> openable(const class QMimeData* data) const;
    void watch(QObject* object);

    QStringList extensions_;
    std::function<void(const QList<QUrl>&)> open_;
};

}  // namespace brimvale
