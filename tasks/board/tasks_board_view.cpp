/*
 * Builds the task board, one column for each status with its tasks as cards, and rebuilds the
 * whole widget tree on each call of showTasks(). Clicks, menus and drops change nothing here
 * themselves: they call out through actions_ and board_, and a new state is shown by calling
 * showTasks() again. A dragged card carries its task's id as text; the column it lands on queues
 * that text for dropText(), which looks the task up in the store and asks for the move. Since the
 * tree is replaced each time, showTasks() carries the horizontal scroll position and the keyboard
 * focus across from the old one.
 */
#include "tasks/board/tasks_board_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_board_scroll_area.h"
#include "tasks/board/tasks_meta_line.h"
#include "tasks/board/tasks_priority_label.h"
#include "tasks/board/tasks_task_parts.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_completion_button.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"

#include <QApplication>
#include <QLocale>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// A column: accepts any text and hands it on; shows no highlight while something hovers.
class BoardColumn : public TasksFilledBox {
public:
    // The callback receives the dropped text as it came, without a check that it is a task's id;
    // dropText() makes that check. emptyLook says that the whole board has no tasks, not just this
    // column.
    BoardColumn(std::function<void(QString)> dropped, bool emptyLook, QWidget* parent)
        : TasksFilledBox(parent), dropped_(std::move(dropped)), emptyLook_(emptyLook) {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Qt delivers the later moves and the drop only to a widget that accepted the enter event.
        if (event->mimeData()->hasText()) {
            event->acceptProposedAction();
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasText()) {
            event->acceptProposedAction();
        }
    }
    void dropEvent(QDropEvent* event) override {
        if (!event->mimeData()->hasText()) {
            event->ignore();
            return;
        }
        // The text is copied into the queued call because the mime data belongs to the drag and
        // cannot be relied on after this handler. Naming the column as the call's context means
        // that a column deleted before the queue runs takes the pending call with it.
        event->acceptProposedAction();
        // The move runs once the drop has finished; the task is looked up then.
        QMetaObject::invokeMethod(
            this, [call = dropped_, text = event->mimeData()->text()] { call(text); }, Qt::QueuedConnection);
    }
    void paintEvent(QPaintEvent* event) override {
        TasksFilledBox::paintEvent(event);
        // The last pixel column on the right becomes the divider between neighbours. In the empty
        // look makeColumn() gives the box a full outline instead, so the divider is left out.
        if (!emptyLook_) {
            QPainter painter(this);
            painter.fillRect(QRect(width() - 1, 0, 1, height()), TasksPalette::border.resolved());
        }
    }

private:
    std::function<void(QString)> dropped_;
    bool emptyLook_;
};

// A card: a click selects, a drag carries the task's id as plain text.
class BoardCard : public TasksFilledBox {
public:
    BoardCard(QString id, std::function<void()> clicked, std::function<void(QPoint)> menu, QWidget* parent)
        : TasksFilledBox(parent), id_(std::move(id)), clicked_(std::move(clicked)), menu_(std::move(menu)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The press is remembered but not acted on: whether it becomes a click or a drag is
        // settled by the moves and the release that follow.
        pressed_ = event->position().toPoint();
        dragging_ = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Manhattan length adds both axes: with a start distance of 10, a move of 6 across and 5
        // down counts as 11 and begins the drag. Shorter movement leaves the press a click.
        if ((event->buttons() & Qt::LeftButton) == 0 || dragging_ ||
            (event->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        // Set before exec(), which does not return until the drag is over; in that time further
        // moves must not start a second drag, nor a release count as a click.
        dragging_ = true;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setText(id_);
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction | Qt::CopyAction);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Letting go outside the card cancels the click, as it does on a button.
        if (!dragging_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            clicked_();
        }
        dragging_ = false;
    }
    void contextMenuEvent(QContextMenuEvent* event) override { menu_(event->globalPos()); }

private:
    QString id_;
    std::function<void()> clicked_;
    std::function<void(QPoint)> menu_;
    QPoint pressed_;
    bool dragging_ = false;
};

// The column's "Add task" button: accent text in a dashed outline.
class AddTaskButton : public QPushButton {
public:
    AddTaskButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setFont(tasksFont(14, QFont::Medium));
        setMinimumHeight(36);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }
    // A font height of 20 gives 42; one of 12 would give 34 and is raised to 36.
    QSize sizeHint() const override { return {200, std::max(36, fontMetrics().height() + 22)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(TasksPalette::border.resolved(), 1);
        pen.setDashPattern({5, 4});
        painter.setPen(pen);
        // The half-pixel inset centres the one-pixel pen on whole pixels, which keeps the outline
        // crisp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        const QColor accent = TasksPalette::accent.resolved();
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // Symbol and text are centred as one group, with 20 for the 14-wide symbol and a gap of 6.
        // In a button 200 wide with a text of 60 the symbol starts at 60 and the text at 80,
        // leaving 60 on the right.
        const qreal left = (width() - textWidth - 20) / 2.0;
        paintSymbol(painter, u"plus", QRectF(left, 0, 14, height()), accent, 14);
        painter.setPen(accent);
        painter.drawText(QRectF(left + 20, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// The button comes without a menu. With InstantPopup a menu attached by the caller opens on the
// press; the style sheet hides the arrow Qt would draw beside the dots.
QToolButton* boardMenuButton(const QString& accessibleName, QSize size, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    button->setText(QStringLiteral("…"));
    button->setFixedSize(size);
    button->setAccessibleName(accessibleName);
    return button;
}

class StatusCircle : public QWidget {
public:
    StatusCircle(const QString& name, QWidget* parent) : QWidget(parent), name_(name) { setFixedSize(13, 13); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is looked up by name at each paint, so nothing resolved is kept in the
        // widget.
        painter.setBrush(paletteColor(name_).resolved());
        painter.drawEllipse(rect());
    }

private:
    QString name_;
};

}  // namespace

// The store is held by reference and must outlive the view. The constructor sets up only the hint
// and the empty scroll area; until the first showTasks() there are no columns, and column() and
// card() return null.
TasksBoardView::TasksBoardView(TasksStore& store, TasksCollectionActions actions, BoardActions board,
                               int columnWidth, QWidget* parent)
    : QWidget(parent), store_(store), actions_(std::move(actions)), board_(std::move(board)), columnWidth_(columnWidth) {
    setObjectName(QStringLiteral("tasksBoard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    hint_ = new QWidget(this);
    auto* hintLayout = new QVBoxLayout(hint_);
    hintLayout->setContentsMargins(0, 20, 0, 12);
    hintLayout->setSpacing(7);
    hintTitle_ = new TasksTextLabel({}, 18, TasksPalette::text, hint_, QFont::DemiBold);
    hintTitle_->setObjectName(QStringLiteral("boardHintTitle"));
    hintTitle_->setAlignment(Qt::AlignCenter);
    hintLayout->addWidget(hintTitle_);
    auto* hintText = new TasksTextLabel(Localizer::tr("Start with a title. Add a project later."), 12,
                                        TasksPalette::secondaryText, hint_);
    hintText->setAlignment(Qt::AlignCenter);
    hintLayout->addWidget(hintText);
    layout->addWidget(hint_);
    scroll_ = new TasksBoardScrollArea(this);
    layout->addWidget(scroll_, 1);
}

QWidget* TasksBoardView::column(const QString& statusID) const {
    // Lookup goes by the object names that makeColumn() and makeCard() assign, so the prefixes
    // there and here must stay the same.
    return content_ == nullptr ? nullptr : content_->findChild<QWidget*>(QStringLiteral("boardColumn-") + statusID);
}

QWidget* TasksBoardView::card(const QString& taskID) const {
    return content_ == nullptr ? nullptr : content_->findChild<QWidget*>(QStringLiteral("boardCard-") + taskID);
}

void TasksBoardView::dropText(const QString& statusID, const QString& text) {
    // Any text can be dropped on a column, from other programs too. Only text that names a task
    // record with data leads to a move; anything else is ignored.
    const auto task = store_.record(kTasksTaskKind, text);
    if (task && task->data) {
        actions_.move(*task, statusID);
    }
}

void TasksBoardView::showTasks(std::vector<TasksRecord> tasks, const std::optional<QString>& selected,
                               const QString& projectName) {
    // Stored before the columns are built, because makeColumn() reads selected_ to mark the chosen
    // card.
    selected_ = selected;
    const bool emptyLook = tasks.empty();
    hint_->setVisible(emptyLook);
    hintTitle_->setText(projectName == u"All projects" ? Localizer::tr("No tasks yet")
                                                       : Localizer::tr("No tasks in %@", projectName));
    const auto statuses = orderedStatuses(store_);
    // Read before the old content is taken out, since the swap can change the bar's range and with
    // it the value.
    const int horizontalBefore = scroll_->horizontalScrollBar() != nullptr ? scroll_->horizontalScrollBar()->value() : 0;
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    const int padding = emptyLook ? 10 : 0;
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(emptyLook ? 8 : 0);
    for (const auto& status : statuses) {
        row->addWidget(makeColumn(status, columnTasks(tasks, status.id), emptyLook));
    }
    row->addStretch(1);
    contentWidth_ = static_cast<int>(boardContentWidth(static_cast<int>(statuses.size()), emptyLook, columnWidth_));
    // The board is made anew on every change (a sync, an undo's end): the keyboard stays on the
    // same control of its task's new card, where it would otherwise be left on nothing (also
    // while a question over the window has it, to which the keyboard comes back).
    QString cardWithKeyboard;
    QString controlWithKeyboard;
    // The window's own focus widget is asked for, not the application's: it is still known while
    // another window has the keyboard.
    QWidget* focused = window()->focusWidget();
    // The climb starts at the focused widget and stops at the card that holds it. Reaching
    // content_ or the top without finding one means the focus was not in a card, and both names
    // stay empty. This has to run while the old tree is still in place.
    for (QWidget* up = focused; content_ != nullptr && up != nullptr && up != content_; up = up->parentWidget()) {
        if (up->objectName().startsWith(u"boardCard-")) {
            cardWithKeyboard = up->objectName();
            controlWithKeyboard = focused->objectName();
            break;
        }
    }
    // takeWidget() hands the old tree over to the caller, so it must be deleted here.
    // deleteLater() leaves it alive until control is back in the event loop, so that a rebuild
    // started from a handler of one of its cards does not destroy the object that handler runs on.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    content_ = content;
    scroll_->setWidget(content);
    // The new content must already be in the window for the focus to reach it. If the task has no
    // card now, or the focused control had no object name, nothing is focused.
    if (!cardWithKeyboard.isEmpty()) {
        auto* card = content->findChild<QWidget*>(cardWithKeyboard);
        auto* control = card != nullptr && !controlWithKeyboard.isEmpty()
                            ? card->findChild<QWidget*>(controlWithKeyboard)
                            : nullptr;
        if (control != nullptr) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }
    // The scroll area fills what it hosts with the window colour; the page colour shows instead.
    content->setAutoFillBackground(false);
    scroll_->setContentWidth(contentWidth_);
    // Comes after the width is set, because the bar's range follows from the content's size. A
    // position beyond a board that has become narrower is cut to the new maximum.
    scroll_->horizontalScrollBar()->setValue(horizontalBefore);
}

// The column is made without a parent and gets one when showTasks() adds it to the row. The
// handlers keep a copy of the status id, since the record itself is only lent for this call.
QWidget* TasksBoardView::makeColumn(const TasksRecord& status, const std::vector<TasksRecord>& tasks, bool emptyLook) {
    auto* column = new BoardColumn([this, id = status.id](const QString& text) { dropText(id, text); }, emptyLook,
                                   nullptr);
    column->setObjectName(QStringLiteral("boardColumn-") + status.id);
    column->setFixedWidth(columnWidth_);
    if (emptyLook) {
        column->setFill(TasksPalette::surface, 0.6);
        column->setOutline(TasksPalette::border);
        column->setRadius(7);
    }
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(column);
    header->setObjectName(QStringLiteral("boardColumnHeader"));
    header->setFixedHeight(48);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 0, 14, 0);
    headerRow->setSpacing(9);
    headerRow->addWidget(new StatusCircle(status.string(QStringLiteral("color")), header));
    auto* name = new TasksTextLabel(status.displayName(), 14, TasksPalette::text, header, QFont::DemiBold);
    name->setObjectName(QStringLiteral("boardColumnName"));
    headerRow->addWidget(name);
    // The cast picks one integer overload of toString(), which groups digits by locale: 1234 reads
    // as 1,234 in US English.
    auto* count = new TasksTextLabel(QLocale().toString(qint64(tasks.size())), 12, TasksPalette::secondaryText, header);
    count->setObjectName(QStringLiteral("boardColumnCount"));
    headerRow->addWidget(count);
    headerRow->addStretch(1);
    auto* options = boardMenuButton(Localizer::tr("Options for %@", status.displayName()), QSize(24, 28), header);
    // The menu is a child of its button and goes with the column at the next rebuild; setMenu()
    // alone would not take ownership.
    auto* menu = new QMenu(options);
    menu->addAction(Localizer::tr("Add task"), this, [this, id = status.id] { board_.create(id); });
    menu->addAction(Localizer::tr("Manage statuses…"), this, [this] { board_.manage(); });
    options->setMenu(menu);
    headerRow->addWidget(options);
    layout->addWidget(header);
    layout->addWidget(new TasksSeparator(column));
    auto* addHolder = new QWidget(column);
    auto* addLayout = new QVBoxLayout(addHolder);
    addLayout->setContentsMargins(11, 11, 11, 11);
    auto* add = new AddTaskButton(Localizer::tr("Add task"), addHolder);
    add->setObjectName(QStringLiteral("boardAddTask"));
    add->setAccessibleName(Localizer::tr("Add task in %@", status.displayName()));
    connect(add, &QAbstractButton::clicked, this, [this, id = status.id] { board_.create(id); });
    addLayout->addWidget(add);
    layout->addWidget(addHolder);
    // An empty board has no card lists; the stretch holds the header and the button at the top. A
    // column without tasks on a board that has some goes on and gets an empty list.
    if (emptyLook) {
        layout->addStretch(1);
        return column;
    }
    auto* cards = new QScrollArea(column);
    cards->setFrameShape(QFrame::NoFrame);
    // The holder takes the list's width, so cards fit the column and only vertical scrolling is
    // needed. Horizontal wheel gestures over the list are taken by the board's scroll area before
    // they arrive here.
    cards->setWidgetResizable(true);
    cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(11, 0, 11, 11);
    stack->setSpacing(11);
    for (const auto& task : tasks) {
        // selected_ is optional: with no selection the comparison is false for each task.
        auto* card = makeCard(task, selected_ == task.id);
        card->setParent(holder);
        stack->addWidget(card);
    }
    // The stretch takes the spare height, so a few cards stay at the top and are not spread over
    // the column.
    stack->addStretch(1);
    cards->setWidget(holder);
    // The scroll area fills what it hosts with the window colour; the page colour shows instead.
    holder->setAutoFillBackground(false);
    cards->viewport()->setAutoFillBackground(false);
    layout->addWidget(cards, 1);
    return column;
}

// The menu and toggle handlers hold their own copy of the record, so they work with the task as it
// was when the card was built; a rebuild gives them the newer one. Selecting needs the id alone.
QWidget* TasksBoardView::makeCard(const TasksRecord& task, bool selected) {
    auto* card = new BoardCard(
        task.id, [this, id = task.id] { actions_.select(id); },
        [this, task](QPoint at) { showTaskMenu(store_, task, actions_, at, this); }, nullptr);
    card->setObjectName(QStringLiteral("boardCard-") + task.id);
    card->setFill(TasksPalette::surface);
    card->setOutline(selected ? TasksPalette::accent : TasksPalette::border, selected ? 1.5 : 1);
    card->setRadius(8);
    const bool completed = store_.isCompleted(task);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* toggle = new TasksCompletionButton(card);
    toggle->setObjectName(QStringLiteral("taskCompletion"));
    toggle->setCompleted(completed);
    toggle->setSelected(selected);
    toggle->setTaskName(task.displayName());
    // The button takes its own mouse presses, so ticking a task off does not also select its card.
    connect(toggle, &QAbstractButton::clicked, this, [this, task] { actions_.toggle(task); });
    top->addWidget(toggle, 0, Qt::AlignTop);
    auto* title = new TasksTextLabel(task.displayName(), 14, completed ? TasksPalette::secondaryText : TasksPalette::text,
                                     card);
    title->setObjectName(QStringLiteral("taskTitle"));
    title->setMaximumLines(4);
    title->setContentsMargins(0, 7, 0, 0);
    title->setStruckOut(completed);
    title->setAccessibleName(Localizer::tr("Open task: %@", task.displayName()));
    top->addWidget(title, 1);
    auto* actionsButton = boardMenuButton(Localizer::tr("Task actions for %@", task.displayName()), QSize(22, 30), card);
    actionsButton->setObjectName(QStringLiteral("taskActions"));
    // No menu is attached to this button: each click opens the same task menu as a right click on
    // the card, placed at the button's lower left corner.
    connect(actionsButton, &QToolButton::clicked, this, [this, task, actionsButton] {
        showTaskMenu(store_, task, actions_, actionsButton->mapToGlobal(QPoint(0, actionsButton->height())), this);
    });
    // Replaces the InstantPopup set by boardMenuButton(), which is meant for a button with an
    // attached menu; here the menu comes from the click handler.
    actionsButton->setPopupMode(QToolButton::DelayedPopup);
    top->addWidget(actionsButton, 0, Qt::AlignTop);
    layout->addLayout(top);
    const QString priority = task.string(QStringLiteral("priority"));
    // A task without a priority passes null in place of the label, so no empty label is created.
    auto* meta = new TasksMetaLine(makeTaskProjectLabel(store_, task, card),
                                   priority.isEmpty() ? nullptr : new TasksPriorityLabel(priority, card), card);
    meta->setObjectName(QStringLiteral("taskMeta"));
    meta->setContentsMargins(38, 0, 0, 0);
    layout->addWidget(meta);
    return card;
}

}  // namespace brimvale
