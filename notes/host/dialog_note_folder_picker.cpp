#include "notes/host/dialog_note_folder_picker.h"

#include <QDir>
#include <QFileDialog>

#include <qcoro/qcorosignal.h>

namespace brimvale {

QCoro::Task<std::optional<QString>> DialogNoteFolderPicker::choose(bool directory) {
    QWidget* parent = over_ ? over_->window() : nullptr;
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(directory ? QFileDialog::Directory : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ShowDirsOnly, directory);
    dialog->setDirectory(QDir::homePath());
    dialog->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    dialog_ = dialog;
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        co_return std::nullopt;
    }
    co_return dialog->selectedFiles().constFirst();
}

void DialogNoteFolderPicker::cancel() {
    if (dialog_) {
        dialog_->reject();
    }
}

}  // namespace brimvale
