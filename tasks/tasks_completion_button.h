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
    // Which task it completes, in its accessible name: every row has one of these.
    void setTaskName(const QString& name);
    bool selected() const { return selected_; }
    void setSelected(bool selected);
    QString symbol() const;
    QSize sizeHint() const override { return {30, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rename();

    bool completed_ = false;
    QString taskName_;
    bool selected_ = false;
};

}  // namespace brimvale
