#pragma once

#include <QDialog>

#include <functional>

class QVBoxLayout;

namespace brimvale {

class TasksSheetHeader;

// A window-modal sheet of the tasks screens on the palette's surface: a fixed width, a margin
// of 24 and a column of the given spacing. Escape closes it; it deletes itself once closed. Its
// window is titled with its heading, which the window manager's title bar and window lists show.
class TasksSheet : public QDialog {
    Q_OBJECT

public:
    TasksSheet(QWidget* parent, int width, int spacing);
    QVBoxLayout* column() const { return column_; }
    // Adds the sheet's heading (a key of the tables, shown in the app language) at the foot of
    // the column and titles the window with it; its close button runs `close`, else rejects.
    TasksSheetHeader* addHeader(const QString& title, std::function<void()> close = {});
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
