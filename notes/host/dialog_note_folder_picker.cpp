#include "notes/host/dialog_note_folder_picker.h"

#include "foundation/controls/file_dialog_answer.h"
#include "foundation/localization/localizer.h"

#include <QDir>
#include <QFileDialog>

namespace brimvale {

QCoro::Task<std::optional<QString>> DialogNoteFolderPicker::choose(bool directory) {
    QWidget* parent = over_ ? over_->window() : nullptr;
    auto dialog = std::make_unique<QFileDialog>(parent);
    // The same dialog on every desktop, and the one the tests answer.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(directory ? QFileDialog::Directory : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ShowDirsOnly, directory);
    // Qt's own titles ("Find Directory", "Open") name nothing the user asked for.
    dialog->setWindowTitle(directory ? Localizer::tr("Choose a folder") : Localizer::tr("Add image"));
    dialog->setDirectory(QDir::homePath());
    dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    dialog_ = dialog.get();
    QCoro::Task<QStringList> answering = fileDialogAnswer(std::move(dialog));
    const QStringList chosen = co_await std::move(answering);
    if (chosen.isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen.constFirst();
}

void DialogNoteFolderPicker::cancel() {
    if (dialog_) {
        dialog_->reject();
    }
}

}  // namespace brimvale
