/*
 * Passes paths to a revealer and, if it reports that nothing was shown, opens a warning that names
 * the first of them. The answer arrives through a callback, so what the warning needs is captured
 * by value.
 */
#include "foundation/controls/reveal_in_file_manager.h"

#include "foundation/localization/localizer.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace brimvale {

void showRevealFailure(const QString& path, QWidget* parent) {
    const QFileInfo item(path);
    auto* box = new QMessageBox(QMessageBox::Warning, Localizer::tr("Show in Finder"),
                                Localizer::tr("Could not show “%@” in a file manager.", item.fileName()),
                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("revealFailed"));
    // A file name may contain characters that look like markup; plain text shows them literally.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(Localizer::tr(
        "No file manager answered, and the folder could not be opened. Install a file manager, or open %@ "
        "yourself.",
        item.absolutePath()));
    box->addButton(Localizer::tr("OK"), QMessageBox::AcceptRole);
    // open() returns at once, so the box outlives this function and has to delete itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void revealShowingFailure(ItemRevealer& revealer, const QStringList& paths, QWidget* parent) {
    // Also keeps front() below from being called on an empty list.
    if (paths.isEmpty()) {
        return;
    }
    // Becomes null if the parent is destroyed before the answer comes; the alert then opens
    // without a parent instead of using a dangling pointer.
    const QPointer<QWidget> owner(parent);
    revealer.revealAll(paths, [owner, first = paths.front()](bool shown) {
        if (!shown) {
            showRevealFailure(first, owner.data());
        }
    });
}

}  // namespace brimvale
