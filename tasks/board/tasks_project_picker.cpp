/*
 * Shows the chosen project on a trigger button and opens a searchable popup to change it. A click
 * on a row and a project newly created from the popup both end in choose(), which stores the
 * value, updates the trigger, closes the popup and emits picked(). setValue() takes the quiet path
 * and only updates the trigger. What an empty value means depends on includesAll_: all projects in
 * a filter, no project otherwise.
 */
#include "tasks/board/tasks_project_picker.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_dropdown.h"
#include "tasks/board/tasks_management_view.h"
#include "tasks/board/tasks_project_editor.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"
#include "tasks/tasks_separator.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

namespace {

TasksChoiceIcon folderIcon(qreal size) {
    // The colour is handed over as a function, so it is resolved when the icon asks for it and not
    // when the icon is described.
    return {QStringLiteral("folder"), [] { return TasksPalette::text.resolved(); }, size};
}

}  // namespace

TasksProjectPicker::TasksProjectPicker(TasksStore& store, bool includesAll, QWidget* parent)
    : QWidget(parent), store_(store), includesAll_(includesAll), trigger_(new TasksDropdown(this)) {
    trigger_->setObjectName(QStringLiteral("projectPickerTrigger"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(trigger_);
    connect(trigger_, &QAbstractButton::clicked, this, &TasksProjectPicker::openPopup);
    connect(&store_, &TasksStore::stateChanged, this, &TasksProjectPicker::refresh);
    refresh();
}

void TasksProjectPicker::setValue(const QString& value) {
    value_ = value;
    refresh();
}

QString TasksProjectPicker::selectedTitle() const {
    if (includesAll_ && value_.isEmpty()) {
        return Localizer::tr("All projects");
    }
    // A value that finds no record is titled "No project"; value_ itself is left as it is.
    if (const auto record = store_.record(kTasksProjectKind, value_)) {
        return record->displayName();
    }
    return Localizer::tr("No project");
}

std::vector<std::pair<QString, QString>> TasksProjectPicker::choices(const QString& query) const {
    std::vector<std::pair<QString, QString>> all;
    // A filter already uses the empty value for all projects, so "No project" needs the separate
    // value kTasksNoProject there. Without the filter entry the empty value is free to mean no
    // project.
    if (includesAll_) {
        all.emplace_back(QString(), Localizer::tr("All projects"));
        all.emplace_back(kTasksNoProject, Localizer::tr("No project"));
    } else {
        all.emplace_back(QString(), Localizer::tr("No project"));
    }
    auto projects = store_.records(kTasksProjectKind);
    sortTasksRecordsByName(projects);
    for (const auto& project : projects) {
        all.emplace_back(project.id, project.displayName());
    }
    std::vector<std::pair<QString, QString>> kept;
    // The query is matched against the fixed entries as well as the projects, so a search can hide
    // "All projects" and "No project".
    for (auto& choice : all) {
        if (tasksTextContains(choice.second, query)) {
            kept.push_back(std::move(choice));
        }
    }
    return kept;
}

void TasksProjectPicker::refresh() {
    const QString title = selectedTitle();
    trigger_->setContent(folderIcon(19), title);
    trigger_->setAccessibleName(includesAll_ ? Localizer::tr("Filter project: %@", title)
                                             : Localizer::tr("Project: %@", title));
}

// value_ is set before the signal, so a receiver that reads value() gets the new choice. popup_
// may be null here, as when the project editor reports a new project after the popup has closed.
void TasksProjectPicker::choose(const QString& value) {
    value_ = value;
    refresh();
    if (popup_) {
        popup_->close();
    }
    Q_EMIT picked(value);
}

void TasksProjectPicker::fillRows(QWidget* holder, const QString& query) {
    auto* rows = static_cast<QVBoxLayout*>(holder->layout());
    // Deleting a layout item does not delete its widget, so the widget is released separately. The
    // stretch at the end is an item without a widget, hence the null check.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (item->widget() != nullptr) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    const auto found = choices(query);
    for (const auto& [id, title] : found) {
        auto* row = new TasksChoiceRow(title, value_ == id, folderIcon(16), holder);
        row->setObjectName(QStringLiteral("projectChoice"));
        // The lambda keeps its own copy of the id because found is gone by the time a row is
        // clicked.
        connect(row, &QAbstractButton::clicked, this, [this, id = id] { choose(id); });
        rows->addWidget(row);
    }
    if (found.empty()) {
        auto* none = new TasksTextLabel(Localizer::tr("No matching projects"), 11, TasksPalette::secondaryText, holder);
        none->setContentsMargins(8, 8, 8, 8);
        rows->addWidget(none);
    }
    rows->addStretch(1);
    // With no matches the message takes the place of one row, so the list never shrinks to
    // nothing.
    const int count = std::max<int>(static_cast<int>(found.size()), 1);
    // QScrollArea puts its widget inside a viewport, so the scroll area is the holder's
    // grandparent. This holds only after setWidget(), which openPopup() therefore calls before the
    // first fillRows().
    if (auto* scroll = qobject_cast<QScrollArea*>(holder->parentWidget()->parentWidget())) {
        // Allows 38 pixels a row up to 260: six rows give 228, while seven would need 266 and
        // scroll instead.
        scroll->setFixedHeight(std::min(count * 38, 260));
    }
}

void TasksProjectPicker::openPopup() {
    auto* popup = new TasksPickerPopup(trigger_, 270, 6);
    popup_ = popup;
    auto* search = new TasksSearchField(Localizer::tr("Search projects…"), popup);
    popup->column()->addWidget(search);
    auto* scroll = new QScrollArea(popup);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    // setWidget() switches the holder's background fill on, so it has to be switched off again
    // after this call.
    scroll->setWidget(holder);
    // The scroll area fills what it hosts with the window colour; the page colour shows instead.
    holder->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    popup->column()->addWidget(scroll);
    fillRows(holder, {});
    // With the holder as context object the connection ends when the holder is destroyed, so a
    // late text change cannot fill deleted rows.
    connect(search, &TasksSearchField::textChanged, holder, [this, holder](const QString& text) {
        fillRows(holder, text);
    });
    popup->column()->addWidget(new TasksSeparator(popup));
    auto* create = new TasksChoiceRow(Localizer::tr("New project"), false,
                                      {QStringLiteral("plus"), [] { return TasksPalette::text.resolved(); }, 16}, popup);
    create->setObjectName(QStringLiteral("projectPickerNew"));
    // The popup is closed before the editor opens. Once the project is saved, the editor passes
    // its id to choose(), so a new project is selected at once and reported like a clicked row.
    connect(create, &QAbstractButton::clicked, this, [this] {
        if (popup_) {
            popup_->close();
        }
        auto* editor = new TasksProjectEditor(store_, std::nullopt, [this](const QString& id) { choose(id); },
                                              window());
        editor->present();
    });
    popup->column()->addWidget(create);
    // Only the filter offers project management; the picker for a task's project ends with "New
    // project".
    if (includesAll_) {
        auto* manage = new TasksChoiceRow(Localizer::tr("Manage projects…"), false,
                                          {QStringLiteral("folder"), [] { return TasksPalette::text.resolved(); }, 16},
                                          popup);
        manage->setObjectName(QStringLiteral("projectPickerManage"));
        connect(manage, &QAbstractButton::clicked, this, [this] {
            if (popup_) {
                popup_->close();
            }
            (new TasksManagementView(store_, TasksManagementSection::projects, window()))->present();
        });
        popup->column()->addWidget(manage);
    }
    popup->showBelowAnchor();
    search->lineEdit()->setFocus();
}

}  // namespace brimvale
