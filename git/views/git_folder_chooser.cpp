#include "git/views/git_folder_chooser.h"

#include "foundation/controls/file_dialog_folder.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <vector>

namespace brimvale {
namespace {

// Puts `message` in a row of its own above the dialog's own rows. The window manager cuts a
// long title, so the sentence that says what the folder is for lives inside the dialog.
void showMessageAbove(QFileDialog& dialog, const QString& message) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr || message.isEmpty()) {
        return;
    }
    struct Placed {
        QLayoutItem* item;
        int row, column, rowSpan, columnSpan;
    };
    std::vector<Placed> placed;
    while (grid->count() > 0) {
        Placed at{nullptr, 0, 0, 1, 1};
        grid->getItemPosition(0, &at.row, &at.column, &at.rowSpan, &at.columnSpan);
        at.item = grid->takeAt(0);
        placed.push_back(at);
    }
    const int columns = grid->columnCount();
    for (const Placed& at : placed) {
        grid->addItem(at.item, at.row + 1, at.column, at.rowSpan, at.columnSpan);
    }
    auto* label = new QLabel(message, &dialog);
    label->setObjectName(QStringLiteral("folderDialogMessage"));
    label->setWordWrap(true);
    grid->addWidget(label, 0, 0, 1, columns);
}

}  // namespace

void DialogFolderChooser::chooseFolder(QWidget* parent, const QString& prompt, const QString& message,
                                       std::function<void(std::optional<QString>)> done) {
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The same dialog on every desktop: the one that can show the message in it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowTitle(prompt);
    dialog->setLabelText(QFileDialog::Accept, prompt);
    // The dialog's button column is as wide as "Cancel"; the prompt on the other button is longer.
    for (auto* buttons : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            button->setMinimumWidth(button->sizeHint().width());
        }
        buttons->setMinimumWidth(buttons->minimumSizeHint().width());
    }
    showMessageAbove(*dialog, message);
    dialog->setWindowModality(Qt::WindowModal);
    startInLastFolder(*dialog, QStringLiteral("git.folder"));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty()) {
            done(files.first());
        } else {
            done(std::nullopt);
        }
    });
    dialog->open();
}

}  // namespace brimvale
