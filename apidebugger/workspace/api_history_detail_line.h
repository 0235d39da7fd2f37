#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace brimvale {

class TasksElidedLabel;

// The second line of a history row: what came of the request (its status, in green or red), how
// long it took, and when it was sent. The status is never the one cut: when the three do not
// fit the width, the date (and the duration, if it does not fit either) moves to a line below,
// and only a status wider than the whole width is shortened. Main thread.
class ApiHistoryDetailLine : public QWidget {
public:
    ApiHistoryDetailLine(TasksElidedLabel* summary, QLabel* duration, QLabel* date,
                         QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the date (or the duration) stands on a line of its own at this width.
    bool wraps() const { return wrapped_; }
    // Places the labels again after one of their texts changed (the date, as the clock moves on),
    // so that a longer text is drawn whole.
    void textsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the labels for `width`; the height that takes.
    int arrange(int width, bool place);

    TasksElidedLabel* summary_;
    QLabel* duration_;
    QLabel* date_;
    bool wrapped_ = false;
};

}  // namespace brimvale
