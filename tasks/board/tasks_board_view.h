#pragma once

#include "tasks/board/tasks_collection_actions.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace brimvale {

class TasksBoardScrollArea;
class TasksStore;
class TasksTextLabel;

// The board presentation: one column per status in workflow order, cards dragged between them.
class TasksBoardView : public QWidget {
    Q_OBJECT

public:
    struct BoardActions {
        std::function<void(const QString&)> create;  // a status id
        std::function<void()> manage;
    };
    TasksBoardView(TasksStore& store, TasksCollectionActions actions, BoardActions board, int columnWidth = 360,
                   QWidget* parent = nullptr);
    void showTasks(std::vector<TasksRecord> tasks, const std::optional<QString>& selected, const QString& projectName);
    TasksBoardScrollArea* scrollArea() const { return scroll_; }
    QWidget* column(const QString& statusID) const;
    QWidget* card(const QString& taskID) const;
    int contentWidth() const { return contentWidth_; }
    // A text dropped on a status's column: moves the task it names when it is a live task.
    void dropText(const QString& statusID, const QString& text);

private:
    QWidget* makeColumn(const TasksRecord& status, const std::vector<TasksRecord>& tasks, bool emptyLook);
    QWidget* makeCard(const TasksRecord& task, bool selected);

    TasksStore& store_;
    TasksCollectionActions actions_;
    BoardActions board_;
    int columnWidth_;
    int contentWidth_ = 0;
    std::optional<QString> selected_;
    QWidget* hint_;
    TasksTextLabel* hintTitle_;
    TasksBoardScrollArea* scroll_;
    QWidget* content_ = nullptr;
};

}  // namespace brimvale
