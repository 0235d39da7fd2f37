#include "foundation/controls/accessible_panel.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace brimvale {
namespace {

class PanelAccessible : public QAccessibleWidget {
public:
    explicit PanelAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override {
        const QString own = QAccessibleWidget::text(kind);
        if (kind != QAccessible::Name || !own.isEmpty()) {
            return own;
        }
        for (const QLabel* label : widget()->findChildren<QLabel*>()) {
            if (label->isVisibleTo(widget()) && !label->text().isEmpty()) {
                if (QAccessibleInterface* heading =
                        QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))) {
                    return heading->text(QAccessible::Name);
                }
            }
        }
        return own;
    }
};

QAccessibleInterface* panelAccessible(const QString& className, QObject* object) {
    // Asked with each class of the object in turn, most derived first: "QWidget" is reached only
    // for a widget no control class (Qt's or the application's) reads.
    if (className != QLatin1String("QWidget")) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (widget->isWindow() || widget->focusPolicy() == Qt::NoFocus) {
        return nullptr;
    }
    return new PanelAccessible(widget);
}

}  // namespace

void readKeyboardPanelsByTheirHeading() {
    QAccessible::installFactory(panelAccessible);
}

}  // namespace brimvale
