#pragma once

#include "json/model/json_formatter_model.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;

namespace brimvale {

class JSONColoredLabel;
class TasksButton;
class TasksIconButton;

// "Open…", "Paste" and "Clear" of the page header.
class JSONHeaderActions : public QWidget {
    Q_OBJECT

public:
    JSONHeaderActions(JSONFormatterModel* model, QWidget* parent = nullptr);
    void refresh();
    // Shows the open panel; the page's tests replace it.
    std::function<void()> openPanel;

private:
    JSONFormatterModel* model_;
    TasksButton* clear_;
};

// The output toolbar (the tree and text switch, copy and save) and the tool row under it, which
// holds the tree's expand and collapse buttons and node count or the text's format options.
class JSONOutputControls : public QWidget {
    Q_OBJECT

public:
    JSONOutputControls(JSONFormatterModel* model, QWidget* parent = nullptr);
    void refresh();

    // Shows the save panel; the page's tests replace it.
    std::function<void()> savePanel;
    QWidget* toolRow() const { return toolRow_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    JSONFormatterModel* model_;
    QButtonGroup* mode_;
    TasksIconButton* copy_;
    TasksIconButton* save_;
    QStackedWidget* toolRow_;
    QWidget* treeTools_;
    QWidget* textTools_;
    JSONColoredLabel* nodeCount_;
    QComboBox* indent_;
    QCheckBox* minify_;
    QCheckBox* sortKeys_;
    bool refreshing_ = false;
};

}  // namespace brimvale
