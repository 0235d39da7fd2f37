#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace brimvale {

class ApiDebuggerModel;

// The strip above a tab's content: the sidebar switch, one tab per open request (tag, title,
// close), the plus-menu, the environment chooser and the layout switch.
class ApiTabBar : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> importCurl;
        std::function<void()> manageEnvironments;
        std::function<void(bool)> setShowsSidebar;
        std::function<void(bool)> setSideBySide;
    };

    ApiTabBar(ApiDebuggerModel& model, bool showsSidebar, bool sideBySide, Actions actions, QWidget* parent = nullptr);

    void setShowsSidebar(bool shows);
    void setSideBySide(bool sideBySide);

private:
    void rebuildTabs();
    void rebuildEnvironments();

    ApiDebuggerModel& model_;
    Actions actions_;
    QToolButton* sidebarToggle_;
    QToolButton* layoutToggle_;
    QScrollArea* scroll_;
    QWidget* strip_;
    QHBoxLayout* tabs_;
    QComboBox* environments_;
};

// What an empty workspace shows: a line of explanation and one button per protocol.
class ApiEmptyState : public QWidget {
    Q_OBJECT

public:
    ApiEmptyState(ApiDebuggerModel& model, std::function<void()> importCurl, QWidget* parent = nullptr);
};

}  // namespace brimvale
