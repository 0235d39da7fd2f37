/*
 * Builds a settings widget around its own copy of a SessionConfiguration and keeps the two in
 * step. A user's edit goes from a control's signal into change(), which alters the copy, redraws
 * through refresh() and then emits configurationChanged. Values that an owner sets go straight to
 * refresh() and emit no configurationChanged. refresh() silences the controls while it writes to
 * them, which keeps the two directions from feeding each other. build() has to run first, since
 * retranslate() and refresh() use the widgets it creates.
 */
#include "media/stream_quality_controls.h"

#include "foundation/localization/localizer.h"
#include "media/video_encoding_plan.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace brimvale {
namespace {

// QSlider holds whole numbers, so the slider counts steps of this size: step 34 stands for 34 *
// 0.25 = 8.5 Mbps. Quarters are exact in a double, so going from step to rate and back loses
// nothing.
constexpr double kBitRateStep = 0.25;
constexpr int kSmallestBitRateStep = 1;   // 0.25 Mbps
constexpr int kLargestBitRateStep = 96;   // 24 Mbps

// The position in this array is the row in the quality menu. The names in retranslate() follow the
// same order, and the row count 4 is written out in build(), retranslate() and refresh(), so a new
// quality has to be added in all of these places.
const VideoQuality kQualities[] = {VideoQuality::economy, VideoQuality::balanced, VideoQuality::high,
                                   VideoQuality::custom};
// Row order of the resolution menu, tied in the same way to the texts in retranslate() and to the
// loops that count to 3.
const VideoScale kScales[] = {VideoScale::half, VideoScale::threeQuarters, VideoScale::full};

// Returns a label without a parent; the caller hands it to a layout, which gives it one and with
// it an owner. The text may be empty at first, as both callers fill it in later.
QLabel* caption(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    // The secondary style: the text colour faded towards the background, still above 4.5:1.
    QPalette palette = label->palette();
    const QColor ink = palette.color(QPalette::WindowText);
    const QColor background = palette.color(QPalette::Window);
    // Mixes 70% text colour with 30% background for each channel. Black on white gives 0 * 0.7 + 1
    // * 0.3 = 0.3, a dark grey; white on black gives 0.7, a light grey, so the same formula serves
    // light and dark themes.
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(ink.redF() * 0.7f + background.redF() * 0.3f,
                                                            ink.greenF() * 0.7f + background.greenF() * 0.3f,
                                                            ink.blueF() * 0.7f + background.blueF() * 0.3f));
    label->setPalette(palette);
    QFont font = label->font();
    // Nine tenths of the normal size, so a 10 pt font becomes 9 pt.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

}  // namespace

StreamQualityControls::StreamQualityControls(const SessionConfiguration& configuration, bool supportsHEVC,
                                             bool supportsAdaptiveDesktopVideo, QWidget* parent)
    : QWidget(parent), configuration_(configuration), supportsHEVC_(supportsHEVC),
      supportsAdaptive_(supportsAdaptiveDesktopVideo) {
    setObjectName(QStringLiteral("streamQualityControls"));
    // supportsHEVC_ is already set here, and build() reads it to decide whether the codec menu
    // exists at all.
    build();
    retranslate();
    refresh();
}

// The checks run from the most specific to the most general: split layouts first, then adaptive
// desktop video, and the chosen quality last. A configuration that uses adaptive video therefore
// gets the 1080p caption whether its quality is balanced or high. Being static, it needs no
// widget.
QString StreamQualityControls::qualityDescription(const SessionConfiguration& c, bool supportsAdaptive) {
    if (c.selection == CaptureSelection::appPanels) {
        return Localizer::tr("Split layouts retain full resolution. Quality changes only the bitrate.");
    }
    if (usesAdaptiveDesktopVideo(c, supportsAdaptive)) {
        return Localizer::tr("Streams the desktop at up to 1080p and adjusts the bitrate when the connection is busy.");
    }
    switch (c.quality) {
    case VideoQuality::economy:
        return Localizer::tr("Lower resolution and bitrate for slower networks. Small text may be less clear.");
    case VideoQuality::balanced:
        return Localizer::tr("Full resolution with balanced text clarity and bandwidth use.");
    case VideoQuality::high:
        return Localizer::tr("Full resolution and a higher bitrate for detailed text and images.");
    case VideoQuality::custom:
        return Localizer::tr("Choose the target bitrate and video resolution without changing the desktop’s logical size.");
    }
    // Reached for a value outside the four qualities; the caption is then empty. With no default
    // label in the switch, compilers can warn when an enumerator is added and not handled.
    return {};
}

// Creates the widgets once, with empty texts that retranslate() fills in. Most start without a
// parent and get one when their layout is installed on a widget, so Qt's parent ownership deletes
// them and the member pointers own nothing.
void StreamQualityControls::build() {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);

    auto* qualityForm = new QFormLayout;
    // A label and a menu too wide for the column side by side ("Video resolution" and
    // "100% (full resolution)") put the menu under the label instead of cutting the label.
    qualityForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    quality_ = new QComboBox;
    quality_->setObjectName(QStringLiteral("qualityPicker"));
    for (int i = 0; i < 4; ++i) {
        quality_->addItem(QString());
    }
    qualityLabel_ = new QLabel;
    qualityLabel_->setObjectName(QStringLiteral("qualityLabel"));
    qualityLabel_->setBuddy(quality_);
    qualityForm->addRow(qualityLabel_, quality_);
    column->addLayout(qualityForm);
    // Connected after the rows are added, because the first row put into an empty QComboBox moves
    // its index from -1 to 0 and emits this signal. Connected earlier, it would run change() and
    // refresh() while later widgets are still null.
    connect(quality_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when no row is current, which must not be used to read the array.
        if (index >= 0 && index < 4) {
            change([index](SessionConfiguration& c) { c.quality = kQualities[index]; });
        }
    });

    description_ = caption({}, "qualityDescription");
    column->addWidget(description_);

    // Holds the bit rate and the resolution together, so that refresh() can hide both with one
    // call when the quality is not custom.
    customRows_ = new QWidget;
    auto* custom = new QVBoxLayout(customRows_);
    custom->setContentsMargins(0, 0, 0, 0);
    auto* rateRow = new QHBoxLayout;
    bitRateLabel_ = new QLabel;
    bitRateLabel_->setObjectName(QStringLiteral("bitRateLabel"));
    rateRow->addWidget(bitRateLabel_);
    rateRow->addStretch();
    bitRateValue_ = new QLabel;
    bitRateValue_->setObjectName(QStringLiteral("bitRateValue"));
    bitRateValue_->setFont(QFont(QStringLiteral("monospace")));
    rateRow->addWidget(bitRateValue_);
    custom->addLayout(rateRow);
    bitRate_ = new QSlider(Qt::Horizontal);
    bitRate_->setObjectName(QStringLiteral("bitRateSlider"));
    // Set before the connection below: raising the minimum to 1 moves the slider off its initial
    // 0, and that would otherwise count as a user's edit.
    bitRate_->setRange(kSmallestBitRateStep, kLargestBitRateStep);
    custom->addWidget(bitRate_);
    connect(bitRate_, &QSlider::valueChanged, this, [this](int steps) {
        change([steps](SessionConfiguration& c) { c.customBitRateMbps = steps * kBitRateStep; });
    });
    // The resolution has a widget of its own inside the custom rows, because split layouts hide it
    // while the bit rate stays.
    resolutionRow_ = new QWidget;
    auto* resolutionForm = new QFormLayout(resolutionRow_);
    resolutionForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    resolutionForm->setContentsMargins(0, 0, 0, 0);
    resolution_ = new QComboBox;
    resolution_->setObjectName(QStringLiteral("resolutionPicker"));
    for (int i = 0; i < 3; ++i) {
        resolution_->addItem(QString());
    }
    resolutionLabel_ = new QLabel;
    resolutionLabel_->setObjectName(QStringLiteral("resolutionLabel"));
    resolutionLabel_->setBuddy(resolution_);
    resolutionForm->addRow(resolutionLabel_, resolution_);
    custom->addWidget(resolutionRow_);
    connect(resolution_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < 3) {
            change([index](SessionConfiguration& c) { c.videoScale = kScales[index]; });
        }
    });
    column->addWidget(customRows_);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    detailsToggle_ = new QToolButton;
    detailsToggle_->setObjectName(QStringLiteral("streamDetailsToggle"));
    detailsToggle_->setCheckable(true);
    detailsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    detailsToggle_->setAutoRaise(true);
    column->addWidget(detailsToggle_);
    // A click and a call from an owner both end in setDetailsExpanded(), so the button and the
    // stored flag have one path to follow.
    connect(detailsToggle_, &QToolButton::toggled, this, &StreamQualityControls::setDetailsExpanded);

    details_ = new QWidget;
    details_->setObjectName(QStringLiteral("streamDetails"));
    auto* detailColumn = new QVBoxLayout(details_);
    detailColumn->setSpacing(8);
    detailColumn->setContentsMargins(0, 8, 0, 0);
    // Without HEVC support there is nothing to choose, and codec_ and codecLabel_ stay null. That
    // is why retranslate() and refresh() test codec_ before using it.
    if (supportsHEVC_) {
        auto* codecForm = new QFormLayout;
        codecForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
        codec_ = new QComboBox;
        codec_->setObjectName(QStringLiteral("codecPicker"));
        codec_->addItems({QString(), QString()});
        codecLabel_ = new QLabel;
        codecLabel_->setObjectName(QStringLiteral("codecLabel"));
        codecLabel_->setBuddy(codec_);
        codecForm->addRow(codecLabel_, codec_);
        detailColumn->addLayout(codecForm);
        connect(codec_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Row 0 prefers HEVC and row 1 is H.264, the same order as in retranslate() and
            // refresh().
            change([index](SessionConfiguration& c) { c.preferHEVC = index == 0; });
        });
    }
    bandwidthNote_ = caption({}, "bandwidthNote");
    detailColumn->addWidget(bandwidthNote_);
    column->addWidget(details_);
    column->addStretch();
}

// Replaces the texts of existing rows rather than rebuilding the menus, so the selected rows
// survive a change of language.
void StreamQualityControls::retranslate() {
    qualityLabel_->setText(Localizer::tr("Quality"));
    quality_->setAccessibleName(Localizer::tr("Quality"));
    const QString qualities[] = {Localizer::tr("Economy"), Localizer::tr("Balanced"), Localizer::tr("High"),
                                 Localizer::tr("Custom")};
    for (int i = 0; i < 4; ++i) {
        quality_->setItemText(i, qualities[i]);
    }
    bitRateLabel_->setText(Localizer::tr("Target bitrate"));
    bitRate_->setAccessibleName(Localizer::tr("Target bitrate in Mbps"));
    resolutionLabel_->setText(Localizer::tr("Video resolution"));
    resolution_->setAccessibleName(Localizer::tr("Video resolution"));
    const QString scales[] = {QStringLiteral("50%"), QStringLiteral("75%"), Localizer::tr("100% (full resolution)")};
    for (int i = 0; i < 3; ++i) {
        resolution_->setItemText(i, scales[i]);
    }
    detailsToggle_->setText(Localizer::tr("Stream details"));
    if (codec_) {
        codecLabel_->setText(Localizer::tr("Video codec"));
        codec_->setAccessibleName(Localizer::tr("Video codec"));
        codec_->setItemText(0, Localizer::tr("Prefer HEVC"));
        codec_->setItemText(1, Localizer::tr("Compatible H.264"));
    }
    bandwidthNote_->setText(
        Localizer::tr("Lower frame rates use less bandwidth. Static screens use very little data. Preset bitrates "
                      "depend on quality, resolution and frame rate; custom bitrate keeps your chosen target. Actual "
                      "usage varies with content."));
}

// refresh() has to follow retranslate(), because the caption under the quality menu is translated
// there and would otherwise stay in the old language.
void StreamQualityControls::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
}

// Writes the whole state to the controls and can be called at any time after build(). The blockers
// last until the end of the function; without them, setting a row or the slider would call
// change() again and report an edit that no user made.
void StreamQualityControls::refresh() {
    const QSignalBlocker blockQuality(quality_);
    const QSignalBlocker blockRate(bitRate_);
    const QSignalBlocker blockResolution(resolution_);
    const QSignalBlocker blockToggle(detailsToggle_);
    for (int i = 0; i < 4; ++i) {
        if (kQualities[i] == configuration_.quality) {
            quality_->setCurrentIndex(i);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (kScales[i] == configuration_.videoScale) {
            resolution_->setCurrentIndex(i);
        }
    }
    description_->setText(qualityDescription(configuration_, supportsAdaptive_));
    const bool custom = configuration_.quality == VideoQuality::custom;
    customRows_->setVisible(custom);
    resolutionRow_->setVisible(custom && configuration_.selection != CaptureSelection::appPanels);
    // Rounds to the nearest step, and QSlider clamps the result to its range. A stored 4.1 Mbps is
    // 16.4 steps, so the slider stands at 16 while the label reads 4.10 and the configuration
    // keeps 4.1. With signals on, the slider would overwrite it with 4.0.
    bitRate_->setValue(static_cast<int>(std::lround(configuration_.customBitRateMbps / kBitRateStep)));
    bitRateValue_->setText(QString::asprintf("%.2f Mbps", configuration_.customBitRateMbps));
    if (codec_) {
        const QSignalBlocker blockCodec(codec_);
        codec_->setCurrentIndex(configuration_.preferHEVC ? 0 : 1);
    }
    detailsToggle_->setChecked(detailsExpanded_);
    detailsToggle_->setArrowType(detailsExpanded_ ? Qt::DownArrow : Qt::RightArrow);
    details_->setVisible(detailsExpanded_);
}

// The path for every edit made in the controls. The redraw comes before the signal, so a listener
// that looks at the widget finds it already showing the new configuration.
void StreamQualityControls::change(const std::function<void(SessionConfiguration&)>& edit) {
    edit(configuration_);
    refresh();
    Q_EMIT configurationChanged(configuration_);
}

// Emits nothing, so an owner can pass in a configuration from its own configurationChanged handler
// without starting a loop.
void StreamQualityControls::setConfiguration(const SessionConfiguration& configuration) {
    configuration_ = configuration;
    refresh();
}

// Affects the caption alone; the controls and the configuration stay as they are.
void StreamQualityControls::setSupportsAdaptiveDesktopVideo(bool supported) {
    supportsAdaptive_ = supported;
    refresh();
}

void StreamQualityControls::setDetailsExpanded(bool expanded) {
    // Stops a repeated call from announcing a change that did not happen.
    if (expanded == detailsExpanded_) {
        return;
    }
    detailsExpanded_ = expanded;
    refresh();
    Q_EMIT detailsExpandedChanged(expanded);
}

}  // namespace brimvale
