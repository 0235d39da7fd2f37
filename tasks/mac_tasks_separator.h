#pragma once

#include <QWidget>

namespace brimvale {

// A rule 1 point high across the width it is given, in the border colour.
class MacTasksSeparator : public QWidget {
    Q_OBJECT

public:
    explicit MacTasksSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
