/*
 * Builds the confirmation panel between picking a target and recording it. Mode and size are
 * worked out once from the target in the constructor, while the options view works directly on the
 * shared settings and audio inputs. Mouse and keyboard meet in the two buttons: key presses are
 * turned into button clicks, and the clicks run the callbacks handed in. The panel neither closes
 * itself nor starts a recording; that is up to the callbacks.
 */
#include "utilities/panels/recording_preparation.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_palette.h"
#include "utilities/panels/capture_options_views.h"
#include "utilities/panels/panel_palette.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {

namespace {


QString modeText(CaptureMode mode) {
    switch (mode) {
        case CaptureMode::area:
            return Localizer::tr("Area");
        case CaptureMode::window:
            return Localizer::tr("Window");
        case CaptureMode::display:
            return Localizer::tr("Entire Display");
    }
    // Reached only by a value outside the enumerators. Leaving out a `default` lets compilers warn
    // when a new mode is not handled.
    return {};
}

// Changes the text colour alone and keeps the rest of the label's palette. The colour is resolved
// at the time of the call.
void colour(QLabel* label, AdaptiveColor color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(palette);
}

// Turns a length in points into whole pixels between 1 and 1,000,000,000. 100.25 at scale 2 is
// 200.5 and gives 201; 0.2 at scale 2 is 0.4, rounds to 0 and is raised to 1.
int pixels(double points, double scale) {
    // std::round rounds half away from zero.
    const double value = std::round(points * scale);
    // NaN and infinity end up as 1 too. This and the upper limit come before the cast, because
    // converting a double that does not fit an int is undefined.
    if (!std::isfinite(value) || value < 1) {
        return 1;
    }
    return value > 1e9 ? 1000000000 : static_cast<int>(value);
}

}  // namespace

QSize recordingPixelSize(const CaptureTarget& target) {
    return {pixels(target.rect.width(), target.scale), pixels(target.rect.height(), target.scale)};
}

UtilityRecordingPreparation::UtilityRecordingPreparation(UtilitiesSettings& settings, AudioInputList& inputs,
                                                         const CaptureTarget& target, std::function<void()> start,
                                                         std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), onStart_(std::move(start)), onCancel_(std::move(cancel)) {
    setObjectName(QStringLiteral("utilityRecordingPreparation"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(20);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(Localizer::tr("Screen Recording"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    colour(title, PanelPalette::text);
    mode_ = new QLabel(modeText(target.mode), this);
    mode_->setObjectName(QStringLiteral("utilityRecordingPreparation.mode"));
    colour(mode_, PanelPalette::secondaryText);
    const QSize size = recordingPixelSize(target);
    // The casts match the 64-bit arguments that `%lld` stands for.
    size_ = new QLabel(Localizer::tr("%lld × %lld", static_cast<qint64>(size.width()), static_cast<qint64>(size.height())), this);
    size_->setObjectName(QStringLiteral("utilityRecordingPreparation.size"));
    QFont digits = size_->font();
    digits.setStyleHint(QFont::Monospace);
    // Only the family of the system's fixed font is taken, so the label keeps its own size. The
    // style hint helps Qt choose a substitute if that family cannot be matched.
    digits.setFamilies({QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    size_->setFont(digits);
    colour(size_, PanelPalette::secondaryText);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(mode_);
    header->addWidget(size_);
    stack->addLayout(header);

    auto* line = new QLabel(Localizer::tr("Confirm capture settings before recording."), this);
    line->setWordWrap(true);
    colour(line, PanelPalette::secondaryText);
    stack->addWidget(line);

    options_ = new RecordingOptionsView(settings, inputs, this);
    stack->addWidget(options_);
    stack->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new TasksButton(Localizer::tr("Cancel"), TasksButtonStyle{}, this);
    cancel_->setObjectName(QStringLiteral("utilityRecordingPreparation.cancel"));
    start_ = new TasksButton(Localizer::tr("Start Recording"), TasksButtonStyle{.prominent = true}, this);
    start_->setObjectName(QStringLiteral("utilityRecordingPreparation.start"));
    // Qt acts on a default button only inside a QDialog; elsewhere Return depends on
    // `keyPressEvent`.
    start_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(start_);
    stack->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, [this] {
        // Calling an empty `std::function` throws, so a missing callback makes the button do
        // nothing instead.
        if (onCancel_) {
            onCancel_();
        }
    });
    connect(start_, &QPushButton::clicked, this, [this] {
        if (onStart_) {
            onStart_();
        }
    });
    // Lets the panel itself take the focus, so it can receive keys when none of its children has
    // it.
    setFocusPolicy(Qt::StrongFocus);
}

// Qt passes a key the focused child ignores up to its parents, which is how it gets here.
void UtilityRecordingPreparation::keyPressEvent(QKeyEvent* event) {
    // Return starts and Escape cancels wherever the focus is in the panel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the button, so a key does just what the mouse does and is ignored while the
        // button is disabled.
        start_->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel_->click();
        return;
    }
    // The base class ignores keys it has no use for, which lets them travel on to the panel's own
    // parent.
    QWidget::keyPressEvent(event);
}

void UtilityRecordingPreparation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelPalette::surface.resolved());
}

}  // namespace brimvale
