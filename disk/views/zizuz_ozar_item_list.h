#pragma once

#include "disk/zizuzozar/zizuz_ozar_folder.h"

#include <QAbstractListModel>
#include <QListView>

#include <optional>
#include <set>
#include <vector>

namespace brimvale {

// The rows of the current folder: one per tile item (with its tile's colour), the "Other items"
// group row when there are other items, and their rows only while the group is open. Rows are
// made on demand by the view; a folder with very many small entries costs nothing until opened.
class ZizuzOzarItemListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { NodeIDRole = Qt::UserRole + 1, KindRole, SwatchRole, BytesRole, DirectoryRole };
    enum class Kind { tile, group, other };

    using QAbstractListModel::QAbstractListModel;

    void present(const ZizuzOzarFolder& folder, const std::set<int>& checkedIDs, bool showingOtherItems);
    void setChecked(const std::set<int>& checkedIDs);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    std::optional<ZizuzOzarNode> nodeAt(int row) const;
    std::optional<int> rowOf(const ZizuzOzarNode& node) const;
    Kind kindAt(int row) const;

Q_SIGNALS:
    void checkToggled(const ZizuzOzarNode& node, bool on);

private:
    const ZizuzOzarFolder::Item* itemAt(int row) const;

    std::optional<ZizuzOzarFolder> folder_;
    std::set<int> checkedIDs_;
    bool showingOtherItems_ = false;
};

// The list card's list: single selection that follows the focused item, check boxes, a context
// menu with "Open folder" and "Show in Finder", and a double click that opens a folder.
class ZizuzOzarItemList : public QListView {
    Q_OBJECT

public:
    explicit ZizuzOzarItemList(QWidget* parent = nullptr);

    ZizuzOzarItemListModel& listModel() { return model_; }
    // Selects the node's row (nothing for none) and brings it to the middle, without a signal.
    void showFocus(const std::optional<ZizuzOzarNode>& node);
    // The check box's rectangle in a row's rectangle.
    static QRect checkBoxRect(const QRect& row);

Q_SIGNALS:
    void focusRequested(const ZizuzOzarNode& node);
    void openRequested(const ZizuzOzarNode& node);
    void revealRequested(const ZizuzOzarNode& node);
    void otherItemsToggled();

private:
    void showMenu(const QPoint& position);

    ZizuzOzarItemListModel model_;
    bool showingFocus_ = false;
};

}  // namespace brimvale
