#include "canvas/canvas_panels.h"

#include <QFileDialog>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace brimvale {

namespace {

QString nameFilter(const QStringList& extensions) {
    if (extensions.isEmpty()) {
        return {};
    }
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension;
    }
    return QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
}

// Shows the dialog window-modal and waits for its answer without a nested event loop.
QCoro::Task<bool> answered(QFileDialog* dialog) {
    QPointer<QFileDialog> guard(dialog);
    dialog->open();
    const auto result = co_await qCoro(dialog, &QDialog::finished);
    co_return guard && result == QDialog::Accepted;
}

}  // namespace

QCoro::Task<QStringList> DialogCanvasPanels::chooseFiles(CanvasOpenRequest request) {
    auto* dialog = new QFileDialog(window_ ? window_() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDirectory(request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.folders ? QFileDialog::Directory
                                        : (request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    if (const QString filter = nameFilter(request.extensions); !filter.isEmpty()) {
        dialog->setNameFilter(filter);
    }
    QPointer<QFileDialog> guard(dialog);
    const bool accepted = co_await answered(dialog);
    co_return accepted && guard ? guard->selectedFiles() : QStringList();
}

QCoro::Task<std::optional<QString>> DialogCanvasPanels::chooseSaveTarget(CanvasSaveRequest request) {
    auto* dialog = new QFileDialog(window_ ? window_() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDirectory(request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter({request.extension}));
    dialog->setDefaultSuffix(request.extension);
    dialog->selectFile(request.suggestedName);
    QPointer<QFileDialog> guard(dialog);
    const bool accepted = co_await answered(dialog);
    if (!accepted || !guard || guard->selectedFiles().isEmpty()) {
        co_return std::nullopt;
    }
    const QString chosen = guard->selectedFiles().constFirst();
    co_return chosen;
}

}  // namespace brimvale
