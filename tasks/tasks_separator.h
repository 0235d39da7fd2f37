#pragma once

#include <QWidget>

namespace brimvale {

// A rule 1 point high across the width it is given, in the border colour.
class TasksSeparator : public QWidget {
    Q_OBJECT

public:
    explicit TasksSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
