#include "foundation/controls/focus_hand_back.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

namespace brimvale {
namespace {

// How long a scrolling area made anew may take to grow back to the length it was scrolled in.
constexpr int kScrollPatienceMs = 2000;
// How long a control turned off while its window was hidden may take to be usable again.
constexpr int kRetryMs = 50;
constexpr int kRetries = 40;

bool takesKeyboard(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// Scrolls `area` to `value`, now or, for an area whose content is still being laid out, as soon
// as it is long enough.
void scrollBack(QAbstractScrollArea* area, int value) {
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(value);
    if (bar->value() == value) {
        return;
    }
    auto* waiting = new QObject(bar);
    QObject::connect(bar, &QScrollBar::rangeChanged, waiting, [bar, value, waiting](int, int maximum) {
        if (maximum >= value) {
            bar->setValue(value);
            waiting->deleteLater();
        }
    });
    QTimer::singleShot(kScrollPatienceMs, waiting, [waiting] { waiting->deleteLater(); });
}

std::vector<QAbstractScrollArea*> scrollingAround(const QWidget* widget) {
    std::vector<QAbstractScrollArea*> areas;
    for (QWidget* up = widget->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            areas.push_back(area);
        }
    }
    return areas;
}

}  // namespace

QWidget* firstControlIn(QWidget* area, const QWidget* leaving) {
    if (area == nullptr) {
        return nullptr;
    }
    QWidget* scrolling = nullptr;
    QWidget* stop = area->nextInFocusChain();
    for (int step = 0; stop != nullptr && stop != area && step < 10'000;
         ++step, stop = stop->nextInFocusChain()) {
        if (area->isAncestorOf(stop) && takesKeyboard(stop) && stop->focusProxy() == nullptr &&
            (leaving == nullptr || (stop != leaving && !leaving->isAncestorOf(stop)))) {
            if (qobject_cast<QScrollArea*>(stop) != nullptr) {
                scrolling = scrolling != nullptr ? scrolling : stop;
                continue;
            }
            return stop;
        }
    }
    return scrolling;
}

FocusHandBack::FocusHandBack(QWidget* area) {
    if (area == nullptr) {
        return;
    }
    window_ = area->window();
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != window_) {
        focused = window_->focusWidget();
    }
    if (focused == nullptr || (focused != area && !area->isAncestorOf(focused))) {
        return;
    }
    focused_ = focused;
    name_ = focused->objectName();
    if (focused == area) {
        ancestors_.emplace_back(area);
    } else {
        for (QWidget* up = focused->parentWidget(); up != nullptr; up = up->parentWidget()) {
            ancestors_.emplace_back(up);
            if (up == area) {
                break;
            }
        }
    }
    for (QAbstractScrollArea* scrolling : scrollingAround(focused)) {
        scrolled_.push_back({scrolling, scrolling->verticalScrollBar()->value()});
        if (scrolling == area) {
            break;
        }
    }
}

QWidget* FocusHandBack::holder(QWidget* replacement) const {
    for (const QPointer<QWidget>& up : ancestors_) {
        if (up != nullptr && up->isVisible()) {
            return up;
        }
    }
    return replacement;
}

bool FocusHandBack::lost() const {
    if (!holds() || window_ == nullptr) {
        return false;
    }
    QWidget* now = window_->focusWidget();
    if (now == nullptr || !now->isVisible()) {
        return true;
    }
    if (now == focused_ || takesKeyboard(focused_)) {
        return false;  // still there, or the program moved it on purpose
    }
    QWidget* around = holder(nullptr);
    return around == nullptr || (now != around && !around->isAncestorOf(now));
}

QWidget* FocusHandBack::handBack(QWidget* replacement) const {
    if (!holds() || window_ == nullptr) {
        return nullptr;
    }
    QWidget* target = takesKeyboard(focused_) && focused_->window() == window_ ? focused_.data() : nullptr;
    if (target == nullptr) {
        QWidget* around = holder(replacement);
        if (around == nullptr) {
            return nullptr;
        }
        target = inPart(around);
    }
    return giveTo(target);
}

QWidget* FocusHandBack::handOver(QWidget* replacement) const {
    if (!holds() || window_ == nullptr || replacement == nullptr) {
        return nullptr;
    }
    return giveTo(inPart(replacement));
}

QWidget* FocusHandBack::inPart(QWidget* part) const {
    if (!name_.isEmpty()) {
        for (QWidget* named : part->findChildren<QWidget*>(name_)) {
            if (takesKeyboard(named)) {
                return named;
            }
        }
    }
    return firstControlIn(part);
}

QWidget* FocusHandBack::giveTo(QWidget* target) const {
    if (target == nullptr) {
        return nullptr;
    }
    // Each scrolling area around the control goes back where it was; one made anew in its place
    // (the same depth around the new control) where it was.
    const std::vector<QAbstractScrollArea*> now = scrollingAround(target);
    for (std::size_t at = 0; at < scrolled_.size(); ++at) {
        QAbstractScrollArea* area = scrolled_[at].area;
        if ((area == nullptr || !area->isVisible()) && at < now.size()) {
            area = now[at];
        }
        if (area != nullptr && area->isVisible()) {
            scrollBack(area, scrolled_[at].value);
        }
    }
    if (QApplication::focusWidget() != target) {
        target->setFocus(Qt::OtherFocusReason);
    }
    return target;
}

void replaceKeepingKeyboard(QWidget* old, QWidget* replacement) {
    QWidget* parent = old->parentWidget();
    const FocusHandBack place(old);
    // Found in the parent's layout or one nested in it.
    QLayoutItem* replaced = parent != nullptr && parent->layout() != nullptr
                                ? parent->layout()->replaceWidget(old, replacement)
                                : nullptr;
    if (replaced != nullptr) {
        delete replaced;
    } else {
        replacement->setParent(parent);
    }
    if (parent != nullptr && parent->isVisible()) {
        replacement->show();
    }
    if (place.holds() && place.handOver(replacement) == nullptr && parent != nullptr) {
        // Nothing in the new part takes the keyboard: the first control around it that does.
        if (QWidget* around = firstControlIn(parent, old)) {
            around->setFocus(Qt::OtherFocusReason);
        }
    }
    old->hide();
    old->deleteLater();
}

WindowFocusHandBack::WindowFocusHandBack(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    // Where the keyboard last was in each window. A control turned off while it has the keyboard
    // (a card while its capture runs) keeps that place: Qt passes the keyboard on from it to the
    // next control, and on again as that one turns off, until nothing in the window has it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == nullptr || (old != nullptr && old->window() == now->window() && !old->isEnabled())) {
            return;
        }
        QWidget* window = now->window();
        FocusHandBack place(window);
        if (place.holds()) {
            connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
            last_.insert_or_assign(window, std::move(place));
        }
    });
}

void WindowFocusHandBack::forget(QObject* window) {
    open_.erase(window);
    last_.erase(window);
    hidden_.erase(window);
}

void WindowFocusHandBack::giveBackWhenUsable(const FocusHandBack& place, int triesLeft) {
    QWidget* control = place.focused();
    if (control != nullptr && control->isVisible() && !control->isEnabled() && triesLeft > 0) {
        // Still turned off while the work that hid the window ends.
        QTimer::singleShot(kRetryMs, this,
                           [this, place, triesLeft] { giveBackWhenUsable(place, triesLeft - 1); });
        return;
    }
    if (QApplication::focusWidget() != control) {
        place.handBack();
    }
}

bool WindowFocusHandBack::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) ||
        !watched->isWidgetType()) {
        return QObject::eventFilter(watched, event);
    }
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || (window->windowType() & Qt::Popup) == Qt::Popup ||
        window->windowType() == Qt::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    auto* dialog = qobject_cast<QDialog*>(window);
    // Shown and hidden by the program; the window system's own (a minimised window) do not count.
    if (dialog != nullptr && type == QEvent::Show && !event->spontaneous()) {
        QWidget* over = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
        if (over == nullptr && QApplication::activeWindow() != dialog) {
            over = QApplication::activeWindow();
        }
        FocusHandBack place(over);
        if (place.holds() && !open_.contains(dialog)) {
            connect(dialog, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
            open_.emplace(dialog, std::move(place));
        }
    } else if (dialog != nullptr && type == QEvent::Hide && !event->spontaneous()) {
        if (const auto found = open_.find(dialog); found != open_.end()) {
            const FocusHandBack place = found->second;
            open_.erase(found);
            // After what the dialog's answer set off has run (a page made anew, a control turned off).
            QTimer::singleShot(0, this, [place] {
                if (place.lost()) {
                    place.handBack();
                }
            });
        }
    } else if (dialog == nullptr && type == QEvent::Hide && !event->spontaneous()) {
        hidden_.insert(window);
        connect(window, &QObject::destroyed, this, &WindowFocusHandBack::forget, Qt::UniqueConnection);
    } else if (dialog == nullptr && type == QEvent::WindowActivate && hidden_.erase(window) > 0) {
        // Read before Qt gives the activated window its focus, and given back after it.
        if (const auto found = last_.find(window); found != last_.end()) {
            const FocusHandBack place = found->second;
            QTimer::singleShot(0, this, [this, place] { giveBackWhenUsable(place, kRetries); });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
