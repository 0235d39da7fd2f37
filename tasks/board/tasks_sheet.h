#pragma once

#include <QDialog>

class QVBoxLayout;

namespace brimvale {

// A window-modal sheet of the tasks screens on the palette's surface: a fixed width, a margin
// of 24 and a column of the given spacing. Escape closes it; it deletes itself once closed.
class TasksSheet : public QDialog {
    Q_OBJECT

public:
    TasksSheet(QWidget* parent, int width, int spacing);
    QVBoxLayout* column() const { return column_; }
    // Opens the sheet over its parent's window.
    void present();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

// Enables or disables a sheet's main button, drawing a disabled one at 45 % opacity.
void setSheetButtonUsable(QWidget* button, bool usable);

}  // namespace brimvale
