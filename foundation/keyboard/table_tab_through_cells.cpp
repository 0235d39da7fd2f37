#include "foundation/keyboard/table_tab_through_cells.h"

#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/scroll_area_tab_stops.h"
#include "foundation/keyboard/unannounced_focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace brimvale {
namespace {

// The table whose cells `widget` stands for: the table itself, a cell's editor or its own control
// (a row's remove button). Only a table that takes Tab for its cells.
QTableView* tableOf(QWidget* widget) {
    for (QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (auto* table = qobject_cast<QTableView*>(up)) {
            const bool ofItsCells = up == widget || table->viewport()->isAncestorOf(widget);
            return ofItsCells && table->tabKeyNavigation() ? table : nullptr;
        }
    }
    return nullptr;
}

// The cells in the order Tab reaches them: row by row as they show, each row from the left.
std::vector<QModelIndex> cellsOf(const QTableView* table) {
    std::vector<QModelIndex> cells;
    const QAbstractItemModel* model = table->model();
    if (model == nullptr) {
        return cells;
    }
    const QModelIndex root = table->rootIndex();
    const QHeaderView* rows = table->verticalHeader();
    const QHeaderView* columns = table->horizontalHeader();
    const int rowCount = model->rowCount(root);
    const int columnCount = model->columnCount(root);
    for (int visualRow = 0; visualRow < rowCount; ++visualRow) {
        const int row = rows->logicalIndex(visualRow);
        if (row < 0 || table->isRowHidden(row)) {
            continue;
        }
        for (int visualColumn = 0; visualColumn < columnCount; ++visualColumn) {
            const int column = columns->logicalIndex(visualColumn);
            if (column < 0 || table->isColumnHidden(column)) {
                continue;
            }
            const QModelIndex cell = model->index(row, column, root);
            if ((cell.flags() & Qt::ItemIsEnabled) != 0) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

// The widget right inside the table's viewport that holds `focused`: a cell's editor or control.
QWidget* cellWidgetHolding(const QTableView* table, QWidget* focused) {
    QWidget* child = focused;
    while (child != nullptr && child->parentWidget() != table->viewport()) {
        child = child->parentWidget();
    }
    return child;
}

// The cell the keyboard is at in the table: the current one while the table itself has it.
QModelIndex cellHolding(const QTableView* table, QWidget* focused) {
    if (focused == table) {
        return table->currentIndex();
    }
    QWidget* holder = cellWidgetHolding(table, focused);
    return holder != nullptr ? table->indexAt(holder->geometry().center()) : QModelIndex();
}

// The first control before or after the table in the window's Tab order, none of the table's own.
QWidget* nextOutside(QTableView* table, bool forward) {
    QWidget* stop = forward ? table->nextInFocusChain() : table->previousInFocusChain();
    for (int step = 0; stop != nullptr && stop != table && step < 10'000; ++step) {
        if (!table->isAncestorOf(stop) && stop->window() == table->window() && takesKeyboard(stop) &&
            stop->focusProxy() == nullptr) {
            return stop;
        }
        stop = forward ? stop->nextInFocusChain() : stop->previousInFocusChain();
    }
    return nullptr;
}

// The part around the table the keyboard stays within (the main window's page), if any.
QWidget* boundOf(const QTableView* table) {
    for (QWidget* up = table->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (up->property(FocusHandBack::kKeyboardStaysWithin).toBool()) {
            return up;
        }
    }
    return nullptr;
}

bool keyboardIn(const QTableView* table) {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && (focused == table || table->isAncestorOf(focused));
}

}  // namespace

TableTabThroughCells::TableTabThroughCells(QObject* parent) : QObject(parent) {
    // The keyboard coming into a table, before the rule that gives a list its current item back:
    // it lands on the first cell or the last, whatever was current as it left.
    KeyboardRules::join(KeyboardRules::Rule::tableTabEnters, this,
                        [this](QObject* watched, QEvent* event) { return enter(watched, event); });
    // Tab itself after the focus ring has seen the key press.
    KeyboardRules::join(KeyboardRules::Rule::tableTabThroughCells, this);
}

bool TableTabThroughCells::enter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || moving_) {
        return false;
    }
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
        return false;
    }
    QWidget* focused = KeyboardRules::focusedWidgetReached(watched);
    QTableView* table = focused != nullptr ? tableOf(focused) : nullptr;
    if (table == nullptr) {
        return false;
    }
    const std::vector<QModelIndex> cells = cellsOf(table);
    if (cells.empty()) {
        return false;
    }
    const QModelIndex target = reason == Qt::TabFocusReason ? cells.front() : cells.back();
    if (focused != table) {
        // Onto a cell's editor or control from outside the table.
        if (cellHolding(table, focused) == target) {
            return false;
        }
        reach(table, target, reason);
        return true;
    }
    const Stop stop = stopAt(table, target, reason);
    if (stop == Stop::cell) {
        // The table keeps the keyboard, heard once as the cell.
        if (table->currentIndex() != target) {
            const QScopedValueRollback along(moving_, true);
            heardAsItsCurrentPart(table);
            table->setCurrentIndex(target);
        }
        return false;
    }
    if (stop == Stop::ownControl) {
        clearFocusUnannounced(table);
    }
    reach(table, target, reason);
    return true;
}

TableTabThroughCells::Stop TableTabThroughCells::stopAt(const QTableView* table, const QModelIndex& cell,
                                                        Qt::FocusReason reason) {
    if (QWidget* own = table->indexWidget(cell); own != nullptr) {
        if (takesKeyboard(own) ||
            (reason == Qt::BacktabFocusReason ? lastControlIn(own) : firstControlIn(own)) != nullptr) {
            return Stop::ownControl;
        }
    }
    if ((cell.flags() & Qt::ItemIsEditable) != 0 && (table->editTriggers() & QAbstractItemView::CurrentChanged) != 0) {
        return Stop::editor;
    }
    return Stop::cell;
}

void TableTabThroughCells::reach(QTableView* table, const QModelIndex& cell, Qt::FocusReason reason) {
    const QScopedValueRollback along(moving_, true);
    const Stop stop = stopAt(table, cell, reason);
    // Heard once: the cell as Qt tells of it made current, while the table has the keyboard or an
    // editor opens on it (Qt's editors are not heard themselves), else the cell's own control; what
    // had the keyboard is not heard as it loses it, and an editor losing it keeps what was typed.
    QWidget* focused = QApplication::focusWidget();
    if (focused == table) {
        if (stop == Stop::ownControl) {
            clearFocusUnannounced(table);
        }
    } else if (focused != nullptr && keyboardIn(table)) {
        clearFocusUnannounced(focused);
        if (stop != Stop::editor) {
            // Told of the cell made current as of its focus: a control's own, or the table's as
            // it takes the keyboard.
            quietAsFocusLeaves(table);
        }
    }
    // The cell's editor takes the keyboard as it is made current, where the table edits so.
    table->setCurrentIndex(cell);
    table->scrollTo(cell);
    if (stop == Stop::editor) {
        // Qt's telling of the table's keyboard after its focus-in comes once the editor has it.
        quietAsFocusLeaves(table);
    }
    const auto inTheCell = [table] {
        QWidget* now = QApplication::focusWidget();
        return now != nullptr && now != table && table->isAncestorOf(now);
    };
    if (inTheCell()) {
        return;
    }
    if (stop == Stop::ownControl) {
        QWidget* own = table->indexWidget(cell);
        QWidget* control = takesKeyboard(own)                     ? own
                           : reason == Qt::BacktabFocusReason ? lastControlIn(own)
                                                              : firstControlIn(own);
        control->setFocus(reason);
        return;
    }
    if (stop == Stop::editor) {
        table->edit(cell);
        if (inTheCell()) {
            return;
        }
    }
    if (QApplication::focusWidget() != table) {
        table->setFocus(reason);
    }
}

void TableTabThroughCells::leave(QTableView* table, bool forward) {
    const QScopedValueRollback along(moving_, true);
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    ScrollAreaTabStops::refresh(table->window());
    QWidget* bound = boundOf(table);
    QWidget* target = nextOutside(table, forward);
    if (target != nullptr && (bound == nullptr || bound->isAncestorOf(target))) {
        // What the table made current is current no more: the keyboard is elsewhere.
        target->setFocus(reason);
        table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    if (bound == nullptr) {
        return;  // the table is all the window has to go to
    }
    // Past the last control of the part the keyboard stays within: on as from that part's last
    // control (the main window's ring goes to the sidebar's entry), the table taking no Tab of its
    // own meanwhile.
    QWidget* edge = forward ? lastControlIn(bound) : firstControlIn(bound);
    if (edge == nullptr) {
        return;
    }
    if (QApplication::focusWidget() != edge) {
        setFocusUnannounced(edge, Qt::OtherFocusReason);
    }
    const bool cells = table->tabKeyNavigation();
    table->setTabKeyNavigation(false);
    QWidget* from = edge->parentWidget() != nullptr ? edge->parentWidget() : edge->window();
    QKeyEvent move(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                   forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(from, &move);
    table->setTabKeyNavigation(cells);
    if (!keyboardIn(table)) {
        table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

bool TableTabThroughCells::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) || moving_) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) != 0) {
        return QObject::eventFilter(watched, event);
    }
    QWidget* focused = KeyboardRules::focusedWidgetReached(watched);
    QTableView* table = focused != nullptr ? tableOf(focused) : nullptr;
    if (table == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    const bool leaving = (modifiers & Qt::ControlModifier) != 0;
    if (event->type() == QEvent::ShortcutOverride) {
        if (leaving) {
            event->accept();  // Ctrl+Tab is the table's way out, not a window shortcut
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    const bool forward = key->key() == Qt::Key_Tab && (modifiers & Qt::ShiftModifier) == 0;
    const Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (leaving) {
        leave(table, forward);
        return true;
    }
    const std::vector<QModelIndex> cells = cellsOf(table);
    if (cells.empty()) {
        return QObject::eventFilter(watched, event);
    }
    // A cell's control of several parts (a path and its Choose… button) is gone through first.
    if (QWidget* holder = focused != table ? cellWidgetHolding(table, focused) : nullptr; holder != nullptr) {
        if (QWidget* within = nextTabStop(focused, forward); within != nullptr && holder->isAncestorOf(within)) {
            const QScopedValueRollback along(moving_, true);
            within->setFocus(reason);
            return true;
        }
    }
    const QModelIndex at = cellHolding(table, focused);
    const auto found = std::find(cells.begin(), cells.end(), at);
    qsizetype next = -1;
    if (found == cells.end()) {
        next = forward ? 0 : static_cast<qsizetype>(cells.size()) - 1;
    } else {
        next = (found - cells.begin()) + (forward ? 1 : -1);
    }
    if (next < 0 || next >= static_cast<qsizetype>(cells.size())) {
        leave(table, forward);
    } else {
        reach(table, cells[static_cast<std::size_t>(next)], reason);
    }
    return true;
}

}  // namespace brimvale
