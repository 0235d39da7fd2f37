#include "foundation/controls/accessible_button.h"

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QWidget>

namespace brimvale {
namespace {

// The widgets read as buttons, told by their address: Qt asks the factory about every object it
// reads, web views' scene items among them, whose classes carry no type information a cast or a
// member call could use.
QSet<const QObject*>& readAsButtons() {
    static QSet<const QObject*> widgets;
    return widgets;
}

class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            QMetaObject::invokeMethod(widget(), "clicked");
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* buttonAccessible(const QString&, QObject* object) {
    if (!readAsButtons().contains(object)) {
        return nullptr;
    }
    return new ButtonAccessible(static_cast<QWidget*>(object));
}

}  // namespace

void readAsButton(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(buttonAccessible);
        return true;
    }();
    (void)installed;
    if (readAsButtons().contains(widget)) {
        return;
    }
    readAsButtons().insert(widget);
    QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { readAsButtons().remove(gone); });
}

}  // namespace brimvale
