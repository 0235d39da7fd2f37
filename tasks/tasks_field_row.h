#pragma once

#include <QString>
#include <QWidget>

namespace brimvale {

// A labelled row: the title in the secondary colour in a column 64 wide, then the content
// taking the rest of the width.
class TasksFieldRow : public QWidget {
    Q_OBJECT

public:
    TasksFieldRow(const QString& title, QWidget* content, QWidget* parent = nullptr);
};

}  // namespace brimvale
