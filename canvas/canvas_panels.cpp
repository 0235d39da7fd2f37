#include "canvas/canvas_panels.h"

#include "foundation/controls/file_dialog_answer.h"

#include <QFileDialog>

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

std::unique_ptr<QFileDialog> panel(QWidget* parent, const QString& folder) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    // The same dialog on every desktop, and the one the tests answer.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(folder);
    return dialog;
}

}  // namespace

QCoro::Task<QStringList> DialogCanvasPanels::chooseFiles(CanvasOpenRequest request) {
    std::unique_ptr<QFileDialog> dialog = panel(window_ ? window_() : nullptr, request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.folders
                            ? QFileDialog::Directory
                            : (request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    if (const QString filter = nameFilter(request.extensions); !filter.isEmpty()) {
        dialog->setNameFilter(filter);
    }
    QCoro::Task<QStringList> answering = fileDialogAnswer(std::move(dialog));
    QStringList chosen = co_await std::move(answering);
    co_return chosen;
}

QCoro::Task<std::optional<QString>> DialogCanvasPanels::chooseSaveTarget(CanvasSaveRequest request) {
    std::unique_ptr<QFileDialog> dialog = panel(window_ ? window_() : nullptr, request.folder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter({request.extension}));
    dialog->setDefaultSuffix(request.extension);
    dialog->selectFile(request.suggestedName);
    QCoro::Task<QStringList> answering = fileDialogAnswer(std::move(dialog));
    const QStringList chosen = co_await std::move(answering);
    if (chosen.isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen.constFirst();
}

}  // namespace brimvale
