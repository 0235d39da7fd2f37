/*
 * Turns a branch's sync state into a title, counts and a detail text, then measures and paints
 * them on one row or two. setState and changeEvent go through rebuild, which remakes the cached
 * text that the size and paint methods read. fitsOneRow alone decides the layout, so
 * heightForWidth and paintEvent agree on the number of rows for a given width.
 */
#include "git/views/git_sync_strip.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace brimvale {
namespace {

constexpr int kHorizontalPadding = 12;
constexpr int kVerticalPadding = 10;
constexpr int kRowSpacing = 16;
constexpr int kColumnSpacing = 6;
constexpr int kIconGap = 6;
constexpr qreal kIconSize = 14;

// The platform's orange, the one warm colour of the strip.
const QColor kOrange(255, 149, 0);

// Returns an untranslated key, which make looks up in its locale. The order of the checks matters:
// a missing state is handled first because the later ones dereference sync, and needsPublish
// outranks the status, so an unpublished branch that is "ready" still gets the publish title.
QString syncTitleKey(const std::optional<GitSync>& sync, bool needsPublish, bool remote) {
    if (!sync && !remote) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sync status unavailable"));
    }
    if (!sync) {
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Sync status unavailable \u00b7 Update the remote app"));
    }
    if (needsPublish) {
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Branch not on origin \u00b7 Publish to share it"));
    }
    const QString& status = sync->status;
    if (status == QLatin1String("ready")) {
        // Both counts must be known for the first two titles: 2 and 3 have diverged, 0 and 0 are
        // up to date. The rest, such as 0 and 4 or an unknown count, fall through to "Changes to
        // sync".
        if (sync->ahead && sync->behind && *sync->ahead > 0 && *sync->behind > 0) {
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Branches have diverged"));
        }
        if (sync->ahead && sync->behind && *sync->ahead == 0 && *sync->behind == 0) {
            return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Up to date"));
        }
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Changes to sync"));
    }
    if (status == QLatin1String("noUpstream")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "No upstream \u00b7 Push to set tracking"));
    }
    if (status == QLatin1String("noOrigin")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "No origin remote"));
    }
    if (status == QLatin1String("missingUpstream")) {
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Upstream unavailable \u00b7 Fetch to refresh"));
    }
    if (status == QLatin1String("detached")) {
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Localizable", "Detached HEAD \u00b7 Select a local branch to sync"));
    }
    if (status == QLatin1String("unborn")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Create the first commit to sync"));
    }
    // A status string not matched above ends here instead of being shown raw.
    return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Sync status unavailable"));
}

// Fetching goes to origin: without one, or without the repository's folder here (no status at
// all on this computer), the strip does not ask for it.
bool fetchCanRun(const std::optional<GitSync>& sync, bool remote) {
    if (!sync) {
        return remote;
    }
    return sync->status != QLatin1String("noOrigin");
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

GitSyncStripText GitSyncStripText::make(const std::optional<GitSync>& sync, bool needsPublish,
                                        const QLocale& locale, bool remote) {
    GitSyncStripText text;
    // Depends on the counts alone, not on the status or needsPublish. A detached state with counts
    // 1 and 1 therefore keeps its own title but gets the branch symbol and the orange look.
    text.diverged = sync && sync->ahead && sync->behind && *sync->ahead >= 1 && *sync->behind >= 1;
    text.symbol =
        text.diverged ? QStringLiteral("arrow.triangle.branch") : QStringLiteral("arrow.up.arrow.down");
    text.title = localizedStringForLocale(syncTitleKey(sync, needsPublish, remote), locale);
    if (!needsPublish && sync && sync->ahead && sync->behind) {
        text.counts = formatLocalized(
            localizedStringForLocale(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "%lld to push \u00b7 %lld to pull")), locale),
            {LocalizedArgument(static_cast<qint64>(*sync->ahead)),
             LocalizedArgument(static_cast<qint64>(*sync->behind))});
    }
    // A known fetch time wins over the prompt to fetch, so the detail holds one or the other, or
    // nothing when no fetch can run.
    if (sync && sync->fetchedAt) {
        const QDateTime fetched = QDateTime::fromSecsSinceEpoch(*sync->fetchedAt).toLocalTime();
        // The locale's short date and time styles (Qt has no medium style), to the minute: some
        // locales' short time has seconds, which say nothing here.
        QString time = locale.timeFormat(QLocale::ShortFormat);
        // Drops the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm".
        // The trim below removes a blank left at either end.
        time.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
        const QString when =
            locale.toString(fetched, locale.dateFormat(QLocale::ShortFormat) + u' ' + time.trimmed());
        text.detail = formatLocalized(
            localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Fetched %@")), locale),
            {LocalizedArgument(when)});
    } else if (fetchCanRun(sync, remote)) {
        text.detail = localizedStringForLocale(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Fetch to update remote status")), locale);
    }
    if (sync && sync->upstream && text.detail.isEmpty()) {
        text.detail = formatLocalized(
            localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Tracking %@")), locale),
            {LocalizedArgument(*sync->upstream)});
    } else if (sync && sync->upstream) {
        text.detail = formatLocalized(
            localizedStringForLocale(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Tracking %@ \u00b7 %@")), locale),
            {LocalizedArgument(*sync->upstream), LocalizedArgument(text.detail)});
    }
    return text;
}

GitSyncStrip::GitSyncStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gitSyncStatus"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The strip needs a second row when narrow, so a layout has to ask heightForWidth instead of
    // relying on the hint's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Fills text_ from the default state, so the strip can be measured and painted before the
    // first setState.
    rebuild();
}

void GitSyncStrip::setState(const std::optional<GitSync>& sync, bool needsPublish, bool remote) {
    sync_ = sync;
    needsPublish_ = needsPublish;
    remote_ = remote;
    rebuild();
}

// The locale is read here and the finished strings are cached, so a language change needs a
// rebuild and not just a repaint. New text also means new widths, hence updateGeometry as well as
// update.
void GitSyncStrip::rebuild() {
    text_ = GitSyncStripText::make(sync_, needsPublish_, AppLanguage::current().locale(), remote_);
    setAccessibleDescription(text_.title);
    updateGeometry();
    update();
}

void GitSyncStrip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::FontChange) {
        rebuild();
    }
    QWidget::changeEvent(event);
}

// Takes the family from the widget but fixes the size at 12 px. Measuring and painting must both
// use this font, or the row test would not match what is drawn.
QFont GitSyncStrip::textFont() const {
    QFont font = this->font();
    font.setPixelSize(12);
    return font;
}

QFont GitSyncStrip::countsFont() const {
    QFont font = textFont();
    font.setWeight(QFont::DemiBold);
    return font;
}

int GitSyncStrip::labelWidth() const {
    return static_cast<int>(kIconSize) + kIconGap + QFontMetrics(textFont()).horizontalAdvance(text_.title);
}

int GitSyncStrip::countsWidth() const {
    return text_.counts ? QFontMetrics(countsFont()).horizontalAdvance(*text_.counts) : 0;
}

int GitSyncStrip::detailWidth() const {
    return QFontMetrics(textFont()).horizontalAdvance(text_.detail);
}

// With a label of 120, a detail of 150 and counts of 80, the strip needs 24 + 120 + 16 + 150 + 80
// + 16 = 406. A width of 406 gives one row, 405 gives two.
bool GitSyncStrip::fitsOneRow(int width) const {
    int needed = 2 * kHorizontalPadding + labelWidth() + kRowSpacing + detailWidth();
    if (text_.counts) {
        needed += countsWidth() + kRowSpacing;
    }
    return needed <= width;
}

QSize GitSyncStrip::sizeHint() const {
    // This must stay the same sum as in fitsOneRow, so that the preferred width gives the height
    // of a single row.
    int width = 2 * kHorizontalPadding + labelWidth() + kRowSpacing + detailWidth();
    if (text_.counts) {
        width += countsWidth() + kRowSpacing;
    }
    return {width, heightForWidth(width)};
}

QSize GitSyncStrip::minimumSizeHint() const {
    // Keeps the icon and title whole at the minimum width. A width of 0 cannot fit one row, so the
    // height is that of two rows.
    return {2 * kHorizontalPadding + labelWidth(), heightForWidth(0)};
}

int GitSyncStrip::heightForWidth(int width) const {
    // The icon sets a lower bound for the row height. With a 15 px line, one row gives 20 + 15 =
    // 35 and two rows give 20 + 30 + 6 = 56.
    const int line = std::max(QFontMetrics(textFont()).height(), static_cast<int>(kIconSize));
    return 2 * kVerticalPadding + (fitsOneRow(width) ? line : 2 * line + kColumnSpacing);
}

void GitSyncStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = withAlpha(primary, 0.62);
    // The half-pixel inset lets the 1 px outline, centred on its path, cover whole pixels and stay
    // inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 6, 6);
    painter.fillPath(shape, text_.diverged ? withAlpha(kOrange, 0.1) : withAlpha(primary, 0.035));
    if (text_.diverged) {
        painter.setPen(QPen(withAlpha(kOrange, 0.35), 1));
        painter.drawPath(shape);
    }

    const QFontMetrics metrics(textFont());
    const int line = std::max(metrics.height(), static_cast<int>(kIconSize));
    const bool oneRow = fitsOneRow(width());
    const int left = kHorizontalPadding;
    const int right = width() - kHorizontalPadding;
    const QColor labelColor = text_.diverged ? kOrange : secondary;

    // The status label: icon and title.
    const QRect firstRow(left, kVerticalPadding, right - left, line);
    paintTolmIcon(painter, text_.symbol, QRectF(left, firstRow.top(), kIconSize, line), labelColor,
                  kIconSize);
    painter.setFont(textFont());
    painter.setPen(labelColor);
    const int titleLeft = left + static_cast<int>(kIconSize) + kIconGap;
    // On two rows the title may run up to the counts at the right edge and is elided there. The
    // lower bound of 0 covers a strip too narrow for even the icon and counts.
    const int titleRoom =
        oneRow ? labelWidth()
               : std::max(0, right - titleLeft - (text_.counts ? countsWidth() + kRowSpacing : 0));
    painter.drawText(QRect(titleLeft, firstRow.top(), titleRoom, line), Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(text_.title, Qt::ElideRight, titleRoom));

    const bool both = sync_ && sync_->ahead && sync_->behind && *sync_->ahead >= 1 && *sync_->behind >= 1;
    if (oneRow) {
        // The detail ends at the right padding. Its left edge is needed first, because the counts
        // are centred against it.
        const int detailLeft = right - detailWidth();
        if (text_.counts) {
            // Centred in the room between the label and the detail.
            const int roomLeft = left + labelWidth() + kRowSpacing;
            const int roomRight = detailLeft - kRowSpacing;
            // With the widths 120, 150 and 80 from fitsOneRow, a strip 446 wide has room from 148
            // to 268, so the counts start at 148 + 20 = 168. At 406 the room is exactly 80 and
            // they start at 148.
            const int x = roomLeft + std::max(0, (roomRight - roomLeft - countsWidth()) / 2);
            painter.setFont(countsFont());
            painter.setPen(both ? kOrange : primary);
            painter.drawText(QRect(x, firstRow.top(), countsWidth(), line), Qt::AlignVCenter | Qt::AlignLeft,
                             *text_.counts);
        }
        painter.setFont(textFont());
        painter.setPen(secondary);
        painter.drawText(QRect(detailLeft, firstRow.top(), detailWidth(), line),
                         Qt::AlignVCenter | Qt::AlignLeft, text_.detail);
        return;
    }
    if (text_.counts) {
        painter.setFont(countsFont());
        painter.setPen(both ? kOrange : primary);
        painter.drawText(QRect(right - countsWidth(), firstRow.top(), countsWidth(), line),
                         Qt::AlignVCenter | Qt::AlignLeft, *text_.counts);
    }
    painter.setFont(textFont());
    painter.setPen(secondary);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a 15 px line the
    // first row covers 10 to 24 and the second starts at 31, which matches the height from
    // heightForWidth.
    const QRect secondRow(left, firstRow.bottom() + 1 + kColumnSpacing, right - left, line);
    // Eliding in the middle keeps both ends readable: the start of the upstream part and the end
    // of the fetch part.
    painter.drawText(secondRow, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(text_.detail, Qt::ElideMiddle, secondRow.width()));
}

}  // namespace brimvale
