/*
 * Keeps at most one tracked window per key, builds it on demand and brings it forward. open()
 * turns its arguments into a key, reuses or creates the window through a factory registered
 * beforehand with setFactory(), and records it in lastActive_. The focus handler updates that same
 * field, and activate() reads it to choose what to raise.
 */
#include "app/application/scene_windows.h"

#include <QApplication>

namespace brimvale {

SceneWindows::SceneWindows(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Null means no widget has focus, as when the user switches to another application; the
        // previous choice is then kept.
        if (now != nullptr) {
            QWidget* top = now->window();
            // Top-level widgets not in windows_, such as a separate dialog, leave lastActive_
            // unchanged.
            for (const auto& window : std::as_const(windows_)) {
                if (window == top) {
                    lastActive_ = top;
                }
            }
        }
    });
}

SceneWindows::~SceneWindows() {
    for (const auto& window : std::as_const(windows_)) {
        delete window.data();
    }
}

void SceneWindows::setFactory(const QString& identifier, Factory factory) {
    factories_.insert(identifier, std::move(factory));
}

// Values "a" and "b" give two keys for kRemoteApp, but share one key, and so one window, for any
// other identifier.
QString SceneWindows::keyOf(const QString& identifier, const std::optional<QString>& value) {
    if (identifier == kRemoteApp) {
        return identifier + QLatin1Char('\n') + value.value_or(QString());
    }
    return identifier;
}

QWidget* SceneWindows::window(const QString& identifier, const std::optional<QString>& value) const {
    return windows_.value(keyOf(identifier, value)).data();
}

bool SceneWindows::isOpen(const QString& identifier, const std::optional<QString>& value) const {
    const QWidget* found = window(identifier, value);
    return found != nullptr && found->isVisible();
}

QWidget* SceneWindows::open(const QString& identifier, const std::optional<QString>& value) {
    if (identifier == kRemoteApp && (!value.has_value() || value->isEmpty())) {
        return nullptr;
    }
    const QString key = keyOf(identifier, value);
    QPointer<QWidget> existing = windows_.value(key);
    // Also true when the key is present but its widget has been destroyed; the insert below then
    // replaces the stale entry.
    if (existing == nullptr) {
        const auto factory = factories_.find(identifier);
        if (factory == factories_.end()) {
            return nullptr;
        }
        existing = (*factory)(identifier == kRemoteApp ? *value : QString());
        if (existing == nullptr) {
            return nullptr;
        }
        windows_.insert(key, existing);
        // A closed remote-app window is gone: its stream may never come back under this value.
        if (identifier == kRemoteApp) {
            existing->setAttribute(Qt::WA_DeleteOnClose);
            connect(existing, &QObject::destroyed, this, [this, key] { windows_.remove(key); });
        }
    }
    existing->show();
    // show() alone leaves a minimized window minimized.
    if (existing->isMinimized()) {
        existing->showNormal();
    }
    existing->raise();
    existing->activateWindow();
    lastActive_ = existing;
    Q_EMIT windowOpened(identifier, value.value_or(QString()));
    return existing;
}

void SceneWindows::activate() {
    QWidget* target = lastActive_;
    if (target == nullptr || !target->isVisible()) {
        target = nullptr;
        // Falls back to the first visible window in container order; if none is visible, nothing
        // happens.
        for (const auto& window : std::as_const(windows_)) {
            if (window != nullptr && window->isVisible()) {
                target = window;
                break;
            }
        }
    }
    if (target != nullptr) {
        target->raise();
        target->activateWindow();
    }
}

}  // namespace brimvale
