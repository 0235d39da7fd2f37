/*
 * Shows a save dialog without blocking and turns its two endings, a chosen file or a rejection,
 * into a call of the completion. The dialog deletes itself on close and is also the context of
 * both connections, so they end with it.
 */
#include "foundation/diagnostics/file_dialog_save_panel.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <memory>
#include <utility>

namespace brimvale {

void FileDialogSavePanel::chooseLocation(QWidget* parent, const Request& request, Completion done) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(request.filter);
    dialog->setDefaultSuffix(request.extension);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() can return an empty string or name a folder that was never created; both
    // cases fall back to the home folder.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        folder = QDir::homePath();
    }
    dialog->setDirectory(folder);
    // A proposed name of "log" with the extension "json" preselects "log.json".
    dialog->selectFile(request.proposedName + u'.' + request.extension);

    // Exactly one of the two signals ends the dialog; the shared flag keeps `done` to one call.
    auto pending = std::make_shared<Completion>(std::move(done));
    const auto finish = [pending](std::optional<QString> path) {
        if (auto callback = std::exchange(*pending, nullptr)) {
            callback(std::move(path));
        }
    };
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [finish](const QString& path) { finish(path); });
    QObject::connect(dialog, &QDialog::rejected, dialog, [finish] { finish(std::nullopt); });
    dialog->open();
}

}  // namespace brimvale
