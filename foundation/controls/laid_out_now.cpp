#include "foundation/controls/laid_out_now.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

namespace brimvale {
namespace {

QRect inWindow(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

}  // namespace

void layOutNow(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    // A scrolling area shows or hides its scroll bars in a queued call of its own, after the
    // layout that changed its range, and that moves what it holds once more.
    std::vector<QPointer<QAbstractScrollArea>> areas;
    for (QWidget* around = widget->parentWidget(); around != nullptr; around = around->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(around)) {
            areas.emplace_back(area);
        }
    }
    // Each step can ask for the next (a part polished grows, its layout asks for the one around
    // it): the widget is placed once two rounds in a row left it where it was.
    constexpr int kMostRounds = 8;
    int still = 0;
    for (int round = 0; round < kMostRounds && still < 2; ++round) {
        const QRect before = inWindow(widget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QPointer<QAbstractScrollArea>& area : areas) {
            if (area != nullptr) {
                QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
            }
        }
        still = inWindow(widget) == before ? still + 1 : 0;
    }
}

}  // namespace brimvale
