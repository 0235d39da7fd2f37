/*
 * Shows how long the phases of a response took, as rows of name, bar and duration with the total
 * and connection facts below. setResponse() stores the timing and rebuild() replaces all rows with
 * new ones. The bars are not laid out there: a track calls bars() when it paints, with the width
 * it has at that moment, so they follow a resize without a rebuild. Rows and bars are matched by
 * their index in phases().
 */
#include "apidebugger/panes/api_timing_view.h"

#include "apidebugger/engine/http/response_presentation.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The least total that bars() divides by, so a total of 0 gives finite positions.
constexpr qreal kSmallestScale = 0.000001;

// The engine's phase labels, which are the keys of their translations.
[[maybe_unused]] constexpr const char* kPhaseLabels[] = {
    QT_TRANSLATE_NOOP("Localizable", "DNS Lookup"),     QT_TRANSLATE_NOOP("Localizable", "TCP Connect"),
    QT_TRANSLATE_NOOP("Localizable", "TLS Handshake"),  QT_TRANSLATE_NOOP("Localizable", "Request Sent"),
    QT_TRANSLATE_NOOP("Localizable", "Waiting (TTFB)"), QT_TRANSLATE_NOOP("Localizable", "Content Download"),
};

QLabel* timingText(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Protocol and address come from outside the app, so markup in them must not be rendered.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(colors);
    return label;
}

// The track of one phase with its bar.
class TimingTrack : public QWidget {
public:
    // The track keeps its own copy of the timing. It can still be asked to paint after the view
    // has moved on to another response, until its deferred deletion runs.
    TimingTrack(ApiTiming timing, int phase, QWidget* parent)
        : QWidget(parent), timing_(std::move(timing)), phase_(phase) {
        setFixedHeight(14);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor track = tasksControlBackground.resolved();
        track.setAlphaF(0.6F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(track);
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
        // A bar starts where the earlier phases end, so all of them are worked out to draw one.
        // bars() returns an entry for missing phases too, which keeps phase_ a valid index.
        const auto bar = ApiTimingView::bars(timing_, width())[static_cast<std::size_t>(phase_)];
        if (bar) {
            painter.setBrush(tasksAccent.resolved());
            // 3 above, 8 for the bar and 3 below fill the track's fixed height of 14.
            painter.drawRoundedRect(QRectF(bar->x, 3, bar->width, 8), 2, 2);
        }
    }

private:
    ApiTiming timing_;
    int phase_;
};

}  // namespace

ApiTimingView::ApiTimingView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("apiTiming"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(16, 16, 16, 16);
    rebuild();
}

// An equal timing keeps the rows, and with them any text selected in the facts.
void ApiTimingView::setResponse(const std::optional<ApiTiming>& timing) {
    if (timing == timing_ && layout()->count() > 0) {
        return;
    }
    timing_ = timing;
    rebuild();
}

// Lays the phases end to end on a track that stands for the total. With a total of 0.4, a track of
// 200 and phases of 0.1, missing and 0.2, the result is a bar at 0 of width 50, no bar, and a bar
// at 50 of width 100.
std::vector<std::optional<ApiTimingView::Bar>> ApiTimingView::bars(const ApiTiming& timing, qreal trackWidth) {
    const qreal scale = timing.total > kSmallestScale ? timing.total : kSmallestScale;
    std::vector<std::optional<Bar>> result;
    qreal start = 0;
    for (const auto& [label, seconds] : timing.phases()) {
        if (!seconds) {
            // The empty entry keeps later bars at their phase's index. The start doesn't move, as
            // a missing phase took no known time.
            result.push_back(std::nullopt);
            continue;
        }
        // The start is capped at the right edge in case the phases add up to more than the total.
        // The width has a floor of 2: a phase of 0.001 in a total of 0.4 would be 0.5 wide on a
        // track of 200 and hard to see. The next start uses the real seconds, so the floor doesn't
        // push later bars along.
        const qreal x = std::min(start / scale, 1.0) * trackWidth;
        const qreal width = std::max(trackWidth * *seconds / scale, 2.0);
        result.push_back(Bar{x, width});
        start += *seconds;
    }
    return result;
}

void ApiTimingView::rebuild() {
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    // Rows are nested layouts, but their widgets are children of the view, so deleting a layout
    // would leave them on screen. The inner loop removes them first. It goes one level deep, which
    // is as deep as the rows built below; a row with a layout inside it would need more.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget() != nullptr) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        if (item->layout() != nullptr) {
            while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                if (inner->widget() != nullptr) {
                    inner->widget()->hide();
                    inner->widget()->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
    column->setSpacing(9);
    if (!timing_) {
        auto* none = timingText(Localizer::tr("Timing isn't available for this response."), tasksFont(12.5),
                                tasksSecondaryText, this);
        none->setObjectName(QStringLiteral("apiTimingUnavailable"));
        column->addWidget(none);
        column->addStretch(1);
        return;
    }
    const auto phases = timing_->phases();
    for (int index = 0; index < static_cast<int>(phases.size()); ++index) {
        const auto& [label, seconds] = phases[static_cast<std::size_t>(index)];
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* name = timingText(localizedStringForAppLanguage(label), tasksFont(12.5), tasksPrimaryText, this);
        // The fixed widths of the name and the duration leave every track the same width and left
        // edge, so bars in different rows can be compared on one time scale.
        name->setFixedWidth(140);
        row->addWidget(name);
        auto* track = new TimingTrack(*timing_, index, this);
        track->setObjectName(QStringLiteral("apiTimingTrack"));
        row->addWidget(track, 1);
        // The test is for presence, not for zero: a phase of 0 seconds shows a duration, and only
        // a missing one shows the dash in the weaker colour.
        auto* duration = timingText(seconds ? formatApiDuration(*seconds) : QStringLiteral("\u2014"),
                                    tasksMonospacedFont(12), seconds ? tasksPrimaryText : tasksSecondaryText, this);
        duration->setObjectName(QStringLiteral("apiTimingDuration"));
        duration->setFixedWidth(72);
        duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(duration);
        column->addLayout(row);
    }
    column->addWidget(new TasksSeparator(this));
    auto* total = new QHBoxLayout;
    total->addWidget(timingText(Localizer::tr("Total"), tasksFont(12.5, QFont::DemiBold), tasksPrimaryText, this));
    total->addStretch(1);
    auto* totalValue = timingText(formatApiDuration(timing_->total), tasksMonospacedFont(12.5, QFont::DemiBold),
                                  tasksPrimaryText, this);
    totalValue->setObjectName(QStringLiteral("apiTimingTotal"));
    total->addWidget(totalValue);
    column->addLayout(total);
    // Adds one line of title and value at the current end of the column, so the order of the calls
    // is the order on screen. The value can be selected for copying.
    auto fact = [&](const QString& title, const QString& value) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(timingText(title, tasksFont(12), tasksSecondaryText, this));
        auto* shown = timingText(value, tasksMonospacedFont(12), tasksPrimaryText, this);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(shown);
        row->addStretch(1);
        column->addLayout(row);
    };
    // A fact that isn't known gets no row, rather than an empty one.
    if (timing_->networkProtocol) {
        fact(Localizer::tr("Protocol"), *timing_->networkProtocol);
    }
    if (timing_->remoteAddress) {
        fact(Localizer::tr("Remote address"), *timing_->remoteAddress);
    }
    if (timing_->reusedConnection) {
        auto* reused = timingText(Localizer::tr("The connection was reused, so there was no DNS lookup or connect."),
                                  tasksFont(12), tasksSecondaryText, this);
        reused->setObjectName(QStringLiteral("apiTimingReused"));
        reused->setWordWrap(true);
        column->addWidget(reused);
    }
    // Takes up the spare height, so the rows stay together at the top.
    column->addStretch(1);
}

}  // namespace brimvale
