#pragma once

#include <QAbstractButton>

namespace brimvale {

// The completion toggle of a task row: "checkmark.circle.fill" when completed, "circle"
// otherwise, in the accent when completed or selected. 30 × 34. The owner toggles the task.
class TasksCompletionButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TasksCompletionButton(QWidget* parent = nullptr);

    bool completed() const { return completed_; }
    void setCompleted(bool completed);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    QString symbol() const;
    QSize sizeHint() const override { return {30, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool completed_ = false;
    bool selected_ = false;
};

}  // namespace brimvale
