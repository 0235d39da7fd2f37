#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

class QTimer;

namespace brimvale {

// The look of a text button on the tool pages: plain (field fill with a border), prominent
// (accent fill) or destructive (danger fill, whatever `prominent` says).
struct TasksButtonStyle {
    bool prominent = false;
    bool destructive = false;
    std::optional<AdaptiveColor> foreground;

    struct Colors {
        QColor label;
        QColor fill;
        // Absent for the prominent and destructive looks.
        std::optional<QColor> outline;
    };
    // The colours for an appearance; a pressed button's fill is at 70 % opacity.
    Colors colors(Appearance appearance, bool pressed) const;

    friend bool operator==(const TasksButtonStyle&, const TasksButtonStyle&) = default;
};

// A push button drawn in a TasksButtonStyle: 14-point medium label with an optional symbol,
// 16 points of padding on each side, at least 36 high, on a rounded rectangle of radius 6. The
// style has no hover or disabled look of its own; a disabled button is drawn dimmed so that a
// reader can tell it apart.
class TasksButton : public QPushButton {
    Q_OBJECT

public:
    explicit TasksButton(const QString& text, TasksButtonStyle style = {}, QWidget* parent = nullptr);
    TasksButton(const QString& symbol, const QString& text, TasksButtonStyle style = {},
                   QWidget* parent = nullptr);

    const TasksButtonStyle& buttonStyle() const { return style_; }
    void setButtonStyle(const TasksButtonStyle& style);
    const QString& symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    // While busy a small turning arc stands in the symbol's place (a refresh in progress).
    void setBusy(bool busy);
    bool isBusy() const { return busyTimer_ != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    TasksButtonStyle style_;
    QTimer* busyTimer_ = nullptr;
    int busyAngle_ = 0;
};

}  // namespace brimvale
