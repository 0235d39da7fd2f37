#include "foundation/keyboard/focus_ring.h"

#include "foundation/keyboard/keyboard_rules.h"

#include "foundation/controls/tolm_button_style.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <optional>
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

// The colour a ring stands out in from every colour of `grounds`: the highlight, moved towards
// black or towards white (whichever needs less) until it reads 4.5:1 against each; where no shade
// does that against all of them (a dark accent button on a light page), the shade that reads best
// against the weakest. 3:1 is what a focus mark needs; styles shade a little, so it aims higher.
QColor standingOut(const QColor& highlight, const std::vector<QColor>& grounds) {
    if (grounds.empty()) {
        return highlight;
    }
    const auto weakest = [&grounds](const QColor& ring) {
        double least = 21;
        for (const QColor& ground : grounds) {
            least = std::min(least, contrast(ring, ground));
        }
        return least;
    };
    const auto shade = [&highlight](const QColor& away, qreal share) {
        return QColor::fromRgbF(highlight.redF() + (away.redF() - highlight.redF()) * share,
                                highlight.greenF() + (away.greenF() - highlight.greenF()) * share,
                                highlight.blueF() + (away.blueF() - highlight.blueF()) * share);
    };
    QColor best = highlight;
    double bestContrast = weakest(highlight);
    for (int step = 0; step <= 10 && bestContrast < 4.5; ++step) {
        for (const QColor& away : {QColor(Qt::black), QColor(Qt::white)}) {
            const QColor ring = shade(away, step / 10.0);
            const double reads = weakest(ring);
            if (reads >= 4.5 || reads > bestContrast + 0.01) {
                best = ring;
                bestContrast = reads;
            }
            if (bestContrast >= 4.5) {
                break;
            }
        }
    }
    return best;
}

// The colours `holder` draws at `points` (its own coordinates, those outside it left out), each
// colour once.
std::vector<QColor> coloursAt(QWidget* holder, const std::vector<QPoint>& points) {
    std::vector<QColor> found;
    if (holder == nullptr || points.empty()) {
        return found;
    }
    QRect area;
    for (const QPoint& point : points) {
        if (holder->rect().contains(point)) {
            area |= QRect(point, QSize(1, 1));
        }
    }
    if (area.isEmpty()) {
        return found;
    }
    const QImage drawn = holder->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = drawn.devicePixelRatio();
    for (const QPoint& point : points) {
        if (!area.contains(point)) {
            continue;
        }
        const QPoint at = ((point - area.topLeft()) * scale);
        if (at.x() >= drawn.width() || at.y() >= drawn.height()) {
            continue;
        }
        const QColor colour = QColor::fromRgb(drawn.pixel(at));
        if (std::none_of(found.begin(), found.end(),
                         [&](const QColor& c) { return c.rgb() == colour.rgb(); })) {
            found.push_back(colour);
        }
    }
    return found;
}

// Points `distance` outside (negative: inside) the edges of `box`, a few along each side.
std::vector<QPoint> aroundEdges(const QRect& box, int distance) {
    std::vector<QPoint> points;
    for (const double along : {0.25, 0.5, 0.75}) {
        const int x = box.left() + static_cast<int>(box.width() * along);
        const int y = box.top() + static_cast<int>(box.height() * along);
        points.emplace_back(x, box.top() - distance);
        points.emplace_back(x, box.bottom() + distance);
        points.emplace_back(box.left() - distance, y);
        points.emplace_back(box.right() + distance, y);
    }
    return points;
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

    void setTarget(QWidget* target) {
        target_ = target;
        colour_.reset();
    }

    // Around the control when its parent shows the room, else just inside its edge.
    void place() {
        const QRect control(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size());
        const QRect around = control.adjusted(-kOutside, -kOutside, kOutside, kOutside);
        QWidget* holder = target_->parentWidget();
        const bool outside =
            holder != nullptr && holder != parentWidget() &&
            shownPart(holder).translated(holder->mapTo(parentWidget(), QPoint(0, 0))).contains(around);
        if (outside != outside_) {
            colour_.reset();
        }
        outside_ = outside;
        setGeometry(outside_ ? around : control);
        if (!colour_) {
            colour_ = ringColour();
        }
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
        painter.setPen(QPen(colour_.value_or(FocusRing::color(palette)), FocusRing::kWidth));
        painter.drawRoundedRect(outer, radius, radius);
        if (outside_) {
            return;  // on the page, with a pixel of the page between it and the control
        }
        // A line of the field's colour inside, for controls filled with a colour near the highlight.
        const qreal inset = FocusRing::kWidth / 2.0 + 0.5;
        painter.setPen(QPen(innerLine(palette), 1));
        painter.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset),
                                std::max<qreal>(0, radius - inset), std::max<qreal>(0, radius - inset));
    }

private:
    // The ring's width and a pixel of gap.
    static constexpr int kOutside = FocusRing::kWidth + 1;

    static QColor innerLine(const QPalette& palette) {
        const QColor inner = palette.color(QPalette::Active, QPalette::Base);
        return inner.alpha() < 255 ? QGuiApplication::palette().color(QPalette::Active, QPalette::Base)
                                   : inner;
    }

    // What the ring is seen against, as drawn: outside the control, the page under its band and
    // the control's own face beside it (a style sheet's fill, which the palette does not tell);
    // inside, the control's edge under the band.
    QColor ringColour() const {
        const QPalette& palette = target_->palette();
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        QWidget* holder = target_->parentWidget();
        const QRect control(target_->pos(), target_->size());
        std::vector<QColor> grounds;
        if (outside_) {
            // The page under the band, and the control's face a little inside its edge.
            grounds = coloursAt(holder, aroundEdges(control, kOutside - FocusRing::kWidth / 2));
            for (const QColor& face : coloursAt(holder, aroundEdges(control, -(FocusRing::kWidth + 1)))) {
                grounds.push_back(face);
            }
        } else {
            // Inside the edge the ring has the line of the field colour within it and whatever
            // stands beside the control outside it.
            grounds.push_back(innerLine(palette));
            for (const QColor& beside : coloursAt(holder, aroundEdges(control, 1))) {
                grounds.push_back(beside);
            }
        }
        if (grounds.empty()) {
            return FocusRing::color(palette);
        }
        return standingOut(highlight, grounds);
    }

    QPointer<QWidget> target_;
    bool outside_ = false;
    std::optional<QColor> colour_;
};

// One pointer and one keyboard per application.
bool keyboardLast = true;

// Room left between a control brought into view and its scrolling area's edge.
constexpr int kScrollMargin = 16;

// The room Qt's own scrolling area keeps as Tab moves within it.
constexpr int kQtsScrollMargin = 50;

// Whether `widget` is the first control inside `content` that Tab stops on.
bool firstStopIn(const QWidget* content, const QWidget* widget) {
    for (QWidget* next = content->nextInFocusChain(); next != nullptr && next != content && content->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            return next == widget;
        }
    }
    return false;
}

// A control the keyboard reached inside scrolling areas (a page below its fold) is scrolled into
// view in each of them, innermost first. Qt does this only when Tab moves within one area, not when
// the keyboard comes into it from outside (Shift+Tab from the sidebar to a page's last control).
// The first control of an area takes it to its top when it shows there: scrolled only as far as
// the control, the page's title above it was left cut.
void bringIntoView(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(up);
        if (scroll != nullptr && scroll->widget() != nullptr && scroll->widget()->isAncestorOf(widget)) {
            const int bottom = widget->mapTo(scroll->widget(), QPoint()).y() + widget->height();
            if (bottom + kQtsScrollMargin <= scroll->viewport()->height() && firstStopIn(scroll->widget(), widget)) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->minimum());
            }
            scroll->ensureWidgetVisible(widget, kScrollMargin, kScrollMargin);
        }
    }
}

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
    KeyboardRules::join(KeyboardRules::Rule::focusRing, this);
    if (QCoreApplication::instance() != nullptr) {
        // After the focus-in events of the change, so these read the window it came from.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr) {
                lastFocusWindow_ = now->window();
            }
        });
    }
}

FocusRing::~FocusRing() {
    delete overlay_.data();
}

QWidget* FocusRing::target() const {
    return target_.data();
}

bool FocusRing::keyboardInUse() {
    return keyboardLast;
}

void FocusRing::keyboardMovedByCommand() {
    keyboardLast = true;
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->update();
    }
}

bool FocusRing::marksFocus(const QWidget& widget) {
    return widget.hasFocus() && keyboardLast;
}

void FocusRing::setKeyboardInUse(bool inUse) {
    if (inUse == keyboardLast) {
        return;
    }
    keyboardLast = inUse;
    if (!inUse) {
        // The desktop style marks the focused control while its window saw a Tab (Qt's
        // WA_KeyboardFocusChange), which a click on the focused control leaves set: a click takes
        // that mark away too.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        }
    }
    // A control that draws its own focus mark shows or drops it now.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->update();
    }
    if (!inUse) {
        leftWindow_ = nullptr;
        follow(nullptr);
    }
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
        case QEvent::KeyPress:
        // A key that is a shortcut (F6 between the sidebar and the page, an access key) never
        // arrives as a press; Qt asks the focused control about every key first.
        case QEvent::ShortcutOverride:
            if (event->spontaneous()) {
                setKeyboardInUse(true);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            if (event->spontaneous()) {
                setKeyboardInUse(false);
            }
            break;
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
                    if (keyboardLast) {
                        bringIntoView(widget);
                    }
                    follow(keyboardLast && takesRing(widget) ? widget : nullptr);
                    break;
                case Qt::ActiveWindowFocusReason:
                case Qt::PopupFocusReason:
                case Qt::OtherFocusReason: {
                    // The focus coming back after another window or a menu, or passed on by the
                    // program while the keyboard is in use (a form that opens at its first field,
                    // the nearest control when the focused one went), keeps the ring; after the
                    // mouse there is none to keep. A dialog the keyboard closed gives the ring
                    // back to the window it was opened over, whatever its own controls wore.
                    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                    const bool keeps =
                        (target_ != nullptr && target_->window() == widget->window()) ||
                        (keyboardLast && leftWindow_ != nullptr && leftWindow_ == widget->window()) ||
                        (keyboardLast && (reason == Qt::OtherFocusReason || reason == Qt::ActiveWindowFocusReason) &&
                         lastFocusWindow_ == widget->window());
                    if (target_ != nullptr && target_->window() != widget->window()) {
                        leftWindow_ = target_->window();
                    }
                    follow(keeps && takesRing(widget) ? widget : nullptr);
                    break;
                }
                default:
                    follow(nullptr);  // the mouse
                    break;
            }
            break;
        }
        case QEvent::WindowActivate:
            // A window activated again while the keyboard is in use, its keyboard held nowhere
            // for a moment (its control off while the dialog's answer works, a recording's
            // controls not shown yet): the keyboard is in that window now, and the control the
            // program then gives it to wears the ring, as after a dialog the keyboard closed.
            if (keyboardLast && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                lastFocusWindow_ = static_cast<QWidget*>(watched);
            }
            break;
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
