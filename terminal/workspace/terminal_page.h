#pragma once

#include "terminal/workspace/terminal_add_project_view.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace brimvale {

class StoreNoticeBar;
class TerminalCanvas;
class TerminalWorkspaceModel;

// The terminal page: the projects-and-folders sidebar, the selected project's tab bar above the
// split-pane canvas, and the empty states ("Starting Terminal…", "Folder Unavailable", "No
// Terminal Tabs"). Every control calls one workspace operation. Main thread.
class TerminalPage : public QWidget {
    Q_OBJECT

public:
    TerminalPage(TerminalWorkspaceModel& model, TerminalAddProjectView::RepositoryLoader repositories,
                 QWidget* parent = nullptr);

    // The add-project popover under the add button, also for the menu bar's focused action.
    void showAddProject();
    // The popover while it is shown.
    TerminalAddProjectView* addProjectView() const { return addProjectView_; }
    // Shows or hides the command history panel ("terminal.historyPanel.visible").
    void toggleHistory();
    bool showingHistory() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeTabRow();
    QWidget* makeSidebar();
    QWidget* makeMainColumn();
    void updateProjects();
    void updateTabs();
    void updateMain();
    void updateHistoryPanel();
    void showStorageError();
    void chooseFolder(const QUuid& relocating);
    void confirmRemoval(const QUuid& projectID);
    void renameTab(int index);
    // Project rows as wide as the list shows them, so that it never scrolls sideways.
    void fitProjectRows();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TerminalWorkspaceModel& model_;
    TerminalAddProjectView::RepositoryLoader repositories_;
    QPointer<TerminalAddProjectView> addProjectView_;
    QWidget* sidebar_ = nullptr;
    QListWidget* projects_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QToolButton* addTab_ = nullptr;
    QToolButton* splitRight_ = nullptr;
    QToolButton* splitDown_ = nullptr;
    QWidget* tabRow_ = nullptr;
    StoreNoticeBar* storageNotice_ = nullptr;
    QHBoxLayout* tabLine_ = nullptr;
    QHBoxLayout* buttonLine_ = nullptr;
    // The history toggle's own line, under the other buttons, when one line cannot hold them all.
    QHBoxLayout* toggleLine_ = nullptr;
    enum class ButtonPlace { besideTabs, below, belowInTwoLines };
    ButtonPlace buttonPlace_ = ButtonPlace::besideTabs;
    QStackedWidget* main_ = nullptr;
    QLabel* unavailablePath_ = nullptr;
    QWidget* unavailableActions_ = nullptr;
    TerminalCanvas* canvas_ = nullptr;
    QWidget* historySeparator_ = nullptr;
    QWidget* historyPanel_ = nullptr;
    QToolButton* historyToggle_ = nullptr;
    bool updatingTabs_ = false;
};

}  // namespace brimvale
