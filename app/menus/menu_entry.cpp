#include "app/menus/menu_entry.h"

#include "app/menus/menu_mnemonics.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace brimvale {

MenuEntry MenuEntry::button(QString key, QString title, std::function<void()> action, bool enabled) {
    MenuEntry entry;
    entry.kind = Kind::button;
    entry.key = std::move(key);
    entry.title = std::move(title);
    entry.action = std::move(action);
    entry.enabled = enabled;
    return entry;
}

MenuEntry MenuEntry::toggle(QString key, QString title, bool checked, std::function<void(bool)> toggled) {
    MenuEntry entry;
    entry.kind = Kind::toggle;
    entry.key = std::move(key);
    entry.title = std::move(title);
    entry.checked = checked;
    entry.toggled = std::move(toggled);
    return entry;
}

MenuEntry MenuEntry::section(QString title) {
    MenuEntry entry;
    entry.kind = Kind::section;
    entry.key = title;
    entry.title = std::move(title);
    entry.enabled = false;
    return entry;
}

MenuEntry MenuEntry::text(QString key, QString title, QString toolTip) {
    MenuEntry entry = button(std::move(key), std::move(title), {}, false);
    entry.toolTip = std::move(toolTip);
    return entry;
}

MenuEntry MenuEntry::submenu(QString key, QString title, std::vector<MenuEntry> children, bool enabled) {
    MenuEntry entry;
    entry.kind = Kind::submenu;
    entry.key = std::move(key);
    entry.title = std::move(title);
    entry.children = std::move(children);
    entry.enabled = enabled;
    return entry;
}

void MenuEntry::trigger() const {
    if (!enabled) {
        return;
    }
    if (kind == Kind::button && action) {
        action();
    } else if (kind == Kind::toggle && toggled) {
        toggled(!checked);
    }
}

const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, const QString& key) {
    for (const auto& entry : entries) {
        if (entry.key == key && entry.kind != MenuEntry::Kind::separator) {
            return &entry;
        }
        if (const MenuEntry* inner = findEntry(entry.children, key)) {
            return inner;
        }
    }
    return nullptr;
}

void populateMenu(QMenu& menu, const std::vector<MenuEntry>& entries) {
    menu.clear();
    for (const auto& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::separator:
                menu.addSeparator();
                break;
            case MenuEntry::Kind::section: {
                // Styles differ in whether a section shows its text; a bold inactive item always does.
                QAction* heading = menu.addAction(entry.title);
                keepWithoutMnemonic(heading);
                heading->setEnabled(false);
                QFont font = heading->font();
                font.setBold(true);
                heading->setFont(font);
                break;
            }
            case MenuEntry::Kind::submenu: {
                QMenu* inner = menu.addMenu(entry.title);
                setMenuText(inner->menuAction(), entry.title, entry.key);
                inner->setEnabled(entry.enabled);
                inner->setToolTipsVisible(true);
                populateMenu(*inner, entry.children);
                break;
            }
            case MenuEntry::Kind::button:
            case MenuEntry::Kind::toggle: {
                QAction* action = menu.addAction(entry.title);
                setMenuText(action, entry.title, entry.key);
                action->setEnabled(entry.enabled);
                action->setShortcut(entry.shortcut);
                action->setCheckable(entry.kind == MenuEntry::Kind::toggle);
                action->setChecked(entry.checked);
                action->setToolTip(entry.toolTip);
                // Queued: an action may rebuild this very menu, which must not happen while Qt
                // is still inside the triggering action.
                QObject::connect(action, &QAction::triggered, &menu, [entry](bool) {
                    QMetaObject::invokeMethod(
                        qApp, [entry] { entry.trigger(); }, Qt::QueuedConnection);
                });
                break;
            }
        }
    }
    assignMnemonics(menu.actions());
}

}  // namespace brimvale
