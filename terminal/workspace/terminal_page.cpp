/*
 * Lays out the terminal page and keeps its widgets in step with the workspace model. Clicks on
 * rows, tabs and buttons call the model or write a setting; the model's signals then lead to the
 * update functions, which rebuild rows and tabs from the model's state, so a row or tab carries
 * little more than the id it stands for. Sidebar, main column and history panel must all exist
 * before the first update, since the updates reach across them. Widths flow the other way: a
 * resize fixes the side panels first, and what is left decides where the tab buttons go.
 */
#include "terminal/workspace/terminal_page.h"

#include "core/user_defaults.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/localization/localizer.h"
#include "terminal/workspace/terminal_canvas.h"
#include "terminal/workspace/terminal_history_panel.h"
#include "terminal/workspace/terminal_palette.h"
#include "terminal/workspace/terminal_project_row.h"
#include "terminal/workspace/terminal_workspace_model.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// These are the indexes of the pages in main_, so they must follow the order in which
// makeMainColumn adds them. A page inserted in between without a new value here makes updateMain
// show the wrong one.
enum MainPage { starting = 0, unavailable = 1, noTabs = 2, canvas = 3 };

// A plain child widget does not fill its own background, so without the auto-fill flag the Window
// colour would not show. Base is set as well because item views such as the project list fill
// their area with it and not with Window.
void paint(QWidget* widget, const QColor& background, const QColor& text) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, terminal_palette::navy700);
    palette.setColor(QPalette::Highlight, terminal_palette::slate600);
    palette.setColor(QPalette::HighlightedText, terminal_palette::mist100);
    widget->setPalette(palette);
}

// The path is cleaned first so that "/srv/work/" and "/srv/work" both give "work". The root folder
// has no name of its own, so for "/" the path itself is returned and a row never gets an empty
// title from it.
QString folderName(const TerminalProject& project) {
    const QString path = QDir::cleanPath(project.path());
    const QString name = QDir(path).dirName();
    return name.isEmpty() ? path : name;
}

// The text doubles as the tool tip, which suits the buttons with words on them. Callers that pass
// "+" replace the tip afterwards. The object name is what the tests find the button by.
QToolButton* toolButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(text);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

// Builds a page with its content centred between two stretches. description may be null for a page
// without a second text, but actions is written in any case and must point somewhere. The caller
// puts its buttons into the layout of the returned actions widget.
QWidget* emptyState(const QString& title, QLabel** description, QWidget** actions, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* heading = new QLabel(title, page);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    if (description != nullptr) {
        *description = new QLabel(page);
        (*description)->setAlignment(Qt::AlignCenter);
        (*description)->setWordWrap(true);
        (*description)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(*description);
    }
    *actions = new QWidget(page);
    // The layout installs itself on the widget it is given and belongs to it, so no pointer is
    // kept. Callers reach it through layout(), which would be null without this line.
    new QHBoxLayout(*actions);
    layout->addWidget(*actions, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

}  // namespace

// Builds the three parts from left to right, then connects the model, then runs each update once
// by hand, because the model may have been filled before these connections existed.
TerminalPage::TerminalPage(TerminalWorkspaceModel& model,
                           TerminalAddProjectView::RepositoryLoader repositories, QWidget* parent)
    : QWidget(parent), model_(model), repositories_(std::move(repositories)) {
    paint(this, terminal_palette::navy800, terminal_palette::mist100);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    sidebar_ = makeSidebar();
    layout->addWidget(sidebar_);
    auto* separator = new QWidget(this);
    separator->setFixedWidth(1);
    paint(separator, terminal_palette::navy700, terminal_palette::mist100);
    layout->addWidget(separator);
    // The main column is the one part with a stretch factor, so it takes whatever width the
    // fixed-width panels leave.
    layout->addWidget(makeMainColumn(), 1);
    historySeparator_ = new QWidget(this);
    historySeparator_->setFixedWidth(1);
    paint(historySeparator_, terminal_palette::navy700, terminal_palette::mist100);
    layout->addWidget(historySeparator_);
    historyPanel_ = new TerminalHistoryPanel(model_, this);
    layout->addWidget(historyPanel_);

    // The history panel comes last: showing or hiding it changes the room for the tab row, and
    // updateHistoryPanel arranges that row again after updateTabs did so with the panel's earlier
    // state.
    connect(&model_, &TerminalWorkspaceModel::stateChanged, this, [this] {
        updateProjects();
        updateTabs();
        updateMain();
        updateHistoryPanel();
    });
    // Branch names appear in the project rows alone, so the tabs, and with them the shells'
    // canvas, are left untouched.
    connect(&model_, &TerminalWorkspaceModel::branchesChanged, this, &TerminalPage::updateProjects);
    connect(&model_, &TerminalWorkspaceModel::unavailableProjectsChanged, this, [this] {
        updateProjects();
        updateMain();
    });
    connect(&model_, &TerminalWorkspaceModel::ownerIDChanged, this,
            [this] { addButton_->setEnabled(model_.ownerID().has_value()); });
    // Queued, so the notice changes after the model call that raised the error has returned. The
    // slot takes no error with it and reads the model when it runs, so it shows the state at that
    // moment.
    connect(&model_, &TerminalWorkspaceModel::storageErrorChanged, this, &TerminalPage::showStorageError,
            Qt::QueuedConnection);
    // The model read its file when the account was bound, before this page existed: what that
    // found is said now, once the page is up.
    if (model_.storageError()) {
        QMetaObject::invokeMethod(this, &TerminalPage::showStorageError, Qt::QueuedConnection);
    }
    updateProjects();
    updateTabs();
    updateMain();
    updateHistoryPanel();
    addButton_->setEnabled(model_.ownerID().has_value());
}

// This is the stored choice, true until one has been stored. It does not say whether the panel is
// on screen, as that needs a selected project too.
bool TerminalPage::showingHistory() const {
    return UserDefaults::standard().boolValue(QStringLiteral("terminal.historyPanel.visible"), true);
}

void TerminalPage::toggleHistory() {
    UserDefaults::standard().setBool(QStringLiteral("terminal.historyPanel.visible"), !showingHistory());
    updateHistoryPanel();
}

// The panel shows when it is wanted and a project is selected. The button's text follows the
// stored choice alone, so that a click flips exactly what the text names.
void TerminalPage::updateHistoryPanel() {
    const bool shown = showingHistory() && model_.state().selectedProject() != nullptr;
    historyPanel_->setVisible(shown);
    historySeparator_->setVisible(shown);
    historyToggle_->setText(showingHistory() ? Localizer::tr("Hide Command History")
                                             : Localizer::tr("Show Command History"));
    // Its tip is what a screen reader describes it by: it says what the button does now.
    historyToggle_->setToolTip(historyToggle_->text());
    // Both inputs of the arrangement may have changed here: the toggle's text has another width,
    // and the panel takes or gives back its room.
    arrangeTabRow();
}

// The rows made by updateProjects carry the project's id under Qt::UserRole and the home-folder
// flag under Qt::UserRole + 1. The click and menu handlers below depend on those two roles, so
// both places must change together.
QWidget* TerminalPage::makeSidebar() {
    auto* sidebar = new QWidget(this);
    paint(sidebar, terminal_palette::navy900, terminal_palette::mist100);
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(Localizer::tr("Projects and Folders"), sidebar);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText, terminal_palette::mist200);
    title->setPalette(titlePalette);
    header->addWidget(title, 1);
    addButton_ = toolButton(QStringLiteral("+"), QStringLiteral("terminalAddFolder"), sidebar);
    addButton_->setToolTip(Localizer::tr("Add Project or Folder…"));
    addButton_->setAccessibleName(addButton_->toolTip());  // read by what it does, not its "+"
    connect(addButton_, &QToolButton::clicked, this, &TerminalPage::showAddProject);
    header->addWidget(addButton_);
    layout->addLayout(header);
    projects_ = new QListWidget(sidebar);
    projects_->setFrameShape(QFrame::NoFrame);
    projects_->setAccessibleName(title->text());
    projects_->setContextMenuPolicy(Qt::CustomContextMenu);
    projects_->setSpacing(2);
    projects_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each row draws its own highlight.
    projects_->setStyleSheet(
        QStringLiteral("QListWidget::item, QListWidget::item:selected, "
                       "QListWidget::item:hover { background: transparent; border: none; }"));
    paint(projects_, terminal_palette::navy900, terminal_palette::mist100);
    projects_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is watched, not the page, because its width also changes when the vertical
    // scroll bar comes or goes, with no resize of the page. eventFilter then fits the rows again.
    projects_->viewport()->installEventFilter(this);
    layout->addWidget(projects_, 1);
    connect(projects_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { model_.selectProject(item->data(Qt::UserRole).toUuid()); });
    connect(projects_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QListWidgetItem* item = projects_->itemAt(at);
        if (item == nullptr || item->data(Qt::UserRole + 1).toBool()) {
            return;  // the home-folder project stays
        }
        // The id is copied before the menu opens. menu.exec runs an event loop in which
        // updateProjects may clear the list, and the item pointer would then dangle.
        const QUuid id = item->data(Qt::UserRole).toUuid();
        QMenu menu(this);
        menu.addAction(Localizer::tr("Locate Folder…"), this, [this, id] { chooseFolder(id); });
        menu.addAction(Localizer::tr("Remove Project"), this, [this, id] { confirmRemoval(id); });
        // For a scroll area the requested position is in viewport coordinates, so it is the
        // viewport that maps it to the screen. Mapping from the list would be off by its frame.
        menu.exec(projects_->viewport()->mapToGlobal(at));
    });
    return sidebar;
}

// Stacks the storage notice, the tab row and the page stack from top to bottom. The stack alone
// stretches, so the notice and the tab row keep the height they ask for.
QWidget* TerminalPage::makeMainColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    storageNotice_ = new StoreNoticeBar(column);
    storageNotice_->setObjectName(QStringLiteral("terminalStorageNotice"));
    // Dismissing clears the error in the model instead of just hiding the bar. Otherwise the next
    // showStorageError would find the old error and bring the notice back.
    connect(storageNotice_, &StoreNoticeBar::dismissed, &model_, &TerminalWorkspaceModel::clearStorageError);
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(8, 8, 8, 4);
    noticeRow->addWidget(storageNotice_);
    layout->addLayout(noticeRow);

    tabRow_ = new QWidget(column);
    paint(tabRow_, terminal_palette::navy900, terminal_palette::mist100);
    // The tab row holds three lines. The lower two start with nothing but a stretch, which keeps
    // buttons that arrangeTabRow appends later at the right edge. On the first line the tab bar's
    // own stretch does the same.
    auto* lines = new QVBoxLayout(tabRow_);
    lines->setContentsMargins(6, 4, 6, 4);
    lines->setSpacing(2);
    auto* row = new QHBoxLayout;
    tabLine_ = row;
    buttonLine_ = new QHBoxLayout;
    buttonLine_->addStretch(1);
    toggleLine_ = new QHBoxLayout;
    toggleLine_->addStretch(1);
    lines->addLayout(row);
    lines->addLayout(buttonLine_);
    lines->addLayout(toggleLine_);
    tabs_ = new QTabBar(tabRow_);
    tabs_->setTabsClosable(true);
    // Without this the tabs may be widened to fill the bar. They keep the width of their text
    // instead.
    tabs_->setExpanding(false);
    tabs_->setDocumentMode(true);
    tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
    tabs_->setAccessibleName(Localizer::tr("Terminal tabs"));
    row->addWidget(tabs_, 1);
    addTab_ = toolButton(QStringLiteral("+"), QStringLiteral("terminalAddTab"), tabRow_);
    addTab_->setToolTip(Localizer::tr("New Terminal Tab"));
    addTab_->setAccessibleName(addTab_->toolTip());
    splitRight_ = toolButton(Localizer::tr("Split Right"), QStringLiteral("terminalSplitRight"), tabRow_);
    splitDown_ = toolButton(Localizer::tr("Split Down"), QStringLiteral("terminalSplitDown"), tabRow_);
    row->addWidget(addTab_);
    row->addWidget(splitRight_);
    row->addWidget(splitDown_);
    historyToggle_ =
        toolButton(Localizer::tr("Show Command History"), QStringLiteral("terminalToggleHistory"), tabRow_);
    row->addWidget(historyToggle_);
    connect(historyToggle_, &QToolButton::clicked, this, &TerminalPage::toggleHistory);
    layout->addWidget(tabRow_);

    // The tab bar also emits this when tabs are added, removed or made current by code.
    // updatingTabs_ keeps a rebuild from selecting tabs in the model, and the index is -1 once the
    // last tab is gone.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!updatingTabs_ && index >= 0) {
            model_.selectTab(tabs_->tabData(index).toUuid());
        }
    });
    connect(tabs_, &QTabBar::tabCloseRequested, this,
            [this](int index) { model_.closeTab(tabs_->tabData(index).toUuid()); });
    connect(tabs_, &QTabBar::customContextMenuRequested, this, [this](const QPoint& at) {
        const int index = tabs_->tabAt(at);
        if (index < 0) {
            return;
        }
        QMenu menu(this);
        menu.addAction(Localizer::tr("Rename Tab"), this, [this, index] { renameTab(index); });
        menu.addAction(Localizer::tr("Close Tab"), this,
                       [this, index] { model_.closeTab(tabs_->tabData(index).toUuid()); });
        menu.exec(tabs_->mapToGlobal(at));
    });
    // Shared by the "+" button and the button of the empty state. updateTabs disables just the
    // first of them, so the canSplit check here is what holds the second one back. With no project
    // selected there is no index and nothing happens.
    const auto newTab = [this] {
        if (const auto index = model_.selectedProjectIndex(); index && model_.canSplit()) {
            model_.newTab(*index);
        }
    };
    connect(addTab_, &QToolButton::clicked, this, newTab);
    connect(splitRight_, &QToolButton::clicked, this,
            [this] { model_.splitFocusedPane(TerminalSplitDirection::right); });
    connect(splitDown_, &QToolButton::clicked, this,
            [this] { model_.splitFocusedPane(TerminalSplitDirection::down); });

    main_ = new QStackedWidget(column);
    auto* startingPage = new QLabel(Localizer::tr("Starting Terminal…"), main_);
    startingPage->setAlignment(Qt::AlignCenter);
    main_->addWidget(startingPage);

    // The path label and the button holder are kept in members, because updateMain fills in the
    // path and hides the buttons for each project that lands on this page.
    main_->addWidget(
        emptyState(Localizer::tr("Folder Unavailable"), &unavailablePath_, &unavailableActions_, main_));
    auto* locate = new QPushButton(Localizer::tr("Locate Folder…"), unavailableActions_);
    auto* remove = new QPushButton(Localizer::tr("Remove Project"), unavailableActions_);
    unavailableActions_->layout()->addWidget(locate);
    unavailableActions_->layout()->addWidget(remove);
    connect(locate, &QPushButton::clicked, this, [this] {
        // The one page serves whichever project is selected, so the project is looked up at the
        // click and not captured when the button is made.
        if (const auto* project = model_.state().selectedProject()) {
            chooseFolder(project->id);
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (const auto* project = model_.state().selectedProject()) {
            confirmRemoval(project->id);
        }
    });

    QWidget* noTabActions = nullptr;
    main_->addWidget(emptyState(Localizer::tr("No Terminal Tabs"), nullptr, &noTabActions, main_));
    auto* newTabButton = new QPushButton(Localizer::tr("New Terminal Tab"), noTabActions);
    noTabActions->layout()->addWidget(newTabButton);
    connect(newTabButton, &QPushButton::clicked, this, newTab);

    canvas_ = new TerminalCanvas(model_, main_);
    // The shells stand in the Tab order where they are on screen: after the tab bar's row, before
    // the history panel.
    canvas_->setTabStopsAfter(historyToggle_);
    main_->addWidget(canvas_);
    layout->addWidget(main_, 1);
    return column;
}

// Throws away all rows and builds them anew, so pointers to items or row widgets do not survive a
// call. Code that has to refer to a project for longer keeps its id.
void TerminalPage::updateProjects() {
    projects_->clear();
    const TerminalProject* selected = model_.state().selectedProject();
    QListWidgetItem* shown = nullptr;
    for (const TerminalProject& project : model_.state().projects) {
        const bool isHome = model_.isHomeProject(project);
        TerminalProjectRowContent content;
        content.title = isHome ? Localizer::tr("Home Folder") : folderName(project);
        content.shortPath = abbreviatedPath(project.path(), model_.homeFolder());
        // A project without an entry in the map keeps an empty branch, as its content is fresh in
        // each round.
        if (const auto branch = model_.branches().find(project.id); branch != model_.branches().end()) {
            content.branch = branch->second;
        }
        content.unavailable = model_.unavailableProjects().contains(project.id);
        // Compares addresses, not ids. This relies on selectedProject() pointing into the very
        // list being looped over.
        content.selected = &project == selected;
        auto* item = new QListWidgetItem(projects_);
        item->setToolTip(project.path());
        item->setData(Qt::UserRole, project.id);
        item->setData(Qt::UserRole + 1, isHome);
        // The item has no text, since the row widget draws it. This role is what gives assistive
        // tools a name to read for it.
        item->setData(Qt::AccessibleTextRole, content.title);
        auto* row = new TerminalProjectRow(content, projects_);
        row->setObjectName(QStringLiteral("terminalProject-") + folderName(project));
        row->setToolTip(project.path());
        // The row's hint sets the item's height. Its width is a first value that fitProjectRows
        // replaces once all rows are in.
        item->setSizeHint(row->sizeHint());
        projects_->setItemWidget(item, row);
        if (content.selected) {
            item->setSelected(true);
            // Current only while the list has the keyboard: assistive tools read the current
            // item as focused, and the keys go to the shell. The list makes the selected project
            // current as it gets the keyboard.
            if (projects_->hasFocus()) {
                projects_->setCurrentItem(item);
            }
            shown = item;
        }
    }
    // The new items still have the widths their rows asked for, and a rebuild does not have to
    // resize the viewport, so the event filter cannot be relied on to fit them.
    fitProjectRows();
    if (shown != nullptr) {
        projects_->scrollToItem(shown);
    }
}

// Rebuilds the bar from the selected project and then enables the buttons to match. With no
// project the bar stays empty and both split buttons are off.
void TerminalPage::updateTabs() {
    // Held through the whole rebuild: removing the tabs one by one moves the current index each
    // time, and each move would otherwise select a tab in the model while the state is being read.
    updatingTabs_ = true;
    while (tabs_->count() > 0) {
        tabs_->removeTab(0);
    }
    const TerminalProject* project = model_.state().selectedProject();
    if (project != nullptr) {
        const TerminalTab* selected = project->selectedTab();
        for (std::size_t i = 0; i < project->tabs.size(); ++i) {
            const TerminalTab& tab = project->tabs[i];
            // A tab without a name is called by its place, counted from 1. With two unnamed tabs
            // the second reads "Shell 2"; once the first is closed, the next rebuild gives it i =
            // 0 and it reads "Shell 1".
            const int index =
                tabs_->addTab(tab.name.value_or(Localizer::tr("Shell ") + QString::number(i + 1)));
            tabs_->setTabData(index, tab.id);
            if (&tab == selected) {
                tabs_->setCurrentIndex(index);
            }
        }
    }
    // More or fewer tabs may move the buttons beside them or below.
    arrangeTabRow();
    const bool usable = model_.canSplit();
    addTab_->setEnabled(usable);
    // Splitting needs a pane to split, so a selected tab is required on top of what a new tab
    // needs. A project with no tabs leaves "+" usable and both split buttons off.
    splitRight_->setEnabled(usable && project != nullptr && project->selectedTab() != nullptr);
    splitDown_->setEnabled(splitRight_->isEnabled());
    updatingTabs_ = false;
}

// The checks go from the widest obstacle to the narrowest: no project, then a folder that is
// unavailable, then no tab. An unavailable project shows its notice even when it still has tabs,
// so the order matters.
void TerminalPage::updateMain() {
    const TerminalProject* project = model_.state().selectedProject();
    tabRow_->setVisible(project != nullptr);
    if (project == nullptr) {
        main_->setCurrentIndex(starting);
        return;
    }
    if (model_.unavailableProjects().contains(project->id)) {
        unavailablePath_->setText(project->path());
        // The home-folder project can be neither relocated nor removed here, the same rule the
        // sidebar's context menu keeps, so the buttons for both are hidden.
        unavailableActions_->setVisible(!model_.isHomeProject(*project));
        main_->setCurrentIndex(unavailable);
        return;
    }
    main_->setCurrentIndex(project->selectedTab() == nullptr ? noTabs : canvas);
}

void TerminalPage::showAddProject() {
    // addProjectView_ is a QPointer and turns null when the popover is destroyed, so a second call
    // while it is open does nothing and nobody has to reset the member.
    if (addProjectView_) {
        return;
    }
    // A fresh popover each time: empty search, repositories read again.
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new TerminalAddProjectView(repositories_, popover);
    layout->addWidget(view);
    addProjectView_ = view;
    // The frame deletes itself after closing, for instance after a click outside it. A queued
    // handler may run later than that, so the handlers test this guarded pointer before they close
    // the frame.
    QPointer<QFrame> frame = popover;
    // Closes the popover before the action runs, since an open popup holds mouse and keyboard.
    // Closing merely schedules the deletion, so the view that is emitting the signal outlives its
    // handler.
    const auto closeThen = [this, frame](std::function<void()> action) {
        return [frame, action = std::move(action)] {
            if (frame) {
                frame->close();
            }
            action();
        };
    };
    connect(view, &TerminalAddProjectView::newTerminalChosen, this,
            closeThen([this] { model_.openHomeProject(); }));
    // Queued, because the folder dialog runs an event loop of its own. The view's signal handler
    // has returned by the time that loop starts.
    connect(view, &TerminalAddProjectView::chooseFolderChosen, this, closeThen([this] { chooseFolder({}); }),
            Qt::QueuedConnection);
    // This signal carries the chosen repository, which closeThen's wrapper has no parameter for,
    // so the same close-then-act order is written out here.
    connect(view, &TerminalAddProjectView::repositoryChosen, this,
            [this, frame](const TerminalRepository& repository) {
                if (frame) {
                    frame->close();
                }
                model_.addProjectFolder(repository.path);
            });
    popover->adjustSize();
    // A popup is placed in screen coordinates: its top left corner goes to the button's bottom
    // left. When the button is not visible it opens 12 pixels in from the page's own corner.
    const QPoint below = addButton_->isVisible() ? addButton_->mapToGlobal(QPoint(0, addButton_->height()))
                                                 : mapToGlobal(QPoint(12, 12));
    popover->move(below);
    popover->show();
}

// A null id adds the chosen folder as a project; any other id moves that project to it. The dialog
// starts in the selected project's folder, or in the home folder when none is selected. A
// cancelled dialog returns an empty string and changes nothing.
void TerminalPage::chooseFolder(const QUuid& relocating) {
    const TerminalProject* selected = model_.state().selectedProject();
    const QString start = selected ? selected->path() : QDir::homePath();
    const QString folder = QFileDialog::getExistingDirectory(window(), QString(), start);
    if (folder.isEmpty()) {
        return;
    }
    if (relocating.isNull()) {
        model_.addProjectFolder(folder);
    } else {
        model_.relocateProject(relocating, folder);
    }
}

// Works with the id throughout, because box.exec runs an event loop in which the project list may
// change. Only a click on the remove button removes; Cancel, Escape and closing the box leave the
// project alone.
void TerminalPage::confirmRemoval(const QUuid& projectID) {
    QString name;
    for (const TerminalProject& project : model_.state().projects) {
        if (project.id == projectID) {
            name = folderName(project);
        }
    }
    QMessageBox box(QMessageBox::Warning, QString(),
                    Localizer::tr("Remove this terminal project?"), QMessageBox::NoButton, this);
    box.setInformativeText(Localizer::tr("This will close the terminal sessions for ") + name + u'.');
    QPushButton* cancel = box.addButton(Localizer::tr("Cancel"), QMessageBox::RejectRole);
    QPushButton* remove = box.addButton(Localizer::tr("Remove Project"), QMessageBox::DestructiveRole);
    // QT_TRANSLATE_NOOP marks the text for translation but yields it untranslated, so this call
    // gets the source string while the buttons above carry translated ones.
    makeSafeAnswerTheDefault(box, cancel, QT_TRANSLATE_NOOP("Localizable", "Remove Project"));
    box.exec();
    if (box.clickedButton() == remove) {
        model_.removeProject(projectID);
    }
}

// The index is turned into an id before the dialog opens. The bar may be rebuilt while the dialog
// is up, and the same index could then mean another tab.
void TerminalPage::renameTab(int index) {
    const QUuid id = tabs_->tabData(index).toUuid();
    QString current;
    if (const TerminalProject* project = model_.state().selectedProject()) {
        for (const TerminalTab& tab : project->tabs) {
            if (tab.id == id) {
                // An unnamed tab starts with an empty field, not with the "Shell 2" the bar shows
                // for it, so accepting the dialog unchanged does not turn that number into a name.
                current = tab.name.value_or(QString());
            }
        }
    }
    bool ok = false;
    const QString name = QInputDialog::getText(this, Localizer::tr("Rename Tab"), Localizer::tr("Tab Name"),
                                               QLineEdit::Normal, current, &ok);
    if (ok) {
        model_.renameTab(id, name);
    }
}

// In the page, not in a box of its own: a save that fails fails at every change, and the model
// says a failure of each kind once per start.
void TerminalPage::showStorageError() {
    // This runs from the event loop, so the error may have been cleared since it was announced. An
    // absent error therefore means hiding the bar.
    const auto error = model_.storageError();
    if (!error) {
        storageNotice_->hide();
        return;
    }
    storageNotice_->setTitle(model_.storageFailure() == TerminalWorkspaceModel::StorageFailure::saving
                                 ? Localizer::tr("Terminal Layout Could Not Be Saved")
                                 : Localizer::tr("Terminal Layout Could Not Be Loaded"));
    // The copy's name can be long: the notice shows it in the file manager too.
    storageNotice_->say(*error, model_.storageCopy());
}

void TerminalPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The model learns that the page is visible before it is asked to refresh. hideEvent takes the
    // visibility back.
    model_.setWorkspaceVisible(true);
    model_.refresh(true);
}

void TerminalPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.setWorkspaceVisible(false);
}

// Runs after a change of the tabs, of the toggle's text or panel, or of the page's width, the
// three things its sums are made of. Another change to those widths needs a call here too.
void TerminalPage::arrangeTabRow() {
    // The buttons stand beside the tabs while the line holds them whole, else on a line of their
    // own under the tabs (a narrow window with the history panel open), and when even that line
    // cannot hold them, the history toggle goes on one more line.
    QToolButton* const buttons[] = {addTab_, splitRight_, splitDown_, historyToggle_};
    const QMargins margins = tabRow_->layout()->contentsMargins();
    const int sides = margins.left() + margins.right();
    int buttonsWidth = 0;
    for (const QToolButton* button : buttons) {
        // Each button counts with one gap on its left. With a spacing of 6 and buttons 24, 70, 72
        // and 150 wide this gives 24 + 316 = 340.
        buttonsWidth += tabLine_->spacing() + button->sizeHint().width();
    }
    // The room the column gets beside the fixed-width panels, not its width now: beside the tabs
    // the buttons would hold the column, and with it the page, wider than the window.
    int room = width() - sidebar_->width() - 1;
    // isVisibleTo answers whether the panel would show along with the page. isVisible would be
    // false until the page itself is on screen, and the first arrangement would count too much
    // room.
    if (historyPanel_->isVisibleTo(this)) {
        room -= historyPanel_->width() + 1;
    }
    // Beside the tabs only while every tab stands whole there too: squeezed beside the buttons
    // the tabs scrolled behind arrows although the line below had room for the buttons.
    ButtonPlace place = ButtonPlace::besideTabs;
    // With sides of 12, tabs of 120 and buttons of 340, a room of 484 holds all 472 beside the
    // tabs. Tabs of 360 need 712, so the buttons go below, where 352 fit. In a room of 283 even
    // those 352 are too wide, and the toggle gets its own line.
    if (sides + tabs_->sizeHint().width() + buttonsWidth > room) {
        place = sides + buttonsWidth > room ? ButtonPlace::belowInTwoLines : ButtonPlace::below;
    }
    if (place == buttonPlace_) {
        return;
    }
    buttonPlace_ = place;
    // Taking a button out of a line that does not hold it does nothing, so there is no need to
    // know where it was. Adding the buttons back in array order keeps their order from left to
    // right.
    for (QToolButton* button : buttons) {
        tabLine_->removeWidget(button);
        buttonLine_->removeWidget(button);
        toggleLine_->removeWidget(button);
        QBoxLayout* target = place == ButtonPlace::besideTabs ? tabLine_
                             : place == ButtonPlace::belowInTwoLines && button == historyToggle_
                                 ? toggleLine_
                                 : buttonLine_;
        target->addWidget(button);
    }
}

void TerminalPage::fitProjectRows() {
    // The list keeps its spacing on both sides of a row: a viewport 149 wide with a spacing of 2
    // gives rows of 145. Wider rows would make the content wider than the view.
    const int width = projects_->viewport()->width() - 2 * projects_->spacing();
    for (int row = 0; row < projects_->count(); ++row) {
        QListWidgetItem* item = projects_->item(row);
        if (item->sizeHint().width() != width) {
            item->setSizeHint(QSize(width, item->sizeHint().height()));
        }
    }
}

// Looks at the resize and passes the event on, so the viewport still handles it itself.
bool TerminalPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == projects_->viewport() && event->type() == QEvent::Resize) {
        fitProjectRows();
    }
    return QWidget::eventFilter(watched, event);
}

void TerminalPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Never narrower than its own header, whose title a narrow window would otherwise cut.
    const int narrowest = std::clamp(sidebar_->minimumSizeHint().width(), 156, 216);
    // narrowest is already held between 156 and 216, so the lower bound cannot exceed the upper
    // one, which std::clamp requires. At a width of 650 the share is 165, at 1000 it is 255 and is
    // cut to 216.
    sidebar_->setFixedWidth(std::clamp(static_cast<int>(0.255 * width()), narrowest, 216));
    // At a width of 650 the share is 156 and is raised to 200; at 1000 it is 240; from 1250 on it
    // stays at 300.
    historyPanel_->setFixedWidth(std::clamp(static_cast<int>(0.24 * width()), 200, 300));
    // Must follow the two fixed widths above, because it reads the widths of both panels.
    arrangeTabRow();
}

}  // namespace brimvale
