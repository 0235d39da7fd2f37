#include "canvas/office_file_drops.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

namespace brimvale {

OfficeFileDrops::OfficeFileDrops(QWidget* view, QStringList extensions,
                                 std::function<void(const QList<QUrl>&)> open)
    : QObject(view), extensions_(std::move(extensions)), open_(std::move(open)) {
    watch(view);
}

void OfficeFileDrops::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            watch(child);
        }
    }
}

QList<QUrl> OfficeFileDrops::openable(const QMimeData* data) const {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    QList<QUrl> files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !extensions_.contains(QFileInfo(url.toLocalFile()).suffix().toLower())) {
            return {};
        }
        files << url;
    }
    return files;
}

bool OfficeFileDrops::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
                watch(child);
            }
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!openable(drag->mimeData()).isEmpty()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (const QList<QUrl> files = openable(drop->mimeData()); !files.isEmpty()) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                open_(files);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
