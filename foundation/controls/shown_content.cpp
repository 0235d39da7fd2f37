/*
 * Turns a widget and its descendants into one string, a line per widget, so two states can be
 * compared as text. shownContent reads the part first, then what findChildren returns, and readOne
 * appends each line; nothing is kept between calls.
 */
#include "foundation/controls/shown_content.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

namespace brimvale {
namespace {

void readOne(const QWidget* widget, const QWidget* part, QString& into) {
    // A checked button "Save" named "ok" with no accessible texts reads
    // "QPushButton|ok|Save|on|shown|enabled||".
    into += QString::fromLatin1(widget->metaObject()->className()) + u'|' + widget->objectName() + u'|';
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        into += label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        into += button->text() + (button->isChecked() ? QStringLiteral("|on") : QString());
    } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        into += field->text() + u'|' + field->placeholderText();
    }
    // The part itself counts as shown even while hidden, and isVisibleTo asks whether another
    // widget would show once the part does.
    into += widget == part || widget->isVisibleTo(part) ? QStringLiteral("|shown") : QStringLiteral("|hidden");
    into += widget->isEnabled() ? QStringLiteral("|enabled") : QStringLiteral("|off");
    into += u'|' + widget->accessibleName() + u'|' + widget->accessibleDescription() + u'\n';
}

}  // namespace

QString shownContent(const QWidget* part) {
    QString read;
    if (part == nullptr) {
        return read;
    }
    readOne(part, part, read);
    for (const QWidget* widget : part->findChildren<QWidget*>()) {
        // A scrolling area's bars follow its layout, not what it shows.
        if (qobject_cast<const QScrollBar*>(widget) == nullptr) {
            readOne(widget, part, read);
        }
    }
    return read;
}

}  // namespace brimvale
