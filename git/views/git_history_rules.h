#pragma once

#include "git/model/commit_graph_layout.h"
#include "link/wire/git_values.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QPainterPath>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace brimvale {

// The six lane colours, index modulo 6: the HEAD lane, upstream, then the other branches.
QColor graphLaneColor(std::int64_t index);

// The centre line of a lane in a graph cell.
qreal graphLaneX(std::int64_t lane);
// One edge of a row `height` high: a cubic curve from the top edge (or the node's level) to the
// node's level (or the bottom edge), both control points half way down, so a lane change bends
// as an S and a lane that stays is a straight line.
QPainterPath graphEdgePath(const GitGraphEdge& edge, qreal height);
// The cell's width for a layout of `columns` lanes: 2 to 8 lanes of 28 points and 24 of room.
int graphCellWidth(std::int64_t columns);
// Paints one commit's cell: its edges, then its node (white when selected, a thicker ring for a
// merge); nothing of a node in lane 8 or beyond.
void paintGraphCell(QPainter& painter, const GitGraphRow& row, const QSizeF& size, bool merge, bool selected);

// Whether the peer sent parent lists (an empty history counts as able).
bool historyGraphAvailable(const std::vector<GitCommit>& commits);
// The commit the list highlights: the selected one, else the HEAD commit, else the first.
std::optional<std::size_t> historyDisplayedSelection(const std::vector<GitCommit>& commits,
                                                     const std::optional<QString>& selected);
// The HEAD mark of a row: the peer's flag, or the first row of a list without graph data.
bool historyHeadMark(const std::vector<GitCommit>& commits, std::size_t index);
// The first two refs when together they are shorter than 31 characters, else the first.
std::vector<QString> historyVisibleRefs(const GitCommit& commit);

// "TODAY · MAR 7", "YESTERDAY · MAR 6", "MAR 1", "DEC 24, 2023" or "EARLIER COMMITS".
QString historyDayLabel(const GitCommit& commit, const QDateTime& now, const QLocale& locale,
                        const QTimeZone& zone = QTimeZone::systemTimeZone());
// Hour and minute, or the peer's relative time without a usable timestamp.
QString historyTimeText(const GitCommit& commit, const QLocale& locale,
                        const QTimeZone& zone = QTimeZone::systemTimeZone());
// Month, day, hour and minute for a commit not of today; else historyTimeText.
QString historyDateTimeText(const GitCommit& commit, const QDateTime& now, const QLocale& locale,
                            const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace brimvale
