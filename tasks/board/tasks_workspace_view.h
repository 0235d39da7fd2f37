#pragma once

#include "tasks/store/tasks_record.h"

#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QStackedWidget;
class QVBoxLayout;
class QHBoxLayout;
class QLabel;
class QAbstractButton;

namespace brimvale {

class StoreNoticeBar;
class TasksBoardView;
class TasksButton;
class TasksDetailView;
class TasksListView;
class TasksProjectPicker;
class TasksSearchField;
class TasksStore;
class TasksTextLabel;
class TasksSymbolView;
class UserDefaults;
enum class TasksManagementSection;

// The tasks page: header with sync status and toolbar, banners, the board or the list with the
// selected task's details beside it, the footer, and the undo banner. It holds only view state;
// every change goes through the store.
class TasksWorkspaceView : public QWidget {
    Q_OBJECT

public:
    struct Options {
        // Runs `expire` on `context` after the undo banner's 6 seconds; tests pass a clock of their own.
        std::function<void(QObject* context, std::function<void()> expire)> undoExpiry;
        UserDefaults* defaults = nullptr;  // null: the standard defaults
    };

    explicit TasksWorkspaceView(TasksStore& store, QWidget* parent = nullptr);
    TasksWorkspaceView(TasksStore& store, Options options, QWidget* parent = nullptr);
    ~TasksWorkspaceView() override;

    // ---- View state ----
    bool board() const { return board_; }
    void setBoard(bool board);
    const QString& project() const { return project_; }
    void setProject(const QString& project);
    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    const std::optional<QString>& selected() const { return selected_; }
    void select(const std::optional<QString>& id);
    const QString& quickTitle() const { return quickTitle_; }
    struct Undo {
        QString id;
        QString status;
        QString message;
        int token = 0;
    };
    const std::optional<Undo>& undo() const { return undo_; }

    // ---- Actions ----
    std::vector<TasksRecord> visibleTasks() const;
    void startNewTask(const QString& status);
    void createQuickTask();
    void toggleTaskWithUndo(const TasksRecord& task);
    void moveTaskWithUndo(const TasksRecord& task, const QString& status);
    void undoLastChange();
    void openDeletion(const TasksRecord& task);
    void openManagement(TasksManagementSection section);

    // ---- Parts, for tests ----
    TasksListView* listView() const { return list_; }
    TasksBoardView* boardView() const { return boardView_; }
    TasksDetailView* detailView() const { return detail_; }
    QWidget* bannerStack() const { return banners_; }
    StoreNoticeBar* storageNotice() const { return storageNotice_; }
    QWidget* undoBanner() const { return undoBanner_; }
    // What fills the main area: "loading", "noMatches", "board", "list" or "empty".
    QString mainArea() const;
    // Applies everything the store and the view state say now (normally done after each change).
    void refreshNow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeFooter();
    QWidget* makeEmptyStates();
    void scheduleRefresh();
    void rebuildBanners();
    void refreshHeader();
    void refreshStorageNotice();
    void placeDetail();
    void placeUndoBanner();
    void showUndo(const TasksRecord& task, const char* message);
    void resetPageState();
    void sceneChanged(bool active);

    TasksStore& store_;
    Options options_;
    bool board_ = false;
    QString project_;
    QString query_;
    std::optional<QString> selected_;
    QString quickTitle_;
    std::optional<Undo> undo_;
    int undoTokens_ = 0;
    std::optional<QString> shownOwner_;
    QStringList projectIDs_;
    QStringList taskIDs_;
    bool refreshQueued_ = false;
    QString mainArea_;

    QStackedWidget* pages_;
    QWidget* signedOut_;
    QWidget* signedIn_;
    TasksTextLabel* syncText_;
    TasksSymbolView* syncSymbol_;
    TasksTextLabel* pulledText_;
    TasksButton* refreshButton_;
    TasksProjectPicker* projectPicker_;
    QAbstractButton* listButton_;
    QAbstractButton* boardButton_;
    TasksSearchField* search_;
    QWidget* banners_;
    // What the store says once about its saved file.
    StoreNoticeBar* storageNotice_;
    QVBoxLayout* bannerLayout_;
    QWidget* contentRow_;
    QStackedWidget* main_;
    QWidget* loading_;
    QWidget* noMatches_;
    QWidget* empty_;
    TasksTextLabel* emptyTitle_;
    TasksListView* list_;
    TasksBoardView* boardView_;
    QWidget* rule_;
    TasksDetailView* detail_ = nullptr;
    QWidget* footer_;
    TasksTextLabel* footerCounts_;
    QWidget* footerHint_;
    QHBoxLayout* footerRow_;
    QWidget* undoBanner_;
    TasksTextLabel* undoText_;
};

}  // namespace brimvale
