/*
 * Tracks one top-level window for a viewer. An invisible child widget finds the window it sits in
 * and hands it to the state, which watches that window through an event filter and turns its
 * events into the focus and close callbacks and the full-screen signal. Reports come on a bind, a
 * change of parent or a show. The widget holds the state by a QPointer, so either may be destroyed
 * first.
 */
#include "remote/client/screens/remote_window_state.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QWindowStateChangeEvent>

namespace brimvale {

namespace {
Q_LOGGING_CATEGORY(lcRemoteViewer, "brimvale.RemoteViewer")
}  // namespace

RemoteWindowState::RemoteWindowState(QObject* parent) : QObject(parent) {}

RemoteWindowState::~RemoteWindowState() { detach(); }

void RemoteWindowState::attach(QWidget* window) {
    // Repeated reports of the watched window end here, so they neither clear `closing_` nor raise
    // the count.
    if (window == nullptr || window_ == window) {
        return;
    }
    detach();
    window_ = window;
    ++attachCount_;
    qCInfo(lcRemoteViewer) << "Attached remote viewer window";
    closing_ = false;
    const bool full = window->isFullScreen();
    // The flag outlives a detach, so going from a full-screen window to a normal one emits false
    // once.
    if (full != fullScreen_) {
        fullScreen_ = full;
        Q_EMIT fullScreenChanged(full);
    }
    // Window tabbing and restoration have no counterpart on X11: nothing to turn off.
    window->installEventFilter(this);
}

void RemoteWindowState::detach() {
    if (window_) {
        qCInfo(lcRemoteViewer) << "Detached remote viewer window observer";
        window_->removeEventFilter(this);
    }
    window_ = nullptr;
}

void RemoteWindowState::beginPresentation() {
    closing_ = false;
    qCInfo(lcRemoteViewer) << "Remote viewer presentation began";
}

bool RemoteWindowState::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (onFocus) {
            onFocus();
        }
        break;
    case QEvent::Close:
        if (!closing_) {
            // Set before the handler runs, so a handler that closes the window again does not
            // re-enter itself.
            closing_ = true;
            if (onClose) {
                onClose();
            }
        }
        break;
    case QEvent::WindowStateChange: {
        const bool full = window_->isFullScreen();
        if (full != fullScreen_) {
            fullScreen_ = full;
            Q_EMIT fullScreenChanged(full);
        }
        break;
    }
    default:
        break;
    }
    // The events are only observed: the window still receives each of them.
    return false;
}

RemoteWindowAttachment::RemoteWindowAttachment(RemoteWindowState* state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
}

RemoteWindowAttachment::~RemoteWindowAttachment() {
    if (state_) {
        state_->detach();
    }
}

void RemoteWindowAttachment::bind(std::function<void(QWidget*)> onAttach, std::function<void()> onFocus,
                                    std::function<void()> onClose) {
    if (state_) {
        state_->onClose = std::move(onClose);
        state_->onFocus = std::move(onFocus);
    }
    // An empty handler becomes a no-op, because `report()` calls it without a check.
    onAttach_ = onAttach ? std::move(onAttach) : [](QWidget*) {};
    if (isWindowPlaced()) {
        report();
    }
}

bool RemoteWindowAttachment::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        if (isWindowPlaced()) {
            report();
        }
        break;
    case QEvent::Show:
        report();
        if (state_) {
            // Needed after the report: for a window already watched `attach()` returns early and
            // would leave `closing_` set from the last close.
            state_->beginPresentation();
        }
        break;
    default:
        break;
    }
    return handled;
}

bool RemoteWindowAttachment::isWindowPlaced() const {
    // A widget without a parent is its own window, not one that shows a viewer.
    return parentWidget() != nullptr;
}

void RemoteWindowAttachment::report() {
    if (!state_ || !isWindowPlaced()) {
        return;
    }
    QWidget* top = window();
    // The state goes first, so the handler already finds this window in it.
    state_->attach(top);
    onAttach_(top);
}

}  // namespace brimvale
