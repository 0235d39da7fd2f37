#include "foundation/controls/focus_ring.h"

#include "foundation/controls/tolm_button_style.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brimvale {
namespace {

// The part of `target` its ancestors leave on screen, in its own coordinates.
QRect shownPart(const QWidget* target) {
    QRect shown = target->rect();
    QPoint offset(0, 0);
    for (const QWidget* widget = target; !widget->isWindow() && widget->parentWidget() != nullptr;
         widget = widget->parentWidget()) {
        offset += widget->pos();
        shown &= widget->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

qreal cornerRadius(const QWidget* target) {
    if (const auto* button = qobject_cast<const QPushButton*>(target);
        button != nullptr && hasTolmButtonStyle(button)) {
        return TolmButtonStyle::kCornerRadius;
    }
    return 4;
}

// Drawn above everything else in the control's window, over the control's own rectangle; the mouse
// goes through it.
class RingOverlay : public QWidget {
public:
    explicit RingOverlay(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setTarget(QWidget* target) { target_ = target; }

    // Around the control when its parent shows the room, else just inside its edge.
    void place() {
        const QRect control(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
        const QRect around = control.adjusted(-kOutside, -kOutside, kOutside, kOutside);
        QWidget* holder = target_->parentWidget();
        outside_ = holder != nullptr && holder != parentWidget() &&
                   shownPart(holder).translated(holder->mapTo(parentWidget(), QPoint(0, 0))).contains(around);
        setGeometry(outside_ ? around : control);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (target_ == nullptr) {
            return;
        }
        const QRect shown = outside_ ? rect() : shownPart(target_);
        if (shown.isEmpty()) {
            return;
        }
        QPainter painter(this);
        painter.setClipRect(shown);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = target_->palette();
        const qreal radius = cornerRadius(target_) + (outside_ ? kOutside : 0);
        const QRectF outer = QRectF(rect()).adjusted(FocusRing::kWidth / 2.0, FocusRing::kWidth / 2.0,
                                                     -FocusRing::kWidth / 2.0, -FocusRing::kWidth / 2.0);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(FocusRing::color(palette), FocusRing::kWidth));
        painter.drawRoundedRect(outer, radius, radius);
        if (outside_) {
            return;  // on the page, with a pixel of the page between it and the control
        }
        // A line of the field's colour inside, for controls filled with a colour near the highlight.
        const qreal inset = FocusRing::kWidth / 2.0 + 0.5;
        QColor inner = palette.color(QPalette::Active, QPalette::Base);
        if (inner.alpha() < 255) {
            inner = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
        }
        painter.setPen(QPen(inner, 1));
        painter.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset),
                                std::max<qreal>(0, radius - inset), std::max<qreal>(0, radius - inset));
    }

private:
    // The ring's width and a pixel of gap.
    static constexpr int kOutside = FocusRing::kWidth + 1;

    QPointer<QWidget> target_;
    bool outside_ = false;
};

bool takesRing(const QWidget* widget) {
    if (widget == nullptr || widget->isWindow() || widget->property(FocusRing::kOwnRingProperty).toBool()) {
        return false;
    }
    const QWidget* window = widget->window();
    // Menus and popups mark their current entry themselves.
    if ((window->windowType() & Qt::Popup) == Qt::Popup || window->windowType() == Qt::ToolTip) {
        return false;
    }
    return true;
}

}  // namespace

QColor FocusRing::color(const QPalette& palette) {
    // A see-through colour (a field drawn on its card) says nothing of what the ring stands on;
    // with none left, the application's colours do.
    std::vector<QColor> grounds;
    for (const QPalette& source : {palette, QGuiApplication::palette()}) {
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
            if (const QColor ground = source.color(QPalette::Active, role); ground.alpha() == 255) {
                grounds.push_back(ground);
            }
        }
        if (!grounds.empty()) {
            break;
        }
    }
    if (grounds.empty()) {
        grounds.emplace_back(Qt::white);
    }
    const QColor away = luminance(grounds.front()) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    // The highlight is moved towards black on a light page and towards white on a dark one until
    // it stands out from the page, the buttons and the fields it is drawn on. Styles shade buttons
    // a little off their palette colour, so it aims above the 3:1 a focus mark needs.
    QColor ring = highlight;
    for (int step = 1; step <= 10; ++step) {
        if (std::all_of(grounds.begin(), grounds.end(),
                        [&](const QColor& ground) { return contrast(ring, ground) >= 4.5; })) {
            break;
        }
        const qreal share = step / 10.0;
        ring = QColor::fromRgbF(highlight.redF() + (away.redF() - highlight.redF()) * share,
                                highlight.greenF() + (away.greenF() - highlight.greenF()) * share,
                                highlight.blueF() + (away.blueF() - highlight.blueF()) * share);
    }
    return ring;
}

FocusRing::FocusRing(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

FocusRing::~FocusRing() {
    delete overlay_.data();
}

QWidget* FocusRing::target() const {
    return target_.data();
}

void FocusRing::follow(QWidget* widget) {
    target_ = widget;
    if (widget == nullptr) {
        if (overlay_ != nullptr) {
            overlay_->hide();
        }
        return;
    }
    QWidget* window = widget->window();
    if (overlay_ == nullptr || overlay_->parentWidget() != window) {
        delete overlay_.data();
        overlay_ = new RingOverlay(window);
    }
    static_cast<RingOverlay*>(overlay_.data())->setTarget(widget);
    place();
}

void FocusRing::place() {
    if (target_ == nullptr || overlay_ == nullptr) {
        return;
    }
    if (!target_->isVisible() || target_->window() != overlay_->parentWidget()) {
        overlay_->hide();
        return;
    }
    static_cast<RingOverlay*>(overlay_.data())->place();
    overlay_->raise();
    overlay_->show();
    overlay_->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            // The style and the native window hear of the change too; the widget is what counts.
            // Told by address, with no call on the object: focus also reaches the web views'
            // scene items, whose classes carry no type information for the sanitizer's checks.
            QWidget* widget = QApplication::focusWidget();
            if (widget == nullptr || static_cast<QObject*>(widget) != watched) {
                break;
            }
            switch (static_cast<QFocusEvent*>(event)->reason()) {
                case Qt::TabFocusReason:
                case Qt::BacktabFocusReason:
                case Qt::ShortcutFocusReason:
                    follow(takesRing(widget) ? widget : nullptr);
                    break;
                case Qt::ActiveWindowFocusReason:
                case Qt::PopupFocusReason:
                case Qt::OtherFocusReason:
                    // The focus coming back after another window or a menu, or passed on by the
                    // program while the keyboard is in use (a form that opens at its first field),
                    // keeps the ring; after the mouse there is none to keep.
                    follow(target_ != nullptr && target_->window() == widget->window() && takesRing(widget)
                               ? widget
                               : nullptr);
                    break;
                default:
                    follow(nullptr);  // the mouse
                    break;
            }
            break;
        }
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            // The control, or what holds it (a scrolled page), moved.
            if (target_ != nullptr && watched->isWidgetType() && watched != overlay_ &&
                (watched == target_ || static_cast<QWidget*>(watched)->isAncestorOf(target_))) {
                if (target_->window() != overlay_->parentWidget()) {
                    follow(target_->hasFocus() && takesRing(target_) ? target_.data() : nullptr);
                } else {
                    place();
                }
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
