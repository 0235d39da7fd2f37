#pragma once

#include <QWidget>

class QBoxLayout;

namespace brimvale {

// A card's project and priority: side by side, centred, 7 apart when both fit the width the
// card gives; otherwise stacked, left-aligned, 7 apart. `second` may be null.
class TasksMetaLine : public QWidget {
    Q_OBJECT

public:
    TasksMetaLine(QWidget* first, QWidget* second, QWidget* parent = nullptr);

    bool isStacked() const;
    // Whether two parts of these widths sit side by side within `available`.
    static bool fitsInRow(int available, int first, int second);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QWidget* first_;
    QWidget* second_;
    QBoxLayout* layout_;
};

}  // namespace brimvale
