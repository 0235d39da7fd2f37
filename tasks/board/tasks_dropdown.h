#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace brimvale {

// What a dropdown or a choice row shows before its title: a symbol in a colour, or a filled dot.
struct TasksChoiceIcon {
    QString symbol;  // empty: a dot
    std::function<QColor()> color;
    qreal size = 19;
};

// The trigger of a picker: icon, title on one line, chevron, on a field-coloured rounded
// rectangle; the whole rectangle takes the click.
class TasksDropdown : public QAbstractButton {
    Q_OBJECT

public:
    explicit TasksDropdown(QWidget* parent = nullptr);
    void setContent(TasksChoiceIcon icon, const QString& title, std::optional<QColor> titleColor = std::nullopt);
    QString title() const { return text(); }
    QSize sizeHint() const override { return {160, 38}; }
    QSize minimumSizeHint() const override { return {80, 38}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TasksChoiceIcon icon_;
    std::optional<QColor> titleColor_;
};

// One row of a picker's popup: icon, title on up to two lines, a checkmark when selected.
class TasksChoiceRow : public QAbstractButton {
    Q_OBJECT

public:
    TasksChoiceRow(const QString& title, bool selected, TasksChoiceIcon icon, QWidget* parent = nullptr);
    bool selected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    TasksChoiceIcon icon_;
};

// The popover of a picker: a frame of the surface colour that closes when clicked outside.
class TasksPickerPopup : public QFrame {
    Q_OBJECT

public:
    TasksPickerPopup(QWidget* anchor, int width, int spacing);
    QVBoxLayout* column() const { return column_; }
    // Shows the popup under its anchor.
    void showBelowAnchor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* anchor_;
    QVBoxLayout* column_;
};

}  // namespace brimvale
