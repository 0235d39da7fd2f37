#pragma once

#include "link/wire/session_configuration.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

namespace brimvale {

// The settings block with which a user picks the quality, custom bit rate, resolution and codec
// of a remote stream. It edits a copy of the configuration and reports every change with
// configurationChanged; it changes nothing else. Main thread.
class StreamQualityControls : public QWidget {
    Q_OBJECT

public:
    StreamQualityControls(const SessionConfiguration& configuration, bool supportsHEVC,
                          bool supportsAdaptiveDesktopVideo, QWidget* parent = nullptr);

    const SessionConfiguration& configuration() const { return configuration_; }
    void setConfiguration(const SessionConfiguration& configuration);
    void setSupportsAdaptiveDesktopVideo(bool supported);

    bool detailsExpanded() const { return detailsExpanded_; }
    void setDetailsExpanded(bool expanded);

    // The caption under the quality picker for a configuration.
    static QString qualityDescription(const SessionConfiguration& configuration, bool supportsAdaptiveDesktopVideo);

Q_SIGNALS:
    void configurationChanged(const brimvale::SessionConfiguration& configuration);
    void detailsExpandedChanged(bool expanded);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    // Says the words set once (labels, choices, spoken names) in the app language of the moment.
    void retranslate();
    void refresh();
    void change(const std::function<void(SessionConfiguration&)>& edit);

    SessionConfiguration configuration_;
    const bool supportsHEVC_;
    bool supportsAdaptive_;
    bool detailsExpanded_ = false;

    QComboBox* quality_ = nullptr;
    QLabel* qualityLabel_ = nullptr;
    QLabel* description_ = nullptr;
    QWidget* customRows_ = nullptr;
    QLabel* bitRateLabel_ = nullptr;
    QLabel* bitRateValue_ = nullptr;
    QSlider* bitRate_ = nullptr;
    QWidget* resolutionRow_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QLabel* resolutionLabel_ = nullptr;
    QToolButton* detailsToggle_ = nullptr;
    QWidget* details_ = nullptr;
    QComboBox* codec_ = nullptr;
    QLabel* codecLabel_ = nullptr;
    QLabel* bandwidthNote_ = nullptr;
};

}  // namespace brimvale
