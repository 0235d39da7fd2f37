/*
 * Works out the geometry, colours, badges and date texts of a commit history, and paints one row's
 * graph cell. These functions keep no history state of their own: commits, graph row, clock,
 * locale and time zone come in as arguments. Edges take their x from graphLaneX() and the node
 * uses the same spacing, so lines and nodes meet at one centre. The date texts first ask
 * usableDate() whether there is a calendar date at all, and fall back when there is none.
 */
#include "git/views/git_history_rules.h"

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "platform/text/skeleton_date_formatter.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace brimvale {
namespace {

// graphCellWidth() repeats this 28 as a literal, so the two have to change together or lanes and
// cell width drift apart.
constexpr qreal kLaneSpacing = 28;
constexpr qreal kLaneInset = 12;
constexpr std::int64_t kShownLanes = 8;
constexpr std::int64_t kEarliestSecond = -62'135'596'800;
constexpr std::int64_t kLatestSecond = 253'402'300'799;

// Both bounds are themselves accepted; one second outside either of them counts as no date, like a
// missing timestamp. The check comes before the conversion, so callers only handle a date in the
// wanted zone or nullopt.
std::optional<QDateTime> usableDate(const GitCommit& commit, const QTimeZone& zone) {
    if (!commit.timestamp || *commit.timestamp < kEarliestSecond || *commit.timestamp > kLatestSecond) {
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(*commit.timestamp, zone);
}

}  // namespace

QColor graphLaneColor(std::int64_t index) {
    static const std::array<QColor, 6> palette = {QColor(0x00, 0x99, 0xFF), QColor(0xF4, 0xB4, 0x3F),
                                                  QColor(0xA8, 0x64, 0xF2), QColor(0x2D, 0xD4, 0xBF),
                                                  QColor(0xF4, 0x72, 0xB6), QColor(0x84, 0xCC, 0x16)};
    // A negative index is raised to 0 first, because % would keep its sign and the cast to size_t
    // would then index far outside the array. Index 7 gives 7 % 6 = 1.
    return palette[static_cast<std::size_t>(std::max<std::int64_t>(0, index) % 6)];
}

qreal graphLaneX(std::int64_t lane) {
    return static_cast<qreal>(lane) * kLaneSpacing + kLaneInset;
}

QPainterPath graphEdgePath(const GitGraphEdge& edge, qreal height) {
    // Half 0 is the upper half of the row and any other value the lower. At height 54 they run
    // from 0 to 27 and from 27 to 54, so the halves join at the node's level.
    const qreal y0 = edge.half == 0 ? 0 : height * 0.5;
    const qreal y1 = edge.half == 0 ? height * 0.5 : height;
    const qreal middle = (y0 + y1) / 2;
    QPainterPath path(QPointF(graphLaneX(edge.from), y0));
    path.cubicTo(QPointF(graphLaneX(edge.from), middle), QPointF(graphLaneX(edge.to), middle), QPointF(graphLaneX(edge.to), y1));
    return path;
}

int graphCellWidth(std::int64_t columns) {
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(columns, 2), kShownLanes) * 28 + 24);
}

void paintGraphCell(QPainter& painter, const GitGraphRow& row, const QSizeF& size, bool merge, bool selected) {
    painter.save();
    // Lanes beyond the cell's width still have their edges drawn; the clip cuts them off at the
    // border.
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const GitGraphEdge& edge : row.edges) {
        painter.setPen(QPen(graphLaneColor(edge.color), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(graphEdgePath(edge, size.height()));
    }
    if (row.column < kShownLanes) {
        // The box is 10 wide and starts 7 into the lane, so its centre is the lane's centre line:
        // lane 1 spans 35 to 45, centred on 40 = 28 + 12.
        const QRectF node(static_cast<qreal>(row.column) * kLaneSpacing + 7, size.height() * 0.5 - 5, 10, 10);
        const QColor color = graphLaneColor(row.color);
        painter.setBrush(selected ? QColor(Qt::white) : color);
        painter.setPen(QPen(color, merge ? 2.5 : 1.3));
        painter.drawEllipse(node);
    }
    painter.restore();
}

bool historyGraphAvailable(const std::vector<GitCommit>& commits) {
    return commits.empty() ||
           std::any_of(commits.begin(), commits.end(), [](const GitCommit& commit) { return commit.parents.has_value(); });
}

std::optional<std::size_t> historyDisplayedSelection(const std::vector<GitCommit>& commits,
                                                     const std::optional<QString>& selected) {
    // A selected hash that is not in the list falls through to the HEAD search instead of giving
    // an empty result.
    if (selected) {
        for (std::size_t index = 0; index < commits.size(); ++index) {
            if (commits[index].hash == *selected) {
                return index;
            }
        }
    }
    for (std::size_t index = 0; index < commits.size(); ++index) {
        if (commits[index].isHead.value_or(false)) {
            return index;
        }
    }
    return commits.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

bool historyHeadMark(const std::vector<GitCommit>& commits, std::size_t index) {
    // A flag that is present decides even when it is false. The index must be below
    // commits.size(), as it is not checked here.
    if (commits[index].isHead) {
        return *commits[index].isHead;
    }
    return index == 0 && !historyGraphAvailable(commits);
}

std::vector<QString> historyVisibleRefs(const GitCommit& commit) {
    const std::vector<QString> refs = commit.refs.value_or(std::vector<QString>{});
    QString joined;
    for (std::size_t index = 0; index < refs.size() && index < 2; ++index) {
        joined += refs[index];
    }
    // The length is that of both names joined without a separator: 4 + 11 = 15 keeps two refs, 29
    // + 4 = 33 keeps one. The inner min() covers lists with fewer refs than that.
    const std::size_t shown = joined.size() < 31 ? std::min<std::size_t>(2, refs.size()) : std::min<std::size_t>(1, refs.size());
    return std::vector<QString>(refs.begin(), refs.begin() + static_cast<std::ptrdiff_t>(shown));
}

QString historyDayLabel(const GitCommit& commit, const QDateTime& now, const QLocale& locale, const QTimeZone& zone) {
    const std::optional<QDateTime> date = usableDate(commit, zone);
    if (!date) {
        return localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "EARLIER COMMITS")), locale);
    }
    // The clock is moved into the commit's zone first, so year, today and yesterday are compared
    // as calendar days of one zone and not as spans of 24 hours.
    const QDateTime here = now.toTimeZone(zone);
    const QString skeleton = date->date().year() == here.date().year() ? QStringLiteral("MMMd") : QStringLiteral("yMMMd");
    const QString text = locale.toUpper(skeletonDateText(*date, skeleton, locale, zone));
    if (date->date() == here.date()) {
        return formatLocalized(localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "TODAY \u00b7 %@")), locale),
                               {LocalizedArgument(text)});
    }
    if (date->date() == here.date().addDays(-1)) {
        return formatLocalized(
            localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "YESTERDAY \u00b7 %@")), locale),
            {LocalizedArgument(text)});
    }
    return text;
}

QString historyTimeText(const GitCommit& commit, const QLocale& locale, const QTimeZone& zone) {
    const std::optional<QDateTime> date = usableDate(commit, zone);
    if (!date) {
        return commit.relativeTime.value_or(QString());
    }
    return skeletonDateText(*date, QStringLiteral("jm"), locale, zone);
}

QString historyDateTimeText(const GitCommit& commit, const QDateTime& now, const QLocale& locale, const QTimeZone& zone) {
    const std::optional<QDateTime> date = usableDate(commit, zone);
    // Without a usable date, or for a commit of today, historyTimeText() decides, so the
    // relative-time fallback lives in one place.
    if (date && date->date() != now.toTimeZone(zone).date()) {
        return skeletonDateText(*date, QStringLiteral("MMMdjm"), locale, zone);
    }
    return historyTimeText(commit, locale, zone);
}

}  // namespace brimvale
