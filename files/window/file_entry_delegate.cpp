#include "files/window/file_entry_delegate.h"

#include "files/window/file_entry_list_model.h"
#include "files/window/file_window_texts.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/theme/app_theme.h"

#include <QPainter>

namespace brimvale {

namespace {

// The symbol of an entry and its colour, by the lower-cased extension.
std::pair<QString, QColor> entrySymbol(const QString& name, bool directory, const QColor& secondary) {
    if (directory) {
        return {QStringLiteral("folder"), AppTheme::accent.resolved()};
    }
    const QString extension = name.section(QLatin1Char('.'), -1).toLower();
    const QColor purple(0xAF, 0x52, 0xDE);
    if (!name.contains(QLatin1Char('.'))) {
        return {QStringLiteral("doc_text"), secondary};
    }
    if (extension == u"png" || extension == u"jpg" || extension == u"jpeg" || extension == u"mp4" ||
        extension == u"mov") {
        return {QStringLiteral("doc_text"), purple};
    }
    if (extension == u"pdf") {
        return {QStringLiteral("doc_text"), QColor(0xE5, 0x39, 0x35)};
    }
    return {QStringLiteral("doc_text"), secondary};
}

}  // namespace

QSize FileEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    Q_UNUSED(index);
    return {option.rect.width(), kRowHeight};
}

void FileEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    const bool selected = index.data(FileEntryListModel::selectedRole).toBool() && !layout_.directoriesOnly;
    const bool enabled = option.state.testFlag(QStyle::State_Enabled);
    const QColor text = option.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    const QColor secondary = AppTheme::secondaryText.resolved();
    if (selected) {
        QColor wash = AppTheme::accent.resolved();
        wash.setAlphaF(0.19);
        painter->fillRect(row, wash);
    }
    QColor line = secondary;
    line.setAlphaF(0.25);
    painter->setPen(line);
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    int x = row.left() + (layout_.directoriesOnly ? 14 : 4);
    const int middle = row.center().y();
    if (layout_.checkboxes && !layout_.directoriesOnly) {
        const QRectF box(x + 10, middle - 10, 20, 20);
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(AppTheme::accent.resolved());
            painter->drawRoundedRect(box, 4, 4);
            painter->setPen(QPen(Qt::white, 2));
            painter->drawPolyline(QPolygonF{QPointF(box.left() + 5, middle),
                                            QPointF(box.left() + 9, middle + 4),
                                            QPointF(box.right() - 4, middle - 5)});
        } else {
            painter->setPen(QPen(secondary, 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
        }
        x += kCheckboxWidth + 8;
    }
    const QString name = index.data(FileEntryListModel::entryNameRole).toString();
    const bool directory = index.data(FileEntryListModel::directoryRole).toBool();
    const auto [symbol, symbolColor] = entrySymbol(name, directory, secondary);
    paintTolmIcon(*painter, symbol, QRectF(x, middle - 14, 28, 28), symbolColor, 23);
    x += 28 + 8;

    QFont font = option.font;
    font.setPointSizeF(layout_.small ? 10.5 : 12);
    QFont caption = option.font;
    caption.setPointSizeF(9);
    int right = row.right() - 14;
    painter->setFont(caption);
    painter->setPen(secondary);
    if (layout_.dates) {
        const QVariant modified = index.data(FileEntryListModel::modifiedRole);
        const QString date = modified.isValid() ? modifiedDateText(modified.toDouble(), option.locale)
                                                : QStringLiteral("\u2014");
        painter->drawText(QRect(right - 120, row.top(), 120, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                          date);
        right -= 120 + 8;
    }
    if (directory) {
        paintTolmIcon(*painter, QStringLiteral("chevron_right"), QRectF(right - 12, middle - 6, 12, 12),
                      secondary, 10);
        right -= 12 + 8;
    } else {
        painter->drawText(QRect(right - 70, row.top(), 70, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                          byteCountText(index.data(FileEntryListModel::sizeRole).toLongLong()));
        right -= 70 + 8;
    }
    painter->setFont(font);
    painter->setPen(text);
    const QFontMetrics metrics(font);
    const QRect nameBox(x, row.top(), std::max(0, right - x - 4), row.height());
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(name, Qt::ElideMiddle, nameBox.width()));
    painter->restore();
}

}  // namespace brimvale
