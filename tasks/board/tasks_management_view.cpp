/*
 * Builds a sheet that lists either the projects or the task statuses, and offers adding, editing
 * and deleting for both. The section given to the constructor decides which controls exist. In
 * status mode, drags and menu moves change only a working order held by the sheet, and the store
 * receives it when the order is saved. In project mode the list comes from the store, sorted by
 * name and narrowed by the search text. Store changes, searches and moves ask for a queued
 * rebuild, which throws the rows away and makes new ones from the records currently visible.
 */
#include "tasks/board/tasks_management_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_delete_view.h"
#include "tasks/board/tasks_project_editor.h"
#include "tasks/board/tasks_status_editor.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_symbol_view.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Returns the ids in the sequence orderedStatuses gives. The sheet starts its working order from
// this list and later compares fresh results with the last one, so a change in membership or in
// sequence counts as a difference.
QStringList liveStatusIDs(const TasksStore& store) {
    QStringList ids;
    for (const auto& status : orderedStatuses(store)) {
        ids.append(status.id);
    }
    return ids;
}

// A status row: dragged by its id as plain text, and a drop target for another status's id.
class StatusOrderRow : public TasksFilledBox {
public:
    // The callback receives the dragged text and the drop height in this row's own coordinates.
    // The fixed height of 52 gives that number its meaning, so the row height and the reordering
    // rule have to change together.
    StatusOrderRow(QString id, std::function<void(QString, double)> dropped, QWidget* parent)
        : TasksFilledBox(parent), id_(std::move(id)), dropped_(std::move(dropped)) {
        setAcceptDrops(true);
        setFixedHeight(52);
    }

protected:
    // Remembers where the press began, in row coordinates, so that the move handler can tell a
    // drag from a slightly shaky click.
    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->position().toPoint();
        TasksFilledBox::mousePressEvent(event);
    }
    // A drag starts once the left button is held and the pointer has moved far enough, counting
    // horizontal and vertical distance together. With a threshold of 10, a move of 6 across and 4
    // down is just enough, while 5 and 4 is not.
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->buttons() & Qt::LeftButton) != 0 &&
            (event->position().toPoint() - pressed_).manhattanLength() >= QApplication::startDragDistance()) {
            // Qt disposes of the drag object after the operation, and the drag owns its mime data,
            // so neither is deleted here. The exec call does not return until the drag has ended.
            auto* drag = new QDrag(this);
            auto* mime = new QMimeData;
            mime->setText(id_);
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasText()) {
            event->acceptProposedAction();
        }
    }
    // Applies the same test as entering, so the row keeps accepting the drag while the pointer
    // travels across it.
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
        // The event and its mime data last only as long as this handler, so the queued call
        // carries its own copies of the text, the height and the callback. The delay matters
        // because the callback can end in a rebuild that removes this very row. The row is also
        // the context of the call, so Qt drops the call if the row is destroyed first.
        event->acceptProposedAction();
        // The reordering runs after the drop has finished, as a loaded item's would.
        QMetaObject::invokeMethod(
            this,
            [call = dropped_, text = event->mimeData()->text(), y = event->position().y()] { call(text, y); },
            Qt::QueuedConnection);
    }

private:
    QString id_;
    std::function<void(QString, double)> dropped_;
    QPoint pressed_;
};

// Three rows of two dots: the row's drag grip.
class DragGrip : public QWidget {
public:
    // The grip handles no mouse events itself. QWidget ignores them by default, so they pass on to
    // the parent row, which starts the drag.
    explicit DragGrip(QWidget* parent) : QWidget(parent) {
        setFixedSize(10, 18);
        setToolTip(Localizer::tr("Drag to reorder"));
        setAccessibleName(Localizer::tr("Drag to reorder"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TasksPalette::secondaryText.resolved());
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column) {
                // Dots are 2.5 wide and 5.5 apart. The columns start at 1.5 and 7, ending at 9.5
                // within the width of 10. The rows start at 2.5, 8 and 13.5, ending at 16 within
                // the height of 18.
                painter.drawEllipse(QRectF(1.5 + column * 5.5, 2.5 + row * 5.5, 2.5, 2.5));
            }
        }
    }
};

// A filled circle in a status's colour. The colour name is stored and resolved at each paint, so a
// repaint uses whatever the palette gives at that moment.
class ManagerDot : public QWidget {
public:
    ManagerDot(const QString& name, QWidget* parent) : QWidget(parent), name_(name) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(paletteColor(name_).resolved());
        painter.drawEllipse(rect());
    }

private:
    QString name_;
};

// Makes a small pill around a text. The height is fixed to the size hint so that a radius of half
// that hint gives fully round ends: a label 15 high with margins of 5 above and below makes 25,
// and a radius of 12.5. The opacity applies to the fill, which lets one colour serve for both the
// text and a faint background.
QWidget* marker(const QString& text, AdaptiveColor color, AdaptiveColor fill, qreal opacity,
                QWidget* parent) {
    auto* box = new TasksFilledBox(parent);
    box->setFill(fill, opacity);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->addWidget(new TasksTextLabel(text, 10, color, box));
    box->setFixedHeight(box->sizeHint().height());
    box->setRadius(box->sizeHint().height() / 2.0);
    return box;
}

// Makes the button for a row's menu, which the caller attaches afterwards. InstantPopup opens that
// menu on press, and the style sheet removes the arrow Qt would otherwise draw. The visible text
// is only an ellipsis, so the accessible name says which row the options belong to.
QToolButton* optionsButton(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("rowOptions"));
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    button->setText(QStringLiteral("…"));
    button->setFixedSize(26, 30);
    button->setAccessibleName(Localizer::tr("Options for %@", name));
    return button;
}

}  // namespace

// Puts the sheet together from top to bottom: header, optional search field, scrolling list,
// footer. The first rebuild comes last because it needs the rows layout, its holder and the
// working order to exist. The search field is made for projects only, and its pointer stays null
// for statuses.
TasksManagementView::TasksManagementView(TasksStore& store, TasksManagementSection section, QWidget* parent)
    : TasksSheet(parent, section == TasksManagementSection::statuses ? 640 : 580, 18),
      store_(store),
      section_(section) {
    const bool statuses = section_ == TasksManagementSection::statuses;
    setObjectName(statuses ? QStringLiteral("statusManager") : QStringLiteral("projectManager"));
    // Two copies are kept on purpose: the first is the order the user is working on, the second is
    // the store's order as last seen. They start out equal and part at the first unsaved move.
    order_ = liveStatusIDs(store_);
    liveStatuses_ = order_;

    setWindowTitle(statuses ? Localizer::tr("Task statuses") : Localizer::tr("Projects"));
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new TasksTextLabel(windowTitle(), 22, TasksPalette::text, this, QFont::Bold));
    header->addStretch(1);
    if (!statuses) {
        auto* find =
            new TasksIconButton(QStringLiteral("magnifyingglass"),
                                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Find projects")), this);
        find->setObjectName(QStringLiteral("findProjects"));
        // The search field is created further down, which is fine because the member is read at
        // the click and not now. Toggling cannot hide a field that still holds a query: with "gar"
        // typed, the flag turns off but the field stays, so a narrowed list keeps its explanation
        // in view.
        connect(find, &QAbstractButton::clicked, this, [this] {
            showingSearch_ = !showingSearch_;
            search_->setVisible(showingSearch_ || !query_.isEmpty());
            if (search_->isVisible()) {
                search_->setFocus();
            }
        });
        header->addWidget(find);
        auto* create =
            new TasksButton(QStringLiteral("plus"), Localizer::tr("New project"), {.prominent = true}, this);
        create->setObjectName(QStringLiteral("newProject"));
        // Inside a dialog, a push button can otherwise become the one that Enter presses. Turning
        // that off keeps Enter in the search field from opening an editor.
        create->setAutoDefault(false);
        connect(create, &QAbstractButton::clicked, this, [this] { openEditor(std::nullopt); });
        header->addWidget(create);
    }
    auto* close =
        new TasksIconButton(QStringLiteral("xmark"),
                            statuses ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Close task statuses"))
                                     : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Close projects")),
                            this);
    // Rejecting closes the sheet without calling saveOrder, so an unsaved order is lost with it,
    // just as with Cancel.
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column()->addLayout(header);
    if (statuses) {
        column()->addWidget(new TasksTextLabel(Localizer::tr("This workflow applies to all your projects."),
                                               14, TasksPalette::secondaryText, this));
    } else {
        search_ = new TasksSearchField(Localizer::tr("Find projects…"), this);
        search_->setObjectName(QStringLiteral("projectSearch"));
        search_->hide();
        connect(search_, &TasksSearchField::textChanged, this, &TasksManagementView::setQuery);
        column()->addWidget(search_);
    }

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // At the full height of 330, six status rows of 52 take 312 and fit, while a seventh brings
    // them to 364 and the list scrolls. Project rows are 62 high, so five fit at 310.
    scroll->setMinimumHeight(170);
    scroll->setMaximumHeight(330);
    rowsHolder_ = new QWidget;
    rows_ = new QVBoxLayout(rowsHolder_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // The scroll area takes ownership of the holder here. This call also switches on the holder's
    // background filling, so the lines that switch it off have to come after it.
    scroll->setWidget(rowsHolder_);
    // The scroll area fills what it hosts with the window colour; the page colour shows instead.
    rowsHolder_->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    rowsHolder_->setAutoFillBackground(false);
    if (statuses) {
        // The workflow's list sits in a rounded outline; the frame of the scroll area itself
        // would fill it with the window's base colour.
        auto* outline = new TasksFilledBox(this);
        outline->setOutline(TasksPalette::border);
        outline->setRadius(6);
        auto* inside = new QVBoxLayout(outline);
        // A margin of one keeps the scrolling rows from painting over the outline.
        inside->setContentsMargins(1, 1, 1, 1);
        inside->addWidget(scroll);
        column()->addWidget(outline);
    } else {
        column()->addWidget(scroll);
    }

    if (statuses) {
        auto* add = new TasksButton(QStringLiteral("plus"), Localizer::tr("Add status"),
                                    {.foreground = TasksPalette::accent}, this);
        add->setObjectName(QStringLiteral("addStatus"));
        add->setAutoDefault(false);
        add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(add, &QAbstractButton::clicked, this, [this] { openEditor(std::nullopt); });
        column()->addWidget(add);
    }

    auto* footer = new QHBoxLayout;
    auto* hint =
        new TasksTextLabel(statuses ? Localizer::tr("Drag to reorder. Changes also update your board.")
                                    : Localizer::tr("Unassigned tasks appear under No project."),
                           11, TasksPalette::secondaryText, this);
    footer->addWidget(hint);
    footer->addStretch(1);
    if (statuses) {
        auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
        cancel->setAutoDefault(false);
        connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
        footer->addWidget(cancel);
        auto* save = new TasksButton(Localizer::tr("Save changes"), {.prominent = true}, this);
        save->setObjectName(QStringLiteral("saveOrder"));
        // Enter saves the order, which is why the other text buttons in this mode give up their
        // automatic default.
        save->setDefault(true);
        connect(save, &QAbstractButton::clicked, this, &TasksManagementView::saveOrder);
        footer->addWidget(save);
    } else {
        auto* done = new TasksButton(Localizer::tr("Done"), {}, this);
        done->setObjectName(QStringLiteral("projectsDone"));
        connect(done, &QAbstractButton::clicked, this, &QDialog::reject);
        footer->addWidget(done);
    }
    column()->addLayout(footer);

    // The working order is merged only when the store's own list of statuses has changed. Any
    // other change, such as an edited task, leaves an unsaved order alone: with A, B, C stored and
    // C, A, B on screen, the rows stay as the user arranged them. The rebuild is requested in both
    // cases, since names, markers and task counts may have changed.
    connect(&store_, &TasksStore::stateChanged, this, [this] {
        const QStringList live = liveStatusIDs(store_);
        if (live != liveStatuses_) {
            liveStatuses_ = live;
            order_ = followStatusOrder(order_, live);
        }
        scheduleRebuild();
    });
    rebuild();
}

std::vector<TasksRecord> TasksManagementView::visibleRecords() const {
    std::vector<TasksRecord> shown;
    if (section_ == TasksManagementSection::statuses) {
        // Follows the working order, not the stored one, so unsaved moves show at once. An id
        // whose record is absent or holds no data is passed over without being taken out of the
        // order.
        for (const auto& id : order_) {
            const auto found = store_.state().records.find(TasksRecord::recordKey(kTasksStatusKind, id));
            if (found != store_.state().records.end() && found->second.data) {
                shown.push_back(found->second);
            }
        }
        return shown;
    }
    auto projects = store_.records(kTasksProjectKind);
    sortTasksRecordsByName(projects);
    for (auto& project : projects) {
        if (tasksTextContains(project.displayName(), query_)) {
            shown.push_back(std::move(project));
        }
    }
    return shown;
}

// Merges requests: the first one queues a rebuild and later ones return until it has run, so three
// store changes in a row cost one rebuild.
void TasksManagementView::scheduleRebuild() {
    if (rebuildQueued_) {
        return;
    }
    rebuildQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the rebuild, so that a request made while it runs queues another one
            // and is not swallowed.
            rebuildQueued_ = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

// A rebuild may be set off by a signal from one of the rows being removed, so widgets are handed
// to deleteLater. They are hidden first, or they would remain on screen beside the new rows until
// the event loop deletes them. The layout item taken out belongs to the caller and is deleted
// directly. The trailing stretch has no widget, hence the null check.
void TasksManagementView::rebuild() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (item->widget() != nullptr) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    const auto records = visibleRecords();
    for (const auto& record : records) {
        rows_->addWidget(section_ == TasksManagementSection::statuses ? statusRow(record)
                                                                      : projectRow(record));
    }
    if (records.empty()) {
        auto* empty = new TasksTextLabel(
            query_.isEmpty() ? Localizer::tr("No projects yet") : Localizer::tr("No matching projects"), 14,
            TasksPalette::secondaryText, rowsHolder_);
        empty->setObjectName(QStringLiteral("managerEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 48, 0, 48);
        rows_->addWidget(empty);
    }
    // Takes up the spare height so that a short list stays at the top. It is removed with the rows
    // at the next rebuild.
    rows_->addStretch(1);
}

// The row's actions hold a copy of the record, or just its id, as it was when the row was built.
// They stay current because a store change replaces the rows.
QWidget* TasksManagementView::statusRow(const TasksRecord& status) {
    auto* row = new StatusOrderRow(
        status.id,
        [this, target = status.id](const QString& dropped, double y) { dropStatus(dropped, target, y); },
        rowsHolder_);
    row->setObjectName(QStringLiteral("statusRow-") + status.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    layout->addWidget(new DragGrip(row));
    layout->addWidget(new ManagerDot(status.string(QStringLiteral("color")), row));
    auto* name = new TasksTextLabel(status.string(QStringLiteral("name")), 14, TasksPalette::text, row);
    layout->addWidget(name, 1);
    // The three flags are tested independently, so one status can carry several markers, in this
    // sequence.
    if (status.boolean(QStringLiteral("is_default"))) {
        layout->addWidget(marker(Localizer::tr("Default for new tasks"), TasksPalette::secondaryText,
                                 TasksPalette::border, 0.6, row));
    }
    if (status.boolean(QStringLiteral("is_completed"))) {
        layout->addWidget(
            marker(Localizer::tr("Completed"), TasksPalette::success, TasksPalette::success, 0.12, row));
    }
    if (status.boolean(QStringLiteral("is_quick_complete"))) {
        layout->addWidget(marker(Localizer::tr("Quick completion"), TasksPalette::secondaryText,
                                 TasksPalette::border, 0.6, row));
    }
    auto* edit = new TasksIconButton(QStringLiteral("pencil"),
                                     Localizer::tr("Edit %@", status.string(QStringLiteral("name"))), row);
    connect(edit, &QAbstractButton::clicked, this, [this, status] { openEditor(status); });
    layout->addWidget(edit);
    auto* options = optionsButton(status.string(QStringLiteral("name")), row);
    auto* menu = new QMenu(options);
    menu->addAction(Localizer::tr("Edit status…"), this, [this, status] { openEditor(status); });
    auto* up =
        menu->addAction(Localizer::tr("Move up"), this, [this, id = status.id] { moveStatus(id, -1); });
    // Availability is worked out once, when the row is made, so each change of order needs a
    // rebuild. With three statuses, index 0 cannot move up and index 2 cannot move down. An id
    // that is not in the order gives -1 and can do neither.
    up->setEnabled(order_.indexOf(status.id) > 0);
    auto* down =
        menu->addAction(Localizer::tr("Move down"), this, [this, id = status.id] { moveStatus(id, 1); });
    down->setEnabled(order_.indexOf(status.id) >= 0 && order_.indexOf(status.id) < order_.size() - 1);
    menu->addSeparator();
    menu->addAction(Localizer::tr("Delete status…"), this, [this, status] { openDelete(status); });
    options->setMenu(menu);
    layout->addWidget(options);
    return row;
}

QWidget* TasksManagementView::projectRow(const TasksRecord& project) {
    auto* row = new TasksFilledBox(rowsHolder_);
    row->setObjectName(QStringLiteral("projectRow-") + project.id);
    row->setFixedHeight(62);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(12);
    auto* folder = new TasksSymbolView(QStringLiteral("folder"), 24, TasksPalette::text, row);
    folder->setFixedColumnWidth(30);
    layout->addWidget(folder);
    layout->addWidget(new TasksTextLabel(project.string(QStringLiteral("name")), 14, TasksPalette::text, row),
                      1);
    // The count is taken when the row is built and is refreshed by the rebuild after a store
    // change. Only 1 uses the singular, so an empty project reads "0 tasks". The fixed width lines
    // the counts up from row to row.
    const int count = projectTaskCount(store_, project.id);
    auto* counted = new TasksTextLabel(
        count == 1 ? Localizer::tr("%lld task", qint64(count)) : Localizer::tr("%lld tasks", qint64(count)),
        12, TasksPalette::secondaryText, row);
    counted->setFixedWidth(68);
    layout->addWidget(counted);
    auto* options = optionsButton(project.string(QStringLiteral("name")), row);
    auto* menu = new QMenu(options);
    menu->addAction(Localizer::tr("Rename"), this, [this, project] { openEditor(project); });
    menu->addSeparator();
    menu->addAction(Localizer::tr("Delete project…"), this, [this, project] { openDelete(project); });
    options->setMenu(menu);
    layout->addWidget(options);
    return row;
}

// Rebuilds at once, which a row's drop can afford because it arrives here through a queued call. A
// drop that leaves the order as it was costs nothing.
void TasksManagementView::dropStatus(const QString& dropped, const QString& target, double y) {
    const QStringList next = reorderByDrop(order_, dropped, target, y);
    if (next != order_) {
        order_ = next;
        rebuild();
    }
}

// A step of -1 moves towards the top and 1 towards the bottom. The rebuild is queued because the
// call comes from a menu that belongs to one of the rows to be replaced.
void TasksManagementView::moveStatus(const QString& id, int by) {
    const QStringList next = moveInOrder(order_, id, by);
    if (next != order_) {
        order_ = next;
        scheduleRebuild();
    }
}

void TasksManagementView::saveOrder() {
    for (int position = 0; position < order_.size(); ++position) {
        if (!store_.edit(kTasksStatusKind, order_[position],
                         {{QStringLiteral("order"), TasksValue(double(position))}})) {
            return;
        }
    }
    accept();
}

// Serves both typing and direct calls. Setting the field's text emits textChanged, which calls
// this method again. The comparison ends that loop, because the texts are equal the second time,
// and the two rebuild requests merge into one. The field is null in status mode.
void TasksManagementView::setQuery(const QString& query) {
    query_ = query;
    if (search_ != nullptr && search_->text() != query) {
        search_->setText(query);
    }
    scheduleRebuild();
}

// Without a record the editor starts a new entry, otherwise it edits the given one. No result is
// read back here: the list follows through the store's change signal.
void TasksManagementView::openEditor(const std::optional<TasksRecord>& record) {
    if (section_ == TasksManagementSection::statuses) {
        (new TasksStatusEditor(store_, record, this))->present();
    } else {
        (new TasksProjectEditor(store_, record, {}, this))->present();
    }
}

void TasksManagementView::openDelete(const TasksRecord& record) {
    (new TasksDeleteView(store_, record, {}, {}, this))->present();
}

}  // namespace brimvale
