/*
 * Follows the top-level window around the widget and passes its titles to one callback. Parent and
 * show events lead to follow(), which subscribes and queues the current title; deliver() then
 * decides what reaches the callback.
 */
#include "app/shell/tolm_window_title.h"

#include <QEvent>

namespace brimvale {

TolmWindowTitle::TolmWindowTitle(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    if (parent != nullptr) {
        // The base constructor runs before this class's event() override can act, so a parent
        // given here is followed directly.
        follow(window());
    }
}

void TolmWindowTitle::setTitleChanged(std::function<void(const QString&)> titleChanged) {
    titleChanged_ = std::move(titleChanged);
}

bool TolmWindowTitle::event(QEvent* event) {
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // A parentless widget is its own window, so null means nothing to follow.
        follow(parentWidget() != nullptr ? window() : nullptr);
    }
    return result;
}

void TolmWindowTitle::follow(QWidget* window) {
    if (window == window_ && (window == nullptr || observation_)) {
        return;
    }
    QObject::disconnect(observation_);
    window_ = window;
    // Lets a new window's title through even if it equals the old window's last one.
    hasLastTitle_ = false;
    if (window == nullptr) {
        return;
    }
    observation_ = connect(
        window, &QWidget::windowTitleChanged, this, [this](const QString& title) { deliver(title); },
        Qt::QueuedConnection);
    // The title of this moment arrives at once, through the loop like every later one.
    QMetaObject::invokeMethod(
        this,
        [this, watched = QPointer<QWidget>(window), title = window->windowTitle()] {
            if (watched && watched == window_) {
                deliver(title);
            }
        },
        Qt::QueuedConnection);
}

void TolmWindowTitle::deliver(const QString& title) {
    if (hasLastTitle_ && title == lastTitle_) {
        return;
    }
    // Empty titles are remembered too, so "Tasks", "", "Tasks" reports "Tasks" twice.
    lastTitle_ = title;
    hasLastTitle_ = true;
    if (!title.isEmpty()) {
        titleChanged_(title);
    }
}

}  // namespace brimvale
