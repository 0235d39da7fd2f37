#pragma once

#include <QList>
#include <QString>

class QAction;

namespace brimvale {

// Access keys (Alt+letter, underlined while Alt is held) for the entries of one menu, or for the
// titles of a menu bar. Each entry without one gets the first letter no other entry of the same
// menu has taken, the first letters of words first. A text with no Latin letter of its own (the
// Chinese tables) takes the letter from its English key and shows it after the text in
// parentheses, "文件(&F)", as desktop applications in Chinese do. A "&" in a text is shown as it
// is. Only entries whose text came through setMenuText are given keys; the others, and those
// given one before, keep theirs, so a menu whose titles change one at a time can be given keys
// again.
void assignMnemonics(const QList<QAction*>& actions);

// Marks an action that is a heading, not a choice: it takes no access key (a "&" in it still
// shows as it is).
void keepWithoutMnemonic(QAction* action);

// Sets the action's text in the interface language and remembers the English key it came from,
// for assignMnemonics.
void setMenuText(QAction* action, const QString& shown, const QString& english);

// The text as it reads, without its access key marker ("&File" → "File", "文件(&F)" → "文件",
// "A && B" → "A & B").
QString withoutMnemonic(const QString& text);

}  // namespace brimvale
