#include "app/menus/menu_entry.h"

#include "app/menus/menu_mnemonics.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace brimvale {
namespace {

// Entries that came while their menu was open, put in once it has closed.
class EntriesWhenClosed : public QObject {
public:
    explicit EntriesWhenClosed(QMenu* menu) : QObject(menu) { setObjectName(QString::fromLatin1(kName)); }
    // Found by name: the class has no meta-object of its own for findChild to tell it by.
    static EntriesWhenClosed* of(const QMenu& menu) {
        return dynamic_cast<EntriesWhenClosed*>(
            menu.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
    }
    std::optional<std::vector<MenuEntry>> entries;
    bool scheduled = false;

private:
    static constexpr const char* kName = "brimvale-menu-entries-when-closed";
};

bool openNow(const QMenu& menu) {
    if (menu.isVisible()) {
        return true;
    }
    const QList<QMenu*> inner = menu.findChildren<QMenu*>();
    return std::any_of(inner.begin(), inner.end(), [](const QMenu* submenu) { return submenu->isVisible(); });
}

// The open menu's actions are what Qt points at as a person chooses: replaced under it, a
// Return or a click then reached a deleted action.
void putInWhenClosed(QMenu& menu, const std::vector<MenuEntry>& entries) {
    EntriesWhenClosed* later = EntriesWhenClosed::of(menu);
    if (later == nullptr) {
        later = new EntriesWhenClosed(&menu);
        QObject::connect(&menu, &QMenu::aboutToHide, later, [later, target = QPointer<QMenu>(&menu)] {
            if (later->scheduled) {
                return;
            }
            later->scheduled = true;
            // Queued: the action chosen is activated after the menu hides.
            QTimer::singleShot(0, later, [later, target] {
                later->scheduled = false;
                if (target == nullptr || !later->entries) {
                    return;
                }
                const std::vector<MenuEntry> pending = std::move(*later->entries);
                later->entries.reset();
                populateMenu(*target, pending);
            });
        });
    }
    later->entries = entries;
}

}  // namespace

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
    if (openNow(menu)) {
        putInWhenClosed(menu, entries);
        return;
    }
    if (EntriesWhenClosed* later = EntriesWhenClosed::of(menu)) {
        later->entries.reset();
    }
    // The submenus made the last time go with their actions; clear() keeps them as children.
    for (QMenu* submenu : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        submenu->deleteLater();
    }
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
