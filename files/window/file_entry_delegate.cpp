#include "files/window/file_entry_delegate.h"

#include "files/window/file_entry_list_model.h"
#include "files/window/file_window_texts.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/theme/app_theme.h"

#include <QPainter>

#include <algorithm>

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

// Sizes as byteCountText writes them are at most this wide ("999.9 MB"), at 9 points: the size
// column keeps this width, so sizes line up, while the name has room enough.
constexpr int kSizeColumn = 70;
// The room under which the name takes what the size column can spare beyond its own text.
constexpr int kNameRoomBeforeSizeShrinks = 160;
// The room a name keeps before the size goes from the row altogether (the selection summary and
// the transfer still say it): about a dozen characters.
constexpr int kSmallestNameRoom = 100;

// The extension a name keeps when cut: its last ".part" of at most 8 characters after the first
// character (".bashrc" counts; a dot at the start does not), with the ".tar" before it of a
// compressed archive ("archive.tar.gz" keeps ".tar.gz", which says what the file is; ".gz" alone
// does not).
QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || name.size() - dot > 9) {
        return {};
    }
    const QLatin1String tar(".tar");
    if (dot > tar.size() && name.left(dot).endsWith(tar, Qt::CaseInsensitive)) {
        return name.mid(dot - tar.size());
    }
    return name.mid(dot);
}

}  // namespace

QFont FileEntryDelegate::nameFont(const QFont& base) const {
    QFont font = base;
    font.setPointSizeF(layout_.small ? 10.5 : 12);
    return font;
}

FileEntryDelegate::Columns FileEntryDelegate::columns(int left, int width, int sizeTextWidth) const {
    Columns columns;
    int x = left + (layout_.directoriesOnly ? 14 : 4);
    if (layout_.checkboxes && !layout_.directoriesOnly) {
        x += kCheckboxWidth + 8;
    }
    x += 28 + 8;  // the symbol
    int right = left + width - 1 - 14;
    if (layout_.dates) {
        right -= 120 + 8;
    }
    if (sizeTextWidth < 0) {
        right -= 12 + 8;  // a folder's chevron
    } else {
        // A narrow row gives the name what the size column can spare; the size itself stays whole.
        const int room = right - kSizeColumn - 8 - x - 4;
        const int spare = std::max(0, kSizeColumn - sizeTextWidth);
        columns.sizeWidth = kSizeColumn - std::min(spare, std::max(0, kNameRoomBeforeSizeShrinks - room));
        if (right - columns.sizeWidth - 8 - x - 4 < kSmallestNameRoom) {
            columns.sizeWidth = 0;
        } else {
            right -= columns.sizeWidth + 8;
        }
    }
    columns.nameLeft = x;
    columns.nameWidth = std::max(0, right - x - 4);
    return columns;
}

int FileEntryDelegate::sizeTextWidth(std::optional<std::int64_t> size, const QFont& base) {
    if (!size) {
        return -1;
    }
    QFont caption = base;
    caption.setPointSizeF(9);
    return QFontMetrics(caption).horizontalAdvance(byteCountText(*size));
}

QString FileEntryDelegate::shownName(const QString& name, std::optional<std::int64_t> size, int rowWidth,
                                     const QFont& font) const {
    const QFontMetrics metrics(nameFont(font));
    const int width = columns(0, rowWidth, sizeTextWidth(size, font)).nameWidth;
    if (metrics.horizontalAdvance(name) <= width) {
        return name;
    }
    const QString extension = size ? extensionOf(name) : QString();
    const int stemRoom = width - metrics.horizontalAdvance(extension);
    const QString stem = name.left(name.size() - extension.size());
    // Room for at least the first character beside the ellipsis: the extension says what the file
    // is, which a cut through it ("….gz" of an archive) no longer does.
    if (!extension.isEmpty() && stemRoom >= metrics.horizontalAdvance(stem.left(1) + QChar(0x2026))) {
        // The cut falls between as much of the start as fits and the extension: the middle of the
        // whole name, where names of one folder differ least.
        return metrics.elidedText(stem, Qt::ElideRight, stemRoom) + extension;
    }
    return metrics.elidedText(name, Qt::ElideMiddle, width);
}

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

    const QFont font = nameFont(option.font);
    QFont caption = option.font;
    caption.setPointSizeF(9);
    const std::optional<std::int64_t> size =
        directory ? std::nullopt : std::optional(index.data(FileEntryListModel::sizeRole).toLongLong());
    const Columns place = columns(row.left(), row.width(), sizeTextWidth(size, option.font));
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
    } else if (place.sizeWidth > 0) {
        painter->drawText(QRect(right - place.sizeWidth, row.top(), place.sizeWidth, row.height()),
                          Qt::AlignRight | Qt::AlignVCenter, byteCountText(*size));
    }
    painter->setFont(font);
    painter->setPen(text);
    const QRect nameBox(place.nameLeft, row.top(), place.nameWidth, row.height());
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      shownName(name, size, row.width(), option.font));
    painter->restore();
}

}  // namespace brimvale
