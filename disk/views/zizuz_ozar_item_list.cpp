/*
 * Shows the items of a folder as a list: tile items first, then a group row that opens onto the
 * remaining items. The model keeps the folder and the checked ids and maps row numbers to items;
 * the delegate reads it through roles, paints the rows and turns a click on a check box into
 * setData. Nothing is ticked by that alone: setData emits checkToggled, and the tick changes once
 * setChecked or present brings a new set. In the same way the view reports focus, open, reveal and
 * group clicks as signals and leaves the resulting change to the receiver.
 */
#include "disk/views/zizuz_ozar_item_list.h"

#include "core/path_bytes.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/zizuz_ozar_style.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace brimvale {

namespace {

constexpr int kItemRowHeight = 26;
constexpr int kGroupRowHeight = 28;

// Paints a row: check box, swatch, symbol, name shortened in the middle, size; or the group row.
class ZizuzOzarItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto kind = static_cast<ZizuzOzarItemListModel::Kind>(index.data(ZizuzOzarItemListModel::KindRole).toInt());
        // The group row is 2 pixels taller than the others, which is why the view must not assume
        // uniform item sizes.
        return {option.rect.width(), kind == ZizuzOzarItemListModel::Kind::group ? kGroupRowHeight : kItemRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The view uses one painter for many rows, so the pen, brush, font and hints set here have
        // to be put back by restore() at the end.
        painter->save();
        const auto kind = static_cast<ZizuzOzarItemListModel::Kind>(index.data(ZizuzOzarItemListModel::KindRole).toInt());
        const QRect row = option.rect.adjusted(7, 1, -7, -1);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected) {
            QColor fill = ToolPalette::accent.resolved();
            fill.setAlphaF(0.18F);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(row, 5, 5);
        }
        const QColor primary = ToolPalette::primaryText.resolved();
        const QColor secondary = ToolPalette::secondaryText.resolved();
        QFont caption = option.font;
        caption.setPointSizeF(option.font.pointSizeF() * 0.85);
        QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        digits.setPointSizeF(caption.pointSizeF());
        const QString size = index.data(ZizuzOzarItemListModel::BytesRole).toString();
        // Measured before the branches, because both keep this width plus a gap of 6 free at the
        // right edge for the size drawn at the end.
        const int sizeWidth = QFontMetrics(digits).horizontalAdvance(size);
        if (kind == ZizuzOzarItemListModel::Kind::group) {
            // For the group row the check state means open or closed, not ticked.
            const bool open = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            painter->setPen(QPen(secondary, 1.6));
            painter->setRenderHint(QPainter::Antialiasing);
            // Centre of the chevron, which points down when the group is open and right when it is
            // closed.
            const QPointF c(row.left() + 7, row.center().y() + 0.5);
            if (open) {
                painter->drawPolyline(QPolygonF{c + QPointF(-3.5, -1.5), c + QPointF(0, 2), c + QPointF(3.5, -1.5)});
            } else {
                painter->drawPolyline(QPolygonF{c + QPointF(-1.5, -3.5), c + QPointF(2, 0), c + QPointF(-1.5, 3.5)});
            }
            QFont title = option.font;
            title.setWeight(QFont::DemiBold);
            painter->setFont(title);
            painter->setPen(primary);
            const QRect text(row.left() + 21, row.top(), row.width() - 21 - sizeWidth - 6, row.height());
            painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, index.data(Qt::DisplayRole).toString());
        } else {
            // Takes the full option.rect, not the inset row, just as editorEvent does. The painted
            // box and the clickable one must keep coming from the same function, or clicks would
            // miss the box.
            const QRect box = ZizuzOzarItemList::checkBoxRect(option.rect);
            QStyleOptionButton check;
            check.rect = box;
            check.state = QStyle::State_Enabled;
            check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            if (!option.state.testFlag(QStyle::State_Enabled)) {
                check.state &= ~QStyle::State_Enabled;
            }
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);
            // From here x is the left edge of the next part. In a row starting at 0 the box covers
            // 7 to 20, so the swatch starts at 27, the icon at 41 and the name at 61. Without a
            // swatch the icon starts at 27 and the name at 47.
            int x = box.right() + 7;
            const QVariant swatch = index.data(ZizuzOzarItemListModel::SwatchRole);
            if (swatch.isValid()) {
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(Qt::NoPen);
                painter->setBrush(swatch.value<QColor>());
                painter->drawRoundedRect(QRectF(x, row.center().y() - 5.5, 8, 12), 2, 2);
                x += 8 + 6;
            }
            const bool directory = index.data(ZizuzOzarItemListModel::DirectoryRole).toBool();
            const QIcon icon = style->standardIcon(directory ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
            icon.paint(painter, QRect(x, row.center().y() - 7, 14, 14));
            x += 14 + 6;
            painter->setFont(option.font);
            painter->setPen(primary);
            // Held at zero or more, since a narrow row with a long size text would otherwise give
            // a negative width.
            const int nameWidth = std::max(0, row.right() - sizeWidth - 6 - x);
            painter->drawText(QRect(x, row.top(), nameWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                              option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                                            nameWidth));
        }
        painter->setFont(digits);
        painter->setPen(secondary);
        painter->drawText(QRect(row.right() - sizeWidth, row.top(), sizeWidth, row.height()),
                          Qt::AlignVCenter | Qt::AlignRight, size);
        painter->restore();
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const auto kind = static_cast<ZizuzOzarItemListModel::Kind>(index.data(ZizuzOzarItemListModel::KindRole).toInt());
        // Clicks on the group row are left to the view, whose clicked signal toggles the group.
        if (kind == ZizuzOzarItemListModel::Kind::group) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The area that reacts is 3 pixels larger on each side than the box: 20 by 20 instead
            // of 14 by 14.
            if (mouse->button() == Qt::LeftButton &&
                ZizuzOzarItemList::checkBoxRect(option.rect).adjusted(-3, -3, 3, 3).contains(mouse->position().toPoint())) {
                // Toggled on release only, as the standard item check boxes are.
                if (event->type() == QEvent::MouseButtonRelease) {
                    const bool on = index.data(Qt::CheckStateRole).toInt() != Qt::Checked;
                    model->setData(index, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                }
                // A double click in the box is reported as handled although it toggles nothing, so
                // the base view does not go on to treat it as an edit or activation.
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void ZizuzOzarItemListModel::present(const ZizuzOzarFolder& folder, const std::set<int>& checkedIDs,
                                     bool showingOtherItems) {
    // A full reset, because the new folder can have any number of rows. The view loses its current
    // row and selection with it, so a focused item has to be shown again through showFocus().
    beginResetModel();
    folder_ = folder;
    checkedIDs_ = checkedIDs;
    showingOtherItems_ = showingOtherItems;
    endResetModel();
}

void ZizuzOzarItemListModel::setChecked(const std::set<int>& checkedIDs) {
    checkedIDs_ = checkedIDs;
    // Only the check role is announced and the rows stay, so selection and scroll position
    // survive. The guard keeps an empty list from asking for row -1.
    if (rowCount() > 0) {
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    }
}

int ZizuzOzarItemListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent would ask for children of a row, which a flat list does not have.
    if (parent.isValid() || !folder_) {
        return 0;
    }
    const int tiles = folder_->tileCount();
    const int others = static_cast<int>(folder_->items().size()) - tiles;
    if (others == 0) {
        return tiles;
    }
    // With 12 tiles and 30 other items this gives 13 rows while the group is closed and 43 while
    // it is open. The 1 is the group row, which does not exist when there are no other items.
    return tiles + 1 + (showingOtherItems_ ? others : 0);
}

// Relies on the order tiles, group row, other items, and does not check bounds: row -1 reads as a
// tile, and a row just past the tiles reads as the group even when there is none. Callers need a
// row within rowCount(), or must check first as itemAt does.
ZizuzOzarItemListModel::Kind ZizuzOzarItemListModel::kindAt(int row) const {
    const int tiles = folder_ ? folder_->tileCount() : 0;
    if (row < tiles) {
        return Kind::tile;
    }
    return row == tiles ? Kind::group : Kind::other;
}

const ZizuzOzarFolder::Item* ZizuzOzarItemListModel::itemAt(int row) const {
    if (!folder_ || row < 0 || row >= rowCount()) {
        return nullptr;
    }
    switch (kindAt(row)) {
    case Kind::tile: return &folder_->items()[static_cast<std::size_t>(row)];
    case Kind::group: return nullptr;
    // The group row takes up a row but has no item, so the rows after it are shifted by one: with
    // 12 tiles, row 13 shows items()[12].
    case Kind::other: return &folder_->items()[static_cast<std::size_t>(row - 1)];
    }
    return nullptr;
}

std::optional<ZizuzOzarNode> ZizuzOzarItemListModel::nodeAt(int row) const {
    const auto* item = itemAt(row);
    return item ? std::optional<ZizuzOzarNode>(item->node) : std::nullopt;
}

std::optional<int> ZizuzOzarItemListModel::rowOf(const ZizuzOzarNode& node) const {
    // Goes through the rows that exist now, so an item inside the closed group is not found. The
    // cost grows with the number of rows.
    for (int row = 0; row < rowCount(); ++row) {
        if (const auto* item = itemAt(row); item && item->node == node) {
            return row;
        }
    }
    return std::nullopt;
}

QVariant ZizuzOzarItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !folder_) {
        return {};
    }
    const int row = index.row();
    const Kind kind = kindAt(row);
    // Answered before the kinds are split up, since the delegate asks group and item rows alike.
    if (role == KindRole) {
        return static_cast<int>(kind);
    }
    if (kind == Kind::group) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return Localizer::tr("Other items");
        case Qt::CheckStateRole: return showingOtherItems_ ? Qt::Checked : Qt::Unchecked;
        case BytesRole: return zizuzOzarSizeText(folder_->otherBytes());
        default: return {};
        }
    }
    const auto* item = itemAt(row);
    if (!item) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
    // Bytes of a name that are not UTF-8 read as "\xE9" (core/path_bytes.h).
    case Qt::AccessibleTextRole:
        return visiblePath(item->node.name());
    // Escaped, so a name from disk is never read as markup.
    case Qt::ToolTipRole:
        return QStringLiteral("<p style='white-space:pre'>%1</p>")
            .arg(visiblePath(item->node.name()).toHtmlEscaped());
    case Qt::CheckStateRole: return checkedIDs_.contains(item->id()) ? Qt::Checked : Qt::Unchecked;
    case NodeIDRole: return item->id();
    case BytesRole: return zizuzOzarSizeText(item->bytes);
    case DirectoryRole: return item->node.isDirectory();
    case SwatchRole:
        // Tile rows come first, so the row number doubles as the index of the colour. The invalid
        // value given for other items tells the delegate to leave the swatch out.
        if (kind == Kind::tile) {
            return zizuzOzarTileColor(row);
        }
        return {};
    default: return {};
    }
}

bool ZizuzOzarItemListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole) {
        return false;
    }
    // The group row has no node, so its open state cannot be changed this way.
    const auto node = nodeAt(index.row());
    if (!node) {
        return false;
    }
    // checkedIDs_ stays as it is, so returning true means that the request was passed on, not that
    // the tick has changed.
    Q_EMIT checkToggled(*node, value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ZizuzOzarItemListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (kindAt(index.row()) == Kind::group) {
        // Enabled so that it can be clicked, but not selectable, so the selection can only be an
        // item.
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// model_ is a member and also a QObject child of the view. As a member it is destroyed before the
// QObject base deletes its remaining children, and it takes itself off that list, so it is not
// deleted twice.
ZizuzOzarItemList::ZizuzOzarItemList(QWidget* parent) : QListView(parent), model_(this) {
    setObjectName(QStringLiteral("zizuzOzarItemList"));
    setModel(&model_);
    setItemDelegate(new ZizuzOzarItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // setModel() has to come first, because it creates the selection model connected here. The
    // flag keeps a row chosen by showFocus() from being reported as if the user had picked it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (showingFocus_ || !current.isValid()) {
            return;
        }
        if (const auto node = model_.nodeAt(current.row())) {
            Q_EMIT focusRequested(*node);
        }
    });
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && model_.kindAt(index.row()) == ZizuzOzarItemListModel::Kind::group) {
            Q_EMIT otherItemsToggled();
        }
    });
    // The request goes out for a file row too, unlike in the menu, so the receiver decides what
    // opening a file means.
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const auto node = index.isValid() ? model_.nodeAt(index.row()) : std::nullopt) {
            Q_EMIT openRequested(*node);
        }
    });
    connect(this, &QWidget::customContextMenuRequested, this, &ZizuzOzarItemList::showMenu);
}

QRect ZizuzOzarItemList::checkBoxRect(const QRect& row) {
    // The 7 matches the side inset used in paint(), so the box lines up with the left edge of the
    // selection fill.
    return {row.left() + 7, row.center().y() - 7, 14, 14};
}

void ZizuzOzarItemList::showFocus(const std::optional<ZizuzOzarNode>& node) {
    // currentChanged is emitted while setCurrentIndex() or clear() is still running, so the flag
    // has to cover both calls and may be dropped only afterwards.
    showingFocus_ = true;
    // A node without a row now, such as one inside the closed group, clears the selection just as
    // no node does.
    const auto row = node ? model_.rowOf(*node) : std::nullopt;
    if (row) {
        const QModelIndex index = model_.index(*row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index, QAbstractItemView::PositionAtCenter);
    } else {
        selectionModel()->clear();
    }
    showingFocus_ = false;
}

void ZizuzOzarItemList::showMenu(const QPoint& position) {
    // For a scroll area Qt gives this position in viewport coordinates. That is what indexAt()
    // expects, and why the menu is placed through viewport() below.
    const QModelIndex index = indexAt(position);
    const auto node = index.isValid() ? model_.nodeAt(index.row()) : std::nullopt;
    if (!node) {
        return;
    }
    // popup() returns at once, so the menu lives on the heap and deletes itself on closing. Its
    // actions hold their own copy of the node, as the list may show another folder by the time one
    // is chosen.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("zizuzOzarItemMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (node->isDirectory()) {
        menu->addAction(Localizer::tr("Open folder"), this, [this, n = *node] { Q_EMIT openRequested(n); });
    }
    menu->addAction(Localizer::tr("Show in Finder"), this, [this, n = *node] { Q_EMIT revealRequested(n); });
    menu->popup(viewport()->mapToGlobal(position));
}

}  // namespace brimvale
