#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QScrollArea;
namespace brimvale {

class ApiDebuggerModel;
class TasksIconButton;
struct ApiRequest;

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

    ApiTabBar(ApiDebuggerModel& model, bool showsSidebar, bool sideBySide, Actions actions,
              QWidget* parent = nullptr);

    void setShowsSidebar(bool shows);
    void setSideBySide(bool sideBySide);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildTabs();
    // Scrolls the strip just far enough to show the selected tab whole, starting at a tab's edge.
    void revealSelected();
    void fitSelectedTitle();
    void scheduleRebuild();
    void rebuildEnvironments();

    ApiDebuggerModel& model_;
    Actions actions_;
    TasksIconButton* sidebarToggle_;
    TasksIconButton* layoutToggle_;
    QWidget* newTab_;
    bool showsSidebar_ = true;
    bool sideBySide_ = false;
    QScrollArea* scroll_;
    QWidget* strip_;
    QHBoxLayout* tabs_;
    QComboBox* environments_;
    bool rebuildPending_ = false;
    // The tab last scrolled into view; the strip follows the selection when it changes.
    QUuid shownSelection_;
    QPointer<QWidget> selectedTab_;
};

// What an empty workspace shows: the debugger's icon, title and line, one card per protocol
// that opens a new request of it, and "Import cURL…".
class ApiEmptyState : public QWidget {
    Q_OBJECT

public:
    ApiEmptyState(ApiDebuggerModel& model, std::function<void()> importCurl, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Two columns of cards where both fit, else one.
    void arrangeCards();

    QGridLayout* grid_ = nullptr;
    QWidget* gridHost_ = nullptr;
    std::vector<QWidget*> cards_;
    int columns_ = 0;
};

// One card of the empty state: the protocol's tag, its name and a line about it, on the surface
// colour in a rounded outline; the whole card is the button.
class ApiProtocolCard : public QAbstractButton {
    Q_OBJECT

public:
    ApiProtocolCard(const ApiRequest& request, const QString& title, const QString& subtitle,
                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
