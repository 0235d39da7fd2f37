#pragma once

#include "link/wire/file_wire.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QMimeData;
class QPushButton;
class QToolButton;

namespace brimvale {

class ElidedLabel;
class FileEntryDelegate;
class FileEntryListModel;
class FilePaneDropOverlay;
class FileEntryListView;

// The one listing view of the file window, for either side: device header, path bar, selection
// bar with the pane's action, column headings, entry rows, status text, "Load more", the import
// entry, the destination footer and the highlight of a drop. It owns no data: the owner sets
// the inputs, keeps the selection and answers the signals. Main thread.
class FileBrowserPane : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QString title;
        QString deviceIcon = QStringLiteral("desktopcomputer");
        bool connected = false;
        QString path;
        std::vector<RemoteFileEntry> entries;
        bool loading = false;
        std::optional<QString> error;
        QString actionTitle;
        bool canTransfer = false;
        bool nextPage = false;
        bool showAction = false;
        bool showDates = false;
        bool directoriesOnly = false;
        bool showDeviceHeader = false;
        bool compactHeight = false;
        bool importFiles = false;
    };

    explicit FileBrowserPane(QWidget* parent = nullptr);
    ~FileBrowserPane() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }
    void setSelection(const QSet<QString>& selection);
    const QSet<QString>& selection() const { return selection_; }

    // The data of a dragged row; none: rows cannot be dragged.
    std::function<QMimeData*(const RemoteFileEntry&)> drag;
    // Handles a drop of `data` from `source` (a widget of this process, or none); true when taken.
    // None: every drop is refused.
    std::function<bool(const QMimeData& data, QObject* source)> receiveDrop;

    // Row actions, the same as a user's presses.
    void toggleSelection(const QString& name);
    void toggleSelectAll();
    void openOrToggle(const RemoteFileEntry& entry);
    void goUpOneLevel();

    bool targeted() const { return targeted_; }

Q_SIGNALS:
    void selectionEdited(const QSet<QString>& selection);
    void browseRequested(const QString& path);
    void refreshRequested();
    void transferRequested();
    void moreRequested();
    void importRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    // The texts set once, said again in the language of the moment.
    void retranslate();
    void refresh();
    void editSelection(QSet<QString> selection);
    void setTargeted(bool targeted);
    QString selectionSummary() const;

    Inputs inputs_;
    QSet<QString> selection_;
    bool targeted_ = false;
    QElapsedTimer openedByClick_;  // since a click on a row opened a folder

    QWidget* header_ = nullptr;
    QLabel* headerTitle_ = nullptr;
    QLabel* headerSubtitle_ = nullptr;
    QWidget* headerIcon_ = nullptr;
    QLabel* connectedDot_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* roots_ = nullptr;
    ElidedLabel* location_ = nullptr;
    QToolButton* refresh_ = nullptr;
    QToolButton* actionsMenu_ = nullptr;
    QWidget* selectionBar_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QWidget* headings_ = nullptr;
    QLabel* nameHeading_ = nullptr;
    QLabel* sizeHeading_ = nullptr;
    QLabel* modifiedHeading_ = nullptr;
    FileEntryListModel* rows_ = nullptr;
    FileEntryDelegate* delegate_ = nullptr;
    FileEntryListView* list_ = nullptr;
    QWidget* statusBox_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* more_ = nullptr;
    QPushButton* import_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* footerText_ = nullptr;
    FilePaneDropOverlay* overlay_ = nullptr;
};

}  // namespace brimvale
