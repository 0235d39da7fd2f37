/*
 * Builds the environments dialog, a list on the left and an editor pane on the right, straight
 * over the library held by the model. There is no draft: typing a name or changing variables
 * copies the stored environment, alters the copy and hands it to the model at once, so Done only
 * closes the dialog. Which environment is shown is worked out by shownEnvironment() from selected_
 * and the library, and the list and the pane both ask it. On libraryChanged, refreshList() and
 * showSelected() redraw from the library.
 */
#include "apidebugger/workspace/api_environment_sheet.h"

#include "apidebugger/controls/api_key_value_table.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Returns a copy, so changing the result does nothing to the library until it is passed to
// updateEnvironment(). An unknown id gives nullopt, which callers take as a sign that the
// environment has gone.
std::optional<ApiEnvironment> environmentWithID(const ApiDebuggerModel& model, const QUuid& id) {
    for (const ApiEnvironment& environment : model.library().environments) {
        if (environment.id == id) {
            return environment;
        }
    }
    return std::nullopt;
}

}  // namespace

// The model is kept by reference and must outlive the sheet. The closing refreshList() and
// showSelected() use the list, pane and editor widgets without null checks, so those must be built
// first.
ApiEnvironmentSheet::ApiEnvironmentSheet(ApiDebuggerModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("apiEnvironmentSheet"));
    setWindowTitle(Localizer::tr("Environments"));
    setWindowModality(Qt::WindowModal);
    resize(720, 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    auto* title = new QLabel(Localizer::tr("Environments"), this);
    title->setTextFormat(Qt::PlainText);
    title->setFont(tasksFont(17, QFont::Bold));
    column->addWidget(title);
    auto* caption = new QLabel(Localizer::tr("Use a variable as {{name}} in addresses, headers and bodies. "
                                             "Values are kept in a file only you can read."),
                               this);
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    column->addWidget(caption);

    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("apiEnvironmentList"));
    list_->setAccessibleName(Localizer::tr("Environments"));
    list_->setFixedWidth(200);
    // Rows are added in library order, so a row number is also an index into environments. Qt
    // reports -1 when no row is current, and the range check drops that.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(model_.library().environments.size())) {
            select(model_.library().environments[static_cast<std::size_t>(index)].id);
        }
    });
    left->addWidget(list_, 1);
    auto* add = new TasksButton(QStringLiteral("plus"), Localizer::tr("Add"), {}, this);
    add->setObjectName(QStringLiteral("apiEnvironmentAdd"));
    connect(add, &QPushButton::clicked, this, &ApiEnvironmentSheet::addEnvironment);
    left->addWidget(add, 0, Qt::AlignLeft);
    row->addLayout(left);

    pane_ = new QStackedWidget(this);
    empty_ = new QWidget(pane_);
    empty_->setObjectName(QStringLiteral("apiEnvironmentEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    auto* emptyText = new QLabel(Localizer::tr("Environments hold variables such as base URLs and tokens."), empty_);
    emptyText->setTextFormat(Qt::PlainText);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    QPalette muted = emptyText->palette();
    muted.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    emptyText->setPalette(muted);
    emptyColumn->addWidget(emptyText);
    auto* addFirst = new TasksButton(Localizer::tr("Add Environment"), {}, empty_);
    addFirst->setObjectName(QStringLiteral("apiEnvironmentAddFirst"));
    connect(addFirst, &QPushButton::clicked, this, &ApiEnvironmentSheet::addEnvironment);
    emptyColumn->addWidget(addFirst, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    pane_->addWidget(empty_);

    editor_ = new QWidget(pane_);
    auto* editor = new QVBoxLayout(editor_);
    editor->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    name_ = new QLineEdit(editor_);
    name_->setObjectName(QStringLiteral("apiEnvironmentName"));
    name_->setPlaceholderText(Localizer::tr("Name"));
    name_->setAccessibleName(Localizer::tr("Environment name"));
    // textEdited fires for typing but not for setText(), so showSelected() can fill the field
    // without writing the name back. The environment is read again by id on each edit, so the name
    // is saved together with the variables the library holds now.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const std::optional<QUuid> shown = shownEnvironment();
        if (!shown) {
            return;
        }
        if (std::optional<ApiEnvironment> environment = environmentWithID(model_, *shown)) {
            environment->name = text;
            model_.updateEnvironment(*environment);
        }
    });
    auto* remove = new TasksButton(Localizer::tr("Delete"), {.destructive = true}, editor_);
    remove->setObjectName(QStringLiteral("apiEnvironmentDelete"));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (const std::optional<QUuid> shown = shownEnvironment()) {
            model_.deleteEnvironment(*shown);
            // Without this, selected_ could still name the deleted environment, and
            // shownEnvironment() would return nullopt even with others left. Clearing the pick
            // lets it fall back to the active or first one.
            select(std::nullopt);
        }
    });
    use_ = new TasksButton(Localizer::tr("Use This Environment"), {}, editor_);
    use_->setObjectName(QStringLiteral("apiEnvironmentUse"));
    connect(use_, &QPushButton::clicked, this, [this] {
        if (const std::optional<QUuid> shown = shownEnvironment()) {
            model_.selectEnvironment(shown);
        }
    });
    header->addWidget(name_, 1);
    header->addWidget(use_);
    header->addWidget(remove);
    editor->addLayout(header);
    // QT_TRANSLATE_NOOP only marks text for translation, so removeTitle reaches the table as the
    // untranslated pattern, while the other strings are already translated.
    variables_ = new ApiKeyValueTable(
        Localizer::tr("Variable"), Localizer::tr("Value"),
        {.addTitle = Localizer::tr("Add Variable"),
         .accessibleName = Localizer::tr("Variables"),
         .removeTitle = QT_TRANSLATE_NOOP("Localizable", "Remove variable %@")},
        editor_);
    variables_->setObjectName(QStringLiteral("apiEnvironmentVariables"));
    connect(variables_, &ApiKeyValueTable::rowsEdited, this, [this](const std::vector<ApiKeyValue>& rows) {
        const std::optional<QUuid> shown = shownEnvironment();
        if (!shown) {
            return;
        }
        if (std::optional<ApiEnvironment> environment = environmentWithID(model_, *shown)) {
            environment->variables = rows;
            model_.updateEnvironment(*environment);
        }
    });
    editor->addWidget(variables_, 1);
    pane_->addWidget(editor_);
    row->addWidget(pane_, 1);
    column->addLayout(row, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new TasksButton(Localizer::tr("Done"), {.prominent = true}, this);
    done->setObjectName(QStringLiteral("apiEnvironmentDone"));
    // As the default button, Done also answers Enter pressed in the name field, which closes the
    // sheet.
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    column->addLayout(buttons);

    // Passing this as the context ends the connection when the sheet is destroyed, so a
    // longer-lived model cannot call into a dead sheet.
    connect(&model, &ApiDebuggerModel::libraryChanged, this, [this] {
        refreshList();
        showSelected();
    });
    refreshList();
    showSelected();
}

void ApiEnvironmentSheet::addEnvironment() {
    const ApiEnvironment environment = model_.addEnvironment(Localizer::tr("New Environment"));
    refreshList();
    // Picking the new id opens it for editing even while another environment is active; adding
    // does not itself call selectEnvironment().
    select(environment.id);
}

// Changes only what the sheet shows, not which environment is active. Passing nullopt drops the
// pick and returns to the fallback order.
void ApiEnvironmentSheet::select(const std::optional<QUuid>& environmentID) {
    selected_ = environmentID;
    refreshList();
    showSelected();
}

// With A and B in the library, B active and nothing picked, the result is B; with none active it
// is A. The fallbacks apply only to a missing id: an id that is set but not in the library gives
// nullopt instead of moving on to the next choice.
std::optional<QUuid> ApiEnvironmentSheet::shownEnvironment() const {
    const auto& library = model_.library();
    std::optional<QUuid> wanted = selected_;
    if (!wanted) {
        wanted = library.activeEnvironmentID;
    }
    if (!wanted && !library.environments.empty()) {
        wanted = library.environments.front().id;
    }
    if (wanted && environmentWithID(model_, *wanted)) {
        return wanted;
    }
    return std::nullopt;
}

void ApiEnvironmentSheet::refreshList() {
    // clear() and setCurrentRow() would otherwise emit currentRowChanged, whose handler calls
    // select() and so this method again, in the middle of the rebuild.
    const QSignalBlocker blocker(list_);
    list_->clear();
    int current = -1;
    const std::optional<QUuid> shown = shownEnvironment();
    for (const ApiEnvironment& environment : model_.library().environments) {
        auto* item = new QListWidgetItem(list_);
        // The row draws the name and the active mark itself; the item keeps the name for
        // accessibility and search.
        item->setData(Qt::AccessibleTextRole, environment.name);
        auto* row = new QWidget(list_);
        row->setObjectName(QStringLiteral("apiEnvironmentRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 0, 8, 0);
        auto* name = new QLabel(environment.name, row);
        name->setObjectName(QStringLiteral("apiEnvironmentRowName"));
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        // An empty optional never equals an id, so no row gets the mark while no environment is
        // active.
        if (model_.library().activeEnvironmentID == environment.id) {
            auto* active = new QLabel(Localizer::tr("Active"), row);
            active->setObjectName(QStringLiteral("apiEnvironmentActive"));
            active->setFont(tasksFont(10.5, QFont::DemiBold));
            QPalette green = active->palette();
            green.setColor(QPalette::WindowText, tasksGreen.resolved());
            active->setPalette(green);
            line->addWidget(active);
        }
        // The item has no display text to take a size from, so the row height is fixed at 28 here.
        item->setSizeHint(QSize(0, 28));
        list_->setItemWidget(item, row);
        if (shown == environment.id) {
            // The item was appended when it was constructed with list_, so the last index is this
            // row: for the second environment count() is 2 and current becomes 1. If nothing
            // matches, current stays -1 and no row is selected.
            current = list_->count() - 1;
        }
    }
    list_->setCurrentRow(current);
}

void ApiEnvironmentSheet::showSelected() {
    const std::optional<QUuid> shown = shownEnvironment();
    const std::optional<ApiEnvironment> environment = shown ? environmentWithID(model_, *shown) : std::nullopt;
    pane_->setCurrentWidget(environment ? editor_ : empty_);
    const QString name = environment ? environment->name : QString();
    // setText() moves the cursor to the end. Skipping it when the text already matches keeps the
    // cursor in place while a name is edited in the middle and the model reports the change back.
    if (name_->text() != name) {
        name_->setText(name);
    }
    // The button is hidden for the environment already active. With none active the comparison is
    // true, so it is offered.
    use_->setVisible(environment && model_.library().activeEnvironmentID != environment->id);
    variables_->setRows(environment ? environment->variables : std::vector<ApiKeyValue>{});
}

}  // namespace brimvale
