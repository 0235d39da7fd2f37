#pragma once

#include <QMargins>
#include <QObject>

class QLayout;
class QWidget;

namespace brimvale {

// Gives `row`, the layout that holds `widget`, its `margins` only while the widget is shown: a
// hidden widget then takes no room at all (a layout keeps its margins when all it holds is
// hidden). Owned by the widget.
class MarginsWhileShown : public QObject {
public:
    MarginsWhileShown(QWidget* widget, QLayout* row, QMargins margins);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* row_;
    QMargins margins_;
};

}  // namespace brimvale
