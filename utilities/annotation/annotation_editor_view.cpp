/*
 * Builds the editor's widgets around one annotation document and keeps them in step with it. The
 * constructor stacks two alternative top sections, the canvas and a bottom row, then connects the
 * document's state and crop-mode signals to refresh, which reads the document back to choose what
 * is visible and which size to show. Copying renders afresh from the document's image and state,
 * while saving and cancelling go to the callbacks passed in. The document and the pasteboard are
 * held by reference, so both must outlive the view.
 */
#include "utilities/annotation/annotation_editor_view.h"

#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"
#include "platform/pasteboard/pasteboard.h"
#include "utilities/annotation/annotation_canvas.h"
#include "utilities/annotation/annotation_editor_bars.h"
#include "utilities/annotation/annotation_renderer.h"
#include "utilities/annotation/utility_annotation_document.h"

#include <QBuffer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {
namespace {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is painted in the widget's foreground colour, so this role is what keeps
    // the rule fainter than text.
    line->setForegroundRole(QPalette::Mid);
    return line;
}

QLabel* secondaryLabel(const QString& text, int pixels, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The palette and the font are handed out as const references, so each is copied, changed and
    // set back. The colour is resolved once, when the label is made.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    return label;
}

}  // namespace

UtilityAnnotationEditorView::UtilityAnnotationEditorView(UtilityAnnotationDocument& document,
                                                         Pasteboard& pasteboard, std::function<void()> save,
                                                         std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), document_(document), pasteboard_(pasteboard) {
    setObjectName(QStringLiteral("annotationEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    normalTop_ = new QWidget(this);
    auto* normal = new QVBoxLayout(normalTop_);
    normal->setContentsMargins(0, 0, 0, 0);
    normal->setSpacing(0);
    normal->addWidget(new AnnotationToolBar(document, normalTop_));
    normal->addWidget(divider(normalTop_));
    normal->addWidget(new AnnotationStyleBar(document, normalTop_));
    normal->addWidget(divider(normalTop_));
    column->addWidget(normalTop_);

    croppingTop_ = new QWidget(this);
    auto* cropping = new QVBoxLayout(croppingTop_);
    cropping->setContentsMargins(0, 0, 0, 0);
    cropping->setSpacing(0);
    cropping->addWidget(new AnnotationCropBar(document, croppingTop_));
    cropping->addWidget(divider(croppingTop_));
    QLabel* hint =
        secondaryLabel(Localizer::tr("Drag the edges to crop; drag inside to move."), 12, croppingTop_);
    hint->setObjectName(QStringLiteral("annotationCropHint"));
    hint->setContentsMargins(14, 8, 14, 8);
    cropping->addWidget(hint);
    cropping->addWidget(divider(croppingTop_));
    column->addWidget(croppingTop_);

    canvas_ = new UtilityAnnotationCanvas(document, this);
    column->addWidget(canvas_, 1);
    column->addWidget(divider(this));

    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(12, 12, 12, 12);
    size_ = secondaryLabel(QString(), 13, bottom);
    size_->setObjectName(QStringLiteral("annotationResultSize"));
    row->addWidget(size_);
    QLabel* zoomHint = secondaryLabel(Localizer::tr("Pinch to zoom"), 13, bottom);
    zoomHint->setContentsMargins(12, 0, 0, 0);
    row->addWidget(zoomHint);

    actions_ = new QWidget(bottom);
    auto* actions = new QHBoxLayout(actions_);
    actions->setContentsMargins(0, 0, 0, 0);
    resetCrop_ = new QPushButton(Localizer::tr("Reset Crop"), actions_);
    resetCrop_->setObjectName(QStringLiteral("annotationResetCrop"));
    resetCrop_->setFlat(true);
    connect(resetCrop_, &QPushButton::clicked, this, [this] {
        // Changes a copy of the whole state and hands it back, so the marks stay as they are and
        // only the crop is dropped.
        UtilityAnnotationState next = document_.state();
        next.crop.reset();
        document_.replaceState(next);
    });
    actions->addWidget(resetCrop_);
    actions->addStretch(1);
    auto* copy = new QPushButton(Localizer::tr("Copy Image"), actions_);
    copy->setObjectName(QStringLiteral("annotationCopyImage"));
    copy->setToolTip(Localizer::tr("Copy the edited image to the clipboard"));
    connect(copy, &QPushButton::clicked, this, &UtilityAnnotationEditorView::copyImage);
    actions->addWidget(copy);
    auto* cancelButton = new QPushButton(Localizer::tr("Cancel"), actions_);
    cancelButton->setObjectName(QStringLiteral("annotationCancel"));
    // Qt ignores a button's shortcut while the button is hidden, so once refresh hides actions_
    // for cropping, neither Escape nor the save shortcut reaches the callbacks.
    cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancelButton, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    actions->addWidget(cancelButton);
    auto* saveButton = new QPushButton(Localizer::tr("Save Copy"), actions_);
    saveButton->setObjectName(QStringLiteral("annotationSaveCopy"));
    saveButton->setDefault(true);
    saveButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveButton, &QPushButton::clicked, this, [save = std::move(save)] { save(); });
    actions->addWidget(saveButton);
    row->addWidget(actions_, 1);
    // Holds the size and the hint at the left while cropping hides the actions.
    row->addStretch(0);
    column->addWidget(bottom);

    for (const auto signal :
         {&UtilityAnnotationDocument::stateChanged, &UtilityAnnotationDocument::cropModeChanged}) {
        connect(&document_, signal, this, &UtilityAnnotationEditorView::refresh);
    }
    // This call comes last because refresh uses widget pointers that have no value until the code
    // above sets them. Without it both top sections would show until the first signal.
    refresh();
}

void UtilityAnnotationEditorView::refresh() {
    const bool cropping = document_.isCropping();
    normalTop_->setVisible(!cropping);
    croppingTop_->setVisible(cropping);
    actions_->setVisible(!cropping);
    // The button sits inside actions_, so it is seen only outside crop mode and only while a crop
    // is stored.
    resetCrop_->setVisible(document_.state().crop.has_value());
    const QRectF whole = document_.imageBounds();
    // While cropping, the label follows the pending crop and ignores the stored one; whichever is
    // consulted, the whole image stands in when it is unset. A pending crop of 640.4 by 479.5
    // reads as 640 × 480.
    const QRectF shown =
        cropping ? document_.pendingCrop().value_or(whole) : document_.state().crop.value_or(whole);
    size_->setText(Localizer::tr("%lld × %lld px", qint64(std::lround(shown.width())),
                                 qint64(std::lround(shown.height()))));
}

// The PNG is completed in memory before the pasteboard is touched, so a failed render or encoding
// leaves the clipboard as it was. Only the stored crop is applied; a pending one is not consulted.
void UtilityAnnotationEditorView::copyImage() {
    const QImage image = renderAnnotatedImage(document_.image(), document_.state(), true);
    if (image.isNull()) {
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return;
    }
    pasteboard_.writeData({{QStringLiteral("image/png"), png}});
}

}  // namespace brimvale
