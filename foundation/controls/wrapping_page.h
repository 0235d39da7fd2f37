#pragma once

#include <QWidget>

namespace brimvale {

// The page a resizable QScrollArea scrolls, when texts on it wrap: never shorter than its
// layout's height at the width it has. The scroll area asks that height at the width of its
// viewport before a vertical scroll bar takes room from it; the page is then narrowed by the bar,
// its wrapped texts need a line more, and the layout squeezes them to their least height, one
// line, cut, and keeps them so. Main thread.
class WrappingPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void holdHeightForWidth();
};

}  // namespace brimvale
