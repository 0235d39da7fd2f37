#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;

namespace brimvale {

// A choice among a few titles: a row of segments when they fit the width the picker is given,
// else a pop-up menu over the same titles. Reports the user's choice through activated.
class ApiSegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit ApiSegmentedPicker(const QStringList& titles, QWidget* parent = nullptr);

    void setCurrentIndex(int index);
    // Leaves a choice out of both forms (it stays choosable in code).
    void setSegmentVisible(int index, bool visible);
    int currentIndex() const { return current_; }
    // Whether the segments show (false: the pop-up menu).
    bool showsSegments() const;
    QComboBox* menu() const { return menu_; }
    QWidget* segments() const { return segments_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void activated(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseForm();

    QWidget* segments_;
    QButtonGroup* group_;
    QComboBox* menu_;
    int current_ = 0;
};

}  // namespace brimvale
