/*
 * Tab types a character or moves the keyboard on according to a mark kept on the editor as a
 * dynamic property. The free functions set and remove it; the event filter reads it at focus-in
 * and at Tab or Shift+Tab, turning on tabChangesFocus where it is absent. The key itself is left
 * to the editor.
 */
#include "foundation/keyboard/text_box_tab_moves_on.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace brimvale {
namespace {

constexpr const char* kTypesTab = "brimvaleTypesTab";

}  // namespace

void typeTabAsText(QWidget& editor) {
    editor.setProperty(kTypesTab, true);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&editor)) {
        // The filter only turns this on, so an editor it reached before being marked needs it
        // reset here.
        plain->setTabChangesFocus(false);
    } else if (auto* rich = qobject_cast<QTextEdit*>(&editor)) {
        rich->setTabChangesFocus(false);
    }
}

void moveOnWithTab(QWidget& box) {
    // An invalid QVariant removes the property; tabChangesFocus itself changes at the filter's
    // next focus-in or Tab.
    box.setProperty(kTypesTab, QVariant());
}

TextBoxTabMovesOn::TextBoxTabMovesOn(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::textBoxTabMovesOn, this);
}

bool TextBoxTabMovesOn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
            return QObject::eventFilter(watched, event);
        }
    } else if (event->type() != QEvent::FocusIn) {
        return QObject::eventFilter(watched, event);
    }
    // Set as the box gets the keyboard, and again as a Tab arrives, before the editor reads it:
    // whoever made the box, and when.
    QWidget* focused = KeyboardRules::focusedWidgetReached(watched);
    // A box never marked yields an invalid QVariant, which reads as false.
    if (focused == nullptr || focused->property(kTypesTab).toBool()) {
        return QObject::eventFilter(watched, event);
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) {
        plain->setTabChangesFocus(true);
    } else if (auto* rich = qobject_cast<QTextEdit*>(focused)) {
        rich->setTabChangesFocus(true);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
