#include "foundation/controls/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace brimvale {
namespace {

class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        const QString current = box()->isEditable() && box()->lineEdit() != nullptr
                                    ? box()->lineEdit()->text()
                                    : box()->currentText();
        if (kind == QAccessible::Value) {
            return current;
        }
        // Its accessible name, else its label's text.
        const QString own = QAccessibleWidget::text(kind);
        return kind == QAccessible::Name && own.isEmpty() ? current : own;
    }

    // The list of choices, as Qt's own reading has it.
    int childCount() const override { return box()->view() != nullptr ? 1 : 0; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 && box()->view() != nullptr ? QAccessible::queryAccessibleInterface(box()->view())
                                                      : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && box()->view() != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view() != nullptr && box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (box()->view() != nullptr && box()->view()->isVisible()) {
            box()->hidePopup();
        } else {
            box()->showPopup();
        }
    }
};

QAccessibleInterface* comboBoxAccessible(const QString& className, QObject* object) {
    // Told by the class Qt names, before any call on the object: Qt asks about every object it
    // reads, web views' scene items among them, whose classes carry no type information.
    if (className != QLatin1String("QComboBox") || object == nullptr) {
        return nullptr;
    }
    return new ComboBoxAccessible(static_cast<QComboBox*>(object));
}

}  // namespace

void readComboBoxesByTheirNames() {
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace brimvale
