#include "foundation/keyboard/focus_hand_back.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace brimvale {

namespace {

// How long a scrolling area made anew may take to grow back to the length it was scrolled in.
constexpr int kScrollPatienceMs = 2000;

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
    if (now == nullptr || !now->isVisible() || !now->isEnabled()) {
        return true;
    }
    if (now == focused_ || (!name_.isEmpty() && now->objectName() == name_)) {
        return false;  // on it, or on the control made anew in its place
    }
    if (takesKeyboard(focused_)) {
        // The program may have moved it on purpose, within the part that bounds it (a dialog's
        // answer opening what it asked for); out of that part while it still shows, it went where
        // Qt puts it when it has nowhere else, the window's first control.
        QWidget* bound = nullptr;
        for (const QPointer<QWidget>& up : ancestors_) {
            if (up != nullptr && up->property(kKeyboardStaysWithin).toBool()) {
                bound = up;
                break;
            }
        }
        return bound != nullptr && bound->isVisible() && !bound->isAncestorOf(now);
    }
    QWidget* around = holder(nullptr);
    return around == nullptr || (now != around && !around->isAncestorOf(now));
}

QWidget* FocusHandBack::handBack(QWidget* replacement) const {
    return giveTo(nearest(replacement));
}

QWidget* FocusHandBack::nearest(QWidget* replacement) const {
    if (!holds() || window_ == nullptr) {
        return nullptr;
    }
    if (takesKeyboard(focused_) && focused_->window() == window_) {
        return focused_.data();
    }
    for (const QPointer<QWidget>& up : ancestors_) {
        if (up == nullptr) {
            continue;
        }
        if (up->isVisible()) {
            if (QWidget* found = inPart(up)) {
                return found;
            }
        }
        if (up->property(kKeyboardStaysWithin).toBool()) {
            break;
        }
    }
    return replacement != nullptr ? inPart(replacement) : nullptr;
}

QWidget* FocusHandBack::handOver(QWidget* replacement) const {
    if (!holds() || window_ == nullptr || replacement == nullptr) {
        return nullptr;
    }
    // Made anew off for now (its page busy) while another window has the keyboard (a remote
    // session's window as the session starts): the window's keyboard waits nowhere for it, and its
    // activation gives it to that control or the one near it then. Given to its neighbour now,
    // the window came back with the keyboard there (Disconnect, where the next Space ended the
    // connection).
    if (window_ != QApplication::activeWindow()) {
        if (QWidget* named = offInPart(replacement)) {
            if (focused_ != nullptr) {
                focused_->clearFocus();
            }
            return named;
        }
    }
    return giveTo(inPart(replacement));
}

QWidget* FocusHandBack::offInPart(QWidget* part) const {
    if (name_.isEmpty() || part == nullptr) {
        return nullptr;
    }
    for (QWidget* named : part->findChildren<QWidget*>(name_)) {
        if (named != focused_ && !named->isEnabled() && !named->isHidden()) {
            return named;
        }
    }
    return nullptr;
}

QWidget* FocusHandBack::madeAnewOff() const {
    if (!holds() || window_ == nullptr || takesKeyboard(focused_)) {
        return nullptr;
    }
    for (const QPointer<QWidget>& up : ancestors_) {
        if (up != nullptr && up->isVisible()) {
            return offInPart(up);
        }
    }
    return nullptr;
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
        // One that no longer holds the control (gone, or about to go beside its new part): the one
        // around the control now.
        if ((area == nullptr || !area->isVisible() || !area->isAncestorOf(target)) && at < now.size()) {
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

}  // namespace brimvale
