#pragma once

#include "terminal/workspace/terminal_command_history_store.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace brimvale {

class TerminalWorkspaceModel;

// Entries whose command holds every word of the query (case and accents ignored), in the
// history's order; all entries for a query without words.
std::vector<TerminalHistoryEntry> filterHistoryEntries(const std::vector<TerminalHistoryEntry>& entries,
                                                       const QString& query);

// The command history beside the terminal: search, click to type a command at the focused
// pane's cursor, copy or remove one, clear all, and switch recording on or off. Main thread.
class TerminalHistoryPanel : public QWidget {
    Q_OBJECT

public:
    TerminalHistoryPanel(TerminalWorkspaceModel& model, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return search_; }
    QListWidget* list() const { return list_; }
    QLabel* notice() const { return notice_; }
    void insertEntry(const QString& command);

private:
    void refresh();
    void showOptions();

    TerminalWorkspaceModel& model_;
    QLineEdit* search_ = nullptr;
    QLabel* shellNote_ = nullptr;
    QLabel* notice_ = nullptr;
    QListWidget* list_ = nullptr;
    QToolButton* options_ = nullptr;
};

}  // namespace brimvale
