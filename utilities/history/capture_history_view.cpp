#include "utilities/history/capture_history_view.h"

#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "utilities/history/capture_history_row.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/hub/capture_symbol.h"
#include "utilities/hub/page_label.h"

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
    header->addWidget(makePageLabel(this, 18, ToolPalette::primaryText.resolved(), QFont::DemiBold,
                                    Localizer::tr("Recent captures")));
    header->addStretch(1);
    header->addWidget(makePageLabel(this, 12, ToolPalette::secondaryText.resolved(), QFont::Normal,
                                    Localizer::tr("Saved on this Mac")));
    layout->addLayout(header);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(0);
    layout->addWidget(body_);
    layout->addStretch(1);
    connect(&history_, &CaptureHistoryStore::itemsChanged, this, &CaptureHistoryView::refresh);
    refresh();
}

void CaptureHistoryView::setKind(UtilityMediaKind kind) {
    if (kind_ == kind) {
        return;
    }
    kind_ = kind;
    visibleCount_ = kPage;
    refresh();
}

void CaptureHistoryView::showMore() {
    visibleCount_ += kPage;
    refresh();
}

void CaptureHistoryView::refresh() {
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
        column->addWidget(
            makePageLabel(empty, 15, ToolPalette::primaryText.resolved(), QFont::Medium,
                          kind_ == UtilityMediaKind::screenshot ? Localizer::tr("No screenshots yet")
                                                                : Localizer::tr("No recordings yet")),
            0, Qt::AlignHCenter);
        column->addWidget(makePageLabel(empty, 13, ToolPalette::secondaryText.resolved(), QFont::Normal,
                                        Localizer::tr("Your saved captures will appear here.")),
                          0, Qt::AlignHCenter);
        column->addStretch(1);
        bodyLayout_->addWidget(empty);
        return;
    }
    const std::size_t shown = std::min<std::size_t>(matching.size(), static_cast<std::size_t>(visibleCount_));
    for (std::size_t index = 0; index < shown; ++index) {
        bodyLayout_->addWidget(new CaptureHistoryRow(matching[index], coordinator_, body_));
        if (index + 1 < shown) {
            bodyLayout_->addWidget(separator(body_));
        }
    }
    if (shown < matching.size()) {
        auto* more = new QPushButton(Localizer::tr("Show more"), body_);
        more->setObjectName(QStringLiteral("showMore"));
        connect(more, &QPushButton::clicked, this, &CaptureHistoryView::showMore);
        bodyLayout_->addWidget(more, 0, Qt::AlignLeft);
    }
}

}  // namespace brimvale
