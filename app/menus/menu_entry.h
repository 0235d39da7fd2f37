#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QMenu;

namespace brimvale {

// One item of a menu as plain data, so tests read a menu without a desktop to show it. Titles are
// already in the app language.
struct MenuEntry {
    // A section is a heading over the entries that follow it, not something to choose.
    enum class Kind { button, toggle, separator, submenu, section };

    Kind kind = Kind::button;
    // The localisation key the title came from, which tests and code use to find an entry.
    QString key;
    QString title;
    bool enabled = true;
    bool checked = false;  // toggles only
    QKeySequence shortcut;
    QString toolTip;
    std::function<void()> action;       // buttons
    std::function<void(bool)> toggled;  // toggles: the new value
    std::vector<MenuEntry> children;    // submenus

    static MenuEntry separator() { return MenuEntry{Kind::separator}; }
    static MenuEntry button(QString key, QString title, std::function<void()> action, bool enabled = true);
    static MenuEntry toggle(QString key, QString title, bool checked, std::function<void(bool)> toggled);
    static MenuEntry section(QString title);
    // An item that only shows a text.
    static MenuEntry text(QString key, QString title, QString toolTip = {});
    static MenuEntry submenu(QString key, QString title, std::vector<MenuEntry> children,
                             bool enabled = true);

    // Runs what choosing the entry does; nothing when it is disabled.
    void trigger() const;
};

// The entry with this key, searched in order through submenus too; none when absent.
const MenuEntry* findEntry(const std::vector<MenuEntry>& entries, const QString& key);

// Replaces the menu's items with `entries`. The actions hold copies of the entries' functions.
void populateMenu(QMenu& menu, const std::vector<MenuEntry>& entries);

}  // namespace brimvale
