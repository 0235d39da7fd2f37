/*
 * Shows a commit history as a scrolling list, with or without a lane graph, beside a details pane.
 * GitHistoryView owns the commits, the graph layout and the selected hash; its setters change that
 * state and call rebuild(), which hands pointers to it to GitHistoryList and refills the pane. The
 * list lays out rows once per setContent(), paints each into a cached pixmap and reports clicks by
 * index, which the view turns into a hash. In a narrow view the one details widget moves into a
 * popover, steered by showDetails_ and placeDetails().
 */
#include "git/views/git_history_view.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_history_rules.h"

#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {
namespace {

constexpr int kHistoryRowHeight = 54;
constexpr int kHistorySummaryHeight = 40;
constexpr int kHistorySideInset = 8;

QString historyText(const char* key) {
    // The keys hold characters such as "…" and "·", so they are read as UTF-8. The locale is the
    // one chosen in the app, which may differ from the system's.
    return localizedStringForLocale(QString::fromUtf8(key), AppLanguage::current().locale());
}

QFont historyFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal, bool mono = false) {
    // With mono set, the family comes from the system's fixed font and the base font is ignored.
    // Sizes are in pixels, in step with the fixed row heights.
    QFont font = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

void setHistoryTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // QLabel draws its text in WindowText. The other roles keep what the widget had.
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// A small capsule with a text: the ref badges and the HEAD and merge badges.
qreal paintHistoryBadge(QPainter& painter, qreal x, qreal middle, const QString& text, const QColor& color,
                        bool filled, const QFont& font) {
    const QFontMetricsF metrics(font);
    // The text gets at most 142 and the padding is added on top: a text 50 wide gives a tinted
    // badge of 62, one 200 wide gives 154. paintCommit() reserves room by the same limit, so both
    // places must change together.
    const qreal width = std::min(metrics.horizontalAdvance(text), 142.0) + (filled ? 10 : 12);
    const QRectF box(x, middle - metrics.height() / 2 - 2, width, metrics.height() + 4);
    QPainterPath shape;
    shape.addRoundedRect(box, 4, 4);
    if (filled) {
        painter.fillPath(shape, color);
        painter.setPen(Qt::white);
    } else {
        QColor fill = color;
        fill.setAlphaF(0.16);
        painter.fillPath(shape, fill);
        QColor edge = color;
        edge.setAlphaF(0.4);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(shape);
        painter.setPen(color);
    }
    painter.setFont(font);
    // The padding taken off here is the one added to the width above, so a text within the limit
    // is not cut.
    painter.drawText(box, Qt::AlignCenter,
                     metrics.elidedText(text, Qt::ElideMiddle, box.width() - (filled ? 10 : 12)));
    // The caller adds its own gap to this to place the next badge.
    return width;
}

// A one-line value cut in the middle with "…" when the column is narrower than it, the full value
// in its tooltip. Only the whole value can be selected: a cut one would copy a wrong hash.
class MiddleElidedValue : public QLabel {
public:
    explicit MiddleElidedValue(QString value) : full_(std::move(value)) {
        setToolTip(full_);
        // An ignored width hint lets the layout give the label whatever width is left, so a long
        // hash does not widen the pane. The zero minimum width below serves the same end.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(full_);
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Elision starts from full_ each time, not from the text on show, so the value grows back
        // when the column widens. The font in force at this resize decides the cut.
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideMiddle, contentsRect().width());
        setText(shown);
        setTextInteractionFlags(shown == full_ ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    }

private:
    QString full_;
};

}  // namespace

// ---- The list ----

GitHistoryList::GitHistoryList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Rows are painted to the viewport's width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
}

void GitHistoryList::setContent(const std::vector<GitCommit>* commits, const GitGraph* graph, bool graphShown,
                                std::optional<std::size_t> selection, QString summary, const QDateTime& now) {
    // Both pointers are kept, not copied: the caller's objects must outlive their use here, and
    // after a change to them setContent() has to run again before the next paint or click. The
    // graph must be non-null even in list mode, because paintCommit() looks up branch colours in
    // it.
    commits_ = commits;
    graph_ = graph;
    graphShown_ = graphShown;
    selection_ = selection;
    now_ = now;
    items_.clear();
    // The cache is keyed by position in items_, so old pixmaps would show other rows once the
    // items change.
    pixmaps_.clear();
    int top = 0;
    // Items are stacked without gaps, and each top is the sum of the heights before it.
    items_.push_back(Item{Item::Kind::summary, top, kHistorySummaryHeight, 0, std::move(summary)});
    top += kHistorySummaryHeight;
    QString lastDay;
    const QLocale locale = AppLanguage::current().locale();
    for (std::size_t index = 0; index < commits_->size(); ++index) {
        if (!graphShown_) {
            // Day headings belong to the list layout. In graph mode the time column carries the
            // date instead.
            const QString day = historyDayLabel((*commits_)[index], now_, locale);
            // A heading appears whenever the label differs from the row before. Commits are not
            // sorted here, so a day can come up twice if its commits are not adjacent.
            if (index == 0 || day != lastDay) {
                // The first heading is 16 + 10 = 26 high; later ones get 18 more above the text to
                // set the days apart, which makes 44.
                const int height = (index == 0 ? 0 : 18) + 16 + 10;
                items_.push_back(Item{Item::Kind::day, top, height, index, day});
                top += height;
            }
            lastDay = day;
        }
        items_.push_back(Item{Item::Kind::commit, top, kHistoryRowHeight, index, QString()});
        top += kHistoryRowHeight;
    }
    // The 12 leave room below the last row. Two commits of one day in list mode give 40 + 26 + 54
    // + 54 + 12 = 186.
    contentHeight_ = top + 12;
    updateScrollBars();
    viewport()->update();
}

void GitHistoryList::updateScrollBars() {
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kHistoryRowHeight / 2);
    // The maximum is the content that does not fit, so the last step ends flush with the bottom.
    // Content shorter than the viewport gives 0 and not a negative range.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
}

void GitHistoryList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The pixmaps are as wide as the viewport was when they were painted, so a resize makes them
    // useless.
    pixmaps_.clear();
    updateScrollBars();
}

void GitHistoryList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange || event->type() == QEvent::LanguageChange) {
        // The pixmaps hold finished colours, fonts and texts, so a plain update() would place the
        // old look again. Day and summary texts are stored in items_ and need a new setContent()
        // to change.
        pixmaps_.clear();
        viewport()->update();
    }
}

std::optional<std::size_t> GitHistoryList::commitAt(const QPoint& point) const {
    // Adding the scroll position turns a viewport point into a content position, the scale in
    // which the tops are kept.
    const int y = point.y() + verticalScrollBar()->value();
    for (const Item& item : items_) {
        // The lower edge belongs to the next row: in graph mode the first commit covers 40 to 93,
        // and 94 is already the second. Points on the summary, on a day heading or below the last
        // row give nullopt.
        if (item.kind == Item::Kind::commit && y >= item.top && y < item.top + item.height) {
            return item.commit;
        }
    }
    return std::nullopt;
}

void GitHistoryList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const auto index = commitAt(event->position().toPoint())) {
            // The handler of this signal may call setContent() and replace items_, so an index is
            // passed and nothing from items_ is used afterwards.
            Q_EMIT commitClicked(*index);
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

bool GitHistoryList::viewportEvent(QEvent* event) {
    // A tooltip can be asked for before the first setContent(), when there are no commits to look
    // in.
    if (event->type() == QEvent::ToolTip && commits_ != nullptr) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto index = commitAt(help->pos())) {
            const GitCommit& commit = (*commits_)[*index];
            const QLocale locale = AppLanguage::current().locale();
            QToolTip::showText(help->globalPos(),
                               commit.subject + QLatin1Char('\n') + commit.author +
                                   QStringLiteral(" \u00b7 ") + commit.hash + QLatin1Char('\n') +
                                   historyDayLabel(commit, now_, locale) + QStringLiteral(" \u00b7 ") +
                                   historyTimeText(commit, locale),
                               viewport());
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Shaping the texts and stroking the graph's curves of every visible row cost several
// milliseconds per paint; each row is painted once into a pixmap and a wheel step only places them.
void GitHistoryList::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    const int offset = verticalScrollBar()->value();
    // Items are kept in content positions, so the area to repaint is shifted by the scroll offset
    // before the comparison.
    const QRect visible = event->rect().translated(0, offset);
    // This comes before the loop, since itemPixmap() returns a reference into the cache that must
    // stay valid until it is drawn.
    if (pixmaps_.size() > 96) {
        pixmaps_.clear();  // rows long scrolled away; a screen's worth is painted again
    }
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const Item& item = items_[index];
        if (item.top + item.height < visible.top() || item.top > visible.bottom()) {
            continue;
        }
        // The reverse shift: an item at top 148 with an offset of 100 lands at 48 in the viewport.
        painter.drawPixmap(QPoint(0, item.top - offset), itemPixmap(index));
    }
}

const QPixmap& GitHistoryList::itemPixmap(std::size_t index) const {
    const auto found = pixmaps_.find(index);
    if (found != pixmaps_.end()) {
        return found->second;
    }
    // On a miss the row is painted and stored. The key is the item's index, which stays right
    // until setContent() clears the cache.
    const Item& item = items_[index];
    const qreal ratio = viewport()->devicePixelRatioF();
    // Sized in device pixels and then given the ratio, so painting goes on in logical units: 300
    // by 54 at a ratio of 2 makes 600 by 108 pixels.
    QPixmap pixmap(QSize(viewport()->width(), item.height) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // The background is part of the pixmap, so rounded shapes and text are smoothed against the
    // colour they will lie on.
    pixmap.fill(palette().color(QPalette::Base));
    QPainter painter(&pixmap);
    painter.setFont(font());
    // The box starts at 0 and not at item.top, because each row is painted in its own coordinates.
    paintItem(painter, item,
              QRect(kHistorySideInset, 0, viewport()->width() - 2 * kHistorySideInset, item.height));
    // The painter must let go of the pixmap before it is moved into the cache.
    painter.end();
    return pixmaps_.emplace(index, std::move(pixmap)).first->second;
}

void GitHistoryList::paintItem(QPainter& painter, const Item& item, const QRect& box) const {
    const QColor secondary = AppTheme::secondaryText.resolved();
    if (item.kind == Item::Kind::summary) {
        painter.setFont(historyFont(font(), 11));
        painter.setPen(secondary);
        painter.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, item.text);
    } else if (item.kind == Item::Kind::day) {
        painter.setFont(historyFont(font(), 11, QFont::DemiBold));
        painter.setPen(secondary);
        // The heading stands at the bottom, 10 above its first commit, so the extra height of
        // later headings falls above the text.
        painter.drawText(box.adjusted(12, 0, -12, -10), Qt::AlignLeft | Qt::AlignBottom, item.text);
    } else {
        paintCommit(painter, item, box);
    }
}

void GitHistoryList::paintCommit(QPainter& painter, const Item& item, const QRect& box) const {
    const std::vector<GitCommit>& commits = *commits_;
    const GitCommit& commit = commits[item.commit];
    const QLocale locale = AppLanguage::current().locale();
    const QColor secondary = AppTheme::secondaryText.resolved();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // selection_ may be empty and then equals no index, so no row is tinted.
    if (selection_ == item.commit) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(box), 6, 6);
        QColor tint = AppTheme::accent.resolved();
        tint.setAlphaF(0.13);
        painter.fillPath(shape, tint);
    }
    const bool head = historyHeadMark(commits, item.commit);
    int x = box.left() + 8;
    // Rows of the graph match commits by index. A commit without a row gets the plain dot below
    // instead of a read past the end.
    if (graphShown_ && item.commit < graph_->rows.size()) {
        // The width follows the lane count of the whole graph, not of this row, so the texts of
        // all graph rows start at the same x.
        const int width = graphCellWidth(graph_->laneCount);
        painter.save();
        // paintGraphCell() draws from (0, 0), so the origin moves to the cell. The inner save()
        // and restore() undo this before the texts, which use box coordinates.
        painter.translate(x, box.top());
        // Two parents or more make a merge; a missing parent list counts as none.
        const bool merge = commit.parents && commit.parents->size() >= 2;
        paintGraphCell(painter, graph_->rows[item.commit], QSizeF(width, box.height()), merge,
                       selection_ == item.commit);
        // The cell stops growing at 8 lanes, 8 * 28 + 24 = 248. From that count on the arrow takes
        // its last 12 points.
        if (graph_->laneCount >= 8) {
            paintTolmIcon(painter, u"chevron.right", QRectF(width - 12, box.height() / 2.0 - 6, 12, 12),
                          secondary, 10);
        }
        painter.restore();
        x += width + 10;
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(head ? AppTheme::accent.resolved() : secondary);
        painter.drawEllipse(QRectF(x + 12, box.center().y() - 3.5, 7, 7));
        // The dot's column is 31 wide and followed by the same gap of 10 as the graph cell.
        x += 31 + 10;
    }
    // The graph layout needs the wider column because its time may include month and day.
    const int timeWidth = graphShown_ ? 104 : 72;
    // The limit for both text lines: the time column, its margin of 8 and a gap of 10 are taken
    // off the right edge.
    const int right = box.right() - 8 - timeWidth - 10;
    const int firstLine = box.top() + 8;
    const int lineHeight = 19;

    // Subject, refs and HEAD.
    const QFont subjectFont = historyFont(font(), 13, QFont::DemiBold);
    const QFontMetrics subjectMetrics(subjectFont, viewport());
    const std::vector<QString> refs = historyVisibleRefs(commit);
    const QFont badgeFont = historyFont(font(), 10, QFont::Normal, true);
    int reserved = 0;
    for (const QString& ref : refs) {
        // The 18 are the 12 of padding that paintHistoryBadge() adds to a tinted badge plus the
        // gap of 6 after it. A ref 50 wide thus reserves 68.
        reserved += std::min(QFontMetrics(badgeFont).horizontalAdvance(ref), 142) + 18;
    }
    reserved += head ? 44 : 0;
    const int subjectWidth =
        std::max(40, std::min(subjectMetrics.horizontalAdvance(commit.subject) + 2, right - x - reserved));
    painter.setFont(subjectFont);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(x, firstLine, subjectWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     subjectMetrics.elidedText(commit.subject, Qt::ElideRight, subjectWidth));
    qreal badgeX = x + subjectWidth + 6;
    const qreal badgeMiddle = firstLine + lineHeight / 2.0;
    for (const QString& ref : refs) {
        // Refs starting with "origin/" share colour 1. A branch known to the graph gets the colour
        // of its lane, and anything else colour 2.
        std::int64_t color = 2;
        if (ref.startsWith(QLatin1String("origin/"))) {
            color = 1;
        } else if (const auto found = graph_->branchColors.find(ref); found != graph_->branchColors.end()) {
            color = found->second;
        }
        badgeX +=
            paintHistoryBadge(painter, badgeX, badgeMiddle, ref, graphLaneColor(color), false, badgeFont) + 6;
    }
    const std::size_t allRefs = commit.refs ? commit.refs->size() : 0;
    // With 5 refs on the commit and 2 shown this draws "+3". No room was reserved for it when the
    // subject's width was set.
    if (allRefs > refs.size()) {
        painter.setFont(historyFont(font(), 10));
        painter.setPen(secondary);
        const QString more = QStringLiteral("+") + QString::number(allRefs - refs.size());
        painter.drawText(QRectF(badgeX, firstLine, 30, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, more);
        badgeX += QFontMetrics(painter.font()).horizontalAdvance(more) + 6;
    }
    // The HEAD badge comes last and has the colour of lane 0; the 44 reserved above are for it.
    if (head) {
        paintHistoryBadge(painter, badgeX, badgeMiddle, historyText(QT_TRANSLATE_NOOP("Localizable", "HEAD")),
                          graphLaneColor(0), true, historyFont(font(), 9, QFont::DemiBold));
    }

    // Author, short hash and the sync state.
    const QFont detailFont = historyFont(font(), 11);
    painter.setFont(detailFont);
    painter.setPen(secondary);
    const int secondLine = firstLine + lineHeight + 5;
    const QFontMetrics detailMetrics(detailFont, viewport());
    const int authorWidth =
        std::min(detailMetrics.horizontalAdvance(commit.author) + 2, std::max(40, (right - x) / 2));
    painter.drawText(QRect(x, secondLine, authorWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     detailMetrics.elidedText(commit.author, Qt::ElideMiddle, authorWidth));
    int detailX = x + authorWidth + 5;
    painter.drawText(QRect(detailX, secondLine, 20, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("\u00b7 "));
    detailX += detailMetrics.horizontalAdvance(QStringLiteral("\u00b7 "));
    const QFont hashFont = historyFont(font(), 11, QFont::Normal, true);
    painter.setFont(hashFont);
    painter.drawText(QRect(detailX, secondLine, 80, 16), Qt::AlignLeft | Qt::AlignVCenter, commit.shortHash);
    detailX += QFontMetrics(hashFont).horizontalAdvance(commit.shortHash) + 5;
    // Nothing is drawn without a state, and any state other than "outgoing" reads as incoming. The
    // max() keeps the width from going negative when the hash already reaches the limit.
    if (commit.syncState) {
        painter.setFont(detailFont);
        painter.setPen(graphLaneColor(1).darker(135));
        painter.drawText(QRect(detailX, secondLine, std::max(0, right - detailX), 16),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         *commit.syncState == QLatin1String("outgoing")
                             ? historyText(QT_TRANSLATE_NOOP("Localizable", "Not pushed"))
                             : historyText(QT_TRANSLATE_NOOP("Localizable", "Incoming")));
    }

    // The time.
    painter.setFont(detailFont);
    painter.setPen(secondary);
    const QString time =
        graphShown_ ? historyDateTimeText(commit, now_, locale) : historyTimeText(commit, locale);
    painter.drawText(QRect(box.right() - 8 - timeWidth, box.top(), timeWidth, box.height()),
                     Qt::AlignRight | Qt::AlignVCenter, time);
    painter.restore();
}

// ---- The view ----

GitHistoryView::GitHistoryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gitHistory"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(8);
    auto* title = new QLabel(main);
    title_ = title;
    title->setFont(historyFont(font(), 13, QFont::DemiBold));
    header->addWidget(title);
    header->addStretch(1);
    scope_ = new QComboBox(main);
    scope_->setObjectName(QStringLiteral("gitHistoryScope"));
    // Index 0 stands for all branches and index 1 for the current one; setAllBranches() and
    // retranslate() rely on this order. The texts stay empty until retranslate() fills them.
    scope_->addItem(QString(), true);
    scope_->addItem(QString(), false);
    scope_->setFixedWidth(140);
    // activated() fires for a choice by the user and not for setCurrentIndex(), so
    // setAllBranches() can set the box without being echoed back as a request.
    connect(scope_, &QComboBox::activated, this,
            [this](int index) { Q_EMIT allBranchesChanged(scope_->itemData(index).toBool()); });
    header->addWidget(scope_);
    scopeCaption_ = new QLabel(main);
    scopeCaption_->setFont(historyFont(font(), 11));
    setHistoryTextColor(scopeCaption_, AppTheme::secondaryText.resolved());
    header->addWidget(scopeCaption_);
    mode_ = new QTabBar(main);
    mode_->setObjectName(QStringLiteral("gitHistoryMode"));
    mode_->setDrawBase(false);
    mode_->addTab(QString());
    mode_->addTab(QString());
    // Done before the connect below: the handler calls rebuild(), which needs widgets that are
    // created further down.
    mode_->setCurrentIndex(1);
    connect(mode_, &QTabBar::currentChanged, this, [this](int index) {
        // currentChanged() also comes from setGraphMode(). Comparing with graphMode_ lets just a
        // real change rebuild the view and report an interaction.
        if ((index == 1) != graphMode_) {
            graphMode_ = index == 1;
            rebuild();
            Q_EMIT interacted();
        }
    });
    header->addWidget(mode_);
    detailsButton_ = new QPushButton(main);
    detailsButton_->setObjectName(QStringLiteral("gitHistoryDetails"));
    detailsButton_->setAutoDefault(false);
    connect(detailsButton_, &QPushButton::clicked, this, [this] { toggleDetails(); });
    header->addWidget(detailsButton_);
    column->addLayout(header);
    capabilityNote_ = new QLabel(main);
    capabilityNote_->setWordWrap(true);
    capabilityNote_->setFont(historyFont(font(), 11));
    capabilityNote_->setContentsMargins(16, 0, 16, 6);
    setHistoryTextColor(capabilityNote_, AppTheme::secondaryText.resolved());
    column->addWidget(capabilityNote_);

    content_ = new QStackedWidget(main);
    auto* empty = new QWidget(content_);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* icon = new TolmIcon(QStringLiteral("arrow.clockwise"), 32, empty);
    icon->setColor(AppTheme::secondaryText.resolved());
    emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    emptyTitle_ = new QLabel(empty);
    emptyTitle_->setObjectName(QStringLiteral("gitHistoryEmptyTitle"));
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyTitle_->setFont(historyFont(font(), 17, QFont::Bold));
    emptyColumn->addWidget(emptyTitle_);
    emptyDescription_ = new QLabel(empty);
    emptyDescription_->setAlignment(Qt::AlignCenter);
    setHistoryTextColor(emptyDescription_, AppTheme::secondaryText.resolved());
    emptyColumn->addWidget(emptyDescription_);
    emptyColumn->addStretch(1);
    // The empty page is added first and the list second, and rebuild() switches between them by
    // the indices 0 and 1.
    content_->addWidget(empty);
    list_ = new GitHistoryList(content_);
    // The row index is turned into a hash at once, since a hash still names the same commit after
    // a reload shifts the rows.
    connect(list_, &GitHistoryList::commitClicked, this, [this](std::size_t index) {
        if (index < commits_.size()) {
            selectCommit(commits_[index].hash);
        }
    });
    content_->addWidget(list_);
    column->addWidget(content_, 1);
    row->addWidget(main, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setObjectName(QStringLiteral("gitHistoryDivider"));
    // A plain frame line is drawn in WindowText, so a faint version of that colour gives a divider
    // that fits the palette at construction.
    QPalette dividerPalette = divider->palette();
    QColor dividerColor = dividerPalette.color(QPalette::WindowText);
    dividerColor.setAlphaF(0.12);
    dividerPalette.setColor(QPalette::WindowText, dividerColor);
    divider->setPalette(dividerPalette);
    row->addWidget(divider);
    auto* scroll = new QScrollArea(this);
    detailsScroll_ = scroll;
    scroll->setObjectName(QStringLiteral("gitCommitDetailsColumn"));
    // The pane follows the width of the scroll area, which lets its labels wrap.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    details_ = new QWidget;
    details_->setObjectName(QStringLiteral("gitCommitDetails"));
    detailsColumn_ = new QVBoxLayout(details_);
    detailsColumn_->setContentsMargins(16, 16, 16, 16);
    detailsColumn_->setSpacing(14);
    // The scroll area takes ownership of the pane here. placeDetails() moves it out and in later,
    // so it has one owner at a time.
    scroll->setWidget(details_);
    row->addWidget(scroll);
    // Must stay last: it sets the texts of widgets created above and ends in rebuild(), which uses
    // the list and the details column.
    retranslate();
}

void GitHistoryView::retranslate() {
    title_->setText(historyText(QT_TRANSLATE_NOOP("Localizable", "Commit history")));
    scope_->setItemText(0, historyText(QT_TRANSLATE_NOOP("Localizable", "All branches")));
    scope_->setItemText(1, historyText(QT_TRANSLATE_NOOP("Localizable", "Current branch")));
    scopeCaption_->setText(historyText(QT_TRANSLATE_NOOP("Localizable", "Current branch")));
    mode_->setAccessibleName(historyText(QT_TRANSLATE_NOOP("Localizable", "History layout")));
    mode_->setTabText(0, historyText(QT_TRANSLATE_NOOP("Localizable", "List")));
    mode_->setTabText(1, historyText(QT_TRANSLATE_NOOP("Localizable", "Graph")));
    detailsButton_->setText(historyText(QT_TRANSLATE_NOOP("Localizable", "Details")));
    capabilityNote_->setText(historyText(QT_TRANSLATE_NOOP(
        "Localizable", "Graph unavailable on this peer. Update Brimvale to view merge relationships.")));
    // Summary, day headings and details are put together from translated texts, so they have to be
    // built anew as well.
    rebuild();
}

void GitHistoryView::setState(std::vector<GitCommit> commits, bool busy, bool failed) {
    // selected_ is left alone. If its commit is missing from the new list, HEAD or the first row
    // is shown, and the choice takes effect again once a later list contains it.
    commits_ = std::move(commits);
    busy_ = busy;
    failed_ = failed;
    // The layout has to match commits_ by index, so it is renewed before rebuild() gives both to
    // the list.
    graph_ = layoutCommitGraph(commits_);
    rebuild();
}

void GitHistoryView::setAllBranches(bool all) {
    scope_->setCurrentIndex(all ? 0 : 1);
}

void GitHistoryView::setNow(std::optional<QDateTime> now) {
    // Without a value, each rebuild() reads the current time; a set value fixes what counts as
    // today.
    now_ = std::move(now);
    rebuild();
}

bool GitHistoryView::graphShown() const {
    // The wish and the ability are kept apart: graphMode_ survives a history without parent lists,
    // and the graph comes back as soon as one has them.
    return graphMode_ && historyGraphAvailable(commits_);
}

void GitHistoryView::setGraphMode(bool graph) {
    // The tab bar's handler does the rest, so nothing happens if the tab is already the current
    // one.
    mode_->setCurrentIndex(graph ? 1 : 0);
}

void GitHistoryView::selectCommit(const QString& hash) {
    selected_ = hash;
    rebuild();
    Q_EMIT interacted();
}

void GitHistoryView::startAfresh() {
    selected_.reset();
    graphMode_ = true;
    // With its signals blocked the tab bar does not reach its handler, so this path rebuilds once
    // and emits no interacted().
    const QSignalBlocker block(mode_);
    mode_->setCurrentIndex(1);
    rebuild();
}

std::optional<GitCommit> GitHistoryView::displayedSelection() const {
    const auto index = historyDisplayedSelection(commits_, selected_);
    // Returns a copy, which stays valid when setState() replaces the commits.
    return index ? std::optional<GitCommit>(commits_[*index]) : std::nullopt;
}

void GitHistoryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool isWide = wide();
    // Both widgets are found by the object names given in the constructor, and the results are
    // used without a null check, so the names must stay the same in both places.
    findChild<QWidget*>(QStringLiteral("gitHistoryDivider"))->setVisible(isWide);
    auto* column = findChild<QWidget*>(QStringLiteral("gitCommitDetailsColumn"));
    column->setVisible(isWide);
    // 28 percent of the width, up to 260: a view 800 wide gives 224, one 1000 wide gives 260.
    column->setFixedWidth(std::min(static_cast<int>(width() * 0.28), 260));
    detailsButton_->setVisible(!isWide);
    if (isWide && showDetails_) {
        // The side column shows the details again; the popover has no button to hang from.
        showDetails_ = false;
        placeDetails();
    }
}

QWidget* GitHistoryView::detailsPopover() const {
    return detailsPopover_ && detailsPopover_->isVisible() ? detailsPopover_ : nullptr;
}

void GitHistoryView::toggleDetails() {
    // Opening is refused while the side column is on show or there is nothing to describe. Closing
    // is possible in any state.
    if (!showDetails_ && (wide() || commits_.empty())) {
        return;
    }
    showDetails_ = !showDetails_;
    placeDetails();
    Q_EMIT interacted();
}

void GitHistoryView::placeDetails() {
    if (showDetails_) {
        // The popover is created on first use and then kept, so the event filter is installed
        // once.
        if (!detailsPopover_) {
            detailsPopover_ = new QFrame(this, Qt::Popup);
            detailsPopover_->setObjectName(QStringLiteral("gitHistoryDetailsPopover"));
            detailsPopover_->setFrameShape(QFrame::StyledPanel);
            detailsPopover_->setAutoFillBackground(true);
            QPalette card = detailsPopover_->palette();
            card.setColor(QPalette::Window, AppTheme::cardBackground.resolved());
            detailsPopover_->setPalette(card);
            detailsPopover_->setFixedWidth(260);
            auto* frame = new QVBoxLayout(detailsPopover_);
            frame->setContentsMargins(0, 0, 0, 0);
            // The filter notices when the popup closes on its own, which does not pass through
            // toggleDetails().
            detailsPopover_->installEventFilter(this);
        }
        // One pane: it moves from the side column into the popover and back.
        detailsScroll_->takeWidget();
        detailsPopover_->layout()->addWidget(details_);
        // Changing a widget's parent hides it, so it has to be shown again.
        details_->show();
        showDetailWidgets();
        // The size must be final before the position is worked out, because the lines below use
        // the popover's width and height.
        detailsPopover_->adjustSize();
        // Right edges are aligned, 4 below the button: with a button 80 wide and a popover of 260
        // it starts 180 to the left of the button.
        QPoint at = detailsButton_->mapToGlobal(
            QPoint(detailsButton_->width() - detailsPopover_->width(), detailsButton_->height() + 4));
        if (const QScreen* screen = detailsButton_->screen()) {
            const QRect room = screen->availableGeometry();
            // std::clamp() needs an upper bound not below the lower one. The max() ensures that
            // when the popover is larger than the screen, and it then sits at the left or top
            // edge.
            at.setX(std::clamp(at.x(), room.left(),
                               std::max(room.left(), room.right() - detailsPopover_->width())));
            at.setY(std::clamp(at.y(), room.top(),
                               std::max(room.top(), room.bottom() - detailsPopover_->height())));
        }
        detailsPopover_->move(at);
        detailsPopover_->show();
        return;
    }
    if (detailsPopover_ && detailsPopover_->isVisible()) {
        // showDetails_ is already false here, so the Hide event this causes does not make
        // eventFilter() ask for another placement.
        detailsPopover_->hide();
    }
    // Does nothing when the pane is already in its column, so a second call is harmless.
    if (detailsScroll_->widget() != details_) {
        detailsScroll_->setWidget(details_);
        showDetailWidgets();
    }
}

bool GitHistoryView::eventFilter(QObject* watched, QEvent* event) {
    // A click outside or Escape closes the popover: the details go back to their column.
    if (watched == detailsPopover_ && event->type() == QEvent::Hide && showDetails_) {
        // A flag still set means the popup closed by itself, as the other ways of closing clear it
        // before hiding.
        showDetails_ = false;
        // Put off until the event loop runs again, so the pane is not moved out of the popover
        // while its Hide event is being delivered. placeDetails() reads the flag at that time and
        // so follows a change made in between.
        QTimer::singleShot(0, this, [this] { placeDetails(); });
    }
    return QWidget::eventFilter(watched, event);
}

void GitHistoryView::rebuild() {
    // An empty history counts as able, so the scope box is there and the note stays away while the
    // first commits load.
    const bool available = historyGraphAvailable(commits_);
    scope_->setVisible(available);
    scope_->setEnabled(!busy_);
    scopeCaption_->setVisible(!available);
    mode_->setEnabled(available);
    capabilityNote_->setVisible(!available);
    if (commits_.empty()) {
        content_->setCurrentIndex(0);
        // Busy is asked first, so a reload after a failure reads as loading. With commits at hand
        // neither state is shown and the old list stays.
        if (busy_) {
            emptyTitle_->setText(historyText(QT_TRANSLATE_NOOP("Localizable", "Loading history\u2026")));
            emptyDescription_->clear();
        } else if (failed_) {
            emptyTitle_->setText(historyText(QT_TRANSLATE_NOOP("Localizable", "History unavailable")));
            emptyDescription_->setText(
                historyText(QT_TRANSLATE_NOOP("Localizable", "Refresh the repository to try again.")));
        } else {
            emptyTitle_->setText(historyText(QT_TRANSLATE_NOOP("Localizable", "No commits yet")));
            emptyDescription_->setText(historyText(
                QT_TRANSLATE_NOOP("Localizable", "Commits will appear here after the first commit.")));
        }
    } else {
        content_->setCurrentIndex(1);
    }
    const QString order = graphShown() ? historyText(QT_TRANSLATE_NOOP("Localizable", "Topological order"))
                                       : historyText(QT_TRANSLATE_NOOP("Localizable", "Commit dates"));
    // For 12 commits in graph mode this reads "Latest 12 commits · Topological order".
    const QString summary =
        formatLocalized(historyText(QT_TRANSLATE_NOOP("Localizable", "Latest %lld commits \u00b7 %@")),
                        {LocalizedArgument(static_cast<qint64>(commits_.size())), LocalizedArgument(order)});
    // The list keeps the addresses of these two members, which stay the same when setState()
    // assigns new contents. The highlighted row and the details come from the same rule, so they
    // agree.
    list_->setContent(&commits_, &graph_, graphShown(), historyDisplayedSelection(commits_, selected_),
                      summary, now_.value_or(QDateTime::currentDateTime()));
    rebuildDetails();
    detailsButton_->setEnabled(!commits_.empty());
    // When the commits are gone the popover closes, and the flag is cleared first for the reason
    // given in placeDetails(). Otherwise an open popover is fitted to the new contents.
    if (commits_.empty() && showDetails_) {
        showDetails_ = false;
        placeDetails();
    } else if (detailsPopover()) {
        detailsPopover_->adjustSize();
    }
}

void GitHistoryView::rebuildDetails() {
    while (QLayoutItem* item = detailsColumn_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // The call may come from the click of a parent button in this very pane, through
            // selectCommit() and rebuild(), so the button must outlive its own signal. It is
            // hidden at once so that old and new contents don't overlap until it is deleted.
            widget->deleteLater();
        }
        // takeAt() hands the layout item to the caller. Deleting it does not delete the widget.
        delete item;
    }
    const QColor secondary = AppTheme::secondaryText.resolved();
    auto* heading = new QLabel(historyText(QT_TRANSLATE_NOOP("Localizable", "Commit details")));
    heading->setFont(historyFont(font(), 13, QFont::DemiBold));
    detailsColumn_->addWidget(heading);
    const auto index = historyDisplayedSelection(commits_, selected_);
    if (!index) {
        auto* none =
            new QLabel(historyText(QT_TRANSLATE_NOOP("Localizable", "Select a commit to view details")));
        none->setWordWrap(true);
        none->setFont(historyFont(font(), 11));
        setHistoryTextColor(none, secondary);
        detailsColumn_->addWidget(none);
        detailsColumn_->addStretch(1);
        // This early return needs the same closing steps as the full path, the stretch and the
        // showing of the new widgets.
        showDetailWidgets();
        return;
    }
    const GitCommit& commit = commits_[*index];
    const QLocale locale = AppLanguage::current().locale();
    auto* subject = new QLabel(commit.subject);
    subject->setObjectName(QStringLiteral("gitCommitSubject"));
    subject->setWordWrap(true);
    subject->setTextInteractionFlags(Qt::TextSelectableByMouse);
    subject->setFont(historyFont(font(), 15, QFont::DemiBold));
    detailsColumn_->addWidget(subject);
    // 0 stands for a root commit and for a missing list alike; the heading and the buttons below
    // ask commit.parents to tell them apart.
    const std::size_t parentCount = commit.parents ? commit.parents->size() : 0;
    if (parentCount >= 2) {
        auto* merge = new QLabel(historyText(QT_TRANSLATE_NOOP("Localizable", "Merge commit")));
        merge->setObjectName(QStringLiteral("gitMergeBadge"));
        merge->setFont(historyFont(font(), 9, QFont::DemiBold));
        // name() gives the lane colour in the form a style sheet takes: colour 2 becomes
        // "#a864f2".
        merge->setStyleSheet(
            QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 2px 5px;")
                .arg(graphLaneColor(2).name()));
        detailsColumn_->addWidget(merge, 0, Qt::AlignLeft);
    }
    const auto detailRow = [&](const QString& label, const QString& value, bool mono) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        auto* name = new QLabel(label);
        name->setFont(historyFont(font(), 11));
        name->setFixedWidth(64);
        setHistoryTextColor(name, secondary);
        layout->addWidget(name, 0, Qt::AlignTop);
        // A mono value stays on one line and is cut in the middle; others wrap. MiddleElidedValue
        // sets its own selection flags, so they are set here just for the plain label.
        QLabel* text = mono ? new MiddleElidedValue(value) : new QLabel(value);
        text->setToolTip(value);
        if (!mono) {
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            text->setWordWrap(true);
        }
        text->setFont(mono ? historyFont(font(), 11, QFont::Normal, true) : historyFont(font(), 12));
        // Neither kind may widen the pane: the value takes what the fixed 64 of the name and the
        // gap leave over.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        layout->addWidget(text, 1);
        detailsColumn_->addWidget(line);
    };
    detailRow(historyText(QT_TRANSLATE_NOOP("Localizable", "Author")), commit.author, false);
    const QDateTime now = now_.value_or(QDateTime::currentDateTime());
    // Without a usable timestamp this becomes "EARLIER COMMITS, 3 days ago", as both parts have
    // their own fallback.
    detailRow(historyText(QT_TRANSLATE_NOOP("Localizable", "Committed")),
              historyDayLabel(commit, now, locale) + QStringLiteral(", ") + historyTimeText(commit, locale),
              false);
    detailRow(historyText(QT_TRANSLATE_NOOP("Localizable", "Hash")), commit.hash, true);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    detailsColumn_->addWidget(line);
    auto* parents = new QLabel(
        commit.parents ? formatLocalized(historyText(QT_TRANSLATE_NOOP("Localizable", "Parents (%lld)")),
                                         {LocalizedArgument(static_cast<qint64>(parentCount))})
                       : historyText(QT_TRANSLATE_NOOP("Localizable", "Parents unavailable")));
    parents->setObjectName(QStringLiteral("gitCommitParents"));
    parents->setFont(historyFont(font(), 13, QFont::DemiBold));
    detailsColumn_->addWidget(parents);
    if (commit.parents) {
        for (std::size_t n = 0; n < commit.parents->size(); ++n) {
            const QString hash = (*commit.parents)[n];
            // Just a parent in the list can be selected. Any other button is disabled, since
            // selecting its hash would show HEAD or the first commit instead.
            const bool listed = std::any_of(commits_.begin(), commits_.end(),
                                            [&](const GitCommit& c) { return c.hash == hash; });
            std::int64_t color = 0;
            // Both indices are checked, the row and the parent's place in it; a parent without a
            // colour in the layout gets colour 0.
            if (*index < graph_.rows.size() && n < graph_.rows[*index].parentColors.size()) {
                color = graph_.rows[*index].parentColors[n];
            }
            auto* button = new QPushButton(hash.left(7));
            // The name carries the full hash, while the button's text has its first 7 characters.
            button->setObjectName(QStringLiteral("gitParent:") + hash);
            button->setFlat(true);
            button->setFont(historyFont(font(), 12, QFont::Normal, true));
            button->setIcon([&] {
                QPixmap dot(10, 10);
                dot.fill(Qt::transparent);
                QPainter painter(&dot);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(Qt::NoPen);
                painter.setBrush(graphLaneColor(color));
                painter.drawEllipse(QRectF(0, 0, 10, 10));
                return QIcon(dot);
            }());
            button->setEnabled(listed);
            button->setToolTip(
                listed ? hash
                       : hash + QStringLiteral(" \u00b7 ") +
                             historyText(QT_TRANSLATE_NOOP("Localizable", "Outside displayed history")));
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, AppTheme::linkColor.resolved());
            button->setPalette(palette);
            // The hash is captured by value, because the click rebuilds the pane and the loop's
            // variables are long gone by then.
            connect(button, &QPushButton::clicked, this, [this, hash] { selectCommit(hash); });
            detailsColumn_->addWidget(button, 0, Qt::AlignLeft);
        }
        // A list that is present but empty marks a root commit. A missing list has already been
        // reported in the heading.
        if (commit.parents->empty()) {
            auto* root = new QLabel(historyText(QT_TRANSLATE_NOOP("Localizable", "Root commit")));
            root->setFont(historyFont(font(), 11));
            setHistoryTextColor(root, secondary);
            detailsColumn_->addWidget(root);
        }
    }
    // Keeps the rows together at the top when the pane is taller than its contents.
    detailsColumn_->addStretch(1);
    showDetailWidgets();
}

void GitHistoryView::showDetailWidgets() {
    // Widgets added to a shown parent appear only once the event loop runs; show them now so a
    // redraw in between never finds the pane empty.
    for (int index = 0; index < detailsColumn_->count(); ++index) {
        // The stretch at the end is a layout item without a widget, so the null check is needed.
        if (QWidget* widget = detailsColumn_->itemAt(index)->widget()) {
            widget->show();
        }
    }
}

}  // namespace brimvale
