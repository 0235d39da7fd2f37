#pragma once

#include <QDialog>
#include <QUuid>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace brimvale {

class ApiDebuggerModel;
class ApiKeyValueTable;

// The sheet that adds, renames, fills, makes active and deletes environments. Values are kept in
// the owner-only library file and shown in clear.
class ApiEnvironmentSheet : public QDialog {
    Q_OBJECT

public:
    ApiEnvironmentSheet(ApiDebuggerModel& model, QWidget* parent = nullptr);

    void addEnvironment();
    void select(const std::optional<QUuid>& environmentID);
    const std::optional<QUuid>& selected() const { return selected_; }
    // The environment the editor shows: the one picked, else the active one, else the first.
    std::optional<QUuid> shownEnvironment() const;

private:
    void refreshList();
    void showSelected();

    ApiDebuggerModel& model_;
    std::optional<QUuid> selected_;
    QListWidget* list_;
    QStackedWidget* pane_;
    QWidget* empty_;
    QWidget* editor_;
    QLineEdit* name_;
    QPushButton* use_;
    ApiKeyValueTable* variables_;
};

}  // namespace brimvale
