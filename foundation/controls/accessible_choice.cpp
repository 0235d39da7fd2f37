#include "foundation/controls/accessible_choice.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QObject>
#include <QSet>

namespace brimvale {
namespace {

// The buttons read as one of a choice, told by their address: Qt asks the factory about every
// object it reads, web views' scene items among them, whose classes carry no type information a
// cast or a member call could use.
QSet<const QObject*>& choices() {
    static QSet<const QObject*> buttons;
    return buttons;
}

QString withoutMnemonic(const QString& text) {
    QString plain;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // "&&" shows an "&"; a lone "&" marks the letter after it.
        if (text[at] == u'&' && at + 1 < text.size()) {
            ++at;
        }
        plain += text[at];
    }
    return plain;
}

class ChoiceAccessible : public QAccessibleWidget {
public:
    explicit ChoiceAccessible(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::RadioButton) {
        addControllingSignal(QStringLiteral("toggled(bool)"));
    }

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !own.isEmpty()) {
            return own;
        }
        const QString shown = withoutMnemonic(button()->text());
        return shown.isEmpty() ? button()->toolTip() : shown;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* choiceAccessible(const QString&, QObject* object) {
    if (!choices().contains(object)) {
        return nullptr;
    }
    // One of ours, but maybe being destroyed with only its QWidget part left (Qt reads a focused
    // widget as it goes): then it is no button to read.
    auto* button = qobject_cast<QAbstractButton*>(object);
    return button != nullptr ? new ChoiceAccessible(button) : nullptr;
}

}  // namespace

void readAsOneOfAChoice(QAbstractButton* button) {
    static const bool installed = [] {
        QAccessible::installFactory(choiceAccessible);
        return true;
    }();
    (void)installed;
    button->setAutoExclusive(true);
    if (choices().contains(button)) {
        return;
    }
    choices().insert(button);
    QObject::connect(button, &QObject::destroyed, [](QObject* gone) { choices().remove(gone); });
    // A reading Qt made before (as the text was set, with a reader listening) gives way to this.
    if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
        read != nullptr && read->role() != QAccessible::RadioButton) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(read));
    }
}

}  // namespace brimvale
