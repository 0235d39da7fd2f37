#include "apidebugger/workspace/api_environment_sheet.h"

#include "apidebugger/controls/api_key_value_table.h"
#include "apidebugger/workspace/api_debugger_model.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

std::optional<ApiEnvironment> environmentWithID(const ApiDebuggerModel& model, const QUuid& id) {
    for (const ApiEnvironment& environment : model.library().environments) {
        if (environment.id == id) {
            return environment;
        }
    }
    return std::nullopt;
}

}  // namespace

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
    list_->setFixedWidth(200);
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

    editor_ = new QWidget(this);
    auto* editor = new QVBoxLayout(editor_);
    editor->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    name_ = new QLineEdit(editor_);
    name_->setObjectName(QStringLiteral("apiEnvironmentName"));
    name_->setPlaceholderText(Localizer::tr("Name"));
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!selected_) {
            return;
        }
        if (std::optional<ApiEnvironment> environment = environmentWithID(model_, *selected_)) {
            environment->name = text;
            model_.updateEnvironment(*environment);
        }
    });
    auto* remove = new TasksButton(Localizer::tr("Delete"), {.destructive = true}, editor_);
    remove->setObjectName(QStringLiteral("apiEnvironmentDelete"));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (selected_) {
            model_.deleteEnvironment(*selected_);
            select(std::nullopt);
        }
    });
    header->addWidget(name_, 1);
    header->addWidget(remove);
    editor->addLayout(header);
    variables_ = new ApiKeyValueTable(Localizer::tr("Variable"), Localizer::tr("Value"), editor_);
    variables_->setObjectName(QStringLiteral("apiEnvironmentVariables"));
    connect(variables_, &ApiKeyValueTable::rowsEdited, this, [this](const std::vector<ApiKeyValue>& rows) {
        if (!selected_) {
            return;
        }
        if (std::optional<ApiEnvironment> environment = environmentWithID(model_, *selected_)) {
            environment->variables = rows;
            model_.updateEnvironment(*environment);
        }
    });
    editor->addWidget(variables_, 1);
    row->addWidget(editor_, 1);
    column->addLayout(row, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new TasksButton(Localizer::tr("Done"), {.prominent = true}, this);
    done->setObjectName(QStringLiteral("apiEnvironmentDone"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    column->addLayout(buttons);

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
    select(environment.id);
}

void ApiEnvironmentSheet::select(const std::optional<QUuid>& environmentID) {
    selected_ = environmentID;
    refreshList();
    showSelected();
}

void ApiEnvironmentSheet::refreshList() {
    const QSignalBlocker blocker(list_);
    list_->clear();
    int current = -1;
    for (const ApiEnvironment& environment : model_.library().environments) {
        auto* item = new QListWidgetItem(environment.name, list_);
        if (model_.library().activeEnvironmentID == environment.id) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        if (selected_ == environment.id) {
            current = list_->count() - 1;
        }
    }
    list_->setCurrentRow(current);
}

void ApiEnvironmentSheet::showSelected() {
    const std::optional<ApiEnvironment> environment =
        selected_ ? environmentWithID(model_, *selected_) : std::nullopt;
    editor_->setEnabled(environment.has_value());
    const QString name = environment ? environment->name : QString();
    if (name_->text() != name) {
        name_->setText(name);
    }
    variables_->setRows(environment ? environment->variables : std::vector<ApiKeyValue>{});
}

}  // namespace brimvale
