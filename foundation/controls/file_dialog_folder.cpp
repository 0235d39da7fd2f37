#include "foundation/controls/file_dialog_folder.h"

#include "core/user_defaults.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>

namespace brimvale {
namespace {

QString settingKey(const QString& tool) {
    return QStringLiteral("fileDialog.lastFolder.") + tool;
}

// Return on a typed folder path enters that folder. Qt's own dialog leaves it to its completer,
// whose popup takes the Return while it is open and loses the path.
class TypedFolderEnters : public QObject {
public:
    TypedFolderEnters(QFileDialog& dialog, QLineEdit& field)
        : QObject(&dialog), dialog_(dialog), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) {
            return QObject::eventFilter(watched, event);
        }
        QString typed = field_.text().trimmed();
        if (typed == u"~" || typed.startsWith(u"~/")) {
            typed = QDir::homePath() + typed.mid(1);
        }
        if (typed.isEmpty()) {
            return QObject::eventFilter(watched, event);
        }
        const QFileInfo info(QDir(dialog_.directory()).absoluteFilePath(typed));
        // A folder the dialog is to choose (folder mode) is accepted as usual.
        if (!info.isDir() || dialog_.fileMode() == QFileDialog::Directory) {
            return QObject::eventFilter(watched, event);
        }
        if (QCompleter* completer = field_.completer();
            completer != nullptr && completer->popup() != nullptr) {
            completer->popup()->hide();
        }
        dialog_.setDirectory(info.absoluteFilePath());
        field_.clear();
        field_.setFocus();
        return true;
    }

private:
    QFileDialog& dialog_;
    QLineEdit& field_;
};

// Only Qt's own dialog has a name field to watch; a desktop's dialog handles typing itself.
void watchTypedFolders(QFileDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field == nullptr || field->property("brimvaleTypedFolders").toBool()) {
        return;
    }
    field->setProperty("brimvaleTypedFolders", true);
    auto* enters = new TypedFolderEnters(dialog, *field);
    field->installEventFilter(enters);
    if (QCompleter* completer = field->completer(); completer != nullptr && completer->popup() != nullptr) {
        completer->popup()->installEventFilter(enters);
    }
}

class WatchOnShow : public QObject {
public:
    explicit WatchOnShow(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            watchTypedFolders(dialog_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QFileDialog& dialog_;
};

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
    watchTypedFolders(dialog);
    // Qt makes its own dialog's widgets only when it shows one instead of the desktop's.
    dialog.installEventFilter(new WatchOnShow(dialog));
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [tool](const QStringList& chosen) {
        if (!chosen.isEmpty()) {
            rememberFileDialogChoice(tool, chosen.first());
        }
    });
}

}  // namespace brimvale
