#include "media/stream_quality_controls.h"

#include "media/video_encoding_plan.h"

#include <QComboBox>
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

constexpr double kBitRateStep = 0.25;
constexpr int kSmallestBitRateStep = 1;   // 0.25 Mbps
constexpr int kLargestBitRateStep = 96;   // 24 Mbps

const VideoQuality kQualities[] = {VideoQuality::economy, VideoQuality::balanced, VideoQuality::high,
                                   VideoQuality::custom};
const VideoScale kScales[] = {VideoScale::half, VideoScale::threeQuarters, VideoScale::full};

QLabel* caption(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    // The secondary style: the text colour faded towards the background, still above 4.5:1.
    QPalette palette = label->palette();
    const QColor ink = palette.color(QPalette::WindowText);
    const QColor background = palette.color(QPalette::Window);
    palette.setColor(QPalette::WindowText, QColor::fromRgbF(ink.redF() * 0.7f + background.redF() * 0.3f,
                                                            ink.greenF() * 0.7f + background.greenF() * 0.3f,
                                                            ink.blueF() * 0.7f + background.blueF() * 0.3f));
    label->setPalette(palette);
    QFont font = label->font();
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
    build();
    refresh();
}

QString StreamQualityControls::qualityDescription(const SessionConfiguration& c, bool supportsAdaptive) {
    if (c.selection == CaptureSelection::appPanels) {
        return QStringLiteral("Split layouts retain full resolution. Quality changes only the bitrate.");
    }
    if (usesAdaptiveDesktopVideo(c, supportsAdaptive)) {
        return QStringLiteral("Streams the desktop at up to 1080p and adjusts the bitrate when the connection is busy.");
    }
    switch (c.quality) {
    case VideoQuality::economy:
        return QStringLiteral("Lower resolution and bitrate for slower networks. Small text may be less clear.");
    case VideoQuality::balanced:
        return QStringLiteral("Full resolution with balanced text clarity and bandwidth use.");
    case VideoQuality::high:
        return QStringLiteral("Full resolution and a higher bitrate for detailed text and images.");
    case VideoQuality::custom:
        return QStringLiteral(
            "Choose the target bitrate and video resolution without changing the desktop\u2019s logical size.");
    }
    return {};
}

void StreamQualityControls::build() {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);

    auto* qualityForm = new QFormLayout;
    quality_ = new QComboBox;
    quality_->setObjectName(QStringLiteral("qualityPicker"));
    quality_->addItems({QStringLiteral("Economy"), QStringLiteral("Balanced"), QStringLiteral("High"),
                        QStringLiteral("Custom")});
    quality_->setAccessibleName(QStringLiteral("Quality"));
    qualityForm->addRow(QStringLiteral("Quality"), quality_);
    column->addLayout(qualityForm);
    connect(quality_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < 4) {
            change([index](SessionConfiguration& c) { c.quality = kQualities[index]; });
        }
    });

    description_ = caption({}, "qualityDescription");
    column->addWidget(description_);

    customRows_ = new QWidget;
    auto* custom = new QVBoxLayout(customRows_);
    custom->setContentsMargins(0, 0, 0, 0);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QStringLiteral("Target bitrate")));
    rateRow->addStretch();
    bitRateValue_ = new QLabel;
    bitRateValue_->setObjectName(QStringLiteral("bitRateValue"));
    bitRateValue_->setFont(QFont(QStringLiteral("monospace")));
    rateRow->addWidget(bitRateValue_);
    custom->addLayout(rateRow);
    bitRate_ = new QSlider(Qt::Horizontal);
    bitRate_->setObjectName(QStringLiteral("bitRateSlider"));
    bitRate_->setRange(kSmallestBitRateStep, kLargestBitRateStep);
    bitRate_->setAccessibleName(QStringLiteral("Target bitrate in Mbps"));
    custom->addWidget(bitRate_);
    connect(bitRate_, &QSlider::valueChanged, this, [this](int steps) {
        change([steps](SessionConfiguration& c) { c.customBitRateMbps = steps * kBitRateStep; });
    });
    resolutionRow_ = new QWidget;
    auto* resolutionForm = new QFormLayout(resolutionRow_);
    resolutionForm->setContentsMargins(0, 0, 0, 0);
    resolution_ = new QComboBox;
    resolution_->setObjectName(QStringLiteral("resolutionPicker"));
    resolution_->addItems({QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100% (full resolution)")});
    resolution_->setAccessibleName(QStringLiteral("Video resolution"));
    resolutionForm->addRow(QStringLiteral("Video resolution"), resolution_);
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
    detailsToggle_->setText(QStringLiteral("Stream details"));
    detailsToggle_->setCheckable(true);
    detailsToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    detailsToggle_->setAutoRaise(true);
    column->addWidget(detailsToggle_);
    connect(detailsToggle_, &QToolButton::toggled, this, &StreamQualityControls::setDetailsExpanded);

    details_ = new QWidget;
    details_->setObjectName(QStringLiteral("streamDetails"));
    auto* detailColumn = new QVBoxLayout(details_);
    detailColumn->setSpacing(8);
    detailColumn->setContentsMargins(0, 8, 0, 0);
    if (supportsHEVC_) {
        auto* codecForm = new QFormLayout;
        codec_ = new QComboBox;
        codec_->setObjectName(QStringLiteral("codecPicker"));
        codec_->addItems({QStringLiteral("Prefer HEVC"), QStringLiteral("Compatible H.264")});
        codec_->setAccessibleName(QStringLiteral("Video codec"));
        codecForm->addRow(QStringLiteral("Video codec"), codec_);
        detailColumn->addLayout(codecForm);
        connect(codec_, &QComboBox::currentIndexChanged, this, [this](int index) {
            change([index](SessionConfiguration& c) { c.preferHEVC = index == 0; });
        });
    }
    detailColumn->addWidget(caption(
        QStringLiteral("Lower frame rates use less bandwidth. Static screens use very little data. Preset bitrates "
                       "depend on quality, resolution and frame rate; custom bitrate keeps your chosen target. Actual "
                       "usage varies with content."),
        "bandwidthNote"));
    column->addWidget(details_);
    column->addStretch();
}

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

void StreamQualityControls::change(const std::function<void(SessionConfiguration&)>& edit) {
    edit(configuration_);
    refresh();
    Q_EMIT configurationChanged(configuration_);
}

void StreamQualityControls::setConfiguration(const SessionConfiguration& configuration) {
    configuration_ = configuration;
    refresh();
}

void StreamQualityControls::setSupportsAdaptiveDesktopVideo(bool supported) {
    supportsAdaptive_ = supported;
    refresh();
}

void StreamQualityControls::setDetailsExpanded(bool expanded) {
    if (expanded == detailsExpanded_) {
        return;
    }
    detailsExpanded_ = expanded;
    refresh();
    Q_EMIT detailsExpandedChanged(expanded);
}

}  // namespace brimvale
