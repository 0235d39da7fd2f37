#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QImage>
#include <QVideoFrame>
#include <QWidget>

#include <optional>

class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;

namespace brimvale {

// An ordinary window that plays a recording or shows a screenshot, scaled to fit on black,
// titled with the file's name. A recording has a player's controls below its picture: play or
// pause (Space too), replay once it has ended, a position slider that seeks, and the time played
// of the whole. A screenshot that cannot be read leaves the window empty. Closing it pauses the
// recording.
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
    const std::optional<QImage>& frame() const;
    // The recording's controls; none for a screenshot.
    QToolButton* playButton() const { return play_; }
    QSlider* positionSlider() const { return position_; }
    QLabel* timeLabel() const { return time_; }

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void makeControls();
    void togglePlayback();
    void showPlayback();
    void showTime();
    QRect pictureArea() const;

    UtilityCaptureItem item_;
    QMediaPlayer* player_ = nullptr;
    std::optional<QImage> image_;
    // The player's latest frame, turned into a picture only when drawn or asked for: the player's
    // streaming thread waits while the frame is handed over on this thread, and a slow hand-over
    // (a busy main thread) fails the whole stream ("Internal data stream error.").
    QVideoFrame latest_;
    mutable std::optional<QImage> frame_;
    mutable bool latestShown_ = true;
    QWidget* controls_ = nullptr;
    QToolButton* play_ = nullptr;
    QSlider* position_ = nullptr;
    QLabel* time_ = nullptr;
};

}  // namespace brimvale
