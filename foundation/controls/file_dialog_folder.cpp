#include "foundation/controls/file_dialog_folder.h"

#include "core/user_defaults.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace brimvale {
namespace {

QString settingKey(const QString& tool) {
    return QStringLiteral("fileDialog.lastFolder.") + tool;
}

}  // namespace

QString startFolderForFileDialog(const QString& tool) {
    const QString kept = UserDefaults::standard().stringValue(settingKey(tool));
    // A folder since removed or unmounted falls back to the home folder.
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) {
        return kept;
    }
    return QDir::homePath();
}

void rememberFileDialogChoice(const QString& tool, const QString& chosen) {
    if (chosen.isEmpty()) {
        return;
    }
    const QFileInfo info(chosen);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    UserDefaults::standard().setString(settingKey(tool), QDir::cleanPath(folder));
}

void startInLastFolder(QFileDialog& dialog, const QString& tool) {
    dialog.setDirectory(startFolderForFileDialog(tool));
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [tool](const QStringList& chosen) {
        if (!chosen.isEmpty()) {
            rememberFileDialogChoice(tool, chosen.first());
        }
    });
}

}  // namespace brimvale
