#pragma once

#include <QWidget>

#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace brimvale {

// A row of exclusive choices, each a label key and a whole-number value: the delay, format and
// resolution pickers of the capture pages. Tab reaches its chosen member; Left and Right (Up
// and Down) choose the one beside it.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    SegmentedPicker(std::vector<std::pair<const char*, int>> options, QWidget* parent = nullptr);

    int value() const;
    // A value that is none of the options checks none.
    void setValue(int value);
    // The choice showing `value`, for tests.
    QAbstractButton* button(int value) const;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sayLabels();
    void keepOneStop();

    QButtonGroup* group_;
    // Each choice with its label key, to say it again in a new language.
    std::vector<std::pair<QAbstractButton*, const char*>> labels_;
};

}  // namespace brimvale
