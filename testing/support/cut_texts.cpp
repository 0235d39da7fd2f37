/*
 * Walks the widgets below a root and compares the room each label or button has with the room its
 * text needs, using the widget's own font and size hints. The root itself is not tested.
 */
#include "testing/support/cut_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace brimvale::testing {
namespace {

QString nameOf(const QWidget& widget) {
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// The label's text as it reads, without markup.
QString plainText(const QLabel& label) {
    if (label.textFormat() == Qt::PlainText ||
        (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()))) {
        return label.text();
    }
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

bool cut(const QLabel& label) {
    const QString text = plainText(label);
    if (text.isEmpty()) {
        return false;
    }
    const QRect room = label.contentsRect();
    if (label.wordWrap()) {
        // Both heights include the margins, so the whole label is compared here and not its
        // contents rectangle.
        return label.height() < label.heightForWidth(label.width());
    }
    // The huge rectangle keeps the measured size from being bounded, so a text 120 pixels wide in
    // a room of 100 is found cut.
    const QRect needed = label.fontMetrics().boundingRect(QRect(0, 0, 100'000, 100'000), 0, text);
    return needed.width() > room.width() || needed.height() > room.height();
}

bool cut(const QAbstractButton& button) {
    return !button.text().isEmpty() && button.width() < button.sizeHint().width();
}

}  // namespace

QStringList cutTexts(const QWidget& root) {
    QStringList found;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // isVisibleTo holds even while the root is not yet shown, as long as nothing between it
        // and the widget is hidden.
        if (!widget->isVisibleTo(&root)) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && cut(*label)) {
            found.push_back(nameOf(*widget) + QStringLiteral(": ") + plainText(*label));
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                   button && cut(*button)) {
            found.push_back(nameOf(*widget) + QStringLiteral(": ") + button->text());
        }
    }
    return found;
}

}  // namespace brimvale::testing
