#pragma once

#include <QWidget>

#include <memory>

class QAbstractButton;
class QHBoxLayout;
class QStackedWidget;

namespace brimvale {

class ApiDebuggerModel;
class ApiNotice;
class ApiSidebar;
class ApiTabBar;
class ItemRevealer;
class UserDefaults;

// The debugger's page: sidebar, tab bar, storage notice, and the selected tab's view or the
// empty state. The sidebar and layout switches live in the user defaults
// "apiDebugger.showsSidebar" and "apiDebugger.sideBySide".
class ApiDebuggerView : public QWidget {
    Q_OBJECT

public:
    // `revealer`: how the damaged library's copy is shown; the desktop's file manager when null.
    ApiDebuggerView(ApiDebuggerModel& model, UserDefaults& defaults, QWidget* parent = nullptr,
                    std::shared_ptr<ItemRevealer> revealer = nullptr);

    void openCurlImport();
    void openEnvironments();
    bool showsSidebar() const;
    bool sideBySide() const;
    void setShowsSidebar(bool shows);
    void setSideBySide(bool sideBySide);

private:
    void showSelected();
    void showNotice();

    ApiDebuggerModel& model_;
    UserDefaults& defaults_;
    ApiSidebar* sidebar_;
    QWidget* sidebarLine_;
    ApiTabBar* tabBar_;
    QWidget* noticeRow_;
    ApiNotice* notice_;
    QAbstractButton* showCopy_;
    std::shared_ptr<ItemRevealer> revealer_;
    QWidget* content_;
    QHBoxLayout* contentHolder_;
};

}  // namespace brimvale
