#pragma once

#include "apidebugger/controls/api_colors.h"
#include "tasks/tasks_palette.h"

#include <QWidget>

#include <optional>

namespace brimvale {

// The coloured word that marks a request in lists and tabs, 10.5-point bold monospaced, cut with
// an ellipsis when the given width is too small.
class ApiRequestTag : public QWidget {
    Q_OBJECT

public:
    explicit ApiRequestTag(const ApiRequest& request, std::optional<int> width = std::nullopt,
                           QWidget* parent = nullptr);

    const QString& text() const { return tag_.text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ApiRequestTagText tag_;
    std::optional<int> width_;
};

// A status in a rounded capsule: bold monospaced text in `color` on the same colour at 14 %.
class ApiStatusPill : public QWidget {
    Q_OBJECT

public:
    explicit ApiStatusPill(QWidget* parent = nullptr);

    void setStatus(const QString& text, AdaptiveColor color);
    const QString& text() const { return text_; }
    AdaptiveColor color() const { return color_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    AdaptiveColor color_ = tasksSecondaryText;
};

}  // namespace brimvale
