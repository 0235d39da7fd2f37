#include "foundation/keyboard/editor_focus_escape.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace brimvale {
namespace {

constexpr const char* kLeftWithCtrlTab = "brimvaleLeftWithCtrlTab";

bool leftWithCtrlTab(const QWidget& widget) {
    return widget.property(kLeftWithCtrlTab).toBool();
}

// The editor that has the key, whether the event reaches it or its viewport.
QWidget* editorOf(QObject* watched) {
    QWidget* widget = KeyboardRules::focusedWidgetReached(watched);
    for (int depth = 0; widget != nullptr && depth < 2; ++depth, widget = widget->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(widget) != nullptr || qobject_cast<QTextEdit*>(widget) != nullptr ||
            leftWithCtrlTab(*widget)) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace

void letCtrlTabLeave(QWidget& control) {
    control.setProperty(kLeftWithCtrlTab, true);
}

EditorFocusEscape::EditorFocusEscape(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::editorFocusEscape, this);
}

bool EditorFocusEscape::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || !(key->modifiers() & Qt::ControlModifier)) {
        return QObject::eventFilter(watched, event);
    }
    QWidget* editor = editorOf(watched);
    if (editor == nullptr || !editor->hasFocus()) {
        return QObject::eventFilter(watched, event);
    }
    // A terminal's program reads every other key: Ctrl+Alt+Tab and Ctrl+Alt+Shift+Tab are its own
    // (xterm sends them), so only Ctrl+Tab and Ctrl+Shift+Tab leave it.
    if (leftWithCtrlTab(*editor) && (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // the key is ours, not a window shortcut's
        return true;
    }
    const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    // A plain Tab sent to the editor's parent moves the focus along the window's chain from the
    // editor, which has it.
    QWidget* from = editor->parentWidget() != nullptr ? editor->parentWidget() : editor->window();
    QKeyEvent move(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                   backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(from, &move);
    return true;
}

}  // namespace brimvale
