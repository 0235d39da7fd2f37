/*
 * Shows one capture in a window of its own: a screenshot read once in the constructor, or a
 * recording whose frames the window paints itself. Frames from the video sink are stored
 * unconverted, and frame() turns the latest into a picture when paintEvent() or a caller asks. The
 * button, Space and the slider act on the player, and the player's signals then update the
 * controls, so these show its real state. For a screenshot the player and controls stay null,
 * which the event handlers test before using them.
 */
#include "utilities/panels/media_window.h"

#include "foundation/localization/localizer.h"
#include "utilities/model/clock_duration.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace brimvale {

UtilityMediaWindow::UtilityMediaWindow(const UtilityCaptureItem& item, QWidget* parent)
    : QWidget(parent, Qt::Window), item_(item) {
    setObjectName(QStringLiteral("utilityMediaWindow"));
    setWindowTitle(QFileInfo(item.url.toLocalFile()).fileName());
    resize(kSize);
    setAutoFillBackground(false);
    if (item.kind == UtilityMediaKind::recording) {
        player_ = new QMediaPlayer(this);
        // With no audio device to play on, GStreamer's audio sink can fail the whole pipeline
        // ("Internal data stream error.", seen when the stream runs slowly): the recording then
        // plays without sound instead.
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            // The output is the player's child and is deleted with it.
            player_->setAudioOutput(new QAudioOutput(player_));
        }
        // A sink of our own that never gets a GPU context, its frames drawn here: the GStreamer
        // backend swaps its sink element when a video widget's window gets one, and a frame
        // arriving during the swap stops the whole stream ("Internal data stream error.").
        auto* sink = new QVideoSink(this);
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            // Invalid frames are skipped, so the last good picture stays on screen. If three
            // frames arrive before the next paint, only the third is converted.
            if (frame.isValid()) {
                latest_ = frame;
                latestShown_ = false;
                update();
            }
        });
        player_->setVideoSink(sink);
        // Comes before setSource() so that the duration, position and status signals are connected
        // before the media starts loading.
        makeControls();
        player_->setSource(item.url);
        player_->play();
    } else {
        QImageReader reader(item.url.toLocalFile());
        // Applies the orientation stored in the file, which the reader otherwise ignores.
        reader.setAutoTransform(true);
        QImage image = reader.read();
        // A failed read gives a null image; image_ then stays empty and paintEvent() draws only
        // the black background.
        if (!image.isNull()) {
            image_ = std::move(image);
        }
    }
}

void UtilityMediaWindow::makeControls() {
    controls_ = new QWidget(this);
    controls_->setObjectName(QStringLiteral("utilityMediaControls"));
    controls_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(12, 6, 12, 6);
    play_ = new QToolButton(controls_);
    play_->setObjectName(QStringLiteral("utilityMediaPlay"));
    play_->setAutoRaise(true);
    play_->setFocusPolicy(Qt::NoFocus);  // Space belongs to the window, which toggles playback
    row->addWidget(play_);
    position_ = new QSlider(Qt::Horizontal, controls_);
    position_->setObjectName(QStringLiteral("utilityMediaPosition"));
    position_->setAccessibleName(Localizer::tr("Playback position"));
    position_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(position_, 1);
    time_ = new QLabel(controls_);
    time_->setObjectName(QStringLiteral("utilityMediaTime"));
    row->addWidget(time_);
    // Placed here because the constructor set the window's size before the bar existed;
    // resizeEvent() keeps it at the bottom afterwards.
    controls_->setGeometry(0, height() - controls_->sizeHint().height(), width(), controls_->sizeHint().height());

    connect(play_, &QToolButton::clicked, this, &UtilityMediaWindow::togglePlayback);
    // A drag seeks as it goes; the player's own position does not move the handle meanwhile.
    connect(position_, &QSlider::sliderMoved, player_, [this](int milliseconds) { player_->setPosition(milliseconds); });
    connect(position_, &QSlider::actionTriggered, this, [this](int action) {
        // Covers clicks in the groove and single or page steps. At this point sliderPosition()
        // holds the new place while value() is still the old one. Drags are left out because
        // sliderMoved already seeks for them.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction) {
            player_->setPosition(position_->sliderPosition());
        }
    });
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        // The slider counts milliseconds in an int, which is enough for about 24 days.
        position_->setRange(0, static_cast<int>(duration));
        // A page is a tenth of the recording: 4500 for one of 45000 ms. The minimum of 1 matters
        // while the duration is 0 or under 10 ms.
        position_->setPageStep(std::max(1, static_cast<int>(duration / 10)));
        showTime();
    });
    connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        // While the user holds the handle, playback must not pull it away; the time label still
        // follows the player.
        if (!position_->isSliderDown()) {
            position_->setValue(static_cast<int>(position));
        }
        showTime();
    });
    // The icon depends on both the playback state and the media status, so a change in either must
    // refresh it.
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &UtilityMediaWindow::showPlayback);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &UtilityMediaWindow::showPlayback);
    showPlayback();
    showTime();
}

void UtilityMediaWindow::togglePlayback() {
    if (player_ == nullptr) {
        return;
    }
    if (player_->playbackState() == QMediaPlayer::PlayingState) {
        player_->pause();
        return;
    }
    // The position is reset before play() so that playback resumes from 0 and not from the end.
    if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) {
        player_->setPosition(0);  // a replay starts from the beginning
    }
    player_->play();
}

void UtilityMediaWindow::showPlayback() {
    const bool playing = player_->playbackState() == QMediaPlayer::PlayingState;
    // Playing wins over the media status, so the button offers Pause even if the status still
    // reads as ended.
    const bool ended = player_->mediaStatus() == QMediaPlayer::EndOfMedia && !playing;
    play_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause
                                                 : ended ? QStyle::SP_BrowserReload : QStyle::SP_MediaPlay));
    const QString name = playing ? Localizer::tr("Pause") : ended ? Localizer::tr("Replay") : Localizer::tr("Play");
    play_->setAccessibleName(name);
    play_->setToolTip(name);
}

void UtilityMediaWindow::showTime() {
    // The player reports milliseconds and the formatter is given seconds: 12500 becomes 12.5.
    time_->setText(formatClockDuration(player_->position() / 1000.0) + QStringLiteral(" / ") +
                   formatClockDuration(player_->duration() / 1000.0));
}

QRect UtilityMediaWindow::pictureArea() const {
    // With a bar 40 high, a window of 900 by 620 leaves 900 by 580 for the picture.
    return controls_ != nullptr ? rect().adjusted(0, 0, 0, -controls_->height()) : rect();
}

void UtilityMediaWindow::resizeEvent(QResizeEvent* event) {
    if (controls_ != nullptr) {
        const int barHeight = controls_->sizeHint().height();
        controls_->setGeometry(0, height() - barHeight, width(), barHeight);
    }
    QWidget::resizeEvent(event);
}

void UtilityMediaWindow::keyPressEvent(QKeyEvent* event) {
    // The button and slider take no focus, so Space arrives here. Without a player it goes to the
    // base class like other keys.
    if (player_ != nullptr && event->key() == Qt::Key_Space) {
        togglePlayback();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UtilityMediaWindow::closeEvent(QCloseEvent* event) {
    if (player_ != nullptr) {
        // Closing a widget normally only hides it, so the sound would go on without this pause.
        player_->pause();
    }
    Q_EMIT closing();
    QWidget::closeEvent(event);
}

const std::optional<QImage>& UtilityMediaWindow::frame() const {
    // The flag starts true, so nothing is converted before the first frame. It is set before the
    // conversion: a frame that fails to convert is not retried at each paint, and the previous
    // picture stays.
    if (!latestShown_) {
        latestShown_ = true;
        QImage picture = latest_.toImage();
        if (!picture.isNull()) {
            frame_ = std::move(picture);
        }
    }
    return frame_;
}

void UtilityMediaWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = pictureArea();
    painter.fillRect(area, Qt::black);
    const std::optional<QImage>& shown = player_ != nullptr ? frame() : image_;
    if (shown) {
        // Scaled to fit, never cropped.
        const QSize fitted = shown->size().scaled(area.size(), Qt::KeepAspectRatio);
        // A 1920 by 1080 picture in an area of 900 by 580 becomes 900 by 506, centred with black
        // above and below. Pictures smaller than the area are enlarged the same way.
        QRect target(QPoint(0, 0), fitted);
        target.moveCenter(area.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *shown);
    }
}

}  // namespace brimvale
