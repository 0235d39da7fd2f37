#include "foundation/controls/accessible_button.h"

#include <QAccessibleWidget>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

namespace brimvale {
namespace {

constexpr const char* kReadAsButton = "brimvaleReadAsButton";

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
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->property(kReadAsButton).toBool()) {
        return new ButtonAccessible(widget);
    }
    return nullptr;
}

}  // namespace

void readAsButton(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(buttonAccessible);
        return true;
    }();
    (void)installed;
    widget->setProperty(kReadAsButton, true);
}

}  // namespace brimvale
