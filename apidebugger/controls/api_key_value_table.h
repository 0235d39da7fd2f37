#pragma once

#include "apidebugger/engine/model/api_request.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QTableWidget;

namespace brimvale {

// Rows of key and value with a switch and a remove button each, and an add button below. Edits
// are reported whole through rowsEdited; setRows leaves the table alone when it already shows
// them, so a caller writing the rows back does not disturb the cell being typed in. Where files
// are allowed, each row has a Text/File menu and a file row's value is a path chosen in a dialog.
class ApiKeyValueTable : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool allowsFiles = false;
        QString addTitle;      // "Add" when empty
        QString identifier;  // object name; the add button is "<identifier>.add"
        QString accessibleName;  // what assistive tools call the rows
        // The key of each row's remove button's name, "Remove parameter %@" with the row's key
        // (QT_TRANSLATE_NOOP("Localizable", ...)); "Remove" when not set.
        const char* removeTitle = nullptr;
    };

    ApiKeyValueTable(const QString& keyPlaceholder, const QString& valuePlaceholder, QWidget* parent = nullptr);
    ApiKeyValueTable(const QString& keyPlaceholder, const QString& valuePlaceholder, Options options,
                     QWidget* parent = nullptr);

    void setRows(const std::vector<ApiKeyValue>& rows);
    const std::vector<ApiKeyValue>& rows() const { return rows_; }
    QTableWidget* table() const { return table_; }
    QPushButton* addButton() const { return add_; }
    void addRow();

Q_SIGNALS:
    void rowsEdited(const std::vector<ApiKeyValue>& rows);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QString removeTitle(int row) const;
    void nameRemoveButton(int row);
    void cellEdited(int row, int column);
    void setFile(const QUuid& id, bool isFile);
    void setValue(const QUuid& id, const QString& value);
    int typeColumn() const;
    int removeColumn() const;

    Options options_;
    std::vector<ApiKeyValue> rows_;
    QTableWidget* table_;
    QPushButton* add_;
    bool filling_ = false;
};

}  // namespace brimvale
