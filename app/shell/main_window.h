#pragma once

#include <QMainWindow>

class QListWidget;
class QStackedWidget;

namespace brimvale {

// The one main window of the application: a list of the sections built so far beside the page
// of the selected one. The full sidebar replaces the list when the shell grows.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Shows the section with this identifier ("utility.textDiff"); false when there is none.
    bool select(const QString& identifier);
    QWidget* currentPage() const;

private:
    void addSection(const QString& identifier, const QString& title, QWidget* page);

    QListWidget* sections_ = nullptr;
    QStackedWidget* pages_ = nullptr;
};

}  // namespace brimvale
