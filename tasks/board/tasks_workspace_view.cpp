/*
 * Shows the store's tasks as a list or a board, with a header, banners, a detail panel and an undo
 * banner. Most changes take one path: a setter or a store signal calls scheduleRefresh(), which
 * queues a single refreshNow(), and that derives the page from the store and the members for
 * project, query, selection, undo and mode. Actions in the views reach the store through closures
 * that also arrange the undo. Showing or hiding the page and changes of the application's state
 * tell the store whether it is visible and active.
 */
#include "tasks/board/tasks_workspace_view.h"

#include "core/launch.h"
#include "core/user_defaults.h"
#include "foundation/controls/accessible_choice.h"
#include "foundation/controls/store_notice_bar.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_board_view.h"
#include "tasks/board/tasks_conflict_view.h"
#include "tasks/board/tasks_create_view.h"
#include "tasks/board/tasks_delete_view.h"
#include "tasks/board/tasks_detail_view.h"
#include "tasks/board/tasks_list_view.h"
#include "tasks/board/tasks_management_view.h"
#include "tasks/board/tasks_project_picker.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_record_order.h"
#include "tasks/store/tasks_store.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcTasksPage, "brimvale.TasksPage")

const QString kViewModeKey = QStringLiteral("tasksViewMode");

// Takes the records by value because it sorts them in place. The result depends on order as well
// as content, so refreshNow() also sees a reordering as a change when it compares two lists.
QStringList recordIDs(std::vector<TasksRecord> records, bool byName) {
    if (byName) {
        sortTasksRecordsByName(records);
    } else {
        sortTasksRecordsNewestFirst(records);
    }
    QStringList ids;
    for (const auto& record : records) {
        ids.append(record.id);
    }
    return ids;
}

// One half of the List/Board switch: accent-tinted while it matches the page's mode.
class ModeButton : public QAbstractButton {
public:
    ModeButton(const QString& symbol, const QString& text, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol) {
        setText(text);
        setCheckable(true);
        readAsOneOfAChoice(this);  // List or Board
        setFixedSize(91, 38);
        setFont(tasksFont(14));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QColor fill = TasksPalette::accent.resolved();
            fill.setAlphaF(0.36);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(rect(), 6, 6);
        }
        const QColor color = TasksPalette::text.resolved();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // The symbol takes 16 and the gap 6, so text plus 22 is centred: a text 25 wide in the 91
        // wide button starts its symbol at 22 and its text at 44.
        const qreal left = (width() - textWidth - 22) / 2.0;
        paintSymbol(painter, symbol_, QRectF(left, 0, 16, height()), color, 14);
        painter.setPen(color);
        painter.drawText(QRectF(left + 22, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }

private:
    QString symbol_;
};

TasksFilledBox* bannerBox(AdaptiveColor color, qreal opacity, QWidget* parent) {
    auto* box = new TasksFilledBox(parent);
    box->setFill(color, opacity);
    return box;
}

// The header's short word on why the board is not saved; the banner says it whole.
QString saveFailureText(WriteFailureCause cause) {
    // There is no default label, so a compiler that checks enum switches can point out a cause
    // added later. The general text below serves "other".
    switch (cause) {
        case WriteFailureCause::readOnly:
            return Localizer::tr("The tasks folder is read-only");
        case WriteFailureCause::notPermitted:
            return Localizer::tr("No permission to write the tasks folder");
        case WriteFailureCause::full:
            return Localizer::tr("The disk is full");
        case WriteFailureCause::other:
            break;
    }
    return Localizer::tr("Saving failed");
}

}  // namespace

TasksWorkspaceView::TasksWorkspaceView(TasksStore& store, QWidget* parent)
    : TasksWorkspaceView(store, Options{}, parent) {}

TasksWorkspaceView::TasksWorkspaceView(TasksStore& store, Options options, QWidget* parent)
    : QWidget(parent), store_(store), options_(std::move(options)) {
    setObjectName(QStringLiteral("tasksWorkspace"));
    // A caller can pass its own expiry to control when the undo offer ends. The default ties the
    // timer to the context object, so nothing is called once the page is destroyed.
    if (!options_.undoExpiry) {
        options_.undoExpiry = [](QObject* context, std::function<void()> expire) {
            QTimer::singleShot(std::chrono::seconds(6), context, std::move(expire));
        };
    }
    // Has to be filled in before the view mode is read below and before setBoard() can write it.
    if (options_.defaults == nullptr) {
        options_.defaults = &UserDefaults::standard();
    }
    // Without a saved choice the page starts as a list.
    board_ = options_.defaults->boolValue(kViewModeKey, false);
    setFont(tasksFont(14));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_);

    signedOut_ = new QWidget(pages_);
    signedOut_->setObjectName(QStringLiteral("tasksSignedOut"));
    auto* signedOutLayout = new QVBoxLayout(signedOut_);
    signedOutLayout->addStretch(1);
    auto* cloud = new TasksSymbolView(QStringLiteral("icloud"), 40, TasksPalette::secondaryText, signedOut_);
    cloud->setFixedHeight(48);
    signedOutLayout->addWidget(cloud, 0, Qt::AlignHCenter);
    auto* signInTitle = new TasksTextLabel(Localizer::tr("Sign in to use Tasks"), 22, TasksPalette::text,
                                           signedOut_, QFont::DemiBold);
    signedOutLayout->addWidget(signInTitle, 0, Qt::AlignHCenter);
    signedOutLayout->addWidget(
        new TasksTextLabel(Localizer::tr("Use your Brimvale account. No computer connection is "
                                         "required."),
                           13, TasksPalette::secondaryText, signedOut_),
        0, Qt::AlignHCenter);
    signedOutLayout->addStretch(1);
    pages_->addWidget(signedOut_);

    signedIn_ = new QWidget(pages_);
    auto* column = new QVBoxLayout(signedIn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header takes signedIn_ as its parent, so that widget must exist before this call.
    column->addWidget(makeHeader());
    banners_ = new QWidget(signedIn_);
    banners_->setObjectName(QStringLiteral("tasksBanners"));
    bannerLayout_ = new QVBoxLayout(banners_);
    bannerLayout_->setContentsMargins(0, 0, 0, 0);
    bannerLayout_->setSpacing(0);
    column->addWidget(banners_);
    storageNotice_ = new StoreNoticeBar(signedIn_);
    storageNotice_->setObjectName(QStringLiteral("tasksStorageNotice"));
    auto* noticeRow = new QHBoxLayout;
    noticeRow->setContentsMargins(16, 10, 16, 4);
    noticeRow->addWidget(storageNotice_);
    column->addLayout(noticeRow);
    connect(storageNotice_, &StoreNoticeBar::dismissed, &store_, &TasksStore::dismissStorageNotice);
    connect(storageNotice_, &StoreNoticeBar::triggered, &store_, &TasksStore::setAsideUnreadable);
    // Goes straight to the notice instead of through the queued refresh, since it touches no other
    // part of the page.
    connect(&store_, &TasksStore::storageNoticeChanged, this, &TasksWorkspaceView::refreshStorageNotice);

    contentRow_ = new QWidget(signedIn_);
    auto* row = new QHBoxLayout(contentRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    main_ = new QStackedWidget(contentRow_);
    // The list and the board get the same closures, so a toggle, move or deletion behaves alike in
    // both, undo included.
    TasksCollectionActions actions{
        [this](const QString& id) { select(id); },
        [this](const TasksRecord& task) { toggleTaskWithUndo(task); },
        [this](const TasksRecord& task, const QString& status) { moveTaskWithUndo(task, status); },
        [this](const TasksRecord& task) { openDeletion(task); },
    };
    list_ = new TasksListView(store_, actions, main_);
    // The page keeps its own copy of the typed title, because createQuickTask() reads it from
    // there.
    connect(list_, &TasksListView::quickTitleEdited, this,
            [this](const QString& text) { quickTitle_ = text; });
    connect(list_, &TasksListView::quickAddRequested, this, &TasksWorkspaceView::createQuickTask);
    boardView_ = new TasksBoardView(store_, actions,
                                    {[this](const QString& status) { startNewTask(status); },
                                     [this] { openManagement(TasksManagementSection::statuses); }},
                                    360, main_);
    loading_ = new QWidget(main_);
    auto* loadingLayout = new QVBoxLayout(loading_);
    loadingLayout->addStretch(1);
    auto* spinner = new QProgressBar(loading_);
    // An empty range makes the bar show endless activity, as there is no progress to measure.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(160);
    spinner->setTextVisible(false);
    loadingLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    loadingLayout->addWidget(
        new TasksTextLabel(Localizer::tr("Loading tasks…"), 13, TasksPalette::secondaryText, loading_), 0,
        Qt::AlignHCenter);
    loadingLayout->addStretch(1);
    // The order in this stack carries no meaning: refreshNow() picks the page by widget, not by
    // index.
    main_->addWidget(loading_);
    main_->addWidget(makeEmptyStates());
    main_->addWidget(list_);
    main_->addWidget(boardView_);
    row->addWidget(main_, 1);
    // The line between the content and the detail panel. It is added to the row here and the panel
    // is appended later in placeDetail(), which puts the line at the panel's left.
    rule_ = new TasksFilledBox(contentRow_);
    static_cast<TasksFilledBox*>(rule_)->setFill(TasksPalette::border);
    rule_->setFixedWidth(1);
    rule_->hide();
    row->addWidget(rule_);
    column->addWidget(contentRow_, 1);
    column->addWidget(makeFooter());
    pages_->addWidget(signedIn_);

    // A child of the content row that is kept out of its layout, so it floats over the tasks.
    // placeUndoBanner() gives it its size and place.
    undoBanner_ = new TasksFilledBox(contentRow_);
    undoBanner_->setObjectName(QStringLiteral("undoBanner"));
    auto* undoBox = static_cast<TasksFilledBox*>(undoBanner_);
    undoBox->setFill(TasksPalette::surface);
    undoBox->setOutline(TasksPalette::border);
    undoBox->setRadius(7);
    auto* undoRow = new QHBoxLayout(undoBanner_);
    undoRow->setContentsMargins(14, 14, 14, 14);
    undoRow->setSpacing(10);
    undoRow->addWidget(
        new TasksSymbolView(QStringLiteral("checkmark.circle.fill"), 13, TasksPalette::success, undoBanner_));
    undoText_ = new TasksTextLabel({}, 13, TasksPalette::text, undoBanner_);
    undoText_->setObjectName(QStringLiteral("undoMessage"));
    undoRow->addWidget(undoText_);
    undoRow->addSpacing(8);
    auto* undoButton = new QPushButton(Localizer::tr("Undo"), undoBanner_);
    undoButton->setObjectName(QStringLiteral("undoButton"));
    undoButton->setFlat(true);
    undoButton->setCursor(Qt::PointingHandCursor);
    undoButton->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 13px; color: %1; }")
                                  .arg(TasksPalette::accent.resolved().name()));
    connect(undoButton, &QPushButton::clicked, this, &TasksWorkspaceView::undoLastChange);
    undoRow->addWidget(undoButton);
    undoBanner_->hide();

    // Works while the keyboard focus is inside this page, so the same keys stay free in other
    // parts of the window.
    auto* refreshKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] {
        // Goes through the button, so the shortcut obeys the same conditions as a click: nothing
        // happens during a refresh or on the signed-out page, where the button is not visible.
        if (refreshButton_->isEnabled() && refreshButton_->isVisible()) {
            refreshButton_->click();
        }
    });
    auto* newKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    newKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(newKey, &QShortcut::activated, this, [this] {
        // Without an owner the page shows the sign-in text, and there is no board to add a task
        // to.
        if (store_.owner()) {
            startNewTask({});
        }
    });

    // One operation of the store may raise several of these signals; scheduleRefresh() folds them
    // into one rebuild.
    for (const auto signal :
         {&TasksStore::stateChanged, &TasksStore::ownerChanged, &TasksStore::messageChanged}) {
        connect(&store_, signal, this, &TasksWorkspaceView::scheduleRefresh);
    }
    connect(&store_, &TasksStore::uploadingChanged, this, &TasksWorkspaceView::scheduleRefresh);
    connect(&store_, &TasksStore::refreshingChanged, this, &TasksWorkspaceView::scheduleRefresh);
    connect(&store_, &TasksStore::updatesAvailableChanged, this, &TasksWorkspaceView::scheduleRefresh);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Inactive counts as active too, because the window can still be in view while another
        // application has the focus.
        sceneChanged(state == Qt::ApplicationActive || state == Qt::ApplicationInactive);
    });
    // The owner and the id lists are recorded before the first refresh, so that it does not take
    // the starting state for a change of account and reset the page.
    shownOwner_ = store_.owner();
    projectIDs_ = recordIDs(store_.records(kTasksProjectKind), true);
    taskIDs_ = recordIDs(store_.records(kTasksTaskKind), false);
    // Called directly, not queued, so the page is filled in when the constructor returns.
    refreshNow();
}

TasksWorkspaceView::~TasksWorkspaceView() = default;

// Builds the title row and the toolbar. Texts that depend on the store are created empty and
// filled by refreshHeader(), which needs the pointers kept here.
QWidget* TasksWorkspaceView::makeHeader() {
    auto* header = new QWidget(signedIn_);
    auto* outer = new QVBoxLayout(header);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(20, 16, 20, 18);
    inner->setSpacing(18);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(18);
    titleRow->addWidget(
        new TasksTextLabel(Localizer::tr("Tasks"), 29, TasksPalette::text, header, QFont::Bold));
    auto* sync = new QVBoxLayout;
    sync->setSpacing(3);
    auto* syncLine = new QHBoxLayout;
    syncLine->setSpacing(9);
    syncSymbol_ = new TasksSymbolView(QStringLiteral("icloud"), 19, TasksPalette::success, header);
    syncSymbol_->setFixedColumnWidth(20);
    syncLine->addWidget(syncSymbol_);
    syncText_ = new TasksTextLabel({}, 13, TasksPalette::secondaryText, header);
    syncText_->setObjectName(QStringLiteral("tasksSyncStatus"));
    syncLine->addWidget(syncText_);
    syncLine->addStretch(1);
    sync->addLayout(syncLine);
    pulledText_ = new TasksTextLabel({}, 10, TasksPalette::secondaryText, header);
    pulledText_->setObjectName(QStringLiteral("tasksLastPulled"));
    // Lines the text up with the one above: 20 for the symbol's column plus 9 of spacing.
    pulledText_->setContentsMargins(29, 0, 0, 0);
    sync->addWidget(pulledText_);
    titleRow->addLayout(sync);
    titleRow->addStretch(1);
    refreshButton_ = new TasksButton(QStringLiteral("arrow.clockwise"), QString(), {}, header);
    refreshButton_->setObjectName(QStringLiteral("refreshTasks"));
    refreshButton_->setToolTip(Localizer::tr("Refresh tasks (⌘R)"));
    refreshButton_->setAccessibleName(Localizer::tr("Refresh tasks"));
    connect(refreshButton_, &QAbstractButton::clicked, this, [this] {
        // The refresh runs on after the click. A failure is logged here, and the page itself
        // follows the store's signals.
        launch(store_.refresh(),
               [](std::exception_ptr) { qCWarning(lcTasksPage) << "tasks refresh failed"; });
    });
    titleRow->addWidget(refreshButton_);
    auto* newTask =
        new TasksButton(QStringLiteral("plus"), Localizer::tr("New task"), {.prominent = true}, header);
    // refreshHeader() finds this button by its object name to turn it on and off, so the two names
    // have to stay the same. The same holds for "createFirstTask".
    newTask->setObjectName(QStringLiteral("newTask"));
    newTask->setMinimumSize(100, 40);
    connect(newTask, &QAbstractButton::clicked, this, [this] { startNewTask({}); });
    titleRow->addWidget(newTask);
    inner->addLayout(titleRow);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(14);
    projectPicker_ = new TasksProjectPicker(store_, true, header);
    projectPicker_->setObjectName(QStringLiteral("projectFilter"));
    projectPicker_->setFixedWidth(175);
    connect(projectPicker_, &TasksProjectPicker::picked, this, &TasksWorkspaceView::setProject);
    toolbar->addWidget(projectPicker_);
    auto* modes = new TasksFilledBox(header);
    modes->setFill(TasksPalette::fieldBackground);
    modes->setOutline(TasksPalette::border);
    modes->setRadius(6);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(0);
    listButton_ = new ModeButton(QStringLiteral("list.bullet"), Localizer::tr("List"), modes);
    listButton_->setObjectName(QStringLiteral("listMode"));
    boardButton_ = new ModeButton(QStringLiteral("rectangle.split.3x1"), Localizer::tr("Board"), modes);
    boardButton_->setObjectName(QStringLiteral("boardMode"));
    connect(listButton_, &QAbstractButton::clicked, this, [this] { setBoard(false); });
    connect(boardButton_, &QAbstractButton::clicked, this, [this] { setBoard(true); });
    modeRow->addWidget(listButton_);
    modeRow->addWidget(boardButton_);
    toolbar->addWidget(modes);
    toolbar->addStretch(1);
    search_ = new TasksSearchField(Localizer::tr("Search tasks…"), header);
    search_->setObjectName(QStringLiteral("tasksSearch"));
    // A long translated placeholder widens the field: a placeholder of 170 gives a minimum of 170,
    // one of 120 gives 145.
    search_->setMinimumWidth(std::max(145, search_->placeholderWidth()));
    search_->setMaximumWidth(310);
    // setQuery() may write the text back into this field; its comparisons keep that from going
    // round in circles.
    connect(search_, &TasksSearchField::textChanged, this, &TasksWorkspaceView::setQuery);
    toolbar->addWidget(search_, 1);
    auto* options = new QToolButton(header);
    options->setObjectName(QStringLiteral("taskOptions"));
    options->setPopupMode(QToolButton::InstantPopup);
    options->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    options->setText(QStringLiteral("…"));
    options->setFixedSize(38, 38);
    options->setAccessibleName(Localizer::tr("Task options"));
    auto* menu = new QMenu(options);
    menu->addAction(Localizer::tr("Projects…"), this,
                    [this] { openManagement(TasksManagementSection::projects); });
    menu->addAction(Localizer::tr("Task statuses…"), this,
                    [this] { openManagement(TasksManagementSection::statuses); });
    options->setMenu(menu);
    toolbar->addWidget(options);
    inner->addLayout(toolbar);
    outer->addLayout(inner);
    outer->addWidget(new TasksSeparator(header));
    return header;
}

// Builds a stack inside the main stack, one page for a search without matches and one for no
// tasks. refreshNow() reaches the inner stack as the parent of noMatches_, so that widget must
// stay its direct page.
QWidget* TasksWorkspaceView::makeEmptyStates() {
    auto* holder = new QStackedWidget(main_);
    holder->setObjectName(QStringLiteral("tasksEmptyStates"));
    noMatches_ = new QWidget(holder);
    auto* noMatchesLayout = new QVBoxLayout(noMatches_);
    noMatchesLayout->setSpacing(15);
    noMatchesLayout->addStretch(1);
    auto* glass =
        new TasksSymbolView(QStringLiteral("magnifyingglass"), 48, TasksPalette::secondaryText, noMatches_);
    glass->setFixedHeight(56);
    noMatchesLayout->addWidget(glass, 0, Qt::AlignHCenter);
    noMatchesLayout->addWidget(new TasksTextLabel(Localizer::tr("No matching tasks"), 22, TasksPalette::text,
                                                  noMatches_, QFont::DemiBold),
                               0, Qt::AlignHCenter);
    noMatchesLayout->addWidget(new TasksTextLabel(Localizer::tr("Try another search or clear your filters."),
                                                  13, TasksPalette::secondaryText, noMatches_),
                               0, Qt::AlignHCenter);
    auto* clear = new TasksButton(Localizer::tr("Clear search"), {}, noMatches_);
    clear->setObjectName(QStringLiteral("clearSearch"));
    // Clears the search alone; the project filter stays.
    connect(clear, &QAbstractButton::clicked, this, [this] { setQuery({}); });
    noMatchesLayout->addSpacing(6);
    noMatchesLayout->addWidget(clear, 0, Qt::AlignHCenter);
    noMatchesLayout->addStretch(1);
    holder->addWidget(noMatches_);

    empty_ = new QWidget(holder);
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->setSpacing(15);
    emptyLayout->addStretch(1);
    auto* check =
        new TasksSymbolView(QStringLiteral("checkmark.circle"), 53, TasksPalette::secondaryText, empty_);
    check->setFixedHeight(60);
    emptyLayout->addWidget(check, 0, Qt::AlignHCenter);
    // Left empty because the wording depends on the filter and on whether a refresh has taken
    // place.
    emptyTitle_ = new TasksTextLabel({}, 22, TasksPalette::text, empty_, QFont::DemiBold);
    emptyTitle_->setObjectName(QStringLiteral("emptyTitle"));
    emptyLayout->addWidget(emptyTitle_, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(new TasksTextLabel(Localizer::tr("Start with a title. Add a project later."), 13,
                                              TasksPalette::secondaryText, empty_),
                           0, Qt::AlignHCenter);
    auto* first = new TasksButton(QStringLiteral("plus"), Localizer::tr("Create your first task"),
                                  {.prominent = true}, empty_);
    first->setObjectName(QStringLiteral("createFirstTask"));
    connect(first, &QAbstractButton::clicked, this, [this] { startNewTask({}); });
    emptyLayout->addSpacing(6);
    emptyLayout->addWidget(first, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    holder->addWidget(empty_);
    return holder;
}

// The hint and the counts are created here but not put into the row, since their order depends on
// the mode. refreshNow() places them on each pass.
QWidget* TasksWorkspaceView::makeFooter() {
    footer_ = new QWidget(signedIn_);
    footer_->setObjectName(QStringLiteral("tasksFooter"));
    auto* column = new QVBoxLayout(footer_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TasksSeparator(footer_));
    auto* rowHolder = new QWidget(footer_);
    rowHolder->setFixedHeight(44);
    footerRow_ = new QHBoxLayout(rowHolder);
    footerRow_->setContentsMargins(20, 0, 20, 0);
    footerHint_ = new QWidget(rowHolder);
    auto* hintRow = new QHBoxLayout(footerHint_);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(6);
    hintRow->addWidget(new TasksSymbolView(QStringLiteral("arrow.up.left.and.arrow.down.right"), 12,
                                           TasksPalette::secondaryText, footerHint_));
    hintRow->addWidget(new TasksTextLabel(Localizer::tr("Drag tasks to change status"), 12,
                                          TasksPalette::secondaryText, footerHint_));
    footerCounts_ = new TasksTextLabel({}, 12, TasksPalette::secondaryText, rowHolder);
    footerCounts_->setObjectName(QStringLiteral("tasksCounts"));
    column->addWidget(rowHolder);
    return footer_;
}

// The mode is stored at once, so the next page built on the same defaults opens in it.
void TasksWorkspaceView::setBoard(bool board) {
    board_ = board;
    options_.defaults->setBool(kViewModeKey, board);
    scheduleRefresh();
}

void TasksWorkspaceView::setProject(const QString& project) {
    // Picking the current project again keeps the selection.
    if (project == project_) {
        return;
    }
    project_ = project;
    // The selected task may not belong to the new project, so the detail panel closes.
    selected_.reset();
    scheduleRefresh();
}

void TasksWorkspaceView::setQuery(const QString& query) {
    if (query == query_) {
        return;
    }
    query_ = query;
    selected_.reset();
    // The query can come from the field itself or from elsewhere, such as the "Clear search"
    // button. Writing an equal text back is avoided, and since query_ is already set, the signal
    // from a real change ends at the check above.
    if (search_->text() != query) {
        search_->setText(query);
    }
    scheduleRefresh();
}

// An empty id clears the selection, which closes the detail panel at the next refresh.
void TasksWorkspaceView::select(const std::optional<QString>& id) {
    selected_ = id;
    scheduleRefresh();
}

std::vector<TasksRecord> TasksWorkspaceView::visibleTasks() const {
    // The qualified name is needed: inside the class the plain one finds this member, which takes
    // no arguments.
    return brimvale::visibleTasks(store_, project_, query_);
}

void TasksWorkspaceView::startNewTask(const QString& status) {
    // The new task's id is made before the sheet opens and travels with the creation. The store
    // turns the current filter into a project, as the filter may also be "no project". An empty
    // status means that none was asked for.
    TasksCreation creation{newTasksID(), store_.projectIDForNewTask(project_), status};
    (new TasksCreateView(store_, creation, this))->present();
}

void TasksWorkspaceView::createQuickTask() {
    // "No project" is a value of the filter and not the id of a project, so it must not be stored
    // in a task.
    const QString project = project_ == kTasksNoProject ? QString() : project_;
    // The typed title is cleared only after the store has accepted the task; on a refusal it stays
    // for another try.
    if (store_.createTask(quickTitle_, project, {}, {}, {}, false)) {
        quickTitle_.clear();
        list_->setQuickTitle({});
    }
}

// Remembers the task's present status, so it has to be given the record as it was before the
// change. A new offer replaces the one before it, so just the last change can be undone.
void TasksWorkspaceView::showUndo(const TasksRecord& task, const char* message) {
    // The token ties a timer to its own offer. If a second change comes 3 seconds after the first,
    // the first timer fires at 6 seconds, finds token 2 instead of 1 and leaves the newer offer
    // its full time.
    const int token = ++undoTokens_;
    undo_ = Undo{task.id, task.string(QStringLiteral("status_id")), QString::fromUtf8(message), token};
    options_.undoExpiry(this, [this, token] {
        if (undo_ && undo_->token == token) {
            undo_.reset();
            scheduleRefresh();
        }
    });
    scheduleRefresh();
}

void TasksWorkspaceView::toggleTaskWithUndo(const TasksRecord& task) {
    // Asked before the toggle, so the message names what is about to happen; asked afterwards it
    // would say the opposite.
    showUndo(task, store_.isCompleted(task) ? QT_TRANSLATE_NOOP("Localizable", "Task reopened")
                                            : QT_TRANSLATE_NOOP("Localizable", "Task completed"));
    // The refresh that showUndo() requested is queued, so it runs after this call and sees the
    // changed task.
    store_.toggleCompletion(task);
}

void TasksWorkspaceView::moveTaskWithUndo(const TasksRecord& task, const QString& status) {
    // Dropping a task on its own status changes nothing, so it must not replace an undo offer that
    // is still open.
    if (task.string(QStringLiteral("status_id")) == status) {
        return;
    }
    showUndo(task, QT_TRANSLATE_NOOP("Localizable", "Task moved"));
    store_.moveTask(task, status);
}

// Puts the task back into its remembered status for toggles and moves alike. A second toggle would
// not do, as it need not return to the same status. The store is called directly, so an undo makes
// no new offer.
void TasksWorkspaceView::undoLastChange() {
    if (!undo_) {
        return;
    }
    // The record is read again by id because it may have changed or gone since the offer was made.
    // If it is gone, the offer is just dropped.
    if (const auto task = store_.record(kTasksTaskKind, undo_->id)) {
        store_.moveTask(*task, undo_->status);
    }
    undo_.reset();
    scheduleRefresh();
}

void TasksWorkspaceView::openDeletion(const TasksRecord& task) {
    (new TasksDeleteView(
         store_, task, {},
         [this, id = task.id] {
             // Compared by id when the closure runs, so a task selected in the meantime keeps its
             // detail panel.
             if (selected_ == id) {
                 select(std::nullopt);
             }
         },
         this))
        ->present();
}

void TasksWorkspaceView::openManagement(TasksManagementSection section) {
    (new TasksManagementView(store_, section, this))->present();
}

// Clears what belonged to the former owner: filter, search, selection, undo offer and open sheets.
// The list or board mode is a preference and stays.
void TasksWorkspaceView::resetPageState() {
    project_.clear();
    query_.clear();
    // query_ is already empty here, so the field's signal makes setQuery() return without more
    // work.
    search_->setText({});
    selected_.reset();
    undo_.reset();
    // Sheets still open were made for the old owner's records; rejecting them closes them without
    // accepting their input.
    for (auto* sheet : findChildren<QDialog*>()) {
        sheet->reject();
    }
}

// Gathers requests: three signals in one turn of the event loop lead to one refreshNow(). The
// queued call is bound to the page, so it is dropped if the page is destroyed first.
void TasksWorkspaceView::scheduleRefresh() {
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so that a change arriving while it runs can queue
            // another one instead of being lost.
            refreshQueued_ = false;
            refreshNow();
        },
        Qt::QueuedConnection);
}

QString TasksWorkspaceView::mainArea() const {
    // One of "loading", "noMatches", "board", "list" or "empty", as last set by refreshNow(). It
    // keeps its old value while signed out.
    return mainArea_;
}

void TasksWorkspaceView::refreshNow() {
    // Comes first, because everything below reads the filter, the query and the selection that a
    // change of owner has to clear.
    if (store_.owner() != shownOwner_) {
        shownOwner_ = store_.owner();
        resetPageState();
    }
    const QStringList projects = recordIDs(store_.records(kTasksProjectKind), true);
    if (projects != projectIDs_) {
        projectIDs_ = projects;
        // A filter on a project that no longer exists would hide every task, so it falls back to
        // all projects. The empty filter and "no project" are not ids and are left alone.
        if (!project_.isEmpty() && project_ != kTasksNoProject && !projects.contains(project_)) {
            project_.clear();
        }
    }
    const QStringList tasks = recordIDs(store_.records(kTasksTaskKind), false);
    if (tasks != taskIDs_) {
        taskIDs_ = tasks;
        // A selection whose task has gone is dropped, which closes the detail panel.
        if (selected_ && !tasks.contains(*selected_)) {
            selected_.reset();
        }
    }
    // Signed out, the rest of the page is not brought up to date; the next refresh with an owner
    // does that.
    if (!store_.owner()) {
        pages_->setCurrentWidget(signedOut_);
        return;
    }
    pages_->setCurrentWidget(signedIn_);
    projectPicker_->setValue(project_);
    refreshHeader();
    refreshStorageNotice();
    rebuildBanners();

    const auto shown = visibleTasks();
    auto* emptyStates = static_cast<QStackedWidget*>(noMatches_->parentWidget());
    // The order of these cases matters. Loading is shown just for a first refresh with nothing to
    // display, so later refreshes leave the tasks in view. A search without matches comes before
    // the board, while an empty board without a search still shows as a board. "Empty" is
    // therefore reached in list mode alone.
    if (store_.refreshing() && taskIDs_.isEmpty() && !store_.state().lastPulled) {
        mainArea_ = QStringLiteral("loading");
        main_->setCurrentWidget(loading_);
    } else if (shown.empty() && !query_.isEmpty()) {
        mainArea_ = QStringLiteral("noMatches");
        emptyStates->setCurrentWidget(noMatches_);
        main_->setCurrentWidget(emptyStates);
    } else if (board_) {
        mainArea_ = QStringLiteral("board");
        boardView_->showTasks(shown, selected_, projectFilterName(store_, project_));
        main_->setCurrentWidget(boardView_);
    } else if (!shown.empty()) {
        mainArea_ = QStringLiteral("list");
        list_->showTasks(shown, selected_);
        main_->setCurrentWidget(list_);
    } else {
        mainArea_ = QStringLiteral("empty");
        // Before the first refresh it is not known whether the account has tasks, so the title
        // does not claim there are none.
        if (!store_.state().lastPulled && taskIDs_.isEmpty()) {
            emptyTitle_->setText(Localizer::tr("Refresh to load your tasks"));
        } else if (!project_.isEmpty()) {
            emptyTitle_->setText(Localizer::tr("No tasks in %@", projectFilterName(store_, project_)));
        } else {
            emptyTitle_->setText(Localizer::tr("No tasks yet"));
        }
        emptyStates->setCurrentWidget(empty_);
        main_->setCurrentWidget(emptyStates);
    }

    footer_->setVisible(!shown.empty());
    // Deleting a layout item leaves its widget alive, so the hint and the counts can be placed
    // anew in the order the mode needs.
    while (footerRow_->count() > 0) {
        delete footerRow_->takeAt(0);
    }
    // In the language's plural forms ("1 task · 0 completed").
    footerCounts_->setText(Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld tasks · %lld completed"),
                                            qint64(shown.size()), qint64(completedTaskCount(store_, shown))));
    footerHint_->setVisible(board_);
    // The board has the hint at the left and the counts at the right. The list starts with the
    // counts, and its hint is hidden because dragging belongs to the board.
    if (board_) {
        footerRow_->addWidget(footerHint_);
        footerRow_->addStretch(1);
        footerRow_->addWidget(footerCounts_);
    } else {
        footerRow_->addWidget(footerCounts_);
        footerRow_->addStretch(1);
        footerRow_->addWidget(footerHint_);
    }

    placeDetail();
    // Must come before placeUndoBanner(), which does nothing for a hidden banner.
    undoBanner_->setVisible(undo_.has_value());
    if (undo_) {
        // The message is kept in its untranslated form and translated when shown, so it follows
        // the app's current language.
        undoText_->setText(localizedStringForAppLanguage(undo_->message));
    }
    placeUndoBanner();
}

// Runs both from the store's own signal and from refreshNow(), so it works from the store's state
// alone and can be repeated freely.
void TasksWorkspaceView::refreshStorageNotice() {
    const std::optional<QString>& notice = store_.storageNotice();
    if (!notice) {
        storageNotice_->hide();
        return;
    }
    // Setting the file aside is offered only when it cannot be read; other notices get an empty
    // action text.
    storageNotice_->setAction(
        store_.storageReadable() ? QString() : Localizer::tr("Set Aside and Use the Service’s Copy"));
    storageNotice_->say(*notice, store_.setAsideCopy());
}

void TasksWorkspaceView::refreshHeader() {
    const int waiting = store_.pendingChangeCount();
    const std::optional<WriteFailureCause>& unsaved = store_.saveFailure();
    // A failed save outranks an upload in progress, as the upload says nothing about what is kept
    // on this computer.
    syncSymbol_->setSymbol(unsaved              ? QStringLiteral("exclamationmark.triangle")
                           : store_.uploading() ? QStringLiteral("arrow.clockwise")
                                                : QStringLiteral("icloud"));
    // The success colour needs all three: no change waiting, a readable file and no failed save.
    // One waiting change is enough for the warning colour.
    syncSymbol_->setColor(waiting < 1 && store_.storageReadable() && !unsaved ? TasksPalette::success
                                                                              : TasksPalette::warning);
    // While the saved file cannot be read nothing new can be kept: the buttons wait for the
    // notice's "Set Aside" rather than take a task and drop it.
    for (const char* name : {"newTask", "createFirstTask"}) {
        if (auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            button->setEnabled(store_.storageReadable());
        }
    }
    // The first case that holds gives the text, from the most serious down. With an unreadable
    // file and two waiting changes, the header speaks of the file.
    if (!store_.storageReadable()) {
        // Nothing of this device's board is known, so nothing is said to be uploaded.
        syncText_->setText(Localizer::tr("Saved tasks could not be read"));
    } else if (unsaved) {
        // What the board shows is not kept here: neither edits nor refreshes last.
        syncText_->setText(Localizer::tr("Tasks are not being saved on this computer"));
    } else if (store_.uploading()) {
        syncText_->setText(Localizer::tr("Uploading…"));
    } else if (waiting > 0) {
        syncText_->setText(waiting == 1 ? Localizer::tr("%lld change waiting", qint64(waiting))
                                        : Localizer::tr("%lld changes waiting", qint64(waiting)));
    } else if (!store_.uploadedChanges()) {
        // Nothing waits and nothing went up: a refresh alone uploads nothing.
        syncText_->setText(Localizer::tr("No local changes"));
    } else {
        syncText_->setText(Localizer::tr("Local changes uploaded"));
    }
    // The reason for a failed save takes the place of the refresh time, since the line above has
    // just said that nothing is being saved.
    if (unsaved) {
        pulledText_->setText(saveFailureText(*unsaved));
    } else if (const auto& pulled = store_.state().lastPulled) {
        // The time is written in the language chosen for the app, which may differ from the
        // system's.
        const QLocale locale = AppLanguage::current().locale();
        pulledText_->setText(Localizer::tr(
            "Last refreshed %@", locale.toString(pulled->toLocalTime().time(), QLocale::ShortFormat)));
    } else {
        pulledText_->setText(Localizer::tr("Not refreshed yet"));
    }
    // Shown at work before it turns off, so that the keyboard keeps its place on it meanwhile.
    refreshButton_->setBusy(store_.refreshing());
    refreshButton_->setEnabled(!store_.refreshing());
    listButton_->setChecked(!board_);
    boardButton_->setChecked(board_);
    // Tells a screen reader which half is chosen, as the tint alone does not.
    listButton_->setAccessibleDescription(board_ ? QString() : Localizer::tr("Selected"));
    boardButton_->setAccessibleDescription(board_ ? Localizer::tr("Selected") : QString());
}

// Builds the banners anew from the store on each pass, in a fixed order: message, updates,
// conflict, refused change. Several can be shown at once.
void TasksWorkspaceView::rebuildBanners() {
    while (QLayoutItem* item = bannerLayout_->takeAt(0)) {
        if (item->widget() != nullptr) {
            item->widget()->hide();
            // Deletion is put off because a widget must not be destroyed while one of its own
            // handlers may still be running. Hiding it first takes the old banner off the screen
            // until then.
            item->widget()->deleteLater();
        }
        // takeAt() hands over the layout item, which has to be freed apart from its widget.
        delete item;
    }
    if (const auto& message = store_.message()) {
        auto* banner = bannerBox(TasksPalette::warning, 0.13, banners_);
        banner->setObjectName(QStringLiteral("messageBanner"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(10);
        row->addWidget(new TasksSymbolView(QStringLiteral("exclamationmark.triangle"), 12,
                                           TasksPalette::warning, banner));
        // The kind of message is told by its English words, whatever language shows it.
        const QString english = store_.messageInEnglish().value_or(QString());
        const QString shortened = bannerMessageText(english);
        // If bannerMessageText() has a shorter wording for this message, that is shown; otherwise
        // the store's message appears as it is.
        auto* text = new TasksTextLabel(shortened != english ? shortened : *message, 12,
                                        TasksPalette::warning, banner);
        text->setObjectName(QStringLiteral("messageText"));
        text->setMaximumLines(2);
        row->addWidget(text, 1);
        auto* retry = new TasksButton(Localizer::tr("Retry"), {}, banner);
        retry->setObjectName(QStringLiteral("retry"));
        // Worked out now and captured by value, so the button repeats the kind of work its own
        // message was about, upload or refresh, even if the store's message changes before the
        // click.
        const bool uploads = bannerRetryUploads(english);
        connect(retry, &QAbstractButton::clicked, this, [this, uploads] {
            auto handler = [](std::exception_ptr) { qCWarning(lcTasksPage) << "tasks retry failed"; };
            if (uploads) {
                launch(store_.upload(), handler);
            } else {
                launch(store_.refresh(), handler);
            }
        });
        row->addWidget(retry);
        bannerLayout_->addWidget(banner);
    }
    if (store_.updatesAvailable()) {
        auto* banner = bannerBox(TasksPalette::accent, 0.12, banners_);
        banner->setObjectName(QStringLiteral("updatesBanner"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(12, 12, 12, 12);
        row->addWidget(new TasksSymbolView(QStringLiteral("icloud"), 12, TasksPalette::accent, banner));
        row->addWidget(
            new TasksTextLabel(Localizer::tr("Cloud updates available"), 12, TasksPalette::accent, banner));
        row->addStretch(1);
        auto* view = new QPushButton(Localizer::tr("Refresh to view"), banner);
        view->setObjectName(QStringLiteral("refreshToView"));
        view->setFlat(true);
        connect(view, &QPushButton::clicked, this, [this] {
            launch(store_.refresh(),
                   [](std::exception_ptr) { qCWarning(lcTasksPage) << "tasks refresh failed"; });
        });
        row->addWidget(view);
        bannerLayout_->addWidget(banner);
    }
    const auto& state = store_.state();
    // begin() needs a map that is not empty, so it is read only once an operation was found. The
    // operation and the first conflict have to belong together, because the view gets both.
    if (const TasksOperation* operation = shownConflictOperation(state)) {
        auto* holder = new QWidget(banners_);
        auto* padding = new QVBoxLayout(holder);
        padding->setContentsMargins(8, 8, 8, 8);
        padding->addWidget(
            new TasksConflictView(store_, *operation, state.conflicts.begin()->second, holder));
        bannerLayout_->addWidget(holder);
    }
    if (const TasksOperation* operation = shownErrorOperation(state)) {
        auto* banner = bannerBox(TasksPalette::warning, 0.10, banners_);
        banner->setObjectName(QStringLiteral("refusedBanner"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(12, 12, 12, 12);
        row->addWidget(
            new TasksSymbolView(QStringLiteral("exclamationmark.circle"), 12, TasksPalette::warning, banner));
        QString reason = state.errors.begin()->second;
        // Reasons come as words joined by underscores: "name_already_used" is shown as "name
        // already used".
        reason.replace(QLatin1Char('_'), QLatin1Char(' '));
        auto* text = new TasksTextLabel(Localizer::tr("%@. Your changes are kept here.", reason), 12,
                                        TasksPalette::warning, banner);
        text->setObjectName(QStringLiteral("refusedText"));
        row->addWidget(text, 1);
        // A refused change to a task leads to its detail panel. Projects and statuses have no such
        // panel, so they lead to their section of the manager.
        const bool task = operation->kind == kTasksTaskKind;
        auto* act = new TasksButton(task ? Localizer::tr("Open task") : Localizer::tr("Manage"), {}, banner);
        act->setObjectName(QStringLiteral("refusedAction"));
        connect(act, &QAbstractButton::clicked, this,
                [this, task, kind = operation->kind, id = operation->id] {
                    if (task) {
                        select(id);
                    } else {
                        openManagement(kind == kTasksProjectKind ? TasksManagementSection::projects
                                                                 : TasksManagementSection::statuses);
                    }
                });
        row->addWidget(act);
        bannerLayout_->addWidget(banner);
    }
    // Hidden when empty, so the area takes no space above the content.
    banners_->setVisible(bannerLayout_->count() > 0);
}

// Makes the detail panel fit the selection and is safe to repeat: the panel stays the same widget
// while the same task is selected, and is replaced when the id differs. It runs on each refresh
// and after each resize.
void TasksWorkspaceView::placeDetail() {
    const auto task = selected_ ? store_.record(kTasksTaskKind, *selected_) : std::nullopt;
    // A record can exist without data, and then there is nothing to show, just as for a missing
    // record.
    const bool shows = task && task->data;
    if (detail_ != nullptr && (!shows || detail_->taskID() != *selected_)) {
        detail_->hide();
        detail_->deleteLater();
        // Cleared at once, as the old panel lives on until its deferred deletion and the next step
        // has to see that a new one is needed.
        detail_ = nullptr;
    }
    if (shows && detail_ == nullptr) {
        // The panel's toggle goes through the same undo as the list and the board, and closing the
        // panel is a cleared selection.
        TasksDetailView::Actions actions{[this](const TasksRecord& shown) { toggleTaskWithUndo(shown); },
                                         [this](const TasksRecord& shown) { openDeletion(shown); },
                                         [this] { select(std::nullopt); }};
        detail_ = new TasksDetailView(store_, *selected_, actions, task->string(QStringLiteral("title")),
                                      task->string(QStringLiteral("notes")), contentRow_);
        static_cast<QHBoxLayout*>(contentRow_->layout())->addWidget(detail_);
        detail_->show();
    }
    rule_->setVisible(shows);
    if (detail_ != nullptr) {
        // Two fifths of the row, held between 310 and 380: a row of 700 gives 310, one of 900
        // gives 360 and one of 1200 gives 380.
        const int width = std::min(380, std::max(310, static_cast<int>(contentRow_->width() * 0.4)));
        detail_->setFixedWidth(width);
        // Leaves room at the bottom for the undo banner, which floats over the same corner.
        detail_->setContentsMargins(0, 0, 0, undo_ ? 64 : 0);
    }
}

void TasksWorkspaceView::placeUndoBanner() {
    if (!undoBanner_->isVisible()) {
        return;
    }
    // The message may have changed its length, so the size is settled before the position is
    // worked out from it.
    undoBanner_->adjustSize();
    // Keeps the banner 20 from the right and bottom edges of the content row.
    undoBanner_->move(contentRow_->width() - undoBanner_->width() - 20,
                      contentRow_->height() - undoBanner_->height() - 20);
    // A detail panel created later is stacked above older siblings and would cover the banner
    // without this.
    undoBanner_->raise();
}

// The flag is set before the other two calls, so that both find the store in its new state.
// Becoming active also schedules an upload for changes that may be waiting.
void TasksWorkspaceView::sceneChanged(bool active) {
    store_.setActive(active);
    if (active) {
        store_.scheduleUpload();
    }
    store_.updateEventStream();
}

void TasksWorkspaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Changes may have been made while the page was hidden, so the store is reloaded before it is
    // told that it is visible.
    store_.reload();
    store_.setVisible(true);
    store_.updateEventStream();
    // The application's signal reports changes only, so the state that already holds is passed on
    // here.
    sceneChanged(QGuiApplication::applicationState() == Qt::ApplicationActive ||
                 QGuiApplication::applicationState() == Qt::ApplicationInactive);
    scheduleRefresh();
}

void TasksWorkspaceView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    store_.setVisible(false);
    // The stream is looked at again after the visible flag has changed, as in showEvent().
    store_.updateEventStream();
}

void TasksWorkspaceView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Waits one turn of the event loop, because the content row gets its new width from the layout
    // after this event, and both calls measure that row.
    QTimer::singleShot(0, this, [this] {
        placeDetail();
        placeUndoBanner();
    });
}

void TasksWorkspaceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is resolved on each paint, so the page follows a change of appearance with its
    // next repaint.
    painter.fillRect(rect(), TasksPalette::background.resolved());
}

}  // namespace brimvale
