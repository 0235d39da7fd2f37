/*
 * Shows the workspace model as one scrolling page and passes clicks, drops and edits back to it.
 * build() creates the fixed widgets once; refresh() runs on the model's changed() signal, sets
 * their texts, visibility and enabled state, and builds the input and result rows anew. Input
 * widgets are connected through signals that fire on user action alone, so refresh() can write to
 * them without starting a loop. arrangeForWidth() ends a refresh and follows a resize, turning two
 * rows into columns when they would be too wide.
 */
#include "archives/archive_workspace_view.h"

#include "archives/files_and_folders_dialog.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/controls/file_dialog_folder.h"
#include "foundation/controls/reveal_in_file_manager.h"
#include "foundation/controls/wrapped_sentence.h"
#include "foundation/controls/wrapping_page.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localizer.h"
#include "platform/files/file_manager_revealer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace brimvale {

namespace {

using Mode = ArchiveWorkspaceModel::Mode;

// The label has no parent until a layout takes it. A null color leaves the palette alone, so the
// text takes the color set on the page.
QLabel* makeLabel(const QString& text, qreal size, QFont::Weight weight = QFont::Normal,
                  const AdaptiveColor* color = nullptr) {
    auto* label = new QLabel(text);
    label->setFont(tasksFont(size, weight));
    if (color != nullptr) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color->resolved());
        label->setPalette(palette);
    }
    return label;
}

QPushButton* makeLinkButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, tasksAccent.resolved());
    button->setPalette(palette);
    return button;
}

QString abbreviatedPath(const QUrl& url) {
    QString path = QDir::cleanPath(url.toLocalFile());
    const QString home = QDir::homePath();
    // The slash in the test keeps similar names apart: with the home /home/u, /home/u/Docs becomes
    // ~/Docs, while /home/user2 stays as it is.
    if (path == home || path.startsWith(home + QLatin1Char('/'))) {
        path = QLatin1Char('~') + path.mid(home.size());
    }
    return path;
}

QString lastComponent(const QUrl& url) {
    // Cleaning comes first because fileName() is empty for a path that ends in a slash.
    return QFileInfo(QDir::cleanPath(url.toLocalFile())).fileName();
}

// One local file among the URLs is enough; handleDrop() filters out the rest.
bool carriesLocalFiles(const QMimeData& data) {
    if (!data.hasUrls()) {
        return false;
    }
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// The dashed drop target: hands dropped file URLs to the page and shows the hover look.
class ArchiveDropArea : public QWidget {
public:
    // Called without a test for being set, and an empty std::function throws, so all three
    // callbacks have to be assigned before the area gets events or is painted. build() does so
    // right after creating it.
    std::function<bool(const QList<QUrl>&)> onDrop;
    std::function<void(bool)> onTargeted;
    // Asked on each paint, so the area keeps no hover state that could differ from the page's.
    std::function<bool()> highlighted;

    ArchiveDropArea() { setAcceptDrops(true); }

protected:
    // Only drags that carry at least one local file light the area up; a web link alone would be
    // refused at the drop.
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (carriesLocalFiles(*event->mimeData())) {
            event->acceptProposedAction();
            onTargeted(true);
        } else {
            event->ignore();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        // Repeats the test of the enter event, so the answer stays the same while the pointer
        // moves across the area.
        if (carriesLocalFiles(*event->mimeData())) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { onTargeted(false); }
    void dropEvent(QDropEvent* event) override {
        // A drop ends the drag without a leave event, so the hover look has to be switched off
        // here, whatever becomes of the files.
        onTargeted(false);
        // False when the page is busy or no URL is local; ignoring the event then tells the drag's
        // source that nothing was taken.
        if (onDrop(event->mimeData()->urls())) {
            event->acceptProposedAction();
        } else {
            event->ignore();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool lit = highlighted();
        QColor fill = lit ? tasksAccent.resolved() : tasksCardBackground.resolved();
        // The accent color is laid on thinly, at 12 percent, so the text above it stays readable.
        fill.setAlphaF(lit ? 0.12f : 0.65f);
        QColor border = lit ? tasksAccent.resolved() : tasksSecondaryText.resolved();
        if (!lit) {
            border.setAlphaF(0.48f);
        }
        QPainterPath shape;
        // Moved in by half a pixel on each side, so the one-pixel line falls within the widget and
        // is not cut off at its edge.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(shape, fill);
        QPen pen(border, 1);
        // Dash lengths are counted in pen widths; with a width of 1 that makes 5 on and 5 off.
        pen.setDashPattern({5, 5});
        painter.setPen(pen);
        painter.drawPath(shape);
    }
};

}  // namespace

ArchiveWorkspaceView::ArchiveWorkspaceView(ArchiveWorkspaceModel* model, QWidget* parent)
    : QWidget(parent), model_(model), revealer_(std::make_shared<FileManagerRevealer>()) {
    setObjectName(QStringLiteral("archiveWorkspace"));
    setWindowTitle(Localizer::tr("Compress & Extract"));
    // Has to come before the first refresh(), which uses the widgets without testing them for
    // null.
    build();
    connect(model_, &ArchiveWorkspaceModel::changed, this, &ArchiveWorkspaceView::refresh);
    // The signal reports later changes only, so the present state is shown by hand.
    refresh();
}

// Covers inspections and drops as well as jobs. The model ignores add() and remove() while it runs
// or inspects; this lets the page disable the controls that would have no effect.
bool ArchiveWorkspaceView::isBusy() const {
    return model_->isRunning() || model_->isInspecting() || resolvingDrop_;
}

// Returns whether the drop was taken, which decides how the drag event is answered. Web links in a
// mixed drop are left out. The result is true even if the model already holds all the files.
bool ArchiveWorkspaceView::handleDrop(const QList<QUrl>& urls) {
    if (isBusy()) {
        return false;
    }
    QList<QUrl> files;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            files.append(url);
        }
    }
    if (files.isEmpty()) {
        return false;
    }
    // Qt hands the URLs over already resolved, so the drop is settled at once.
    resolvingDrop_ = true;
    // The model may emit changed() during this call, and the refresh it triggers sees a busy page
    // because of the flag.
    model_->add(files);
    resolvingDrop_ = false;
    // isBusy() reads the flag, so it is cleared before the page is brought up to date.
    refresh();
    return true;
}

void ArchiveWorkspaceView::chooseInputs() {
    auto* dialog = new FilesAndFoldersDialog(this);
    dialog->setWindowTitle(Localizer::tr("Choose Files and Folders"));
    // Uses a key of its own, apart from the one for the destination dialog, so the two do not
    // share a folder.
    startInLastFolder(*dialog, QStringLiteral("archives.choose"));
    dialog->setObjectName(QStringLiteral("archiveInputsPanel"));
    // The dialog deletes itself on closing, so no pointer to it is kept.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // With the page as context object the connection ends along with the page.
    connect(dialog, &FilesAndFoldersDialog::chosen, this, [this](const QList<QUrl>& urls) {
        if (model_) {
            model_->add(urls);
        }
    });
    // open() returns at once; the choice arrives later through the signal connected above.
    dialog->open();
}

void ArchiveWorkspaceView::chooseDestination() {
    auto* dialog = new QFileDialog(this, Localizer::tr("Choose a Destination Folder"));
    dialog->setObjectName(QStringLiteral("archiveDestinationPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, Localizer::tr("Choose"));
    startInLastFolder(*dialog, QStringLiteral("archives.destination"));
    // Comes after startInLastFolder() so that it wins: the folder chosen earlier, or else the one
    // the inputs share, is where the dialog starts. Inputs from several folders without a choice
    // leave the starting folder alone.
    if (const auto start =
            model_->chosenDestination() ? model_->chosenDestination() : model_->sharedParentFolder()) {
        dialog->setDirectoryUrl(*start);
    }
    connect(dialog, &QFileDialog::urlSelected, this, [this](const QUrl& url) {
        if (model_) {
            // The model's signal brings the new path into the destination row, and also updates
            // the start button, which may have been waiting for a folder.
            model_->setChosenDestination(url);
        }
    });
    dialog->open();
}

void ArchiveWorkspaceView::setItemRevealer(std::shared_ptr<ItemRevealer> revealer) {
    revealer_ = std::move(revealer);
    if (model_) {
        // Each result row's button captured the revealer that was current when the row was built,
        // so existing rows have to be made again to use the new one.
        rebuildOutcomes();
    }
}

void ArchiveWorkspaceView::setTargeted(bool targeted) {
    targeted_ = targeted;
    // The drop area reads targeted_ while painting, so a repaint is all it needs.
    dropArea_->update();
}

// Runs once, from the constructor. Widgets created without a parent get one when a layout or the
// scroll area takes them. Texts that depend on the model are left empty here for refresh() to
// fill.
void ArchiveWorkspaceView::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll_ = scroll;
    // Lets the content follow the width of the scroll area, which wrapping text and the stacked
    // rows rely on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Failures name archives and paths that wrap.
    auto* content = new WrappingPage;
    // Without this the widget would not paint the Window color that is set below.
    content->setAutoFillBackground(true);
    QPalette pagePalette = content->palette();
    pagePalette.setColor(QPalette::Window, tasksPageBackground.resolved());
    pagePalette.setColor(QPalette::WindowText, tasksPrimaryText.resolved());
    content->setPalette(pagePalette);
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    // columnWidth() subtracts these side margins as 2 * 32; change both together.
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(20);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(makeLabel(Localizer::tr("Compress & Extract"), 30, QFont::Bold));
    auto* subtitle =
        makeLabel(Localizer::tr("Drop files, folders, or archives to choose an operation automatically."), 16,
                  QFont::Normal, &tasksSecondaryText);
    subtitle->setWordWrap(true);
    header->addWidget(subtitle);
    column->addLayout(header);

    // Drop area.
    auto* drop = new ArchiveDropArea;
    drop->setObjectName(QStringLiteral("archiveDropZone"));
    drop->onDrop = [this](const QList<QUrl>& urls) { return handleDrop(urls); };
    drop->onTargeted = [this](bool targeted) { setTargeted(targeted); };
    // Keeps the area unlit while the page is busy, since handleDrop() would refuse the files then.
    drop->highlighted = [this] { return targeted_ && !isBusy(); };
    dropArea_ = drop;
    auto* dropLayout = new QVBoxLayout(drop);
    // arrangeForWidth() subtracts these side margins as 2 * 14 when it measures the prompt row.
    dropLayout->setContentsMargins(14, 0, 14, 0);
    // The drop area has two faces: this tall one for an empty page and a compact one once there
    // are inputs or a job. refresh() shows one of them at a time.
    tallDrop_ = new QWidget;
    tallDrop_->setMinimumHeight(224);
    auto* tall = new QVBoxLayout(tallDrop_);
    tall->setSpacing(15);
    tall->setAlignment(Qt::AlignCenter);
    tall->addWidget(new TasksSymbolView(QStringLiteral("doc.zipper"), 40, tasksAccent), 0, Qt::AlignCenter);
    auto* dropHere = makeLabel(Localizer::tr("Drop here"), 22, QFont::DemiBold);
    dropHere->setAlignment(Qt::AlignCenter);
    tall->addWidget(dropHere, 0, Qt::AlignCenter);
    chooseTall_ = new TasksButton(Localizer::tr("Choose Files or Folders…"));
    chooseTall_->setObjectName(QStringLiteral("archiveChooseInputs"));
    tall->addWidget(chooseTall_, 0, Qt::AlignCenter);
    compactDrop_ = new QWidget;
    // A plain QBoxLayout rather than a horizontal one, because arrangeForWidth() changes its
    // direction.
    compactLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, compactDrop_);
    compactLayout_->setContentsMargins(0, 18, 0, 18);
    // The same gap is written out in arrangeForWidth(), which adds it to the widths of the prompt
    // and the button.
    compactLayout_->setSpacing(14);
    compactLayout_->setAlignment(Qt::AlignCenter);
    compactPromptRow_ = new QWidget;
    auto* prompt = new QHBoxLayout(compactPromptRow_);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(10);
    prompt->addWidget(new TasksSymbolView(QStringLiteral("doc.zipper"), 25, tasksAccent));
    compactPrompt_ = makeLabel(QString(), 15, QFont::Medium);
    prompt->addWidget(compactPrompt_);
    compactLayout_->addWidget(compactPromptRow_, 0, Qt::AlignCenter);
    chooseCompact_ = new TasksButton(Localizer::tr("Add More…"));
    // Shares its object name with the button of the tall face; the two are not visible together,
    // so a lookup by name may have to check visibility.
    chooseCompact_->setObjectName(QStringLiteral("archiveChooseInputs"));
    compactLayout_->addWidget(chooseCompact_, 0, Qt::AlignCenter);
    dropLayout->addWidget(tallDrop_);
    dropLayout->addWidget(compactDrop_);
    connect(chooseTall_, &QPushButton::clicked, this, &ArchiveWorkspaceView::chooseInputs);
    connect(chooseCompact_, &QPushButton::clicked, this, &ArchiveWorkspaceView::chooseInputs);
    column->addWidget(drop);

    // Formats summary.
    formatsSummary_ = new QWidget;
    // The two rows differ because RAR can be extracted but not written.
    auto* grid = new QGridLayout(formatsSummary_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    grid->addWidget(makeLabel(Localizer::tr("Compress"), 13, QFont::Normal, &tasksSecondaryText), 0, 0);
    grid->addWidget(makeLabel(QStringLiteral("ZIP · 7Z · TAR.GZ"), 13, QFont::Normal, &tasksSecondaryText), 0,
                    1);
    grid->addWidget(makeLabel(Localizer::tr("Extract"), 13, QFont::Normal, &tasksSecondaryText), 1, 0);
    grid->addWidget(
        makeLabel(QStringLiteral("ZIP · 7Z · RAR · TAR.GZ"), 13, QFont::Normal, &tasksSecondaryText), 1, 1);
    // The empty third column takes the spare width, which keeps the two text columns together at
    // the left.
    grid->setColumnStretch(2, 1);
    column->addWidget(formatsSummary_);

    // Inputs block: list, then the options.
    inputsBlock_ = new QWidget;
    // Holds the list and the options together, so hiding the block for an empty selection hides
    // both.
    auto* inputs = new QVBoxLayout(inputsBlock_);
    inputs->setContentsMargins(0, 0, 0, 0);
    inputs->setSpacing(10);
    auto* listHeader = new QHBoxLayout;
    inputsTitle_ = makeLabel(QString(), 16, QFont::DemiBold);
    listHeader->addWidget(inputsTitle_);
    listHeader->addStretch();
    clearButton_ = makeLinkButton(Localizer::tr("Clear"));
    connect(clearButton_, &QPushButton::clicked, this, [this] { model_->clear(); });
    listHeader->addWidget(clearButton_);
    inputs->addLayout(listHeader);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("archiveInputs"));
    // Selecting by object name keeps the background and border on the card; a bare rule would pass
    // down to each widget in its rows.
    card->setStyleSheet(
        QStringLiteral("#archiveInputs { background: %1; border: 1px solid %2; border-radius: 9px; }")
            .arg(tasksCardBackground.resolved().name(), tasksBorder.resolved().name()));
    inputRows_ = new QVBoxLayout(card);
    inputRows_->setContentsMargins(0, 0, 0, 0);
    // Rows bring their own margins and separators, so the layout adds no gap.
    inputRows_->setSpacing(0);
    inputs->addWidget(card);

    optionsBlock_ = new QWidget;
    auto* options = new QVBoxLayout(optionsBlock_);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(11);

    chooseOptions_ = new QWidget;
    // Shown for a mixed selection, where the model cannot start; each of the two buttons settles
    // the mode.
    auto* choose = new QVBoxLayout(chooseOptions_);
    choose->setContentsMargins(0, 0, 0, 0);
    choose->setSpacing(9);
    choose->addWidget(
        makeLabel(Localizer::tr("This selection includes both files and archives."), 14, QFont::Medium));
    auto* chooseButtons = new QHBoxLayout;
    auto* compressAll = new TasksButton(Localizer::tr("Compress All"));
    auto* extractOnly = new TasksButton(Localizer::tr("Extract Archives Only"));
    connect(compressAll, &QPushButton::clicked, this, [this] { model_->switchToCompression(); });
    connect(extractOnly, &QPushButton::clicked, this, [this] { model_->extractArchivesOnly(); });
    chooseButtons->addWidget(compressAll);
    chooseButtons->addWidget(extractOnly);
    chooseButtons->addStretch();
    choose->addLayout(chooseButtons);
    options->addWidget(chooseOptions_);

    compressOptions_ = new QWidget;
    auto* compressGrid = new QGridLayout(compressOptions_);
    compressGrid->setContentsMargins(0, 0, 0, 0);
    compressGrid->setHorizontalSpacing(12);
    compressGrid->setVerticalSpacing(8);
    compressGrid->addWidget(new QLabel(Localizer::tr("Format")), 0, 0);
    auto* formats = new QWidget;
    formats->setObjectName(QStringLiteral("archiveFormat"));
    formats->setFixedWidth(215);
    auto* formatRow = new QHBoxLayout(formats);
    formatRow->setContentsMargins(0, 0, 0, 0);
    formatRow->setSpacing(0);
    // A button group is exclusive by default, so checking one format unchecks the one before.
    formatGroup_ = new QButtonGroup(this);
    for (const ArchiveFormat format : kWritableArchiveFormats) {
        auto* segment = new QPushButton(rawValue(format));
        segment->setCheckable(true);
        readAsOneOfAChoice(segment);
        // The id is the number of the enum value: the click handler casts it back, and refresh()
        // finds the button to check by the same cast.
        formatGroup_->addButton(segment, static_cast<int>(format));
        formatRow->addWidget(segment);
    }
    // idClicked answers to clicks alone, so setChecked() in refresh() does not write the format
    // back to the model.
    connect(formatGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { model_->setFormat(static_cast<ArchiveFormat>(id)); });
    compressGrid->addWidget(formats, 0, 1);
    compressGrid->addWidget(new QLabel(Localizer::tr("Archive name")), 1, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(7);
    nameField_ = new QLineEdit;
    nameField_->setObjectName(QStringLiteral("archiveOutputName"));
    nameField_->setPlaceholderText(Localizer::tr("Archive name"));
    nameField_->setFixedWidth(215);
    // textEdited is not sent for setText(), unlike textChanged, so refresh() can fill in a
    // suggested name without reporting it as typed.
    connect(nameField_, &QLineEdit::textEdited, this, [this](const QString& text) { model_->setName(text); });
    nameRow->addWidget(nameField_);
    extensionLabel_ = makeLabel(QString(), 13, QFont::Normal, &tasksSecondaryText);
    nameRow->addWidget(extensionLabel_);
    nameRow->addStretch();
    compressGrid->addLayout(nameRow, 1, 1);
    compressGrid->setColumnStretch(2, 1);
    options->addWidget(compressOptions_);

    extractOptions_ = new QWidget;
    auto* extract = new QVBoxLayout(extractOptions_);
    extract->setContentsMargins(0, 0, 0, 0);
    extract->setSpacing(11);
    encodingRow_ = new QWidget;
    auto* encodingLayout = new QHBoxLayout(encodingRow_);
    encodingLayout->setContentsMargins(0, 0, 0, 0);
    encodingLayout->addWidget(new QLabel(Localizer::tr("ZIP filename encoding")));
    encodingPicker_ = new QComboBox;
    encodingPicker_->setObjectName(QStringLiteral("archiveZIPEncoding"));
    // The position of an entry is cast to ArchiveZIPEncoding and back, so the order of these four
    // lines has to match the order of the enum.
    encodingPicker_->addItem(Localizer::tr("Automatic (ZIP encoding)"));
    encodingPicker_->addItem(QStringLiteral("CP437"));
    encodingPicker_->addItem(QStringLiteral("GBK"));
    encodingPicker_->addItem(QStringLiteral("Big5"));
    // activated is sent when the user picks an entry, not when refresh() sets the index.
    connect(encodingPicker_, &QComboBox::activated, this,
            [this](int index) { model_->setEncoding(static_cast<ArchiveZIPEncoding>(index)); });
    encodingLayout->addWidget(encodingPicker_);
    encodingLayout->addStretch();
    // Added to the options directly, not to extractOptions_, so that it stands above the
    // destination row.
    options->addWidget(encodingRow_);

    // Destination and start row, shared by both modes.
    destinationRow_ = new QWidget;
    // Also a QBoxLayout with a changeable direction, so the start button can move below the path
    // on a narrow page.
    destinationLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, destinationRow_);
    destinationLayout_->setContentsMargins(0, 0, 0, 0);
    destinationGroup_ = new QWidget;
    auto* destination = new QHBoxLayout(destinationGroup_);
    destination->setContentsMargins(0, 0, 0, 0);
    destination->setSpacing(8);
    destinationTitle_ = new QLabel;
    destination->addWidget(destinationTitle_);
    destination->addWidget(new TasksSymbolView(QStringLiteral("folder"), 13, tasksSecondaryText));
    destinationPath_ = new TasksElidedLabel;
    destinationPath_->setObjectName(QStringLiteral("archiveDestinationPath"));
    // The stretch gives spare width to the path, which is elided when there is still too little.
    destination->addWidget(destinationPath_, 1);
    auto* change = new TasksButton(Localizer::tr("Change…"));
    change->setObjectName(QStringLiteral("archiveDestination"));
    connect(change, &QPushButton::clicked, this, &ArchiveWorkspaceView::chooseDestination);
    destination->addWidget(change);
    defaultDestination_ =
        new TasksIconButton(QStringLiteral("arrow.uturn.backward"),
                            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Use default destination")));
    // Without a chosen folder the model falls back to the folder the inputs share, or to the one
    // each archive lies in.
    connect(defaultDestination_, &QAbstractButton::clicked, this,
            [this] { model_->setChosenDestination(std::nullopt); });
    destination->addWidget(defaultDestination_);
    destinationLayout_->addWidget(destinationGroup_, 1);
    startButton_ = new TasksButton(QString(), TasksButtonStyle{true});
    startButton_->setObjectName(QStringLiteral("archiveStart"));
    // Without an outcome to retry the job takes the whole current selection, and an existing
    // target is reported as a failure rather than kept beside the new one.
    connect(startButton_, &QPushButton::clicked, this, [this] { model_->start(std::nullopt, false); });
    destinationLayout_->addWidget(startButton_, 0, Qt::AlignRight);
    options->addWidget(destinationRow_);

    auto* note = makeLabel(Localizer::tr("Each archive is extracted into a folder with the same name."), 12,
                           QFont::Normal, &tasksSecondaryText);
    extract->addWidget(note);
    switchButton_ = makeLinkButton(Localizer::tr("Switch to Compression"));
    connect(switchButton_, &QPushButton::clicked, this, [this] { model_->switchToCompression(); });
    extract->addWidget(switchButton_, 0, Qt::AlignLeft);
    // In extract mode the note and the switch sit under the destination row.
    options->addWidget(extractOptions_);
    inputs->addWidget(optionsBlock_);
    column->addWidget(inputsBlock_);

    // Progress block.
    progressBlock_ = new QWidget;
    progressBlock_->setObjectName(QStringLiteral("archiveProgress"));
    // Stands outside the inputs block, so it stays visible when the last input succeeds and leaves
    // the selection before the job has ended.
    auto* progress = new QVBoxLayout(progressBlock_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(9);
    auto* progressRow = new QHBoxLayout;
    progressTitle_ = makeLabel(QString(), 13, QFont::DemiBold);
    progressRow->addWidget(progressTitle_);
    progressItem_ = new TasksElidedLabel;
    progressItem_->setFont(tasksFont(13));
    {
        QPalette secondary = progressItem_->palette();
        secondary.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        progressItem_->setPalette(secondary);
    }
    progressRow->addWidget(progressItem_, 1);
    cancelButton_ = new QPushButton(Localizer::tr("Cancel"));
    connect(cancelButton_, &QPushButton::clicked, this, [this] { model_->cancel(); });
    progressRow->addWidget(cancelButton_);
    progress->addLayout(progressRow);
    progressBar_ = new QProgressBar;
    progressBar_->setTextVisible(false);
    // The bar shows no text, so a screen reader needs this name to tell what it measures.
    progressBar_->setAccessibleName(Localizer::tr("Archive progress"));
    progress->addWidget(progressBar_);
    column->addWidget(progressBlock_);

    // Results block.
    resultsBlock_ = new QWidget;
    resultsBlock_->setObjectName(QStringLiteral("archiveResults"));
    auto* results = new QVBoxLayout(resultsBlock_);
    results->setContentsMargins(0, 0, 0, 0);
    results->setSpacing(10);
    results->addWidget(new TasksSeparator);
    results->addWidget(makeLabel(Localizer::tr("Results"), 16, QFont::DemiBold));
    // Filled and emptied by rebuildOutcomes(); the separator and heading above it lie outside and
    // are built once.
    resultRows_ = new QVBoxLayout;
    resultRows_->setSpacing(10);
    results->addLayout(resultRows_);
    column->addWidget(resultsBlock_);

    column->addWidget(
        makeLabel(Localizer::tr("Files are processed on this Mac."), 13, QFont::Normal, &tasksSecondaryText));
    // Takes the height left over, which keeps the blocks at the top when the page is taller than
    // its content.
    column->addStretch();
}

// Sets the whole page from the model rather than tracking what changed. The order of the blocks
// matters little, except that the arrangement for the width comes last.
void ArchiveWorkspaceView::refresh() {
    if (!model_) {
        return;
    }
    const ArchiveWorkspaceModel& model = *model_;
    // Broader than isRunning(): an inspection disables controls but hides nothing, while a running
    // job also hides the options.
    const bool busy = isBusy();
    const bool empty = model.inputs().empty();
    const Mode mode = model.mode();

    // isRunning() matters here because inputs leave the list as they succeed: near the end of a
    // job the selection can be empty, and the large prompt should not appear yet.
    tallDrop_->setVisible(empty && !model.isRunning());
    compactDrop_->setVisible(!(empty && !model.isRunning()));
    compactPrompt_->setText(mode == Mode::extract ? Localizer::tr("Drop more archives")
                                                  : Localizer::tr("Drop more files or folders"));
    chooseTall_->setEnabled(!busy);
    chooseCompact_->setEnabled(!busy);
    dropArea_->update();

    formatsSummary_->setVisible(empty && !model.isRunning());
    inputsBlock_->setVisible(!empty);
    const auto count = static_cast<qlonglong>(model.inputs().size());
    inputsTitle_->setText(mode == Mode::compress  ? Localizer::tr("To compress · %lld", count)
                          : mode == Mode::extract ? Localizer::tr("To extract · %lld", count)
                                                  : Localizer::tr("Selected items · %lld", count));
    clearButton_->setEnabled(!busy);
    rebuildInputs();

    // Hidden during a job, when progress takes its place; during an inspection it stays in view
    // but disabled, which avoids a jump for a short wait.
    optionsBlock_->setVisible(!model.isRunning());
    optionsBlock_->setEnabled(!busy);
    chooseOptions_->setVisible(mode == Mode::choose);
    compressOptions_->setVisible(mode == Mode::compress);
    extractOptions_->setVisible(mode == Mode::extract);
    destinationRow_->setVisible(mode != Mode::choose);
    // button() gives null for a format without a segment, and then the selection is left as it is.
    if (auto* button = formatGroup_->button(static_cast<int>(model.format()))) {
        button->setChecked(true);
    }
    // Setting the text moves the cursor to the end. While the user types in the middle of a name
    // the texts already agree, so the cursor stays where it is.
    if (nameField_->text() != model.name()) {
        nameField_->setText(model.name());
    }
    extensionLabel_->setText(QLatin1Char('.') + fileExtension(model.format()));
    encodingRow_->setVisible(model.showsZIPEncoding());
    // Follows the model when it returns to automatic, as it does once the selection is cleared.
    encodingPicker_->setCurrentIndex(static_cast<int>(model.encoding()));
    switchButton_->setVisible(model.canSwitchToCompression());

    destinationTitle_->setText(mode != Mode::compress ? Localizer::tr("Extract to")
                                                      : Localizer::tr("Save to"));
    // In compress mode this is the folder that receives the archive; otherwise it is what
    // extractionTarget() gives, down to the new folder when there is a single archive. Choose mode
    // takes the second way too, but its row is hidden.
    const std::optional<QUrl> shown =
        mode != Mode::compress
            ? model.extractionTarget()
            : (model.chosenDestination() ? model.chosenDestination() : model.sharedParentFolder());
    QPalette pathColors = destinationPath_->palette();
    pathColors.setColor(QPalette::WindowText,
                        shown ? tasksPrimaryText.resolved() : tasksSecondaryText.resolved());
    destinationPath_->setPalette(pathColors);
    if (shown) {
        destinationPath_->setFullText(abbreviatedPath(*shown));
        // The label may be shortened or start with ~, so the tooltip carries the full path.
        destinationPath_->setToolTip(shown->toLocalFile());
    } else {
        // No folder means different things: extraction can go ahead beside each archive, while
        // compression has to wait until one is chosen.
        destinationPath_->setFullText(mode != Mode::compress ? Localizer::tr("Beside each archive")
                                                             : Localizer::tr("Choose a folder"));
        destinationPath_->setToolTip(QString());
    }
    // Offered only when there is a choice to take back.
    defaultDestination_->setVisible(model.chosenDestination().has_value());
    startButton_->setText(mode != Mode::compress ? Localizer::tr("Start Extraction")
                                                 : Localizer::tr("Start Compression"));
    startButton_->setEnabled(model.canStart());

    progressBlock_->setVisible(model.isRunning());
    progressTitle_->setText(model.isCancelling() ? Localizer::tr("Cancelling…")
                                                 : Localizer::tr("Processing…"));
    progressItem_->setFullText(model.progress() ? model.progress()->item : QString());
    // Off while cancelling, since a further request would change nothing; finish() ends that
    // state.
    cancelButton_->setEnabled(!model.isCancelling());
    if (model.progress() && model.progress()->fraction) {
        // The fraction is shown in thousandths: 0.25 sets 250 of 1000.
        progressBar_->setRange(0, 1000);
        progressBar_->setValue(static_cast<int>(*model.progress()->fraction * 1000));
    } else {
        // With minimum and maximum both 0 a QProgressBar shows a moving indicator, which suits a
        // job that does not know its total.
        progressBar_->setRange(0, 0);
    }

    resultsBlock_->setVisible(!model.outcomes().empty());
    rebuildOutcomes();
    // Comes last because it measures size hints, and these depend on the texts and rows set above.
    arrangeForWidth();
}

int ArchiveWorkspaceView::columnWidth() const {
    // From the page's own width: the scroll area may not have been resized yet.
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // A page 600 wide with a visible scroll bar of 15 leaves 600 - 64 - 15 = 521 for the content.
    return width() - 2 * 32 - (bar->isVisible() ? bar->width() : 0);
}

// Each row keeps its ideal size or becomes a column: the first arrangement that fits the width.
void ArchiveWorkspaceView::arrangeForWidth() {
    const int column = columnWidth();
    // Adds up the parts instead of asking the layout, whose own hint changes with its direction.
    // The outcome thus depends on the width and the texts alone, and the row does not flip back
    // and forth.
    const int promptRow = compactPromptRow_->sizeHint().width() + 14 + chooseCompact_->sizeHint().width();
    // The drop area's margins take 28 more: of a column of 521 the prompt row may use 493. An
    // exact fit stays a row.
    const bool stackPrompt = promptRow > column - 2 * 14;
    // Touches the layout only when the arrangement changes, so most steps of a resize cause no
    // extra layout pass.
    if (stackPrompt != compactDropStacked()) {
        compactLayout_->setDirection(stackPrompt ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        compactLayout_->setSpacing(stackPrompt ? 9 : 14);
    }
    // Measured by the same method, but against the full column, since this row does not lie inside
    // the drop area.
    const int destinationRow = destinationGroup_->sizeHint().width() + 8 + startButton_->sizeHint().width();
    const bool stackDestination = destinationRow > column;
    if (stackDestination != destinationStacked()) {
        destinationLayout_->setDirection(stackDestination ? QBoxLayout::TopToBottom
                                                          : QBoxLayout::LeftToRight);
        destinationLayout_->setSpacing(stackDestination ? 10 : 12);
    }
}

bool ArchiveWorkspaceView::compactDropStacked() const {
    // The layout's direction is itself the record of the state, so there is no separate flag to
    // keep in step.
    return compactLayout_->direction() == QBoxLayout::TopToBottom;
}

bool ArchiveWorkspaceView::destinationStacked() const {
    return destinationLayout_->direction() == QBoxLayout::TopToBottom;
}

void ArchiveWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The stacking depends on the width, so it is decided again here without rebuilding any rows.
    arrangeForWidth();
}

QString ArchiveWorkspaceView::inputSymbol(const ArchiveInput& input) {
    if (std::holds_alternative<ArchiveInput::Directory>(input.kind)) {
        return QStringLiteral("folder");
    }
    if (std::holds_alternative<ArchiveInput::File>(input.kind)) {
        return QStringLiteral("doc");
    }
    // Reached by archives, including those with an issue: the icon tells the kind of file, and the
    // line below its name tells the problem.
    return QStringLiteral("doc.zipper");
}

namespace {

QStringList symbolsNamed(const QWidget* root, const QString& name) {
    QStringList symbols;
    // Searches all levels below root. Rows that were just replaced are not found, because
    // clearLayout() has already taken them out of the tree.
    for (const auto* view : root->findChildren<TasksSymbolView*>(name)) {
        symbols.append(view->symbol());
    }
    return symbols;
}

}  // namespace

QStringList ArchiveWorkspaceView::inputSymbols() const {
    // The object name has to match the one rebuildInputs() gives its icons; otherwise the list
    // comes back empty without an error.
    return symbolsNamed(inputsBlock_, QStringLiteral("archiveInputIcon"));
}

QStringList ArchiveWorkspaceView::outcomeSymbols() const {
    return symbolsNamed(resultsBlock_, QStringLiteral("archiveOutcomeIcon"));
}

namespace {

void clearLayout(QLayout* layout) {
    // takeAt() hands the item to the caller and closes the gap, so asking for index 0 until null
    // comes back empties the layout.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deleted later, since a row's own button may be what asked for the rebuild; taken
            // out of the page at once, so nothing finds or shows it meanwhile.
            widget->hide();
            // Also takes the widget out of its former parent's care, which leaves deleteLater() as
            // the one thing that frees it.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        if (QLayout* child = item->layout()) {
            // Widgets inside a nested layout belong to the surrounding widget, not to the layout,
            // so deleting the layout alone would leave them on the page.
            clearLayout(child);
        }
        // For a nested layout the item is the layout itself, so this frees it too; for a widget it
        // frees just the wrapper.
        delete item;
    }
}

}  // namespace

// Builds the rows anew in the model's order. Tooltips, sizes and the state of the remove buttons
// are thus fixed when a row is built and change with the next refresh.
void ArchiveWorkspaceView::rebuildInputs() {
    clearLayout(inputRows_);
    const ArchiveWorkspaceModel& model = *model_;
    bool first = true;
    for (const ArchiveInput& input : model.inputs()) {
        // Separators go before each row but the first, so three inputs get two lines and none lies
        // against the card's edge.
        if (!first) {
            auto* inset = new QWidget;
            auto* insetLayout = new QHBoxLayout(inset);
            // Lines the separator up with the names: 12 for the row's margin, 20 for the icon
            // column and 10 for the gap make 42.
            insetLayout->setContentsMargins(42, 0, 0, 0);
            insetLayout->addWidget(new TasksSeparator);
            inputRows_->addWidget(inset);
        }
        first = false;
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(12, 5, 12, 5);
        layout->setSpacing(10);
        auto* icon = new TasksSymbolView(inputSymbol(input), 17, tasksAccent);
        icon->setObjectName(QStringLiteral("archiveInputIcon"));
        // A fixed width makes the names start at the same place whichever symbol is shown.
        icon->setFixedColumnWidth(20);
        layout->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* name = new TasksElidedLabel(lastComponent(input.url));
        name->setToolTip(input.url.toLocalFile());
        texts->addWidget(name);
        const auto* issue = std::get_if<ArchiveInput::Issue>(&input.kind);
        // A damaged archive can still be compressed like any other file, so its issue is left out
        // in compress mode and its size appears instead, if known.
        if (issue != nullptr && model.mode() != Mode::compress) {
            // The message is the key for the translation. The UTF-8 buffer is a temporary that
            // lasts to the end of this statement, so its pointer must not be kept for later.
            QLabel* said = makeLabel(Localizer::tr(issue->failure.message().toUtf8().constData()), 11,
                                     QFont::Normal, &tasksRed);
            said->setWordWrap(true);
            texts->addWidget(said);
        } else if (input.bytes) {
            texts->addWidget(
                makeLabel(localizedDataSize(*input.bytes), 11, QFont::Normal, &tasksSecondaryText));
        }
        layout->addLayout(texts, 1);
        auto* remove = new TasksIconButton(QStringLiteral("xmark"),
                                           Localizer::tr("Remove %@", lastComponent(input.url)));
        remove->setEnabled(!isBusy());
        // The URL is captured by value because remove() erases the input and rebuilds the rows,
        // this button's included, while the click is still being handled.
        connect(remove, &QAbstractButton::clicked, this, [this, url = input.url] { model_->remove(url); });
        layout->addWidget(remove);
        inputRows_->addWidget(row);
    }
}

// Lists outcomes in the order in which they were recorded: a row with a button to reveal the
// output for a success, and a block with the reason and possible remedies for a failure.
void ArchiveWorkspaceView::rebuildOutcomes() {
    clearLayout(resultRows_);
    const ArchiveWorkspaceModel& model = *model_;
    for (const auto& outcome : model.outcomes()) {
        // runJob() sets the output when the work returns and the failure when it throws, so an
        // outcome it records has one of the two.
        if (outcome.output) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* icon = new TasksSymbolView(QStringLiteral("checkmark.circle"), 15, tasksGreen);
            icon->setObjectName(QStringLiteral("archiveOutcomeIcon"));
            layout->addWidget(icon);
            auto* name = new TasksElidedLabel(lastComponent(*outcome.output));
            name->setToolTip(outcome.output->toLocalFile());
            layout->addWidget(name, 1);
            auto* show = new TasksButton(Localizer::tr("Show in Finder"));
            show->setObjectName(QStringLiteral("archiveShowOutput"));
            // The file manager shows the result selected; without one that offers it, the
            // enclosing folder opens instead, and when nothing can the user is told.
            const QString path = outcome.output->toLocalFile();
            // Holds a shared reference to the revealer and a copy of the path, so the button
            // depends neither on the model's list nor on a later change of revealer_.
            connect(show, &QPushButton::clicked, this, [this, revealer = revealer_, path] {
                revealShowingFailure(*revealer, {path}, window());
            });
            layout->addWidget(show);
            resultRows_->addWidget(row);
        } else if (outcome.failure) {
            auto* box = new QWidget;
            auto* layout = new QVBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(6);
            QStringList names;
            // A failed compression names all of its inputs in one elided line; a failed extraction
            // has just one.
            for (const ArchiveInput& input : outcome.inputs) {
                names.append(lastComponent(input.url));
            }
            auto* title = new QHBoxLayout;
            title->setSpacing(6);
            auto* icon = new TasksSymbolView(QStringLiteral("exclamationmark.circle"), 15, tasksRed);
            icon->setObjectName(QStringLiteral("archiveOutcomeIcon"));
            title->addWidget(icon);
            title->addWidget(new TasksElidedLabel(names.join(QStringLiteral(", "))), 1);
            layout->addLayout(title);
            QLabel* sentence = makeLabel(Localizer::tr(outcome.failure->message().toUtf8().constData()), 13,
                                         QFont::Normal, &tasksSecondaryText);
            sentence->setWordWrap(true);
            layout->addWidget(sentence);
            // Only some failure cases have a detail to show; for the others the sentence above
            // says it all.
            if (ArchiveFailure::carriesText(outcome.failure->failureCase())) {
                // Names and paths, which may be one run longer than the page is wide: broken
                // anywhere rather than widening the page.
                auto* detail = new WrappedSentence;
                detail->setObjectName(QStringLiteral("archiveOutcomeDetail"));
                detail->setFont(tasksFont(11));
                detail->setText(outcome.failure->payload());
                layout->addWidget(detail);
            }
            // Buttons appear only when start() would accept the retry. A failure from compression
            // without a usable name or folder therefore shows its reason alone until that is put
            // right.
            if (!isBusy() && model.canRetry(outcome)) {
                auto* buttons = new QHBoxLayout;
                // A target that already exists is the one failure that another name or place can
                // solve, so it gets two more buttons.
                if (outcome.failure->failureCase() == ArchiveFailure::Case::exists) {
                    auto* keepBoth = new QPushButton(Localizer::tr("Keep Both"));
                    // The outcome is copied into the handler: start() erases the listed one and
                    // the refresh replaces this row, both before the call returns.
                    connect(keepBoth, &QPushButton::clicked, this,
                            [this, outcome] { model_->start(outcome, true); });
                    buttons->addWidget(keepBoth);
                    auto* change = new QPushButton(Localizer::tr("Change Location…"));
                    // Just sets the folder and starts nothing. The failure stays listed, and Retry
                    // then uses the new folder, because start() reads the destination afresh.
                    connect(change, &QPushButton::clicked, this, &ArchiveWorkspaceView::chooseDestination);
                    buttons->addWidget(change);
                }
                auto* retry = new QPushButton(Localizer::tr("Retry"));
                // Without keepBoth the job fails again in the same way if the existing target is
                // still there.
                connect(retry, &QPushButton::clicked, this,
                        [this, outcome] { model_->start(outcome, false); });
                buttons->addWidget(retry);
                buttons->addStretch();
                layout->addLayout(buttons);
            }
            resultRows_->addWidget(box);
        }
    }
}

}  // namespace brimvale
