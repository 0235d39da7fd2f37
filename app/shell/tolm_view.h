#pragma once

#include "account/views/pages/account_devices_view.h"
#include "app/shell/tolm_model.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QLabel;
class QSplitter;
class QStackedWidget;

namespace brimvale {

class StoreNoticeBar;
class TolmSidebar;
class TolmSidebarColumn;
class TolmSidebarModel;
class KeysHeldOnTheWayIn;
class TolmWindowTitle;

// The main window's content: the sidebar column beside the page of the selected section, the
// compact rail while the column is collapsed, and in the light appearance a blue toolbar that
// carries the window's title. It owns the tool models that live as long as it does (made when
// it is first shown) and the pages it has built, and it hands the lifetime objects to them.
class TolmView : public QWidget {
    Q_OBJECT

public:
    // Opens one of the application's windows by identifier ("remote-desktop").
    using OpenWindow = std::function<void(const QString& identifier)>;

    TolmView(TolmServices services, OpenWindow openWindow, std::optional<QString> computerName,
                QWidget* parent = nullptr);
    ~TolmView() override;

    TolmModel* model() const { return model_; }

    // Shows the section; any identifier is accepted, one that names no page shows remote
    // devices. True when the identifier names a page of its own ("control" included).
    bool select(const QString& identifier);
    // The page shown now, built on first use.
    QWidget* currentPage();

    // Files opened from outside: hands what the external file router has queued to each file's
    // tool (the router's queue is emptied). The content also does this by itself whenever the
    // router's queue grows while it is shown.
    void openExternalFiles();

    // The split view's sidebar column: hidden leaves the compact rail at the leading edge.
    void setSidebarCollapsed(bool collapsed);
    bool isSidebarCollapsed() const { return collapsed_; }

    // What the account section is given to act outside itself (settings window, diagnostics
    // sheet); read by the section when it is built, and by tests of that wiring.
    AccountDevicesView::Environment accountEnvironment() const;

    TolmSidebarColumn* sidebarColumn() const { return column_; }
    // The compact rail while the column is collapsed, else null.
    TolmSidebar* compactRail() const { return rail_; }

    // The blue toolbar's title item; null in the dark appearance, where the window keeps the
    // system's own title bar.
    QLabel* toolbarTitle() const { return toolbarTitle_; }
    QWidget* toolbar() const { return toolbar_; }
    // The title the toolbar shows, following the window's title.
    const QString& windowTitleText() const { return windowTitle_; }

    // Builds the chrome of the appearance windows are drawn in now. The content calls it on
    // palette changes; the application may call it when its theme changes.
    void refreshChrome();

    // The keyboard goes to the shown page's first control, as after choosing a sidebar entry
    // with Space or Return; F6 and Shift+F6 also move it between the sidebar and the page. A page
    // whose controls are not usable yet (made just now, or turned off while it loads) gets it
    // once one is, unless the user moved the keyboard meanwhile; the page as a whole never does.
    void focusPage();
    // F6 from the sidebar: the keyboard goes back where it was in the shown page, or to its
    // first control when it was not there.
    void focusPageWhereLeft();
    // The keyboard goes to the sidebar's row of the shown section.
    void focusSidebar();
    // As a sidebar entry is clicked: the keyboard leaves the page for nowhere, so the next Tab
    // enters the page shown on its first control and Shift+Tab on its last, as from the entry;
    // but a page showing a document (FocusHandBack::kShowsADocument) takes it into the document.
    void leaveKeyboardForAClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The window's Tab ring: the sidebar is one stop, the shown section's row, between the page's
    // last control and its first (Tab and Shift+Tab mirror each other). A control that goes or
    // turns off while it has the keyboard hands it to the nearest control of the page that
    // stands, never to the sidebar's first, and Tab while nothing has it moves from its place.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* pageFor(const TolmDetail& detail);
    void showCurrentPage();
    // Drops the built pages that take their texts only when they are made, so each is made again
    // in the new language (the shown one at once, the others when next shown).
    void rebuildPagesForLanguage();
    void focusPageWhenUsable(QPointer<QWidget> page, QPointer<QWidget> from, int triesLeft);
    // Edits the office tools kept in their drafts when the last run ended without saving them:
    // said once a run, by its first window, before any of their pages is opened.
    void sayKeptOfficeEditsOnce();
    KeysHeldOnTheWayIn* keysOnTheWayIn();
    // Pages entered with the keyboard held nowhere, whose first control has yet to take it.
    int handingOn_ = 0;
    // The sidebar column or the compact rail; the page with the notice and toolbar over it.
    bool inSidebar(const QWidget* widget) const;
    bool onPageSide(const QWidget* widget) const;
    QWidget* firstOnPageSide() const;
    QWidget* lastOnPageSide() const;
    void updateWindowTitle();
    void splitterMoved();
    void updateRail();

    TolmModel* model_;
    OpenWindow openWindow_;
    TolmSidebarModel* sidebarModel_ = nullptr;
    TolmSidebarModel* railModel_ = nullptr;
    QSplitter* splitter_ = nullptr;
    TolmSidebarColumn* column_ = nullptr;
    QWidget* detail_ = nullptr;
    // Says once that the settings file was set aside.
    StoreNoticeBar* settingsNotice_ = nullptr;
    QWidget* railHolder_ = nullptr;
    TolmSidebar* rail_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* toolbar_ = nullptr;
    // The control that last had the keyboard in a page.
    QPointer<QWidget> pageKeyboard_;
    // The control of the page the keyboard left for nowhere (turned off while it had it), while
    // nothing has it since.
    QPointer<QWidget> leftNowhereFrom_;
    // The section whose page was shown last.
    QString shownSelection_;
    // What is typed as a click on an entry leaves the keyboard nowhere, or while Return on it
    // keeps it there, for where the page puts the keyboard.
    KeysHeldOnTheWayIn* keysOnTheWayIn_ = nullptr;
    QLabel* toolbarTitle_ = nullptr;
    QString windowTitle_ = QStringLiteral("Brimvale");
    bool collapsed_ = false;
    // Pages by a key of their page kind, tool and, for the two-sided pages, side.
    std::map<QString, QPointer<QWidget>> builtPages_;
};

}  // namespace brimvale
