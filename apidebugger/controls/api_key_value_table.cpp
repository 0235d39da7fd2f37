/*
 * Edits a list of key/value rows in which the vector of rows is the truth and the table only a
 * view of it. Typing and ticking arrive through the table's change signal and update the vector in
 * place; adding, removing and switching a row's type change the vector and then rebuild all cells.
 * Each of these edits ends by emitting the whole list, whereas rows set from outside are not
 * reported back. A flag held while the table is being filled keeps its own writes from counting as
 * edits, and cell widgets find their row by id, not by position.
 */
#include "apidebugger/controls/api_key_value_table.h"

#include "apidebugger/controls/api_file_field.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// These three positions hold in both layouts; the columns after them shift with the file option
// and are asked for through typeColumn() and removeColumn().
constexpr int kEnabledColumn = 0;
constexpr int kKeyColumn = 1;
constexpr int kValueColumn = 2;

// The switch column's cell is only its check box. Drawn with the view's focus frame, the current
// cell (the first row's, as soon as the table has focus) showed a second box around the check
// box; the check box shows focus well enough by itself, so the frame is left out there.
class ApiCheckCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The option is const, so the flags are cleared on a copy. Selection goes along with
        // focus, which keeps the highlight off this cell too.
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

// Rows that are switched off are drawn faded (still editable).
QColor rowTextColor(bool enabled) {
    QColor color = tasksPrimaryText.resolved();
    if (!enabled) {
        color.setAlphaF(0.55F);
    }
    return color;
}

// A cell's editor is named after its column ("Variable", "Value"): a screen reader reads the name
// where the header shows it.
class NamedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // The base class may return no editor, hence the check. The header is read each time an
        // editor opens, so the name follows the heading's current text.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor != nullptr) {
            editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
        }
        return editor;
    }
};

}  // namespace

ApiKeyValueTable::ApiKeyValueTable(const QString& keyPlaceholder, const QString& valuePlaceholder, QWidget* parent)
    : ApiKeyValueTable(keyPlaceholder, valuePlaceholder, Options{}, parent) {}

ApiKeyValueTable::ApiKeyValueTable(const QString& keyPlaceholder, const QString& valuePlaceholder, Options options,
                                   QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    if (!options_.identifier.isEmpty()) {
        setObjectName(options_.identifier);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // With files the columns are switch, key, value, type, remove; without them the type column
    // drops out and remove moves from 4 to 3.
    const int columns = options_.allowsFiles ? 5 : 4;
    table_ = new QTableWidget(0, columns, this);
    table_->setObjectName(QStringLiteral("apiKeyValueRows"));
    table_->setAccessibleName(options_.accessibleName);
    // One title per column in the same order; columns that hold only a check box or a widget get
    // an empty one.
    QStringList titles{QString(), keyPlaceholder, valuePlaceholder};
    if (options_.allowsFiles) {
        titles << QString();
    }
    titles << QString();
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(kEnabledColumn, QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionResizeMode(kKeyColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(kValueColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(removeColumn(), QHeaderView::Fixed);
    table_->setColumnWidth(kEnabledColumn, 30);
    table_->setColumnWidth(removeColumn(), 34);
    if (options_.allowsFiles) {
        table_->horizontalHeader()->setSectionResizeMode(typeColumn(), QHeaderView::Fixed);
        table_->setColumnWidth(typeColumn(), 84);
    }
    // A view does not take ownership of its delegates, so the table is made their parent to have
    // them deleted with it.
    table_->setItemDelegateForColumn(kEnabledColumn, new ApiCheckCellDelegate(table_));
    table_->setItemDelegateForColumn(kKeyColumn, new NamedCellDelegate(table_));
    table_->setItemDelegateForColumn(kValueColumn, new NamedCellDelegate(table_));
    table_->setFont(tasksMonospacedFont(12.5));
    // Even becoming the current cell starts editing, so one click or an arrow key is enough to
    // type.
    table_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(table_, &QTableWidget::cellChanged, this, &ApiKeyValueTable::cellEdited);
    column->addWidget(table_, 1);

    add_ = new TasksButton(QStringLiteral("plus"),
                           options_.addTitle.isEmpty() ? Localizer::tr("Add") : options_.addTitle, {}, this);
    add_->setObjectName(options_.identifier.isEmpty() ? QStringLiteral("apiKeyValueAdd")
                                                      : options_.identifier + QStringLiteral(".add"));
    connect(add_, &QPushButton::clicked, this, &ApiKeyValueTable::addRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// -1 means there is no type column; callers check the file option before using the result.
int ApiKeyValueTable::typeColumn() const {
    return options_.allowsFiles ? 3 : -1;
}

int ApiKeyValueTable::removeColumn() const {
    return options_.allowsFiles ? 4 : 3;
}

// Emits nothing. A listener may pass back the very list it got from rowsEdited, which is this
// object's own vector; it compares equal and returns before anything is rebuilt under an open cell
// editor.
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
    // The editor opens last, because the rebuild replaces the items, and the last row is looked up
    // after the signal because a listener may have set rows meanwhile.
    table_->setCurrentCell(table_->rowCount() - 1, kKeyColumn);
    table_->editItem(table_->item(table_->rowCount() - 1, kKeyColumn));
}

// Choosing the type a row already has does nothing. The value is kept across the switch, so typed
// text turns into the path shown and back again.
void ApiKeyValueTable::setFile(const QUuid& id, bool isFile) {
    for (ApiKeyValue& row : rows_) {
        if (row.id == id && row.isFile != isFile) {
            row.isFile = isFile;
            // The value cell changes between a text item and a file field, so the cells have to be
            // made anew.
            rebuild();
            Q_EMIT rowsEdited(rows_);
            // Leaving at once matters: a listener may have replaced the rows, and the loop's
            // position in the vector would no longer hold.
            return;
        }
    }
}

void ApiKeyValueTable::setValue(const QUuid& id, const QString& value) {
    for (ApiKeyValue& row : rows_) {
        if (row.id == id && row.value != value) {
            row.value = value;
            // No rebuild here, as the file field that reported the path already shows it.
            Q_EMIT rowsEdited(rows_);
            return;
        }
    }
}

void ApiKeyValueTable::rebuild() {
    // Setting an item makes the table report a changed cell; without the flag each cell filled
    // below would come back as a user's edit.
    filling_ = true;
    // A replaced cell widget is only unhooked from its cell, not deleted: left alone it stays
    // on the table where it was made, which put a stray remove button over the first row.
    for (int row = 0; row < table_->rowCount(); ++row) {
        for (int column = 0; column < table_->columnCount(); ++column) {
            if (QWidget* widget = table_->cellWidget(row, column)) {
                table_->removeCellWidget(row, column);
                widget->hide();
                // Deletion is deferred because this can run inside a signal from one of these
                // widgets, such as a click on a remove button.
                widget->deleteLater();
            }
        }
    }
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const ApiKeyValue& value = rows_[static_cast<std::size_t>(row)];
        // Copied for the handlers below, which run after this loop, when the reference into the
        // vector may no longer be valid.
        const QUuid id = value.id;
        auto* enabled = new QTableWidgetItem;
        // Neither editable nor selectable: the cell can only be ticked.
        enabled->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        enabled->setCheckState(value.enabled ? Qt::Checked : Qt::Unchecked);
        enabled->setData(Qt::AccessibleTextRole, Localizer::tr("Enabled"));
        table_->setItem(row, kEnabledColumn, enabled);
        auto* key = new QTableWidgetItem(value.key);
        key->setForeground(rowTextColor(value.enabled));
        table_->setItem(row, kKeyColumn, key);
        if (value.isFile) {
            // A file row's value is a path, chosen rather than typed.
            auto* path = new QTableWidgetItem;
            // Not editable, so no text editor opens beneath the file field. The item's text stays
            // empty and is not the row's value.
            path->setFlags(Qt::ItemIsEnabled);
            table_->setItem(row, kValueColumn, path);
            auto* field = new ApiFileField(true, table_);
            // Setting the path emits no pathChosen, so filling the field does not count as a
            // choice.
            field->setPath(value.value);
            connect(field, &ApiFileField::pathChosen, this, [this, id](const QString& chosen) { setValue(id, chosen); });
            table_->setCellWidget(row, kValueColumn, field);
        } else {
            auto* text = new QTableWidgetItem(value.value);
            text->setForeground(rowTextColor(value.enabled));
            table_->setItem(row, kValueColumn, text);
        }
        if (options_.allowsFiles) {
            auto* type = new QComboBox(table_);
            type->setObjectName(QStringLiteral("apiFieldType"));
            type->setAccessibleName(Localizer::tr("Field type"));
            type->addItem(Localizer::tr("Text"));
            type->addItem(Localizer::tr("File"));
            type->setCurrentIndex(value.isFile ? 1 : 0);
            // This signal comes only from a choice by the user, not from setting the index above.
            // Index 1 is File, matching the order in which the entries were added.
            connect(type, &QComboBox::activated, this, [this, id](int index) { setFile(id, index == 1); });
            table_->setCellWidget(row, typeColumn(), type);
        }
        auto* remove = new TasksIconButton(QStringLiteral("xmark"), removeTitle(row), table_);
        remove->setObjectName(QStringLiteral("apiKeyValueRemove"));
        connect(remove, &QAbstractButton::clicked, this, [this, id] {
            // The row is found by id, then the rebuild names the buttons again, since rows told by
            // their place have moved up.
            std::erase_if(rows_, [&](const ApiKeyValue& kept) { return kept.id == id; });
            rebuild();
            Q_EMIT rowsEdited(rows_);
        });
        table_->setCellWidget(row, removeColumn(), remove);
    }
    filling_ = false;
}

// With the title "Remove parameter %@", a row with key "page" gives "Remove parameter page", while
// a blank key in row index 2 gives "Remove row 3". With no title set, all rows share the plain
// "Remove".
QString ApiKeyValueTable::removeTitle(int row) const {
    const QString key = row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].key : QString();
    if (options_.removeTitle == nullptr) {
        return Localizer::tr("Remove");
    }
    // A row with no name yet is told by its place.
    return key.trimmed().isEmpty() ? Localizer::tr("Remove row %@", QString::number(row + 1))
                                   : Localizer::tr(options_.removeTitle, key);
}

void ApiKeyValueTable::nameRemoveButton(int row) {
    // Renames the existing button rather than rebuilding, so the other cells are left alone; a
    // cell without such a button is skipped.
    if (auto* remove = qobject_cast<TasksIconButton*>(table_->cellWidget(row, removeColumn()))) {
        remove->setTitle(removeTitle(row));
    }
}

void ApiKeyValueTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // After the buttons' own change, which names them by their title in the new language.
        QTimer::singleShot(0, this, [this] {
            // Rows are counted when the timer fires, not when the language changed, so rows added
            // or removed in between are handled.
            for (int row = 0; row < table_->rowCount(); ++row) {
                nameRemoveButton(row);
            }
        });
    }
}

void ApiKeyValueTable::cellEdited(int row, int column) {
    // Drops changes made by the table's own filling, and positions that have no row in the vector.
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
            // Recolouring a cell is itself reported as a change. Without the flag, switching off a
            // text row would re-enter here for the key and the value cell and emit three times
            // instead of once.
            filling_ = true;
            for (const int shaded : {kKeyColumn, kValueColumn}) {
                if (QTableWidgetItem* cell = table_->item(row, shaded)) {
                    cell->setForeground(rowTextColor(value.enabled));
                }
            }
            filling_ = false;
            break;
        case kKeyColumn:
            value.key = item->text();
            // The button's name contains the key, so it has to follow each change of it.
            nameRemoveButton(row);
            break;
        case kValueColumn:
            if (value.isFile) {
                // A file row's path arrives through setValue(); taking the cell's empty text here
                // would wipe it.
                return;
            }
            value.value = item->text();
            break;
        default:
            return;
    }
    // Reached only after one of the three fields was stored, so listeners get the list with the
    // edit already in it.
    Q_EMIT rowsEdited(rows_);
}

}  // namespace brimvale
