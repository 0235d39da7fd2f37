/*
 * Lays out and paints the PDF landing page and turns its buttons and drops into opened or merged
 * documents. The card reduces a drop to local paths and emits them; the page answers through the
 * flag passed along, and the card accepts or ignores the drop accordingly. One dropped path goes
 * straight to the window controller, while several, or whatever the merge button's panel returns,
 * are stored in filesToMerge_ and handed to the order sheet. File panels and error alerts go
 * through the controller's shared dialogs. Texts and label colours are set apart from the layout,
 * so they can be applied again when the language or theme changes.
 */
#include "pdf/editor/window/pdf_workspace_view.h"

#include "core/error.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/controls/workspace_icon.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/tool_palette.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_window_controller.h"
#include "pdf/editor/window/pdf_file_order_sheet.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Keeps the order of the drag and skips URLs that are not local files. A drag of web links alone
// therefore gives an empty list, which the page refuses.
QStringList localFiles(const QMimeData* mime) {
    QStringList paths;
    if (mime == nullptr || !mime->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

// Only the label receives this palette, not the page, so recolor() can run from the page's
// changeEvent without triggering itself again.
void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

PDFDropArea::PDFDropArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pdfDropArea"));
    setAcceptDrops(true);
    setMinimumHeight(240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PDFDropArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is drawn inside the edge: inset by half its width.
    const QRectF card = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    painter.fillPath(shape, AppTheme::cardBackground.resolved());
    QPen outline(targeted_ ? palette().color(QPalette::Highlight) : AppTheme::border.resolved(), 1.5);
    // Dash lengths count in pen widths, so dividing by 1.5 gives dashes of 5 and gaps of 4 pixels.
    // The flat cap keeps them so: QPen's default square cap would add 0.75 at each end, making 6.5
    // and 2.5.
    outline.setDashPattern({5 / 1.5, 4 / 1.5});
    outline.setCapStyle(Qt::FlatCap);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.drawPath(shape);
}

// Any URL lets the drag in; whether it names a local file is sorted out at the drop. Without
// accepting here, the card would get no drop event.
void PDFDropArea::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        setTargeted(true);
    } else {
        event->ignore();
    }
}

void PDFDropArea::dragLeaveEvent(QDragLeaveEvent* event) {
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void PDFDropArea::dropEvent(QDropEvent* event) {
    // No leave event follows a drop, so the highlight has to be cleared here.
    setTargeted(false);
    bool handled = false;
    // The receiver writes through a pointer to a local variable, so it must be connected directly,
    // not queued: the answer is read as soon as the emit returns. With no receiver the flag stays
    // false and the drop is ignored.
    Q_EMIT dropped(localFiles(event->mimeData()), &handled);
    if (handled) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void PDFDropArea::setTargeted(bool targeted) {
    if (targeted_ != targeted) {
        targeted_ = targeted;
        update();
    }
}

PDFWorkspaceView::PDFWorkspaceView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pdfWorkspaceView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);

    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    // The tool's name as it stands, in every language.
    title_ = new QLabel(QStringLiteral("PDF"), this);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(30);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    subtitle_ = new QLabel(this);
    subtitle_->setWordWrap(true);
    header->addWidget(title_);
    header->addWidget(subtitle_);
    column->addLayout(header);

    dropArea_ = new PDFDropArea(this);
    auto* drop = new QVBoxLayout(dropArea_);
    drop->setContentsMargins(24, 24, 24, 24);
    drop->setSpacing(18);
    drop->addStretch(1);
    auto* icon = new WorkspaceIcon(WorkspaceGlyph::pdf, 38, dropArea_);
    drop->addWidget(icon, 0, Qt::AlignHCenter);
    dropTitle_ = new QLabel(dropArea_);
    QFont dropFont = dropTitle_->font();
    dropFont.setPointSizeF(dropFont.pointSizeF() * 1.25);
    dropFont.setWeight(QFont::DemiBold);
    dropTitle_->setFont(dropFont);
    drop->addWidget(dropTitle_, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    openButton_ = new TolmButton(QString(), true, dropArea_);
    openButton_->setObjectName(QStringLiteral("openPDF"));
    mergeButton_ = new TolmButton(QString(), false, dropArea_);
    mergeButton_->setObjectName(QStringLiteral("mergePDFs"));
    buttons->addWidget(openButton_);
    buttons->addWidget(mergeButton_);
    buttons->addStretch(1);
    drop->addLayout(buttons);
    drop->addStretch(1);
    column->addWidget(dropArea_);
    // Takes up the spare height, so the header and the card stay at the top.
    column->addStretch(1);

    connect(openButton_, &QPushButton::clicked, this, &PDFWorkspaceView::openChosenFile);
    connect(mergeButton_, &QPushButton::clicked, this, &PDFWorkspaceView::chooseFilesToMerge);
    connect(dropArea_, &PDFDropArea::dropped, this,
            [this](const QStringList& paths, bool* handled) { *handled = dropFiles(paths); });

    // The labels and buttons were created without text or theme colours; both calls need all of
    // them to exist.
    retranslate();
    recolor();
}

void PDFWorkspaceView::openChosenFile() {
    const QStringList chosen = PDFEditorWindowController::dialogs().chooseFiles(window(), false);
    if (!chosen.isEmpty()) {
        openFile(chosen.first());
    }
}

// Unlike a drop, a single chosen file also goes to the sheet, where more can be added. Cancelling
// keeps the earlier filesToMerge_.
void PDFWorkspaceView::chooseFilesToMerge() {
    const QStringList chosen = PDFEditorWindowController::dialogs().chooseFiles(window(), true);
    if (chosen.isEmpty()) {
        return;
    }
    filesToMerge_ = chosen;
    presentMergeSheet();
}

// The result says whether the drop was taken, not whether it worked: a single file that fails to
// open is reported by openFile() and still returns true.
bool PDFWorkspaceView::dropFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return false;
    }
    if (paths.size() == 1) {
        openFile(paths.first());
        return true;
    }
    filesToMerge_ = paths;
    presentMergeSheet();
    return true;
}

void PDFWorkspaceView::openFile(const QString& path) {
    try {
        PDFEditorWindowController::open(path);
    } catch (const Error& error) {
        PDFEditorWindowController::dialogs().showError(window(), error.message());
    }
}

void PDFWorkspaceView::presentMergeSheet() {
    // A sheet still showing is closed first, so sheet_ tracks the one on screen.
    if (sheet_) {
        sheet_->close();
    }
    PDFFileOrderSheet::Actions actions{
        .complete = [](const QStringList& paths) {
            // A failure goes back to the sheet, which shows it and stays open.
            PDFEditorWindowController::open(PDFEditorModel::merged(paths));
        },
        .chooseFiles = [self = QPointer(this)] {
            return PDFEditorWindowController::dialogs().chooseFiles(self ? self->window() : nullptr, true);
        },
    };
    // The page is the sheet's parent, so the sheet cannot outlive it. Being deleted on close
    // resets the QPointer, after which mergeSheet() returns null. open() shows it window-modal and
    // returns at once.
    sheet_ = new PDFFileOrderSheet(filesToMerge_, true, std::move(actions), this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    sheet_->open();
}

void PDFWorkspaceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::pageBackground.resolved());
}

void PDFWorkspaceView::retranslate() {
    subtitle_->setText(Localizer::tr("Edit, annotate, sign, and organize PDFs."));
    dropTitle_->setText(Localizer::tr("Drop PDF files here"));
    openButton_->setText(Localizer::tr("Open PDF…"));
    mergeButton_->setText(Localizer::tr("Merge PDFs…"));
}

// resolved() yields a fixed colour that the label palettes then hold, so it has to be fetched anew
// after each theme change.
void PDFWorkspaceView::recolor() {
    setTextColor(title_, ToolPalette::primaryText.resolved());
    setTextColor(dropTitle_, ToolPalette::primaryText.resolved());
    setTextColor(subtitle_, AppTheme::secondaryText.resolved());
}

void PDFWorkspaceView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        recolor();
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace brimvale
