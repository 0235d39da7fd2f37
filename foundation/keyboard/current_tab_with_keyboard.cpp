#include "foundation/keyboard/current_tab_with_keyboard.h"

#include "foundation/keyboard/keyboard_rules.h"
#include "foundation/keyboard/unannounced_focus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTabBar>

namespace brimvale {
namespace {

// One tab of a bar, as assistive tools read it; the bar's interface owns it.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    bool isValid() const override { return bar_ != nullptr && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ != nullptr ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        switch (kind) {
            case QAccessible::Name:
                // A name of the tab's own where its text alone is ambiguous ("Response headers"
                // beside the request's "Headers"); the mnemonic's marker is no part of the name.
                if (const QString own = bar_->accessibleTabName(index_); !own.isEmpty()) {
                    return own;
                }
                return QString(bar_->tabText(index_)).remove(QLatin1Char('&'));
            case QAccessible::Description:
                return bar_->tabToolTip(index_);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect tab = bar_->tabRect(index_);
        return QRect(bar_->mapToGlobal(tab.topLeft()), tab.size());
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = bar_->focusPolicy() != Qt::NoFocus;
        state.selected = bar_->currentIndex() == index_;
        // Where the keyboard is only while the bar has it.
        state.focused = state.selected && bar_->hasFocus();
        state.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        state.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        state.offscreen = !bar_->rect().intersects(bar_->tabRect(index_));
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid() && bar_->isTabEnabled(index_)) {
            bar_->setCurrentIndex(index_);
        }
    }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// A tab bar: its tabs, then the widgets it holds (the scroll arrows, a tab's close button).
class TabBarAccessible : public QAccessibleWidget {
public:
    explicit TabBarAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}

    ~TabBarAccessible() override {
        for (const QAccessible::Id id : std::as_const(tabs_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    // A bar with no name of its own is named after its current tab, as Qt names it.
    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !own.isEmpty() || bar()->currentIndex() < 0) {
            return own;
        }
        return child(bar()->currentIndex())->text(QAccessible::Name);
    }

    int childCount() const override { return bar()->count() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        if (index < 0) {
            return nullptr;
        }
        if (index >= bar()->count()) {
            return QAccessibleWidget::child(index - bar()->count());
        }
        if (const auto kept = tabs_.constFind(index); kept != tabs_.constEnd()) {
            return QAccessible::accessibleInterface(*kept);
        }
        auto* tab = new TabAccessible(bar(), index);
        tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto kept = tabs_.constBegin(); kept != tabs_.constEnd(); ++kept) {
            if (QAccessible::accessibleInterface(kept.value()) == child) {
                return kept.key() < bar()->count() ? kept.key() : -1;
            }
        }
        const int widget = QAccessibleWidget::indexOfChild(child);
        return widget >= 0 ? bar()->count() + widget : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        if (QAccessibleInterface* held = QAccessibleWidget::childAt(x, y)) {
            return held;
        }
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        return bar()->hasFocus() && bar()->currentIndex() >= 0 ? child(bar()->currentIndex()) : nullptr;
    }

private:
    // The tabs read so far, by index; one past the bar's count reads as invalid.
    mutable QHash<int, QAccessible::Id> tabs_;
};

QAccessibleInterface* tabBarAccessible(const QString& className, QObject* object) {
    // Told by the class Qt names, with no call on the object: Qt asks about every object it reads,
    // web views' scene items among them, whose classes carry no type information.
    if (className != QLatin1String("QTabBar") || object == nullptr) {
        return nullptr;
    }
    return new TabBarAccessible(static_cast<QTabBar*>(object));
}

}  // namespace

CurrentTabWithKeyboard::CurrentTabWithKeyboard(QObject* parent) : QObject(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(tabBarAccessible);
        return true;
    }();
    (void)installed;
    KeyboardRules::join(KeyboardRules::Rule::currentTabWithKeyboard, this);
}

bool CurrentTabWithKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !QAccessible::isActive()) {
        return QObject::eventFilter(watched, event);
    }
    auto* bar = qobject_cast<QTabBar*>(KeyboardRules::focusedWidgetReached(watched));
    if (bar == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    // Qt tells of the bar itself once the focus has moved: heard as its current tab instead.
    heardAsItsCurrentPart(bar);
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
