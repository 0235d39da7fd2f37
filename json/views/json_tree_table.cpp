/*
 * Shows the formatter model's visible nodes as a flat list and turns keys and clicks into expand
 * and collapse calls on that model. Data flows one way: the model changes, then a reload copies
 * its rows, document and expansion into the rows model, and painting, selection and menus read
 * that copy. Selection is tracked by node number rather than by row, because rows shift whenever
 * something opens or closes. The stored revisions tell a reload whether the tree or the whole
 * document has changed.
 */
#include "json/views/json_tree_table.h"

#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "json/views/json_tree_cell.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace brimvale {

// ---- Rows --------------------------------------------------------------------------------------

int JSONTreeRowsModel::rowCount(const QModelIndex& parent) const {
    // A list has no children below its rows, so a valid parent gives 0, as does the time before
    // the first document.
    return parent.isValid() || !document_ ? 0 : static_cast<int>(rows_.size());
}

QVariant JSONTreeRowsModel::data(const QModelIndex& index, int role) const {
    if (!document_ || !index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows_.size())) {
        return {};
    }
    const int node = rows_[static_cast<std::size_t>(index.row())];
    const JSONNode& each = document_->node(node);
    switch (role) {
        case NodeRole:
            return node;
        case DepthRole:
            return each.depth;
        case ContainerRole:
            return each.isContainer();
        case ExpandedRole:
            return expanded_.contains(node);
        case RunsRole:
            // Built anew on each request and passed as a shared pointer, the exact type the
            // delegate unpacks from the variant.
            return QVariant::fromValue(std::make_shared<JSONTreeRowText>(JSONTreeRowText::of(*document_, node)));
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: {
            QString text = JSONTreeRowText::of(*document_, node).plain();
            // The chevron is only painted, so the open or closed state is spelled out in the text
            // for assistive tools.
            if (each.isContainer()) {
                text += QStringLiteral(", ") +
                        localizedStringForAppLanguage(expanded_.contains(node)
                                                          ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Expanded"))
                                                          : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Collapsed")));
            }
            return text;
        }
        default:
            return {};
    }
}

void JSONTreeRowsModel::reset(std::vector<int> rows, std::shared_ptr<const JSONDocument> document,
                              JSONExpansion expanded) {
    // The three fields change together between begin and end, so a view never sees new rows with
    // an old document. The reset also drops the view's selection, which the caller has to restore.
    beginResetModel();
    rows_ = std::move(rows);
    document_ = std::move(document);
    expanded_ = std::move(expanded);
    endResetModel();
}

std::optional<int> JSONTreeRowsModel::rowOf(int node) const {
    // Needs node numbers in ascending order. With rows 0, 1, 4, 5, where node 1 is closed over 2
    // and 3, node 4 is found at row 2, while node 2 lands on the 4 and gives no row.
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), node);
    if (found == rows_.end() || *found != node) {
        return std::nullopt;
    }
    return static_cast<int>(found - rows_.begin());
}

// ---- Table -------------------------------------------------------------------------------------

JSONTreeTable::JSONTreeTable(JSONFormatterModel* model, QWidget* parent)
    : QListView(parent), model_(model), rows_(new JSONTreeRowsModel(this)), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("jsonFormatterTree"));
    setAccessibleName(Localizer::tr("JSON tree"));
    // Setting the model creates the selection model, which the first reload at the end of the
    // constructor already uses.
    setModel(rows_);
    setItemDelegate(new JSONTreeCellDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    // The copy shortcut works only while the table itself has the focus, so it does not take the
    // key from other views in the window.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &JSONTreeTable::copySelection);
    addAction(copy);
    connect(model_, &JSONFormatterModel::treeChanged, this, &JSONTreeTable::reloadIfNeeded);
    // The signal covers later changes only; the tree the model already holds is loaded here.
    reloadIfNeeded();
}

std::optional<int> JSONTreeTable::selectedNode() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    const int row = selected.first().row();
    if (row < 0 || row >= static_cast<int>(rows_->rows().size())) {
        return std::nullopt;
    }
    return rows_->rows()[static_cast<std::size_t>(row)];
}

void JSONTreeTable::selectNode(int node) {
    // A node hidden under a closed container has no row, so the selection then stays as it is.
    if (const auto row = rows_->rowOf(node)) {
        selectAndReveal(*row);
    }
}

void JSONTreeTable::reloadIfNeeded() {
    // A reload records the revision it showed, so a signal for a tree already on screen costs
    // nothing.
    if (revision_ != model_->treeRevision()) {
        reload(std::nullopt, true);
    }
}

void JSONTreeTable::reload(std::optional<int> node, bool keepSelection) {
    if (keepSelection) {
        // Read before the rows are replaced, since the selected row only has meaning in the old
        // snapshot. The node passed in is ignored in this case.
        node = selectedNode();
    }
    // Node numbers belong to one document. After a re-parse the old number is translated to its
    // counterpart in the new document, which must happen while the snapshot still holds the old
    // one and before the stored revision is overwritten.
    if (documentRevision_ != model_->documentRevision() && rows_->document() && model_->document() && node) {
        node = json_tree::equivalentNode(*rows_->document(), *node, *model_->document());
    }
    revision_ = model_->treeRevision();
    documentRevision_ = model_->documentRevision();
    rows_->reset(model_->rows(), model_->document(), model_->expanded());
    // No row means the node has no counterpart or now lies inside a closed container; the
    // selection is then cleared.
    const auto row = node ? rows_->rowOf(*node) : std::nullopt;
    if (!row) {
        clearSelection();
        return;
    }
    // A reload never scrolls.
    selectionModel()->select(rows_->index(*row), QItemSelectionModel::ClearAndSelect);
    // Moves the keyboard's current row to the selected one without altering the selection just
    // made, so the arrow keys continue from there.
    selectionModel()->setCurrentIndex(rows_->index(*row), QItemSelectionModel::NoUpdate);
}

void JSONTreeTable::selectAndReveal(int row) {
    // Guards callers that compute a neighbouring row, such as the step to the first child.
    if (row < 0 || row >= static_cast<int>(rows_->rows().size())) {
        return;
    }
    setCurrentIndex(rows_->index(row));
    scrollTo(rows_->index(row));
}

bool JSONTreeTable::handleKey(QKeyEvent* event) {
    const auto node = selectedNode();
    const JSONDocument* document = rows_->document();
    if (!node || document == nullptr) {
        return false;
    }
    // This reference points into the snapshot's document, which a reload may release, so it must
    // not be used after one.
    const JSONNode& each = document->node(*node);
    const bool alt = event->modifiers().testFlag(Qt::AltModifier);
    const bool expanded = rows_->expanded().contains(*node);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!each.isContainer()) {
                // Keys that mean nothing on a plain value are left to the list view's own
                // handling.
                return false;
            }
            model_->toggleExpansion(*node, alt);
            reload(*node, false);
            return true;
        case Qt::Key_Left:
            // Left first closes an open container; on a closed one or a plain value it moves to
            // the parent. At the root the key is consumed without effect.
            if (each.isContainer() && expanded) {
                model_->toggleExpansion(*node, alt);
                reload(*node, false);
            } else if (each.parent >= 0) {
                if (const auto row = rows_->rowOf(each.parent)) {
                    selectAndReveal(*row);
                }
            }
            return true;
        case Qt::Key_Right:
            if (!each.isContainer()) {
                return false;
            }
            // With Alt, an open container is expanded again, because nodes deeper down may still
            // be closed.
            if (!expanded || alt) {
                model_->expandNode(*node, alt);
                reload(*node, false);
            } else if (each.childCount > 0) {
                if (const auto row = rows_->rowOf(*node)) {
                    // Rows follow document order, so the first child of an open container sits
                    // directly below it: from row 3 to row 4. An empty container has no such row
                    // and only consumes the key.
                    selectAndReveal(*row + 1);
                }
            }
            return true;
        default:
            return false;
    }
}

void JSONTreeTable::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void JSONTreeTable::mouseReleaseEvent(QMouseEvent* event) {
    // The list view finishes its own click handling first, because the reload below replaces the
    // rows.
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const JSONDocument* document = rows_->document();
    if (!index.isValid() || document == nullptr) {
        return;
    }
    const int node = rows_->rows()[static_cast<std::size_t>(index.row())];
    // A click anywhere on a container's row toggles it, not just one on the chevron.
    if (document->node(node).isContainer()) {
        model_->toggleExpansion(node, event->modifiers().testFlag(Qt::AltModifier));
        reload(node, false);
    }
}

QList<QAction*> JSONTreeTable::menuActions(int row) {
    // One menu is reused, so clearing it deletes the actions returned by the previous call;
    // callers must not keep them.
    menu_->clear();
    const JSONDocument* document = rows_->document();
    if (document == nullptr || row < 0 || row >= static_cast<int>(rows_->rows().size())) {
        return {};
    }
    const int node = rows_->rows()[static_cast<std::size_t>(row)];
    // The actions run later, when the user picks one, and the guarded pointer turns null if the
    // model has been destroyed by then.
    const QPointer<JSONFormatterModel> model(model_);
    menu_->addAction(localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Copy Value"))),
                     this, [model, node] {
                         if (model) {
                             model->copyValue(node, QApplication::clipboard());
                         }
                     });
    if (document->node(node).hasKey) {
        menu_->addAction(localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Copy Key"))),
                         this, [model, node] {
                             if (model) {
                                 model->copyKey(node, QApplication::clipboard());
                             }
                         });
    }
    menu_->addAction(localizedStringForAppLanguage(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Copy Path"))),
                     this, [model, node] {
                         // The path is read from the model's current document, which may have been
                         // replaced while the menu was open; the size check keeps the node number
                         // in range.
                         if (model && model->document() && node < model->document()->size()) {
                             QApplication::clipboard()->clear();
                             QApplication::clipboard()->setText(json_tree::nodePath(*model->document(), node));
                         }
                     });
    return menu_->actions();
}

void JSONTreeTable::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    // This call does more than test the row: it fills the menu that is shown next.
    if (!index.isValid() || menuActions(index.row()).isEmpty()) {
        return;
    }
    menu_->popup(event->globalPos());
}

void JSONTreeTable::copySelection() {
    // Without a selection the clipboard keeps its content.
    if (const auto node = selectedNode()) {
        model_->copyValue(*node, QApplication::clipboard());
    }
}

}  // namespace brimvale
