/*
 * Does the coordinator's desktop work with Qt widgets: hiding and restoring the application's
 * windows, asking for files, folders and decisions, and starting outside programs.
 * hideApplication() records what it hid in `hidden_`, which applicationHidden() and
 * showApplication() then rely on. File and folder questions are answered through a task, while the
 * microphone question and the error box block in their own event loop until closed. Dialogs take
 * the active window as parent, which may be null.
 */
#include "utilities/coordinator/qt_utilities_desktop.h"

#include "foundation/controls/file_dialog_answer.h"
#include "foundation/controls/hidden_windows.h"
#include "foundation/controls/reveal_in_file_manager.h"
#include "foundation/localization/localizer.h"
#include "platform/files/item_revealer.h"
#include "utilities/panels/utility_capture_windows.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace brimvale {

namespace {

// The name's own suffix wins over the kind: `clip.mp4` gives `*.mp4` even for a screenshot. Only
// the last suffix counts, and a name without one falls back to the kind.
QString filterOf(UtilityMediaKind kind, const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    if (!suffix.isEmpty()) {
        return QStringLiteral("*.%1").arg(suffix);
    }
    return kind == UtilityMediaKind::screenshot ? QStringLiteral("*.png") : QStringLiteral("*.mp4");
}

// Takes over the dialog and turns its answer into one path. An empty list means nothing was chosen
// and becomes nullopt; of several paths the first is used.
QCoro::Task<std::optional<QString>> runDialog(std::unique_ptr<QFileDialog> dialog) {
    // The same dialog on every desktop, and the one the tests answer.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QCoro::Task<QStringList> answering = fileDialogAnswer(std::move(dialog));
    const QStringList chosen = co_await std::move(answering);
    if (chosen.isEmpty()) {
        co_return std::nullopt;
    }
    co_return chosen.first();
}

}  // namespace

QtUtilitiesDesktop::QtUtilitiesDesktop(std::function<void()> activate, UtilityCaptureWindows& captureWindows,
                                       std::shared_ptr<ItemRevealer> revealer)
    : activate_(std::move(activate)), captureWindows_(captureWindows), revealer_(std::move(revealer)) {}

QtUtilitiesDesktop::~QtUtilitiesDesktop() = default;

void QtUtilitiesDesktop::bringToFront() {
    // Calling an empty std::function would throw, so a missing callback means doing nothing.
    if (activate_) {
        activate_();
    }
}

bool QtUtilitiesDesktop::hideApplication() {
    // The record starts afresh, so the result tells whether this call hid anything: false when no
    // window qualified.
    hidden_ = HiddenWindows();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The tray icon's window (Qt's X11 tray icon is a top-level widget) is docked into the
        // panel once; hidden and shown again it comes back undocked and leaves a blank slot.
        if (window->inherits("QSystemTrayIconSys")) {
            continue;
        }
        // Windows that are already invisible are left out, so showing the application again does
        // not open them. Tooltips and popups are passing windows that should not be brought back
        // later.
        if (window->isVisible() && window->isWindow() && !captureWindows_.contains(window) &&
            window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup) {
            hidden_.hide(window);
        }
    }
    return !hidden_.empty();
}

bool QtUtilitiesDesktop::applicationHidden() const {
    return hidden_.anyHidden();
}

void QtUtilitiesDesktop::showApplication() {
    hidden_.showAgain();
}

void QtUtilitiesDesktop::reveal(const QString& path) {
    revealShowingFailure(*revealer_, {path}, QApplication::activeWindow());
}

QCoro::Task<std::optional<QString>> QtUtilitiesDesktop::chooseSaveLocation(QString name, QString folder,
                                                                           UtilityMediaKind kind) {
    // Not a coroutine itself: the dialog is fully set up here, then runDialog() owns it until it
    // is answered.
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow());
    // In this mode the dialog itself asks before an existing file is chosen for overwriting.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDirectory(folder);
    dialog->selectFile(name);
    dialog->setNameFilter(filterOf(kind, name));
    return runDialog(std::move(dialog));
}

QCoro::Task<std::optional<QString>> QtUtilitiesDesktop::chooseFolder(QString start) {
    auto dialog = std::make_unique<QFileDialog>(QApplication::activeWindow());
    dialog->setFileMode(QFileDialog::Directory);
    // Takes effect only in Directory mode, set above; files are then left out of the list.
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setDirectory(start);
    return runDialog(std::move(dialog));
}

UtilitiesDesktop::MicrophoneChoice QtUtilitiesDesktop::askToContinueWithoutMicrophone() {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(Localizer::tr("Microphone unavailable"));
    box.setText(Localizer::tr("Microphone unavailable"));
    box.setInformativeText(
        Localizer::tr("Allow microphone access or continue recording without a microphone."));
    QPushButton* proceed =
        box.addButton(Localizer::tr("Continue Without Microphone"), QMessageBox::AcceptRole);
    QPushButton* settings = box.addButton(Localizer::tr("Open System Settings"), QMessageBox::ActionRole);
    box.addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    box.exec();
    // The clicked button is compared, since exec() gives no usable standard value for buttons
    // added by hand. Escape or closing the box counts as the reject button, so whatever is neither
    // of the two kept pointers ends as cancel.
    if (box.clickedButton() == proceed) {
        return MicrophoneChoice::continueWithout;
    }
    return box.clickedButton() == settings ? MicrophoneChoice::openSettings : MicrophoneChoice::cancel;
}

QStringList QtUtilitiesDesktop::soundSettingsCommand(const QString& currentDesktop) {
    // The variable can list several names: `ubuntu:GNOME` splits into two and matches GNOME. The
    // checks run in order, so the first known desktop decides, whatever its place in the list.
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive)) {
        return {QStringLiteral("gnome-control-center"), QStringLiteral("sound")};
    }
    if (desktops.contains(QStringLiteral("KDE"), Qt::CaseInsensitive)) {
        return {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")};
    }
    // XFCE gets this command whether or not the program is installed; an unknown desktop gets it
    // only if the program is found.
    if (desktops.contains(QStringLiteral("XFCE"), Qt::CaseInsensitive) ||
        !QStandardPaths::findExecutable(QStringLiteral("pavucontrol")).isEmpty()) {
        return {QStringLiteral("pavucontrol"), QStringLiteral("--tab=4")};
    }
    return {};
}

void QtUtilitiesDesktop::openSoundSettings() {
    QStringList command = soundSettingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    if (command.isEmpty()) {
        return;
    }
    // takeFirst() also removes the program from the list, so `command` then holds just the
    // arguments, such as `sound` for GNOME. A program that is not installed gives an empty path,
    // and nothing is started.
    const QString program = QStandardPaths::findExecutable(command.takeFirst());
    if (!program.isEmpty()) {
        // Detached, so the settings window stays open when this application quits.
        QProcess::startDetached(program, command);
    }
}

void QtUtilitiesDesktop::showError(const QString& title, const QString& message) {
    QMessageBox::warning(QApplication::activeWindow(), title, message);
}

}  // namespace brimvale
