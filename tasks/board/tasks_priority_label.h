#pragma once

#include <QColor>
#include <QWidget>

namespace brimvale {

// A task's priority as a coloured capsule: "High", "Medium", "Low" or "No priority", never
// translated, at its natural size.
class TasksPriorityLabel : public QWidget {
    Q_OBJECT

public:
    explicit TasksPriorityLabel(const QString& value, QWidget* parent = nullptr);
    static QColor color(const QString& value);
    static QString text(const QString& value);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString value_;
};

}  // namespace brimvale
