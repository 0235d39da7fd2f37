#pragma once

#include <QModelIndex>
#include <QObject>
#include <Qt>

class QEvent;
class QTableView;

namespace brimvale {

// Tab in a table goes through its cells, row by row, and on out of the table after the last cell
// (Shift+Tab before the first); Ctrl+Tab and Ctrl+Shift+Tab leave it from any cell. Qt's tables
// take Tab for their cells and go round from the last cell to the first, so a table holding rows
// kept the keyboard for ever. Tab into a table lands on its first cell, Shift+Tab on its last.
// Each cell is heard once as the keyboard reaches it: the cell's editor where the table edits the
// cell it makes current, its own control (a row's remove button) where it has one, else the cell;
// Qt told of the table, its cell and then the editor. One of the window's keyboard rules, for
// every table view that takes Tab for its cells. Main thread.
class TableTabThroughCells : public QObject {
    Q_OBJECT

public:
    explicit TableTabThroughCells(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the keyboard stops at a cell: the cell's own control, the editor the table opens on
    // it, or the cell itself with the table.
    enum class Stop { ownControl, editor, cell };
    static Stop stopAt(const QTableView* table, const QModelIndex& cell, Qt::FocusReason reason);

    bool enter(QObject* watched, QEvent* event);
    void reach(QTableView* table, const QModelIndex& cell, Qt::FocusReason reason);
    void leave(QTableView* table, bool forward);

    // While this rule moves the keyboard itself: the focus changes it makes are its own.
    bool moving_ = false;
};

}  // namespace brimvale
