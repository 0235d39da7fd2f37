#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QString>
#include <QWidget>

#include <functional>

class QMimeData;

namespace brimvale {

// The pane's entry list: a press on the checkbox column toggles, elsewhere it opens or toggles;
// dragging a row asks the pane for the row's data. A row acts on a single click, as a button
// does; the second click of a double-click acts only on a checkbox (a desktop's user double-clicks
// a folder to open it: the first click opened it, and the second would open the row that came
// under the pointer in its place). A release whose press this list did not take (it was disabled
// while its folder loaded) does nothing.
class FileEntryListView : public QListView {
    Q_OBJECT

public:
    explicit FileEntryListView(QWidget* parent = nullptr);

    std::function<QMimeData*(const QModelIndex&)> dragData;
    bool checkboxes = true;

Q_SIGNALS:
    void rowPressed(const QModelIndex& index, bool onCheckbox);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QPersistentModelIndex pressed_;
    bool pressTaken_ = false;
    bool secondClick_ = false;
};

// The highlight over a pane while a drag hovers: a dashed accent outline and "Release to copy to"
// with the folder. Lets every pointer event through.
class FilePaneDropOverlay : public QWidget {
    Q_OBJECT

public:
    explicit FilePaneDropOverlay(QWidget* parent);
    void setPath(const QString& path) { path_ = path; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString path_;
};

}  // namespace brimvale
