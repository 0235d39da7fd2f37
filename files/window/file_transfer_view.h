#pragma once

#include "files/window/file_deletion_request.h"
#include "files/window/file_side.h"
#include "files/window/file_window_layout.h"
#include "foundation/localization/localized_text.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QMimeData;
class QPushButton;
class QToolButton;

namespace brimvale {

class FileAddedFolders;
class FileBrowserPane;
class FileDestinationPicker;
class FileDestinationStrip;
class FileServingSwitches;
class FileTransferModel;
class FileTransferQueueView;
struct RemoteFileEntry;

// The file-transfer window: this device's shared folders and the connected computer's, side by
// side or one at a time, with sending and receiving, reviewed deletion, drag and drop, import,
// the serving switches and the transfers. Holds only view state; everything else is the model's.
// Main thread.
class FileTransferView : public QWidget {
    Q_OBJECT

public:
    FileTransferView(FileTransferModel& model, bool embedded, std::function<void()> onConnect = {},
                     QWidget* parent = nullptr);
    ~FileTransferView() override;

    // View state, for the screens that host the window and for tests.
    FileSide side() const { return side_; }
    const QSet<QString>& localSelection() const { return localSelection_; }
    const QSet<QString>& remoteSelection() const { return remoteSelection_; }
    // The sentence of the error banner, in the English it was written in; none while it is hidden.
    std::optional<QString> error() const;
    const std::optional<FileDeletionRequest>& pendingDeletion() const { return deletion_; }
    const FileWindowLayout& layoutFlags() const { return layout_; }
    bool queueExpanded() const { return queueExpanded_; }
    QString hostName() const { return hostName_; }

    bool transferReady() const;
    bool canSend() const;
    bool canReceive() const;
    bool canDelete() const;
    // Why the connected computer's files cannot be deleted (asked before any confirmation).
    QString remoteDeletionRefusal() const;
    QString destinationFolder() const;

    // The user's actions.
    void selectLocal(const QSet<QString>& selection);
    void selectRemote(const QSet<QString>& selection);
    void chooseSide(FileSide side);
    void sendSelection();
    void receiveSelection();
    void sendNames(QStringList names);
    void receiveNames(QStringList names);
    void requestDeletion();
    void confirmDeletion(const FileDeletionRequest& request);
    void cancelTransfer(const QString& id);
    void openDestinationPicker();
    void importChosenFiles(const QStringList& paths);

    // What a row dragged from `side` carries; what a drop of `data` from `source` on `side` does.
    QMimeData* dragData(FileSide side, const RemoteFileEntry& entry) const;
    bool handleDrop(FileSide side, const QMimeData& data, QObject* source);

    // Where the confirmation and import dialogs come from; tests answer them without a dialog.
    std::function<bool(const FileDeletionRequest&)> confirm;
    std::function<QStringList(bool folders)> chooseFiles;

Q_SIGNALS:
    void closeRequested();
    void deletionFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    // The texts set once, said again in the language of the moment.
    void retranslate();
    void refresh();
    void applyLayout();
    void snapshotChanged();
    void localChanged();
    void listInitialRemote();
    void setError(std::optional<LocalizedText> error);
    LocalizedText remoteDeletionRefusalText() const;
    void showTransfersSheet();
    void startImport();
    QString currentFolder(FileSide side) const;
    QCoro::Task<> runSend(QStringList names, QString from, QString to, QUuid connectionID);
    QCoro::Task<> performDeletion(FileDeletionRequest request);
    QCoro::Task<> runImport(QStringList paths, QString destination);

    FileTransferModel& model_;
    bool embedded_;
    std::function<void()> onConnect_;
    QString hostName_;
    FileWindowLayout layout_;
    bool appeared_ = false;

    FileSide side_ = FileSide::local;
    QSet<QString> localSelection_;
    QSet<QString> remoteSelection_;
    bool queueExpanded_ = false;
    // Kept, not looked up, so that a change of language says it again in the new one.
    std::optional<LocalizedText> error_;
    std::optional<FileDeletionRequest> deletion_;

    // What the reactions compare with.
    QUuid seenConnection_;
    bool seenAvailable_ = false;
    QString seenRemotePath_;
    QStringList seenRemoteNames_;
    qsizetype seenFinished_ = 0;
    // The engine's errors this window was opened over (a sheet opened again in the same session)
    // belong to the window that showed them: only a later one shows here.
    std::uint64_t engineErrorsBefore_ = 0;
    QString seenLocalPath_;
    QStringList seenLocalNames_;

    // The window's content scrolls once the size it gets is below what its lists need to show a
    // few rows, rather than squeezing them and clipping the rest.
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* transfers_ = nullptr;
    QToolButton* close_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* bannerText_ = nullptr;
    QToolButton* bannerClose_ = nullptr;
    QLabel* note_ = nullptr;
    FileServingSwitches* switches_ = nullptr;
    FileAddedFolders* addedFolders_ = nullptr;
    QWidget* deviceSwitch_ = nullptr;
    QPushButton* localOption_ = nullptr;
    QPushButton* remoteOption_ = nullptr;
    FileBrowserPane* localPane_ = nullptr;
    FileBrowserPane* remotePane_ = nullptr;
    QWidget* disconnected_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* deletingLabel_ = nullptr;
    FileDestinationStrip* strip_ = nullptr;
    FileTransferQueueView* queue_ = nullptr;
    // Both die with their dialogs, which may outlive a refresh or go only as this view is torn
    // down; a guarded pointer clears itself without a slot running on a half-destroyed view.
    QPointer<FileTransferQueueView> sheetQueue_;
    QPointer<FileDestinationPicker> picker_;
    QPointer<QWidget> deletionBox_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
