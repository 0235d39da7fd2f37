#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QMediaPlayer;

namespace brimvale {

// An ordinary window that plays a recording or shows a screenshot, scaled to fit on black,
// titled with the file's name. A screenshot that cannot be read leaves the window empty. Closing
// it pauses the recording.
class UtilityMediaWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{900, 620};

    explicit UtilityMediaWindow(const UtilityCaptureItem& item, QWidget* parent = nullptr);

    const UtilityCaptureItem& item() const { return item_; }
    // The recording's player; none for a screenshot.
    QMediaPlayer* player() const { return player_; }
    // The screenshot; none for a recording or an unreadable file.
    const std::optional<QImage>& image() const { return image_; }
    // The recording's frame shown now; none before the first.
    const std::optional<QImage>& frame() const { return frame_; }

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UtilityCaptureItem item_;
    QMediaPlayer* player_ = nullptr;
    std::optional<QImage> image_;
    std::optional<QImage> frame_;
};

}  // namespace brimvale
