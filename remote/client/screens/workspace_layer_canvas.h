#pragma once

#include <QWidget>

#include <memory>

namespace brimvale {

class WorkspaceVideoStream;

// Shows one workspace stream's newest picture filling the whole widget, so the picture always
// has the widget's size. A stream that is not set, or has no picture yet, shows nothing.
class WorkspaceLayerCanvas : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceLayerCanvas(QWidget* parent = nullptr);

    void setVideo(std::shared_ptr<WorkspaceVideoStream> video);
    const std::shared_ptr<WorkspaceVideoStream>& video() const { return video_; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<WorkspaceVideoStream> video_;
};

}  // namespace brimvale
