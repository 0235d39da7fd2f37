#include "foundation/keyboard/paste_of_an_empty_clipboard.h"

#include "foundation/keyboard/keyboard_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace brimvale {
namespace {

// The editable text editor the event is for, whether it reaches the editor or its viewport. Told
// by address before any call on the object: events also reach the web views' scene items, whose
// classes carry no type information for a cast or the sanitizer's checks.
bool isForAnEditableEditor(QObject* watched, QWidget* candidate) {
    for (int depth = 0; candidate != nullptr && depth < 2; ++depth, candidate = candidate->parentWidget()) {
        if (static_cast<QObject*>(candidate) != watched && depth == 0) {
            return false;
        }
        if (const auto* plain = qobject_cast<QPlainTextEdit*>(candidate); plain != nullptr) {
            return !plain->isReadOnly();
        }
        if (const auto* rich = qobject_cast<QTextEdit*>(candidate); rich != nullptr) {
            return !rich->isReadOnly();
        }
    }
    return false;
}

bool holdsNothing(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data == nullptr || data->formats().isEmpty();
}

}  // namespace

PasteOfAnEmptyClipboard::PasteOfAnEmptyClipboard(QObject* parent) : QObject(parent) {
    KeyboardRules::join(KeyboardRules::Rule::pasteOfAnEmptyClipboard, this);
}

bool PasteOfAnEmptyClipboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) && isForAnEditableEditor(watched, QApplication::focusWidget()) &&
            holdsNothing(QClipboard::Clipboard)) {
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            QWidget* under = QApplication::widgetAt(mouse->globalPosition().toPoint());
            if (isForAnEditableEditor(watched, under) && holdsNothing(QClipboard::Selection)) {
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brimvale
