/*
 * Runs a folder chooser directly on the transfer model's browser for one side. Requests from the
 * pane go through browse() to the remote session or the local browser, and their change signals
 * lead back to refresh(), which rebuilds the pane's inputs from scratch. The dialog keeps no
 * listing or current path of its own. It remembers the starting folder and whether the choice was
 * confirmed, and done() needs both.
 */
#include "files/window/file_destination_picker.h"

#include "files/window/file_browser_pane.h"
#include "files/window/file_transfer_model.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

FileDestinationPicker::FileDestinationPicker(FileTransferModel& model, FileSide side, QWidget* parent)
    : QDialog(parent), model_(model), side_(side) {
    setObjectName(QStringLiteral("fileDestinationPicker"));
    setFixedSize(560, 540);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::pageBackground.resolved());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("fileDestinationCancel"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("fileDestinationTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    use_ = new QPushButton(this);
    use_->setObjectName(QStringLiteral("fileDestinationUse"));
    use_->setDefault(true);
    header->addWidget(cancel_);
    header->addStretch(1);
    header->addWidget(title_);
    header->addStretch(1);
    header->addWidget(use_);
    column->addLayout(header);
    pane_ = new FileBrowserPane(this);
    pane_->setObjectName(QStringLiteral("fileDestinationPane"));
    column->addWidget(pane_, 1);
    retranslate();

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The flag must be set before accept(), which runs done() at once; in the other order done()
    // would see an unconfirmed dialog and list the starting folder again.
    connect(use_, &QPushButton::clicked, this, [this] {
        confirmed_ = true;
        accept();
    });
    connect(pane_, &FileBrowserPane::browseRequested, this, &FileDestinationPicker::browse);
    connect(pane_, &FileBrowserPane::refreshRequested, this, [this] { browse(currentPath()); });
    // Further pages exist on the remote side alone. The cursor is tested again at the press
    // because the snapshot may have changed since the button was shown; without one there is
    // nothing to dereference.
    connect(pane_, &FileBrowserPane::moreRequested, this, [this] {
        const auto& snapshot = model_.snapshot();
        if (side_ == FileSide::remote && snapshot.nextCursor) {
            model_.session().legacy().list(snapshot.path, *snapshot.nextCursor);
        }
    });
    // Both sources are connected whichever side is shown: a local picker also takes its connected
    // state from the snapshot.
    connect(&model_, &FileTransferModel::snapshotChanged, this, &FileDestinationPicker::refresh);
    connect(&model_.local(), &LocalFileBrowser::changed, this, &FileDestinationPicker::refresh);
    // Read before the user can navigate, as browsing moves the side itself and the starting folder
    // could not be recovered later.
    original_ = currentPath();
    refresh();
}

QString FileDestinationPicker::currentPath() const {
    return side_ == FileSide::remote ? model_.snapshot().path : model_.local().path();
}

bool FileDestinationPicker::isLoading() const {
    return side_ == FileSide::remote ? model_.snapshot().listing : model_.local().loading();
}

// Asks for a listing and returns; the pane changes when the model signals and refresh() runs.
// Remote listings start at cursor 0, while later pages pass the snapshot's cursor.
void FileDestinationPicker::browse(const QString& path) {
    if (side_ == FileSide::remote) {
        model_.session().legacy().list(path, 0);
    } else {
        model_.local().browse(path);
    }
}

void FileDestinationPicker::refresh() {
    const auto& snapshot = model_.snapshot();
    const LocalFileBrowser& local = model_.local();
    const bool remote = side_ == FileSide::remote;
    FileBrowserPane::Inputs inputs;
    inputs.title = remote ? snapshot.peerName : Localizer::tr("This device");
    inputs.deviceIcon = QStringLiteral("folder");
    inputs.connected = snapshot.available;
    inputs.path = currentPath();
    inputs.entries = remote ? snapshot.entries : local.entries();
    inputs.loading = isLoading();
    inputs.error = remote ? snapshot.error : local.error();
    inputs.nextPage = remote && snapshot.nextCursor.has_value();
    inputs.showAction = true;
    inputs.directoriesOnly = true;
    inputs.showDeviceHeader = true;
    pane_->setInputs(std::move(inputs));
    // Evaluated again at each change signal, so the button goes off while a folder loads and comes
    // back once the listing ends with a path.
    use_->setEnabled(!currentPath().isEmpty() && !isLoading());
}

void FileDestinationPicker::retranslate() {
    cancel_->setText(Localizer::tr("Cancel"));
    title_->setText(side_ == FileSide::remote ? Localizer::tr("Remote destination")
                                              : Localizer::tr("Local destination"));
    setWindowTitle(title_->text());
    use_->setText(Localizer::tr("Use this folder"));
}

void FileDestinationPicker::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The pane's title for the local side is translated in refresh(), so retranslate() alone
        // would leave it in the old language.
        refresh();
    }
}

// accept(), reject() and the window's close button all arrive here. The listing is requested even
// if the user never left the starting folder. The base call comes last because it closes the
// dialog.
void FileDestinationPicker::done(int result) {
    // Closing without "Use this folder" puts the side back where it was.
    if (!confirmed_) {
        browse(original_);
    }
    QDialog::done(result);
}

}  // namespace brimvale
