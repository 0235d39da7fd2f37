/*
 * Shows one Qt file dialog per request and turns the answer into a path, or into nothing when the
 * user backs out. choose() sets the dialog up for the kind of panel, opens it in the folder
 * remembered for that kind, suspends until it is answered and then remembers the new folder. While
 * it waits, a guarded pointer to the dialog lets cancel() reject it.
 */
#include "notes/host/dialog_note_folder_picker.h"

#include "core/user_defaults.h"
#include "foundation/controls/file_dialog_answer.h"
#include "foundation/localization/localizer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace brimvale {

namespace {

// Where each kind of panel opened last: folder panels share one, the image panel has its own.
QString lastFolderKey(NotePanel panel) {
    // These keys are stored in the user's settings; changing one forgets the remembered folder.
    return panel == NotePanel::image ? QStringLiteral("localNote.panel.imageFolder")
                                     : QStringLiteral("localNote.panel.folder");
}

QString title(NotePanel panel) {
    switch (panel) {
        case NotePanel::notesFolder:
            return Localizer::tr("Choose a folder");
        case NotePanel::moveTarget:
            return Localizer::tr("Choose an empty folder to move the notes to");
        case NotePanel::image:
            return Localizer::tr("Add image");
    }
    return {};
}

}  // namespace

QCoro::Task<std::optional<QString>> DialogNoteFolderPicker::choose(NotePanel panel) {
    // over_ empties itself when the page's view is destroyed; the dialog then has no parent and
    // becomes application-modal below.
    QWidget* parent = over_ ? over_->window() : nullptr;
    auto dialog = std::make_unique<QFileDialog>(parent);
    // The same dialog on every desktop, and the one the tests answer.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const bool directory = panel != NotePanel::image;
    dialog->setFileMode(directory ? QFileDialog::Directory : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ShowDirsOnly, directory);
    if (!directory) {
        dialog->setNameFilters(
            {Localizer::tr("Images") +
                 QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.webp *.svg *.bmp *.tif *.tiff)"),
             Localizer::tr("All files") + QStringLiteral(" (*)")});
    }
    // Qt's own titles ("Find Directory", "Open") name nothing the user asked for.
    dialog->setWindowTitle(title(panel));
    const QString last = UserDefaults::standard().stringValue(lastFolderKey(panel));
    // A remembered folder that was deleted or renamed since falls back to the home folder.
    dialog->setDirectory(!last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath());
    dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    // Taken before the dialog is moved away. The pointer clears itself when the dialog is
    // destroyed, so a late cancel() does nothing.
    dialog_ = dialog.get();
    QCoro::Task<QStringList> answering = fileDialogAnswer(std::move(dialog));
    const QStringList chosen = co_await std::move(answering);
    if (chosen.isEmpty()) {
        co_return std::nullopt;
    }
    const QString picked = chosen.constFirst();
    // For an image the containing folder is kept: /home/u/pics/a.png stores /home/u/pics. Backing
    // out returned earlier and leaves the old value.
    UserDefaults::standard().setString(lastFolderKey(panel),
                                       directory ? picked : QFileInfo(picked).absolutePath());
    co_return picked;
}

void DialogNoteFolderPicker::cancel() {
    if (dialog_) {
        dialog_->reject();
    }
}

}  // namespace brimvale
