/*
 * Builds the editor's three control strips: tools with undo and redo, mark style, and crop
 * actions. The controls call the document directly and keep no copy of its values. For the tool
 * and style bars the way back is by signals: the document announces a change and refresh reads
 * everything anew, so edits made elsewhere show up too. The style bar shows the selected mark's
 * values, or the document's own when nothing is selected. Its refreshing_ flag stops a value set
 * by refresh from being written back as an edit.
 */
#include "utilities/annotation/annotation_editor_bars.h"

#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"
#include "utilities/annotation/annotation_tool_icons.h"
#include "utilities/annotation/utility_annotation_document.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace brimvale {
namespace {

const QColor kTint(0, 122, 255);
const QColor kIdle(110, 110, 115);

QColor qColorOf(const UtilityAnnotationColor& color) {
    // No alpha is passed, so the result is opaque.
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue));
}

QIcon swatch(const QColor& color) {
    QPixmap pixmap(28, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(color);
    // A 1 pixel pen is centred on its path. The half pixel inset puts the border on whole pixels
    // and inside the 28 x 16 pixmap, from 0.5 to 27.5 across.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 27, 15), 3, 3);
    return QIcon(pixmap);
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    label->setPalette(palette);
    return label;
}

}  // namespace

AnnotationToolBar::AnnotationToolBar(UtilityAnnotationDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("annotationToolBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    for (const UtilityAnnotationTool tool : kUtilityAnnotationTools) {
        auto* button = new QToolButton(this);
        const QString title = localizedStringForAppLanguage(QString::fromUtf8(titleKeyOf(tool)));
        button->setObjectName(QStringLiteral("annotationTool.") + rawValueOf(tool));
        button->setAccessibleName(title);
        // The key is only shown in the tooltip; this bar does not bind it to the button.
        button->setToolTip(QStringLiteral("%1 (%2)").arg(title, QString(shortcutKeyOf(tool).toUpper())));
        button->setFixedSize(34, 30);
        button->setIconSize(QSize(20, 20));
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QToolButton::clicked, this, [this, tool] {
            // Crop starts a mode of the document instead of becoming the current tool, so this
            // branch leaves setTool and the selection alone.
            if (tool == UtilityAnnotationTool::crop) {
                document_.beginCrop();
                return;
            }
            document_.setTool(tool);
            // With the selection cleared, the style bar goes back to showing the document's own
            // style.
            document_.setSelectedID(std::nullopt);
        });
        layout->addWidget(button);
        // Kept by tool so that refresh can find the button to mark as current.
        tools_[tool] = button;
    }
    layout->addStretch(1);
    undo_ = new QToolButton(this);
    undo_->setObjectName(QStringLiteral("annotationUndo"));
    undo_->setIcon(annotationActionIcon(QStringLiteral("undo"), kIdle, 20));
    undo_->setToolTip(Localizer::tr("Undo"));
    undo_->setAccessibleName(Localizer::tr("Undo"));
    // The shortcut belongs to the button, so it does nothing while refresh has the button
    // disabled.
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo_->setFixedSize(34, 30);
    connect(undo_, &QToolButton::clicked, &document_, &UtilityAnnotationDocument::undo);
    layout->addWidget(undo_);
    redo_ = new QToolButton(this);
    redo_->setObjectName(QStringLiteral("annotationRedo"));
    redo_->setIcon(annotationActionIcon(QStringLiteral("redo"), kIdle, 20));
    redo_->setToolTip(Localizer::tr("Redo"));
    redo_->setAccessibleName(Localizer::tr("Redo"));
    redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    redo_->setFixedSize(34, 30);
    connect(redo_, &QToolButton::clicked, &document_, &UtilityAnnotationDocument::redo);
    layout->addWidget(redo_);
    connect(&document_, &UtilityAnnotationDocument::toolChanged, this, &AnnotationToolBar::refresh);
    connect(&document_, &UtilityAnnotationDocument::undoAvailabilityChanged, this,
            &AnnotationToolBar::refresh);
    connect(&document_, &UtilityAnnotationDocument::stateChanged, this, &AnnotationToolBar::refresh);
    // The tool buttons have no icons until this first call.
    refresh();
}

void AnnotationToolBar::refresh() {
    for (const auto& [tool, button] : tools_) {
        const bool current = tool == document_.tool();
        button->setIcon(annotationToolIcon(tool, current ? kTint : kIdle, 20));
        button->setProperty("current", current);
        // An auto-raise button shows its frame only under the pointer, so the current tool is the
        // one with a lasting frame.
        button->setAutoRaise(!current);
    }
    undo_->setEnabled(document_.canUndo());
    redo_->setEnabled(document_.canRedo());
}

AnnotationStyleBar::AnnotationStyleBar(UtilityAnnotationDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("annotationStyleBar"));
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->setSpacing(10);
    layout->addWidget(secondaryLabel(Localizer::tr("Style"), this));

    colorWell_ = new QPushButton(this);
    colorWell_->setObjectName(QStringLiteral("annotationColorWell"));
    colorWell_->setAccessibleName(Localizer::tr("Color"));
    colorWell_->setToolTip(Localizer::tr("Color"));
    colorWell_->setIconSize(QSize(28, 16));
    connect(colorWell_, &QPushButton::clicked, this, &AnnotationStyleBar::pickColor);
    layout->addWidget(colorWell_);

    width_ = new QSlider(Qt::Horizontal, this);
    width_->setObjectName(QStringLiteral("annotationStrokeWidth"));
    width_->setRange(1, 16);
    width_->setFixedWidth(100);
    width_->setToolTip(Localizer::tr("Stroke Width"));
    width_->setAccessibleName(Localizer::tr("Stroke Width"));
    // Press and release bracket a drag: beginStyleChange comes first, then writeWidth for each new
    // value, then commitStyleChange. Keyboard steps change the value without either signal and
    // reach writeWidth alone.
    connect(width_, &QSlider::sliderPressed, this,
            [this] { document_.beginStyleChange(UtilityAnnotationDocument::StyleChangeKind::slider); });
    connect(width_, &QSlider::sliderReleased, &document_, &UtilityAnnotationDocument::commitStyleChange);
    connect(width_, &QSlider::valueChanged, this, [this](int value) {
        // setValue in refresh also emits valueChanged, and only changes made by the user may go on
        // to the document.
        if (!refreshing_) {
            writeWidth(value);
        }
    });
    layout->addWidget(width_);

    layout->addWidget(secondaryLabel(Localizer::tr("Stroke Style"), this));
    stroke_ = new QComboBox(this);
    stroke_->setObjectName(QStringLiteral("annotationStrokeStyle"));
    stroke_->setAccessibleName(Localizer::tr("Stroke Style"));
    stroke_->setToolTip(Localizer::tr("Stroke Style"));
    stroke_->setFixedWidth(100);
    for (const UtilityAnnotationStroke stroke :
         {UtilityAnnotationStroke::solid, UtilityAnnotationStroke::dashed, UtilityAnnotationStroke::dotted}) {
        QString raw = rawValueOf(stroke);
        // Raises the first letter for display, which needs a raw value that is not empty.
        raw[0] = raw[0].toUpper();
        // The enum value travels as item data, so lookups depend on neither the shown text nor the
        // item order.
        stroke_->addItem(raw, int(stroke));
    }
    // activated is emitted for a user's choice only, not for setCurrentIndex, so refresh can set
    // this box without a guard.
    connect(stroke_, &QComboBox::activated, this,
            [this](int index) { writeStroke(UtilityAnnotationStroke(stroke_->itemData(index).toInt())); });
    layout->addWidget(stroke_);

    duplicate_ = new QPushButton(Localizer::tr("Duplicate"), this);
    duplicate_->setObjectName(QStringLiteral("annotationDuplicate"));
    duplicate_->setToolTip(Localizer::tr("Duplicate (⌘D)"));
    connect(duplicate_, &QPushButton::clicked, this, [this] {
        // The selection is read at the click, so the copy is of the mark as it is then; with none
        // selected nothing happens.
        if (const std::optional<UtilityAnnotationMark> selected = document_.selectedMark()) {
            document_.insertCopy(*selected);
        }
    });
    layout->addWidget(duplicate_);
    layout->addStretch(1);

    for (const auto signal :
         {&UtilityAnnotationDocument::stateChanged, &UtilityAnnotationDocument::styleChanged,
          &UtilityAnnotationDocument::selectionChanged}) {
        connect(&document_, signal, this, &AnnotationStyleBar::refresh);
    }
    refresh();
}

void AnnotationStyleBar::refresh() {
    const std::optional<UtilityAnnotationMark> selected = document_.selectedMark();
    // Must be set before setValue, which emits valueChanged before it returns.
    refreshing_ = true;
    colorWell_->setIcon(swatch(qColorOf(selected ? selected->color : document_.color())));
    // The slider takes whole steps from 1 to 16: a width of 2.5 shows as 3 and one of 20 as 16.
    // The guard keeps the mark's real width from being replaced by the shown one.
    width_->setValue(int(std::lround(selected ? selected->width : document_.width())));
    // findData gives the index of the item carrying this stroke.
    stroke_->setCurrentIndex(stroke_->findData(int(selected ? selected->stroke : document_.stroke())));
    duplicate_->setVisible(selected.has_value());
    refreshing_ = false;
}

void AnnotationStyleBar::pickColor() {
    // Made at the first click and then reused, with this bar as its parent. Each later click only
    // loads the current colour and brings it forward.
    if (picker_ == nullptr) {
        picker_ = new QColorDialog(this);
        picker_->setObjectName(QStringLiteral("annotationColorPicker"));
        // There is nothing to confirm, since every colour change in the dialog is written at once.
        picker_->setOption(QColorDialog::NoButtons);
        picker_->setOption(QColorDialog::DontUseNativeDialog);
        picker_->setWindowTitle(Localizer::tr("Color"));
        connect(picker_, &QColorDialog::currentColorChanged, this, &AnnotationStyleBar::writeColor);
    }
    const std::optional<UtilityAnnotationMark> selected = document_.selectedMark();
    // Loading the colour would emit currentColorChanged and so write to the document merely
    // because the picker opened. The blocker holds until this function returns.
    const QSignalBlocker quiet(picker_);
    picker_->setCurrentColor(qColorOf(selected ? selected->color : document_.color()));
    picker_->show();
    picker_->raise();
}

void AnnotationStyleBar::writeColor(const QColor& color) {
    // Qt's colours are sRGB already; an invalid one is taken as the system blue.
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(0, 122, 255);
    const UtilityAnnotationColor value{rgb.redF(), rgb.greenF(), rgb.blueF()};
    // The document's own colour is set as well as applied, so it is what refresh shows once no
    // mark is selected.
    document_.setColor(value);
    document_.applyColorChange(value.red, value.green, value.blue);
}

void AnnotationStyleBar::writeWidth(double width) {
    document_.setWidth(width);
    // A slider drag ends a colour burst, or both would share one undo step.
    document_.applyWidth(width);
}

// A choice from the list is a single step, so unlike the slider it needs no begin and commit
// around it.
void AnnotationStyleBar::writeStroke(UtilityAnnotationStroke stroke) {
    document_.setStroke(stroke);
    document_.applyStroke(stroke);
}

AnnotationCropBar::AnnotationCropBar(UtilityAnnotationDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("annotationCropBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    auto* icon = new QLabel(this);
    icon->setPixmap(annotationActionIcon(QStringLiteral("crop"), palette().color(QPalette::WindowText), 18)
                        .pixmap(18, 18));
    layout->addWidget(icon);
    auto* title = new QLabel(Localizer::tr("Crop"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    layout->addWidget(title);
    layout->addStretch(1);
    auto* restore = new QPushButton(Localizer::tr("Restore Original"), this);
    restore->setObjectName(QStringLiteral("annotationCropRestore"));
    connect(restore, &QPushButton::clicked, this, [this] {
        if (document_.isCropping()) {
            // Only the pending crop is widened to the whole image; cropping goes on, and Apply or
            // Cancel still has to follow.
            document_.setPendingCrop(document_.imageBounds());
        }
    });
    layout->addWidget(restore);
    auto* cancel = new QPushButton(Localizer::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("annotationCropCancel"));
    // A button's shortcut works only while the button is visible, so Escape cancels the crop only
    // while this bar is shown.
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cancel, &QPushButton::clicked, &document_, &UtilityAnnotationDocument::cancelCrop);
    layout->addWidget(cancel);
    auto* apply = new QPushButton(Localizer::tr("Apply"), this);
    apply->setObjectName(QStringLiteral("annotationCropApply"));
    apply->setDefault(true);
    // This is the main Return key; the keypad's Enter has a key code of its own and is not
    // covered.
    apply->setShortcut(QKeySequence(Qt::Key_Return));
    connect(apply, &QPushButton::clicked, &document_, &UtilityAnnotationDocument::applyCrop);
    layout->addWidget(apply);
}

}  // namespace brimvale
