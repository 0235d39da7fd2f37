#pragma once

#include "json/engine/json_document.h"
#include "json/model/json_formatter_model.h"

#include <QAbstractListModel>
#include <QListView>

#include <memory>
#include <vector>

class QMenu;

namespace brimvale {

// The rows of the tree as the table shows them: a snapshot of the model's rows, document and
// expansion, taken at each reload, so the table changes only when it reloads.
class JSONTreeRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NodeRole = Qt::UserRole + 1, DepthRole, ContainerRole, ExpandedRole, RunsRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void reset(std::vector<int> rows, std::shared_ptr<const JSONDocument> document, JSONExpansion expanded);
    const std::vector<int>& rows() const { return rows_; }
    const JSONDocument* document() const { return document_.get(); }
    const std::shared_ptr<const JSONDocument>& sharedDocument() const { return document_; }
    const JSONExpansion& expanded() const { return expanded_; }
    // The row of a node, found by binary search (rows are in document order).
    std::optional<int> rowOf(int node) const;

private:
    std::vector<int> rows_;
    std::shared_ptr<const JSONDocument> document_;
    JSONExpansion expanded_;
};

// The tree mode of the output pane: one row per visible node. Clicks and keys turn into the
// model's expand and collapse operations (Alt adds the whole subtree); the selection stays on the
// same node across reloads and across a re-parse; a node's value, key or path can be copied.
class JSONTreeTable : public QListView {
    Q_OBJECT

public:
    explicit JSONTreeTable(JSONFormatterModel* model, QWidget* parent = nullptr);

    JSONTreeRowsModel* rows() const { return rows_; }
    // The node of the selected row.
    std::optional<int> selectedNode() const;
    void selectNode(int node);
    // The menu a right click on `row` would open; empty below the last row.
    QList<QAction*> menuActions(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void reloadIfNeeded();
    void reload(std::optional<int> node, bool keepSelection);
    void selectAndReveal(int row);
    bool handleKey(QKeyEvent* event);
    void copySelection();

    JSONFormatterModel* model_;
    JSONTreeRowsModel* rows_;
    QMenu* menu_;
    int revision_ = -1;
    int documentRevision_ = 0;
};

}  // namespace brimvale
