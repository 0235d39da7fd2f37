#pragma once

#include "tasks/board/tasks_sheet.h"

#include <functional>

namespace brimvale {

// Asks before a status stops or starts counting as completed, naming how many tasks change.
class TasksCompletionChangeView : public TasksSheet {
    Q_OBJECT

public:
    TasksCompletionChangeView(const QString& name, int count, std::function<void()> save, QWidget* parent = nullptr);
    static QString messageText(const QString& name, int count);
};

}  // namespace brimvale
