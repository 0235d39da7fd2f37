#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class ContainerManagerModel;
class TasksButton;
class TasksSearchField;

// The page body while the system runs: the section switch and the search, then either the
// container toolbar and list or the pull box and image list. Rows are rebuilt only when what
// they show changed, so a poll that finds nothing new leaves open menus alone.
class ContainerListsView : public QWidget {
    Q_OBJECT

public:
    explicit ContainerListsView(ContainerManagerModel& model, QWidget* parent = nullptr);
    void update();

private:
    void rebuildList();
    QWidget* makePlaceholder(const QString& symbol, const char* title, const char* message);
    QWidget* makeLoadingRow(const char* text);
    void updatePullBox();

    ContainerManagerModel& model_;
    QPushButton* containersSegment_;
    QPushButton* imagesSegment_;
    TasksSearchField* search_;
    QWidget* toolbar_;
    TasksButton* prune_;
    QWidget* pullBox_;
    QLineEdit* pullField_;
    TasksButton* pullButton_;
    QLabel* pullHint_;
    QWidget* pullProgress_;
    QLabel* pullTitle_;
    QLabel* pullStatus_;
    QVBoxLayout* listArea_;
    QWidget* list_ = nullptr;
    QString shown_;
};

}  // namespace brimvale
