// The file window's actions that move or delete files: send and receive, deletion with its
// confirmation, drag and drop between the panes and from other programs, and import.
#include "files/window/file_transfer_view.h"

#include "core/error.h"
#include "files/file_names.h"
#include "files/shared_folders.h"
#include "files/window/file_drag_selection.h"
#include "files/window/file_transfer_model.h"
#include "files/window/file_window_texts.h"
#include "foundation/controls/language_change.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/controls/title_bar_room.h"
#include "foundation/localization/localizer.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace brimvale {

namespace {

// A QSet has no stable order, so sorting gives the same list for the same selection. QString's
// operator< compares code units, which puts capitals first: {"b.txt", "a.txt", "C.txt"} becomes
// C.txt, a.txt, b.txt.
QStringList sortedNames(const QSet<QString>& selection) {
    QStringList names(selection.begin(), selection.end());
    std::sort(names.begin(), names.end());
    return names;
}

QString failureText(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Error*>(&error)) {
        return ours->message();
    }
    // Other exceptions carry plain bytes in what(), read here in the system's 8-bit encoding.
    return QString::fromLocal8Bit(error.what());
}

// Imports copy whole trees: off the main thread, one at a time.
SerialQueue& importQueue() {
    // A function-local static is built at the first import and then shared by the whole process,
    // so imports started from two windows also wait for each other.
    static SerialQueue queue(QStringLiteral("Brimvale.files.window.import"));
    return queue;
}

// Several files, or several folders, from a dialog of our own (the desktop's native dialogs
// offer only one folder at a time).
QStringList chooseWithDialog(QWidget* parent, bool folders) {
    QFileDialog dialog(parent, Localizer::tr("Import into the current local folder"));
    // Must come before the lookup of views below: only Qt's own dialog has child widgets to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (folders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // Directory mode sets its views back to single selection, so the wider mode has to be
        // applied after setFileMode.
        for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
    } else {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

}  // namespace

// The names are copied out before the selection is cleared, so the transfer does not depend on the
// set. Clearing happens here and not in sendNames, which is why a drop that calls sendNames leaves
// the selection alone.
void FileTransferView::sendSelection() {
    const QStringList names = sortedNames(localSelection_);
    sendNames(names);
    localSelection_.clear();
    refresh();
}

void FileTransferView::receiveSelection() {
    const QStringList names = sortedNames(remoteSelection_);
    receiveNames(names);
    remoteSelection_.clear();
    refresh();
}

// Does nothing without a usable connection or while the remote side shows no folder. Both paths
// and the connection are read at this moment, so browsing on afterwards does not redirect what was
// started.
void FileTransferView::sendNames(QStringList names) {
    if (!transferReady()) {
        return;
    }
    const FileTransferSnapshot& snapshot = model_.snapshot();
    if (snapshot.path.isEmpty()) {
        return;
    }
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. That is also why runSend takes its arguments by value, as they must outlive this
    // call.
    runSend(std::move(names), model_.local().path(), snapshot.path, snapshot.connectionID);
}

QCoro::Task<> FileTransferView::runSend(QStringList names, QString from, QString to, QUuid connectionID) {
    // The coroutine may resume after the view is gone. Its own copy of the shared pointer keeps
    // the flag readable then, and members may be touched after the co_await only if the flag still
    // holds true.
    const auto alive = alive_;
    try {
        // Failures have to be caught in here, since no caller awaits the task and an exception
        // would otherwise reach nobody.
        co_await model_.send(std::move(names), std::move(from), std::move(to), connectionID);
    } catch (const std::exception& error) {
        if (*alive) {
            setError(LocalizedText::written(failureText(error)));
        }
    }
}

// The counterpart of sendNames, but it hands the work straight to the session and waits for
// nothing, so it needs no coroutine. An empty local path means no folder is open to receive into.
void FileTransferView::receiveNames(QStringList names) {
    if (!transferReady()) {
        return;
    }
    const QString localPath = model_.local().path();
    if (localPath.isEmpty()) {
        return;
    }
    const FileTransferSnapshot& snapshot = model_.snapshot();
    model_.session().download(std::move(names), snapshot.path, localPath, snapshot.connectionID);
}

bool FileTransferView::canDelete() const {
    const FileTransferSnapshot& snapshot = model_.snapshot();
    const bool local = !localSelection_.isEmpty();
    // Local names win: if both sides have a selection, only the local one is judged, and
    // requestDeletion chooses its side the same way. A selection of 100 names passes, 101 does
    // not.
    const QSet<QString>& selection = local ? localSelection_ : remoteSelection_;
    if (selection.isEmpty() || selection.size() > 100 || model_.deleting() || snapshot.deleting ||
        model_.loadingFolders()) {
        return false;
    }
    // One active transfer, in whichever direction, is enough to hold deletion back.
    if (std::any_of(snapshot.items.begin(), snapshot.items.end(),
                    [](const FileTransferItem& item) { return item.active; })) {
        return false;
    }
    if (local) {
        const LocalFileBrowser& browser = model_.local();
        return !browser.path().isEmpty() && !browser.loading() && !browser.error();
    }
    // Whether the peer supports deletion is left out here; requestDeletion tests it and answers
    // with the reason.
    return snapshot.available && !snapshot.path.isEmpty() && !snapshot.listing;
}

QString FileTransferView::remoteDeletionRefusal() const {
    return remoteDeletionRefusalText().text();
}

LocalizedText FileTransferView::remoteDeletionRefusalText() const {
    const FileTransferSnapshot& snapshot = model_.snapshot();
    // A peer that speaks resumable batches announces deletion whenever its switch is on, so its
    // silence means the switch is off there; an older peer cannot delete at all.
    return snapshot.resumable
               ? LocalizedText::tr(
                     "Deleting files is turned off on %@. Turn on “Allow the connected device "
                     "to delete files\u201D there, then connect again.",
                     snapshot.peerName)
               : LocalizedText::tr("Update Brimvale on the remote computer to delete its files.");
}

// Refuses before asking if the peer cannot delete, then freezes side, folder, names and connection
// in a request. The answer acts on that request, not on whatever is selected by then.
void FileTransferView::requestDeletion() {
    const FileTransferSnapshot& snapshot = model_.snapshot();
    if (localSelection_.isEmpty() && !snapshot.deletionSupported) {
        setError(remoteDeletionRefusalText());
        return;
    }
    FileDeletionRequest request;
    request.side = localSelection_.isEmpty() ? FileSide::remote : FileSide::local;
    request.path = currentFolder(request.side);
    request.names = sortedNames(request.side == FileSide::local ? localSelection_ : remoteSelection_);
    request.connectionID = snapshot.connectionID;
    request.location = request.side == FileSide::local
                           ? LocalizedText::tr("This device")
                           : LocalizedText::tr("Remote \u00B7 %@", snapshot.peerName);
    // Visible through pendingDeletion() while the question is open, and reset on either answer
    // before the deletion starts.
    deletion_ = request;
    if (confirm) {
        const bool confirmed = confirm(request);
        deletion_.reset();
        if (confirmed) {
            confirmDeletion(request);
        }
        return;
    }
    // Created without texts, because the callback below fills them in now and again on each change
    // of language. The box lives on the heap and deletes itself on closing, since open() returns
    // before there is an answer.
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("fileDeletionAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* remove = box->addButton(QString(), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmFileDeletion"));
    QPushButton* cancel = box->addButton(QString(), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelFileDeletion"));
    makeSafeAnswerTheDefault(*box, cancel, QT_TRANSLATE_NOOP("Localizable", "Delete Files"));
    // The question may stay open through a change of language.
    sayNowAndOnLanguageChange(*box, [box, remove, cancel, request] {
        box->setText(request.title());
        box->setInformativeText(request.message());
        remove->setText(Localizer::tr("Delete"));
        cancel->setText(Localizer::tr("Cancel"));
    });
    deletionBox_ = box;
    connect(box, &QMessageBox::finished, this, [this, box, remove, request] {
        // Only the delete button counts as consent; Cancel, Escape or closing the box leaves the
        // files alone.
        const bool confirmed = box->clickedButton() == remove;
        deletion_.reset();
        if (confirmed) {
            confirmDeletion(request);
        }
    });
    box->open();
}

// The question may have been open for a while, so the request is compared with the present state.
// If it was asked in "Docs" and the pane now shows "Docs/Old", nothing is deleted and the banner
// asks for a new selection. The connection matters only for remote files.
void FileTransferView::confirmDeletion(const FileDeletionRequest& request) {
    if (currentFolder(request.side) != request.path ||
        (request.side == FileSide::remote && model_.snapshot().connectionID != request.connectionID)) {
        setError(LocalizedText::tr("The folder or connection changed. Select the files to delete again."));
        return;
    }
    performDeletion(request);
}

QCoro::Task<> FileTransferView::performDeletion(FileDeletionRequest request) {
    const auto alive = alive_;
    try {
        const FileDeletionResult result =
            co_await model_.deleteItems(request.names, request.side, request.path, request.connectionID);
        if (!*alive) {
            co_return;
        }
        // Only names reported as deleted leave the selection. With three selected and two deleted,
        // the third stays selected for another try, and names added during the wait are kept as
        // well.
        QSet<QString>& selection = request.side == FileSide::local ? localSelection_ : remoteSelection_;
        for (const QString& name : result.deleted) {
            selection.remove(name);
        }
        setError(deletionSummaryText(result));
    } catch (const std::exception& error) {
        if (*alive) {
            setError(LocalizedText::written(failureText(error)));
        }
    }
    // Sent after success and failure alike, so a listener learns that the attempt is over, not
    // that it worked. The flag is tested again because the catch branch also gets here when the
    // view is gone.
    if (*alive) {
        Q_EMIT deletionFinished();
    }
}

QMimeData* FileTransferView::dragData(FileSide side, const RemoteFileEntry& entry) const {
    const QSet<QString>& selection = side == FileSide::local ? localSelection_ : remoteSelection_;
    FileDragSelection record;
    record.side = side;
    record.path = currentFolder(side);
    // Dragging a selected row takes the whole selection along; dragging an unselected one takes
    // just that row. With a and b selected, dragging c carries only c.
    record.names = selection.contains(entry.name) ? sortedNames(selection) : QStringList{entry.name};
    // Recorded for local rows too, because handleDrop compares it for both directions.
    record.connectionID = model_.snapshot().connectionID;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kFileSelectionMimeType), record.encoded());
    return data;
}

// The result says whether the drop was taken, not whether a transfer began: false declines it,
// while true also covers drops that are recognised and then ignored.
bool FileTransferView::handleDrop(FileSide side, const QMimeData& data, QObject* source) {
    if (!transferReady()) {
        return false;
    }
    const QString folder = currentFolder(side);
    if (folder.isEmpty()) {
        return false;
    }
    const QUuid connectionID = model_.snapshot().connectionID;
    const QString type = QString::fromLatin1(kFileSelectionMimeType);
    if (data.hasFormat(type)) {
        // Rows travel only between widgets of this process; anything else claiming the type is
        // someone else's data.
        if (qobject_cast<QWidget*>(source) == nullptr) {
            return false;
        }
        const auto record = FileDragSelection::accepted(data.data(type));
        // A record counts only if it decodes, comes from the other side, and its folder and
        // connection are still the current ones. A drag begun in "Docs" does nothing once that
        // pane shows "Pictures".
        if (!record || record->side == side || record->connectionID != connectionID ||
            model_.snapshot().connectionID != connectionID || currentFolder(side) != folder ||
            currentFolder(record->side) != record->path) {
            return true;  // taken and dropped silently: the user has moved on
        }
        if (side == FileSide::remote) {
            sendNames(record->names);
        } else {
            receiveNames(record->names);
        }
        return true;
    }
    // Files from other programs can only be sent, so the local pane declines them.
    if (side == FileSide::local || !data.hasUrls()) {
        return false;
    }
    // Each file is judged and sent by itself: one bad name sets the banner and is skipped, and the
    // rest still go.
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        // What other programs drop is named as the user sees it: a hidden item stays here.
        if (!isValidFileName(QFileInfo(url.toLocalFile()).fileName(), false)) {
            setError(LocalizedText::tr("Unsupported filename."));
            continue;
        }
        if (model_.snapshot().connectionID != connectionID || model_.snapshot().path != folder) {
            continue;
        }
        model_.session().send({url.toLocalFile()}, std::nullopt, folder, connectionID, [] {});
    }
    return true;
}

void FileTransferView::startImport() {
    const QString title = Localizer::tr("Import into the current local folder");
    const QString folderShown = model_.local().path();
    QMessageBox choice(QMessageBox::Question, title, QString(), QMessageBox::Cancel, this);
    choice.setObjectName(QStringLiteral("fileImportQuestion"));
    // With no folder open there is no destination, so the same box becomes a plain notice and the
    // import ends here.
    if (folderShown.isEmpty()) {
        // The list of shared folders takes nothing itself.
        choice.setIcon(QMessageBox::Information);
        choice.setStandardButtons(QMessageBox::Ok);
        choice.setText(Localizer::tr("Open a folder on this device first."));
        choice.setInformativeText(Localizer::tr("What you import is copied into the folder shown."));
        keepTitleWhole(choice);
        choice.exec();
        return;
    }
    const QString filesTitle = Localizer::tr("Import from Files");
    const QString folderTitle = Localizer::tr("Import folder");
    choice.setText(Localizer::tr("Copy files or folders from elsewhere on this computer into “%@”?",
                                 joinedPathText(folderShown, QStringLiteral(" / "))));
    choice.setInformativeText(
        Localizer::tr("“%@” lets you choose one or more files. “%@” lets you choose one or "
                      "more folders, each copied with everything in it. The originals stay "
                      "where they are; a name this folder already has gets a number.",
                      filesTitle, folderTitle));
    QPushButton* files = choice.addButton(filesTitle, QMessageBox::AcceptRole);
    QPushButton* folder = choice.addButton(folderTitle, QMessageBox::AcceptRole);
    choice.setDefaultButton(files);
    keepTitleWhole(choice);
    choice.exec();
    // Cancel, Escape and closing the box all end here, before a file dialog appears.
    if (choice.clickedButton() != files && choice.clickedButton() != folder) {
        return;
    }
    const bool folders = choice.clickedButton() == folder;
    const QStringList chosen = chooseFiles ? chooseFiles(folders) : chooseWithDialog(this, folders);
    if (!chosen.isEmpty()) {
        importChosenFiles(chosen);
    }
}

// Fixes the destination as the copy is started, so opening another folder during a long import
// does not move it.
void FileTransferView::importChosenFiles(const QStringList& paths) {
    runImport(paths, model_.local().path());
}

QCoro::Task<> FileTransferView::runImport(QStringList paths, QString destination) {
    const auto alive = alive_;
    // Taken while still on the main thread; between the two thread switches below, the code uses
    // only locals and parameters.
    const auto folders = model_.receivingFolders();
    // Carries the error text out of the handler, because C++ does not allow co_await inside a
    // catch block and the banner must wait for the main thread.
    std::optional<QString> failure;
    SerialQueue& queue = importQueue();
    co_await queue.schedule();
    try {
        folders->importItems(paths, destination);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    co_await onMain();
    // The view may have closed during the copy. The copy has finished by then; only the report is
    // dropped.
    if (!*alive) {
        co_return;
    }
    if (failure) {
        setError(LocalizedText::written(*failure));
    } else {
        // Lists the folder again so that the imported items appear.
        model_.local().browse();
    }
}

}  // namespace brimvale
