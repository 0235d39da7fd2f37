/*
 * Keeps a list of places for each watched control, read once at the start and again whenever one
 * of them is about to be painted. moves() then reports the controls whose list holds more than one
 * place.
 */
#include "testing/support/control_places.h"

#include <QEvent>
#include <QWidget>

namespace brimvale::testing {

ControlPlaces::ControlPlaces(const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
        watched_.push_back({control, {}});
        control->installEventFilter(this);
    }
    read();
}

bool ControlPlaces::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // One control's paint reads them all, since a layout may have shifted the others too.
        read();
    }
    return QObject::eventFilter(watched, event);
}

void ControlPlaces::read() {
    for (Watched& one : watched_) {
        if (one.control == nullptr || !one.control->isVisible()) {
            continue;
        }
        // Measured from the window's corner, so moving the window itself does not count.
        const QRect place(one.control->mapTo(one.control->window(), QPoint(0, 0)), one.control->size());
        // Only a change from the last place is added: A, A, B, A is kept as A, B, A.
        if (one.places.empty() || one.places.back() != place) {
            one.places.push_back(place);
        }
    }
}

QString ControlPlaces::moves() const {
    QStringList moved;
    for (const Watched& one : watched_) {
        if (one.places.size() < 2) {
            continue;
        }
        QStringList places;
        for (const QRect& place : one.places) {
            places << QStringLiteral("%1,%2 %3x%4")
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height());
        }
        const QString name = one.control != nullptr ? one.control->objectName() : QStringLiteral("(gone)");
        moved << name + QStringLiteral(": ") + places.join(QStringLiteral(" → "));
    }
    return moved.join(QStringLiteral("; "));
}

}  // namespace brimvale::testing
