/*
 * Builds a menu whose items hold no behaviour of their own, only a key into FocusedActions. The
 * function behind a key is looked up when the item is triggered, and refresh looks it up again to
 * decide whether the item is enabled. The constructor first adds the items without text;
 * retranslate then fills in titles and access keys from the stored untranslated titles, and can be
 * run again later.
 */
#include "app/menus/terminal_menu.h"

#include "app/menus/focused_actions.h"
#include "app/menus/menu_mnemonics.h"
#include "foundation/localization/localized_string.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace brimvale {

// `focused` is kept by reference and must outlive this object. The bar owns the menu, so `menu_`
// and the action pointers in `items_` are valid only as long as the bar is.
TerminalMenu::TerminalMenu(QMenuBar& bar, QAction* before, FocusedActions& focused, QObject* parent)
    : QObject(parent), focused_(focused) {
    menu_ = new QMenu(&bar);
    bar.insertMenu(before, menu_);
    const auto add = [this](const char* title, const QString& key, QKeyCombination shortcut) {
        QAction* action = menu_->addAction(QString(), this, [this, key] {
            // Looked up at this moment, not when the item is made, so the call goes to whatever is
            // offered now. The test covers an offer withdrawn since the last refresh.
            if (const auto perform = focused_.action(key)) {
                perform();
            }
        });
        action->setShortcut(QKeySequence(shortcut));
        // Stores the title as a bare pointer, which works because the callers pass string
        // literals.
        items_.push_back({action, title, key});
    };
    const auto ctrlShift = Qt::CTRL | Qt::SHIFT;
    const auto ctrlAltShift = Qt::CTRL | Qt::ALT | Qt::SHIFT;
    add(QT_TRANSLATE_NOOP("Localizable", "New Terminal in Home Folder"), FocusedActions::kTerminalNewHome,
        ctrlShift | Qt::Key_N);
    add(QT_TRANSLATE_NOOP("Localizable", "Add Project or Folder…"), FocusedActions::kTerminalAddProject,
        ctrlAltShift | Qt::Key_N);
    add(QT_TRANSLATE_NOOP("Localizable", "New Terminal Tab"), FocusedActions::kTerminalNewTab, ctrlShift | Qt::Key_T);
    add(QT_TRANSLATE_NOOP("Localizable", "Open in Terminal"), FocusedActions::kTerminalOpenRepository,
        ctrlAltShift | Qt::Key_T);
    menu_->addSeparator();
    add(QT_TRANSLATE_NOOP("Localizable", "Split Right"), FocusedActions::kTerminalSplitRight, ctrlShift | Qt::Key_D);
    add(QT_TRANSLATE_NOOP("Localizable", "Split Down"), FocusedActions::kTerminalSplitDown, ctrlAltShift | Qt::Key_D);
    menu_->addSeparator();
    add(QT_TRANSLATE_NOOP("Localizable", "Show or Hide Command History"), FocusedActions::kTerminalToggleHistory,
        ctrlShift | Qt::Key_Y);
    // Every other key, F6 and F10 among them, is the program's while the terminal has the
    // keyboard; the way out is shown here. Ctrl+Tab itself is the application's, as it leaves an
    // editor, so the item's shortcut is only shown, never bound to the window.
    add(QT_TRANSLATE_NOOP("Localizable", "Leave Terminal"), FocusedActions::kTerminalLeaveKeyboard,
        Qt::CTRL | Qt::Key_Tab);
    // `back()` is the item added just above, so nothing may be added between the two statements.
    items_.back().action->setShortcutContext(Qt::WidgetShortcut);
    // Refreshing on aboutToShow alone would not do: a disabled action ignores its shortcut, and
    // shortcuts are used without opening the menu.
    connect(&focused_, &FocusedActions::changed, this, &TerminalMenu::refresh);
    connect(menu_, &QMenu::aboutToShow, this, &TerminalMenu::refresh);
    retranslate();
    refresh();
}

void TerminalMenu::retranslate() {
    // The menu's own title gets no access key here, since the pass below sees only the items and
    // not the other titles of the bar.
    setMenuText(menu_->menuAction(), localizedStringForAppLanguage(QStringLiteral("Terminal")),
                QStringLiteral("Terminal"));
    for (const Item& item : items_) {
        setMenuText(item.action, localizedStringForAppLanguage(QString::fromUtf8(item.title)),
                    QString::fromUtf8(item.title));
    }
    // Must follow the loop, which clears the earlier marks so that letters are chosen afresh. With
    // the English titles, "New Terminal Tab" finds N taken and gets T, and "Split Down" finds S
    // taken and gets D.
    assignMnemonics(menu_->actions());
}

void TerminalMenu::refresh() {
    for (const Item& item : items_) {
        // The function is fetched only to see whether there is one; it is not called.
        item.action->setEnabled(static_cast<bool>(focused_.action(item.key)));
    }
}

}  // namespace brimvale
