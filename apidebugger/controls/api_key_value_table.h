#pragma once

#include "apidebugger/engine/model/api_request.h"

#include <QWidget>

#include <vector>

class QTableWidget;

namespace brimvale {

// Rows of key and value with a switch and a remove button each, and "Add" below. Edits are
// reported whole through rowsEdited; setRows leaves the table alone when it already shows them,
// so a caller writing the rows back does not disturb the cell being typed in.
class ApiKeyValueTable : public QWidget {
    Q_OBJECT

public:
    ApiKeyValueTable(const QString& keyPlaceholder, const QString& valuePlaceholder, QWidget* parent = nullptr);

    void setRows(const std::vector<ApiKeyValue>& rows);
    const std::vector<ApiKeyValue>& rows() const { return rows_; }
    QTableWidget* table() const { return table_; }
    void addRow();

Q_SIGNALS:
    void rowsEdited(const std::vector<ApiKeyValue>& rows);

private:
    void rebuild();
    void cellEdited(int row, int column);

    std::vector<ApiKeyValue> rows_;
    QTableWidget* table_;
    bool filling_ = false;
};

}  // namespace brimvale
