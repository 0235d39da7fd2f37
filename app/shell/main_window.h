#pragma once

#include <QMainWindow>

namespace brimvale {

// The one main window of the application. Sections fill it as they are built.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace brimvale
