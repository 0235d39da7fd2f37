/*
 * Builds the formatter page once in the constructor and from then on moves state between the model
 * and the widgets. Typed text, dropped files and the paths chosen in the file dialogs are handed
 * to the model. The model answers through signals, on which refresh() reads its state again and
 * validatingChanged() decides about the delayed progress indicator. Layout is separate from that:
 * arrange() runs on each resize and switches the header and the splitter between side by side and
 * stacked. The constructor fills the member pointers before it calls refresh() and arrange(),
 * since both use them without a check.
 */
#include "json/views/json_formatter_view.h"

#include "foundation/controls/file_dialog_folder.h"
#include "foundation/localization/localized_string.h"
#include "json/views/json_output_pane.h"
#include "json/views/json_page_controls.h"
#include "json/views/json_source_editor.h"
#include "json/views/json_view_parts.h"
#include "tasks/tasks_elided_label.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

namespace brimvale {
namespace {

// The lookup happens at the call, so a label built in the constructor gets the language chosen at
// that moment. QT_TRANSLATE_NOOP at the callers just marks the literal for extraction and passes
// it through.
QString pageText(const char* key) {
    return localizedStringForAppLanguage(QString::fromUtf8(key));
}

// The first local file of a drag that is not a folder; a folder's URL ends in a separator.
std::optional<QString> firstFileOf(const QMimeData* data) {
    return JSONSourceTextView::firstDroppedFile(data);
}

// Wider than firstFileOf(): a folder is a local file URL too. A drag of folders is therefore
// accepted here and answered in dropEvent(), instead of being turned away without a word.
bool carriesFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return false;
    }
    const auto urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// The divider between the panes: a rule in the border colour, draggable.
class JSONSplitHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colour is resolved at each paint, so a change of appearance needs a repaint and no
        // stored colour.
        painter.fillRect(rect(), tasksBorder.resolved());
    }
};

class JSONWorkspaceSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    // QSplitter asks this factory for its dividers, and overriding it is how a custom handle gets
    // in. The handle's parent is the splitter, which owns it.
    QSplitterHandle* createHandle() override { return new JSONSplitHandle(orientation(), this); }
};

}  // namespace

// The model must not be null, and nothing here takes ownership of it, so it has to outlive the
// page. The actions object is created first because the output pane and the status line receive it
// further down.
JSONFormatterView::JSONFormatterView(JSONFormatterModel* model, QWidget* parent)
    : QWidget(parent), model_(model), actions_(new JSONEditorActions(this)) {
    setObjectName(QStringLiteral("jsonFormatterWorkspace"));
    // A reader names the page by its title, never by the identifier tests find it by.
    setWindowTitle(pageText(QT_TRANSLATE_NOOP("Localizable", "JSON Formatter")));
    setAccessibleName(windowTitle());
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header.
    auto* headerBox = new QWidget;
    // A plain QBoxLayout and not a QHBoxLayout, because arrange() turns its direction when the
    // page gets narrow.
    header_ = new QBoxLayout(QBoxLayout::LeftToRight, headerBox);
    header_->setContentsMargins(24, 20, 24, 14);
    header_->setSpacing(16);
    titleBlock_ = new QWidget;
    {
        auto* titles = new QVBoxLayout(titleBlock_);
        titles->setContentsMargins(0, 0, 0, 0);
        titles->setSpacing(5);
        auto* title = new JSONColoredLabel(pageText(QT_TRANSLATE_NOOP("Localizable", "JSON Formatter")), std::nullopt,
                                           26, QFont::Bold);
        title->setObjectName(QStringLiteral("jsonFormatterTitle"));
        titles->addWidget(title);
        titles->addWidget(new JSONColoredLabel(
            pageText(QT_TRANSLATE_NOOP("Localizable", "Format, validate and explore JSON.")), tasksSecondaryText, 14));
    }
    headerActions_ = new JSONHeaderActions(model_);
    headerActions_->openPanel = [this] { openFile(); };
    header_->addWidget(titleBlock_);
    header_->addStretch(1);
    header_->addWidget(headerActions_);
    column->addWidget(headerBox);

    // Workspace.
    auto* workspaceRow = new QHBoxLayout;
    workspaceRow->setContentsMargins(24, 0, 24, 0);
    workspace_ = new JSONCardFrame(tasksCardBackground, tasksBorder);
    workspace_->setObjectName(QStringLiteral("jsonFormatterSplit"));
    auto* workspaceLayout = new QVBoxLayout(workspace_);
    workspaceLayout->setContentsMargins(1, 1, 1, 1);
    split_ = new JSONWorkspaceSplitter(Qt::Horizontal);
    // Without this a pane could be dragged down to nothing; now the minimum sizes below hold.
    split_->setChildrenCollapsible(false);
    split_->setHandleWidth(1);
    workspaceLayout->addWidget(split_);

    inputPane_ = new QWidget;
    // With the other pane's minimum of 320, the divider and the card's two margin pixels this
    // makes 280 + 320 + 1 + 2 = 603, which fits the 720 from which the panes stand side by side.
    inputPane_->setMinimumSize(280, 150);
    {
        auto* input = new QVBoxLayout(inputPane_);
        input->setContentsMargins(0, 0, 0, 0);
        input->setSpacing(0);
        auto* headerRow = new QWidget;
        headerRow->setFixedHeight(40);
        auto* row = new QHBoxLayout(headerRow);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(8);
        row->addWidget(new JSONColoredLabel(pageText(QT_TRANSLATE_NOOP("Localizable", "Input")), std::nullopt, 13,
                                            QFont::DemiBold));
        fileName_ = new TasksElidedLabel;
        fileName_->setObjectName(QStringLiteral("jsonFormatterFileName"));
        fileName_->setFont(tasksFont(12));
        row->addWidget(fileName_, 1);
        // While the file name is shown, its stretch of 1 takes the spare width. Once refresh()
        // hides it, this spacer takes over and keeps the loading indicator at the right edge.
        row->addStretch(0);
        loadingIndicator_ = new JSONActivityIndicator;
        loadingIndicator_->setObjectName(QStringLiteral("jsonFormatterLoading"));
        row->addWidget(loadingIndicator_);
        input->addWidget(headerRow);
        input->addWidget(new TasksSeparator);
        editor_ = new JSONSourceEditor;
        // The actions were created before the editor existed, so they get it here, ahead of the
        // output pane and the status line that share them.
        actions_->editor = editor_;
        // The text comes back from the model through refresh(), together with its revision.
        editor_->onChange = [this](const QString& text) { model_->updateText(text); };
        editor_->onDropFile = [this](const QString& path) { model_->loadFile(path); };
        input->addWidget(editor_, 1);
        // The placeholder is a child of the editor and sits in no layout, so its geometry is set
        // by hand in arrange() and eventFilter().
        editorPlaceholder_ = new JSONColoredLabel(
            pageText(QT_TRANSLATE_NOOP("Localizable", "Paste or type JSON, or drop a .json file here.")),
            tasksSecondaryText, 13, QFont::Normal, true, editor_);
        editorPlaceholder_->setObjectName(QStringLiteral("jsonFormatterEditorPlaceholder"));
        // Clicks pass through to the editor beneath, which could otherwise not be focused by
        // clicking on the hint.
        editorPlaceholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
        editorPlaceholder_->setWordWrap(true);
        editorPlaceholder_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // The editor's width is known only once the split has laid it out, after the page's own
        // resize: the placeholder follows the editor's.
        editor_->installEventFilter(this);
    }
    outputPaneColumn_ = new QWidget;
    outputPaneColumn_->setMinimumSize(320, 200);
    {
        auto* output = new QVBoxLayout(outputPaneColumn_);
        output->setContentsMargins(0, 0, 0, 0);
        output->setSpacing(0);
        outputTopRule_ = new TasksSeparator;
        output->addWidget(outputTopRule_);
        controls_ = new JSONOutputControls(model_);
        controls_->savePanel = [this] { saveFile(); };
        output->addWidget(controls_);
        output_ = new JSONOutputPane(model_, actions_);
        output->addWidget(output_, 1);
    }
    split_->addWidget(inputPane_);
    split_->addWidget(outputPaneColumn_);
    workspaceRow->addWidget(workspace_);
    column->addLayout(workspaceRow, 1);

    // Status line.
    status_ = new JSONStatusLine(model_, actions_);
    column->addWidget(status_);

    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(400);
    // Asks the model again when the wait ends, rather than assuming that the validation which
    // started the timer still runs.
    connect(&progressDelay_, &QTimer::timeout, this, [this] { status_->setShowsProgress(model_->isValidating()); });
    connect(model_, &JSONFormatterModel::statusChanged, this, &JSONFormatterView::validatingChanged);
    for (const auto signal : {&JSONFormatterModel::textChanged, &JSONFormatterModel::textRevisionChanged,
                              &JSONFormatterModel::statusChanged, &JSONFormatterModel::fileChanged}) {
        // One slot serves all four signals because refresh() takes nothing from the signal and may
        // run any number of times.
        connect(model_, signal, this, &JSONFormatterView::refresh);
    }
    // The signals report changes alone, so what the model already holds has to be read once here.
    refresh();
    arrange();
}

void JSONFormatterView::validatingChanged() {
    // The indicator shows only for a validation that lasts longer than 0.4 seconds; edits while
    // it goes on do not restart the wait.
    if (!model_->isValidating()) {
        progressDelay_.stop();
        status_->setShowsProgress(false);
    } else if (!progressDelay_.isActive() && !status_->showsProgress()) {
        // A timer that runs is left alone: a validation begun at 0 ms and reported again at 300 ms
        // shows its indicator at 400 ms, not at 700. One that ends at 390 ms stops the timer and
        // shows nothing.
        progressDelay_.start();
    }
}

void JSONFormatterView::updateEditor() {
    std::optional<JSONEditorMark> mark;
    if (const auto& error = model_->status().error; error && model_->status().state == JSONFormatterModel::Status::Case::invalid) {
        // The offsets count UTF-16 units of the text the result was made from. The mark carries
        // that result's revision and the update below carries the text's, so the two can be
        // compared.
        mark = JSONEditorMark{model_->resultRevision(), error->utf16Location, error->utf16Length};
    }
    editor_->update(model_->text(), model_->textRevision(), mark);
}

void JSONFormatterView::refresh() {
    updateEditor();
    editorPlaceholder_->setVisible(model_->text().isEmpty());
    fileName_->setVisible(model_->fileName().has_value());
    fileName_->setFullText(model_->fileName().value_or(QString()));
    loadingIndicator_->setVisible(model_->isLoadingFile());
}

// Touches the layout just when a threshold is crossed, so a divider the user has dragged is not
// reset by an ordinary resize.
void JSONFormatterView::arrange() {
    // Header: side by side while the title and the buttons fit, else the buttons under the title.
    const int needed = titleBlock_->sizeHint().width() + 12 + headerActions_->sizeHint().width() + 48 + 16;
    const bool narrow = width() < needed;
    if (narrow != narrowHeader_) {
        narrowHeader_ = narrow;
        header_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        header_->setSpacing(narrow ? 12 : 16);
        // Stacked, the buttons would be stretched over the whole width without the left alignment;
        // the empty alignment takes it off again.
        header_->setAlignment(headerActions_, narrow ? Qt::AlignLeft : Qt::Alignment());
    }
    // Workspace: side by side from 720 points of width.
    const int available = width() - 48;
    // The 48 taken off are the workspace's side margins, so the switch falls at a page width of
    // 768: 768 gives 720 and side by side, 767 gives 719 and stacked.
    const Qt::Orientation orientation = available >= kSideBySideWidth ? Qt::Horizontal : Qt::Vertical;
    // The splitter is created horizontal, so on a wide first pass the orientation already matches.
    // The property makes that pass set the sizes all the same.
    if (split_->orientation() != orientation || split_->property("arranged").isNull()) {
        split_->setOrientation(orientation);
        split_->setProperty("arranged", true);
        // The divider itself is the rule between the panes.
        outputTopRule_->setVisible(false);
        if (orientation == Qt::Horizontal) {
            split_->setSizes({46, 54});
            const int total = std::max(available, 600);
            // The second size is the remainder, so rounding loses no pixel: 721 gives 331 and 390.
            split_->setSizes({total * 46 / 100, total - total * 46 / 100});
        } else {
            // The card may have no useful height before its first layout. The floor of 350 then
            // gives 147 and 203, close to the panes' minimum heights.
            const int total = std::max(workspace_->height(), 350);
            split_->setSizes({total * 42 / 100, total - total * 42 / 100});
        }
    }
    editorPlaceholder_->setGeometry(48, 10, std::max(0, editor_->width() - 48 - 12), 60);
}

bool JSONFormatterView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::Resize) {
        // The editor also changes width when the divider is dragged, which sends the page no
        // resize. The width is already the new one when the event arrives, and the event is passed
        // on so that the editor still handles it.
        editorPlaceholder_->setGeometry(48, 10, std::max(0, editor_->width() - 48 - 12), 60);
    }
    return QWidget::eventFilter(watched, event);
}

void JSONFormatterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void JSONFormatterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), tasksPageBackground.resolved());
}

void JSONFormatterView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The page fills its own background in paintEvent(), so it has to ask for the repaint that
        // picks up the new colour.
        update();
    }
}

void JSONFormatterView::setDropTargeted(bool targeted) {
    dropTargeted_ = targeted;
    workspace_->setHighlighted(targeted);
}

void JSONFormatterView::dragEnterEvent(QDragEnterEvent* event) {
    if (carriesFiles(event->mimeData())) {
        // Copy is set explicitly, since the source may propose a move and could then remove its
        // file. For the same reason accept() is used and not acceptProposedAction(), which would
        // restore the proposal.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setDropTargeted(true);
        return;
    }
    event->ignore();
}

void JSONFormatterView::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesFiles(event->mimeData())) {
        // Qt asks again while the drag moves over the page, so the answer given on entry is
        // repeated. The highlight is already on.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void JSONFormatterView::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void JSONFormatterView::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so the highlight is taken off here, before any
    // return.
    setDropTargeted(false);
    if (!carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // One file per drop; folders alone are refused in words, never silently.
    if (const auto file = firstFileOf(event->mimeData())) {
        model_->loadFile(*file);
    } else {
        // Reached when carriesFiles() saw local URLs but no file was found among them, as with a
        // folder alone.
        model_->refuseDrop();
    }
}

void JSONFormatterView::openFile() {
    if (chooseFileToOpen) {
        // An empty answer means the choice was cancelled; the real dialog is not opened after it.
        if (const auto path = chooseFileToOpen()) {
            model_->loadFile(*path);
        }
        return;
    }
    auto* dialog = new QFileDialog(this);
    // open() returns at once and the dialog lives on after this method, so it is created on the
    // heap and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    startInLastFolder(*dialog, QStringLiteral("jsonFormatter.open"));
    dialog->setNameFilters({pageText(QT_TRANSLATE_NOOP("Localizable", "JSON (*.json)")),
                            pageText(QT_TRANSLATE_NOOP("Localizable", "Plain text (*.txt *.text)")),
                            pageText(QT_TRANSLATE_NOOP("Localizable", "All files (*)"))});
    // With the page as context object the connection ends with the page. Cancelling the dialog
    // does not emit fileSelected, so nothing is loaded then.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty()) {
            model_->loadFile(path);
        }
    });
    dialog->open();
}

// Works like openFile(): a chooser that is set replaces the dialog, otherwise the path arrives
// later through fileSelected.
void JSONFormatterView::saveFile() {
    if (chooseFileToSave) {
        if (const auto path = chooseFileToSave(model_->suggestedFileName())) {
            model_->save(*path);
        }
        return;
    }
    auto* dialog = new QFileDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({pageText(QT_TRANSLATE_NOOP("Localizable", "JSON (*.json)"))});
    // A name typed without an ending gets one: "report" is saved as "report.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    startInLastFolder(*dialog, QStringLiteral("jsonFormatter.save"));
    dialog->selectFile(model_->suggestedFileName());
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty()) {
            model_->save(path);
        }
    });
    dialog->open();
}

}  // namespace brimvale
