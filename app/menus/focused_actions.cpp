#include "app/menus/focused_actions.h"

#include <QApplication>

#include <algorithm>

namespace brimvale {

FocusedActions& FocusedActions::shared() {
    static auto* const instance = new FocusedActions;
    return *instance;
}

FocusedActions::FocusedActions(QObject* parent)
    : QObject(parent), keyWindowSource_([] { return QApplication::activeWindow(); }) {
    if (qApp != nullptr) {
        connect(qApp, &QApplication::focusChanged, this, &FocusedActions::changed);
    }
}

void FocusedActions::publish(QWidget* widget, const QString& key, std::function<void()> action) {
    QWidget* window = widget->window();
    withdraw(window, key);
    published_.push_back({window, key, std::move(action)});
    connect(window, &QObject::destroyed, this, &FocusedActions::changed, Qt::UniqueConnection);
    Q_EMIT changed();
}

void FocusedActions::withdraw(QWidget* widget, const QString& key) {
    QWidget* window = widget->window();
    const auto before = published_.size();
    std::erase_if(published_, [&](const Published& p) {
        return p.window.isNull() || (p.window == window && p.key == key);
    });
    if (published_.size() != before) {
        Q_EMIT changed();
    }
}

std::function<void()> FocusedActions::action(const QString& key) const {
    QWidget* window = keyWindow();
    if (window == nullptr) {
        return {};
    }
    window = window->window();
    for (const auto& p : published_) {
        if (!p.window.isNull() && p.window == window && p.key == key) {
            return p.action;
        }
    }
    return {};
}

void FocusedActions::setKeyWindowSource(std::function<QWidget*()> source) {
    keyWindowSource_ = std::move(source);
    Q_EMIT changed();
}

QWidget* FocusedActions::keyWindow() const {
    return keyWindowSource_ ? keyWindowSource_() : nullptr;
}

}  // namespace brimvale
