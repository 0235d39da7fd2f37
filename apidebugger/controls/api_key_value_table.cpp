#include "apidebugger/controls/api_key_value_table.h"

#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

constexpr int kEnabledColumn = 0;
constexpr int kKeyColumn = 1;
constexpr int kValueColumn = 2;
constexpr int kRemoveColumn = 3;

}  // namespace

ApiKeyValueTable::ApiKeyValueTable(const QString& keyPlaceholder, const QString& valuePlaceholder, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("apiKeyValueRows"));
    table_->setHorizontalHeaderLabels({QString(), keyPlaceholder, valuePlaceholder, QString()});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(kEnabledColumn, QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(kKeyColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kRemoveColumn, QHeaderView::Fixed);
    table_->setColumnWidth(kEnabledColumn, 30);
    table_->setColumnWidth(kRemoveColumn, 34);
    table_->setFont(tasksMonospacedFont(12.5));
    table_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(table_, &QTableWidget::cellChanged, this, &ApiKeyValueTable::cellEdited);
    column->addWidget(table_, 1);

    auto* add = new TasksButton(QStringLiteral("plus"), Localizer::tr("Add"), {}, this);
    add->setObjectName(QStringLiteral("apiKeyValueAdd"));
    connect(add, &QPushButton::clicked, this, &ApiKeyValueTable::addRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void ApiKeyValueTable::setRows(const std::vector<ApiKeyValue>& rows) {
    if (rows == rows_ && table_->rowCount() == static_cast<int>(rows.size())) {
        return;
    }
    rows_ = rows;
    rebuild();
}

void ApiKeyValueTable::addRow() {
    rows_.push_back(ApiKeyValue{});
    rebuild();
    Q_EMIT rowsEdited(rows_);
    table_->setCurrentCell(table_->rowCount() - 1, kKeyColumn);
    table_->editItem(table_->item(table_->rowCount() - 1, kKeyColumn));
}

void ApiKeyValueTable::rebuild() {
    filling_ = true;
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const ApiKeyValue& value = rows_[static_cast<std::size_t>(row)];
        auto* enabled = new QTableWidgetItem;
        enabled->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        enabled->setCheckState(value.enabled ? Qt::Checked : Qt::Unchecked);
        table_->setItem(row, kEnabledColumn, enabled);
        table_->setItem(row, kKeyColumn, new QTableWidgetItem(value.key));
        table_->setItem(row, kValueColumn, new QTableWidgetItem(value.value));
        auto* remove = new TasksIconButton(QStringLiteral("xmark"), QStringLiteral("Remove"), table_);
        remove->setObjectName(QStringLiteral("apiKeyValueRemove"));
        const QUuid id = value.id;
        connect(remove, &QAbstractButton::clicked, this, [this, id] {
            std::erase_if(rows_, [&](const ApiKeyValue& kept) { return kept.id == id; });
            rebuild();
            Q_EMIT rowsEdited(rows_);
        });
        table_->setCellWidget(row, kRemoveColumn, remove);
    }
    filling_ = false;
}

void ApiKeyValueTable::cellEdited(int row, int column) {
    if (filling_ || row < 0 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    ApiKeyValue& value = rows_[static_cast<std::size_t>(row)];
    QTableWidgetItem* item = table_->item(row, column);
    if (item == nullptr) {
        return;
    }
    switch (column) {
        case kEnabledColumn:
            value.enabled = item->checkState() == Qt::Checked;
            break;
        case kKeyColumn:
            value.key = item->text();
            break;
        case kValueColumn:
            value.value = item->text();
            break;
        default:
            return;
    }
    Q_EMIT rowsEdited(rows_);
}

}  // namespace brimvale
