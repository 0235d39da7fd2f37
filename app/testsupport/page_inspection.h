#pragma once

// What the application's page tests look at on a page as a user would see it: whether its
// controls show whole and with room for their texts, which texts missed a change of language, and
// every entry of the main window's sidebar. Main thread.
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace brimvale::testing {

// What a reader would call a widget in a failure: its object name, else its class and text.
QString describeWidget(const QWidget* widget);

// Whether every part of `widget` is on screen inside `page`: each ancestor holds it whole, except
// that the content of a scrolling page may run on below its viewport (a scroll away, not cut off).
// None for widgets inside other scrolling views (lists, editors, canvases): they belong to those.
std::optional<bool> showsWhole(const QWidget* widget, const QWidget* page);

// Whether a label, button or field has the room its text asks for.
bool hasRoomForItsText(const QWidget* widget);

// The labels, buttons and fields of a page that are cut off or short of room for their text, and
// the page itself when it is wider than its window.
QStringList clippedWidgets(QWidget* page);

// Every entry of the sidebar, in its order: 29 identifiers.
QStringList everySidebarEntry();

// The texts the visible labels, buttons, fields, group boxes and tabs of `page` show, but folder
// names (the file browser lists the home folder's as they are).
QStringList shownTexts(QWidget* page);

// The texts a page shows that are English keys with a Chinese translation: what a page that
// missed a change of language to Simplified Chinese still reads.
QStringList untranslatedTexts(QWidget* page);

// The texts a page (and its window title) shows in Chinese characters: what a page of the English
// app that took the desktop's Chinese reads.
QStringList chineseTexts(QWidget* page);

// The names the visible widgets of `page` (the page included) give assistive tools, as Qt's
// accessibility bridge hands them to AT-SPI, each with the widget it names.
QStringList accessibleNames(QWidget* page);

// Of those, the names that are English keys with a Chinese translation (folder names aside, as
// shownTexts leaves them): what a screen reader still reads in English after a change of language
// to Simplified Chinese ("gitNavigation: Git repositories").
QStringList untranslatedAccessibleNames(QWidget* page);

}  // namespace brimvale::testing
