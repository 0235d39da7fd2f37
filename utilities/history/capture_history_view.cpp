/*
 * Shows the captures of one kind as a list of rows that grows a page at a time, or an empty state
 * when there are none. refresh is the centre: a change in the store, another kind and the button
 * for more rows all lead to it, and it rebuilds the body from the store's current items. Header
 * and empty state get their words from sayWords, which runs again when the language changes.
 */
#include "utilities/history/capture_history_view.h"

#include "foundation/controls/language_change.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/history/capture_history_row.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/hub/capture_symbol.h"
#include "utilities/hub/page_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The big symbol of the empty state.
class EmptySymbol : public QWidget {
public:
    EmptySymbol(UtilityMediaKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
        setFixedSize(36, 36);
    }

protected:
    // The colour is resolved at each painting, so a repaint picks up the current one.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintCaptureSymbol(
            painter, kind_ == UtilityMediaKind::screenshot ? CaptureSymbol::display : CaptureSymbol::film,
            rect(), ToolPalette::secondaryText.resolved(), 28);
    }

private:
    UtilityMediaKind kind_;
};

QFrame* separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("rowSeparator"));
    line->setFixedHeight(1);
    // Without this the palette's Window colour would not be painted and the line would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ToolPalette::border.resolved());
    line->setPalette(palette);
    return line;
}

}  // namespace

CaptureHistoryView::CaptureHistoryView(UtilitiesCoordinator& coordinator, CaptureHistoryStore& history,
                                       UtilityMediaKind kind, QWidget* parent)
    : QWidget(parent), coordinator_(coordinator), history_(history), kind_(kind) {
    setObjectName(QStringLiteral("utilitiesRecentCaptures"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto* header = new QHBoxLayout;
    heading_ = makePageLabel(this, 18, ToolPalette::primaryText.resolved(), QFont::DemiBold);
    heading_->setObjectName(QStringLiteral("recentCapturesHeading"));
    header->addWidget(heading_);
    header->addStretch(1);
    place_ = makePageLabel(this, 12, ToolPalette::secondaryText.resolved(), QFont::Normal);
    header->addWidget(place_);
    layout->addLayout(header);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    layout->addWidget(body_);
    layout->addStretch(1);
    // Connected before the first refresh, and with this as context, so the connection ends with
    // the view.
    connect(&history_, &CaptureHistoryStore::itemsChanged, this, &CaptureHistoryView::refresh);
    sayWords();
    refresh();
}

void CaptureHistoryView::setKind(UtilityMediaKind kind) {
    // Setting the same kind again must not fold an extended list back to the first page.
    if (kind_ == kind) {
        return;
    }
    kind_ = kind;
    visibleCount_ = kPage;
    refresh();
}

void CaptureHistoryView::showMore() {
    // May exceed the number of items: with 45 captures the count goes 20, 40, 60, and refresh then
    // shows 45 rows without the button.
    visibleCount_ += kPage;
    refresh();
}

void CaptureHistoryView::sayWords() {
    heading_->setText(Localizer::tr("Recent captures"));
    place_->setText(Localizer::tr("Saved on this Mac"));
    // Null while rows are shown; the two empty labels are set and cleared together.
    if (emptyTitle_ != nullptr) {
        emptyTitle_->setText(kind_ == UtilityMediaKind::screenshot ? Localizer::tr("No screenshots yet")
                                                                   : Localizer::tr("No recordings yet"));
        emptyNote_->setText(Localizer::tr("Your saved captures will appear here."));
    }
}

void CaptureHistoryView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        sayWords();
    }
}

void CaptureHistoryView::refresh() {
    // Cleared before the widgets go, so that sayWords cannot write to a label awaiting deletion.
    emptyTitle_ = nullptr;
    emptyNote_ = nullptr;
    // takeAt hands over only the layout item; the widget remains a child of body_ and is dealt
    // with separately. It is hidden at once because deleteLater waits for the event loop, and it
    // cannot be deleted directly since refresh may be running inside the clicked signal of the
    // very button being removed.
    while (QLayoutItem* old = bodyLayout_->takeAt(0)) {
        if (QWidget* widget = old->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete old;
    }
    std::vector<UtilityCaptureItem> matching;
    for (const UtilityCaptureItem& item : history_.items()) {
        if (item.kind == kind_) {
            matching.push_back(item);
        }
    }
    if (matching.empty()) {
        auto* empty = new QWidget(body_);
        empty->setObjectName(QStringLiteral("emptyHistory"));
        empty->setMinimumHeight(170);
        auto* column = new QVBoxLayout(empty);
        column->setSpacing(12);
        column->addStretch(1);
        column->addWidget(new EmptySymbol(kind_, empty), 0, Qt::AlignHCenter);
        emptyTitle_ = makePageLabel(empty, 15, ToolPalette::primaryText.resolved(), QFont::Medium);
        emptyTitle_->setObjectName(QStringLiteral("emptyHistoryTitle"));
        column->addWidget(emptyTitle_, 0, Qt::AlignHCenter);
        emptyNote_ = makePageLabel(empty, 13, ToolPalette::secondaryText.resolved(), QFont::Normal);
        column->addWidget(emptyNote_, 0, Qt::AlignHCenter);
        column->addStretch(1);
        bodyLayout_->addWidget(empty);
        // The new labels have no text until this call.
        sayWords();
        return;
    }
    const std::size_t shown = std::min<std::size_t>(matching.size(), static_cast<std::size_t>(visibleCount_));
    for (std::size_t index = 0; index < shown; ++index) {
        bodyLayout_->addWidget(new CaptureHistoryRow(matching[index], coordinator_, body_));
        // Lines go between rows only: three rows get two.
        if (index + 1 < shown) {
            bodyLayout_->addWidget(separator(body_));
        }
    }
    if (shown < matching.size()) {
        auto* more = new QPushButton(body_);
        // The button looks after its own words, so sayWords need not know of it.
        sayNowAndOnLanguageChange(*more, [more] { more->setText(Localizer::tr("Show more")); });
        more->setObjectName(QStringLiteral("showMore"));
        connect(more, &QPushButton::clicked, this, &CaptureHistoryView::showMore);
        bodyLayout_->addWidget(more, 0, Qt::AlignLeft);
    }
}

}  // namespace brimvale
