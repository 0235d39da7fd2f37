#include "canvas/canvas_panels.h"

#include "foundation/controls/file_dialog_answer.h"
#include "foundation/localization/localizer.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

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

// A save panel for a copy that goes only into a new file: an existing name is refused while the
// panel stays open, with no offer to replace the file first.
class NewFileOnlyDialog : public QFileDialog {
public:
    explicit NewFileOnlyDialog(QWidget* parent) : QFileDialog(parent) {
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        // A folder's name opens the folder, as in every save panel.
        if (chosen.isEmpty() || !QFileInfo::exists(chosen.constFirst()) ||
            QFileInfo(chosen.constFirst()).isDir()) {
            QFileDialog::accept();
            return;
        }
        // Opened over the panel without a nested event loop; the panel waits for another name.
        auto* refusal = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("Brimvale"),
            Localizer::tr(
                "“%@” already exists. This copy is only written as a new file: choose another name.",
                QFileInfo(chosen.constFirst()).fileName()),
            QMessageBox::Ok, this);
        refusal->setObjectName(QStringLiteral("newFileOnlyRefusal"));
        refusal->setAttribute(Qt::WA_DeleteOnClose);
        // The file stays chosen in the list no longer, so the next name typed is the one taken,
        // and the name is ready to be typed over once the refusal is answered.
        if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"))) {
            list->clearSelection();
        }
        connect(refusal, &QMessageBox::finished, this, [this] {
            if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setFocus(Qt::OtherFocusReason);
                name->selectAll();
            }
        });
        refusal->open();
    }
};

template <typename Dialog = QFileDialog>
std::unique_ptr<QFileDialog> panel(QWidget* parent, const QString& folder) {
    std::unique_ptr<QFileDialog> dialog = std::make_unique<Dialog>(parent);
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
    QWidget* parent = window_ ? window_() : nullptr;
    std::unique_ptr<QFileDialog> dialog = request.newFileOnly
                                              ? panel<NewFileOnlyDialog>(parent, request.folder)
                                              : panel(parent, request.folder);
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
