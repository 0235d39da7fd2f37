#include "foundation/keyboard/scroll_area_tab_stops.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace brimvale {
namespace {

// The stop the area was made with, kept while this takes it away.
constexpr char kOwnPolicy[] = "brimvale.scrollAreaOwnFocusPolicy";

bool reachedByTab(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->focusProxy() == nullptr;
}

bool holdsControls(const QScrollArea* area) {
    const QWidget* content = area->widget();
    if (content == nullptr) {
        return false;
    }
    if (reachedByTab(content) && qobject_cast<const QScrollArea*>(content) == nullptr) {
        return true;
    }
    const auto inside = content->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [](const QWidget* widget) {
        return qobject_cast<const QScrollArea*>(widget) == nullptr && reachedByTab(widget);
    });
}

bool scrolls(const QScrollArea* area) {
    return area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0;
}

void setStop(QScrollArea* area) {
    const QVariant own = area->property(kOwnPolicy);
    const auto policy = own.isValid() ? static_cast<Qt::FocusPolicy>(own.toInt()) : area->focusPolicy();
    if ((policy & Qt::TabFocus) != Qt::TabFocus) {
        return;  // the program's own choice
    }
    if (holdsControls(area) || !scrolls(area)) {
        if (!own.isValid()) {
            area->setProperty(kOwnPolicy, static_cast<int>(policy));
        }
        // Nor does a click on its empty room take the keyboard to the whole area.
        area->setFocusPolicy(Qt::NoFocus);
    } else if (area->focusPolicy() != policy) {
        area->setFocusPolicy(policy);
    }
}

}  // namespace

ScrollAreaTabStops::ScrollAreaTabStops(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::scrollAreaTabStops, this);
}

void ScrollAreaTabStops::refresh(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (area->isVisible()) {
            setStop(area);
        }
    }
}

bool ScrollAreaTabStops::eventFilter(QObject* watched, QEvent* event) {
    // Told by address, with no call on the object: events also reach the web views' scene items,
    // whose classes carry no type information for the sanitizer's checks.
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Seen first by the focused control, before Qt moves the keyboard on.
            const int key = static_cast<QKeyEvent*>(event)->key();
            QWidget* focused = QApplication::focusWidget();
            if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
                KeyboardRules::focusedWidgetReached(watched) != nullptr) {
                refresh(focused->window());
            }
            // With nothing focused (after a click on a sidebar entry) the window has the key: the
            // stops it moves among are as they are now, or Shift+Tab lands on an area that no
            // longer scrolls.
            if (QWidget* window = QApplication::activeWindow();
                (key == Qt::Key_Tab || key == Qt::Key_Backtab) && focused == nullptr && window != nullptr &&
                static_cast<QObject*>(window) == watched) {
                refresh(window);
            }
            break;
        }
        case QEvent::WindowActivate:
            // Before Qt gives an opening window's keyboard to its first stop.
            if (QWidget* window = QApplication::activeWindow();
                window != nullptr && static_cast<QObject*>(window) == watched) {
                refresh(window);
            }
            break;
        case QEvent::Show:
            // Once for all that showed in this turn of the event loop: a page shows hundreds.
            if (!refreshQueued_) {
                refreshQueued_ = true;
                QTimer::singleShot(0, this, [this] {
                    refreshQueued_ = false;
                    for (QWidget* window : QApplication::topLevelWidgets()) {
                        if (window->isVisible()) {
                            refresh(window);
                        }
                    }
                });
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
