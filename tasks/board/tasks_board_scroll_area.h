#pragma once

#include <QPointer>
#include <QScrollArea>

#include <optional>

namespace brimvale {

// The board's horizontal scroll area: a thick scroller, horizontal wheel gestures taken over the
// columns' card lists, and panning by dragging with the space bar held. While it is shown an
// application event filter sees the window's events before its widgets do.
class TasksBoardScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit TasksBoardScrollArea(QWidget* parent = nullptr);
    ~TasksBoardScrollArea() override;
    // The hosted content takes this width and the viewport's height.
    void setContentWidth(int width);
    bool spaceHeld() const { return spaceHeld_; }
    bool panning() const { return lastDragX_.has_value(); }
    void resetPan();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool overflows() const;
    bool inside(const QPoint& global) const;
    // `watched` when it is `candidate` or one of its parents, in this window; else null.
    QWidget* reachedInWindow(QObject* watched, QWidget* candidate) const;
    void fitContent();

    int contentWidth_ = 0;
    bool filtering_ = false;
    bool spaceHeld_ = false;
    std::optional<int> lastDragX_;
    QPointer<QWidget> pressed_;
};

}  // namespace brimvale
