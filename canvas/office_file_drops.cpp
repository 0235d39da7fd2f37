/*
 * Filters the events of a view and the widgets inside it, so that drops of local files are settled
 * before those widgets see them. A drag is accepted as soon as its files are all local; whether
 * they can be opened is decided at the drop, which calls either `open_` or `refuse_`. Other events
 * go on to their widget.
 */
#include "canvas/office_file_drops.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QWidget>

namespace brimvale {

OfficeFileDrops::OfficeFileDrops(QWidget* view, QStringList extensions,
                                 std::function<void(const QList<QUrl>&)> open,
                                 std::function<void(const QString&, bool)> refuse)
    : QObject(view), extensions_(std::move(extensions)), open_(std::move(open)), refuse_(std::move(refuse)) {
    watch(view);
}

void OfficeFileDrops::watch(QObject* object) {
    // Qt moves a filter already installed on the object instead of adding it twice, so watching a
    // widget again does no harm.
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            watch(child);
        }
    }
}

QList<QUrl> OfficeFileDrops::localFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    QList<QUrl> files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            // One remote address empties the whole list, which callers read as a drop to pass on.
            return {};
        }
        files << url;
    }
    return files;
}

std::optional<QString> OfficeFileDrops::refused(const QList<QUrl>& files) const {
    for (const QUrl& url : files) {
        const QFileInfo file(url.toLocalFile());
        // suffix() is what follows the last dot, so "Letter.DOCX" is looked up as "docx". The
        // folder test comes first because a folder's name can end that way too.
        if (file.isDir() || !extensions_.contains(file.suffix().toLower())) {
            return url.toLocalFile();
        }
    }
    return std::nullopt;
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
            // Local files are taken whatever they are: the drop opens them or says why it did not.
            auto* drag = static_cast<QDropEvent*>(event);
            if (!localFiles(drag->mimeData()).isEmpty()) {
                // Copy is set whatever was proposed, since after a move the source may delete its
                // files.
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (const QList<QUrl> files = localFiles(drop->mimeData()); !files.isEmpty()) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                if (const std::optional<QString> path = refused(files)) {
                    refuse_(*path, QFileInfo(*path).isDir());
                } else {
                    open_(files);
                }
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
