/*
 * Looks up label and combo box pairs by object name among the dialog's descendants and links each
 * pair it finds complete.
 */
#include "foundation/controls/file_dialog_names.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>

#include <utility>

namespace brimvale {

void nameFileDialogChoosers(QFileDialog& dialog) {
    static const std::pair<const char*, const char*> beside[] = {
        {"lookInLabel", "lookInCombo"},
        {"fileTypeLabel", "fileTypeCombo"},
    };
    for (const auto& [labelName, chooserName] : beside) {
        auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(labelName));
        auto* chooser = dialog.findChild<QComboBox*>(QString::fromLatin1(chooserName));
        // A missing half skips only its own pair, and a buddy already set is kept, so calling
        // again changes nothing.
        if (label != nullptr && chooser != nullptr && label->buddy() == nullptr) {
            label->setBuddy(chooser);
        }
    }
}

}  // namespace brimvale
