#include "foundation/controls/accessible_page_stack.h"

#include <QAccessibleWidget>
#include <QStackedWidget>

namespace brimvale {
namespace {

class PageStackAccessible : public QAccessibleWidget {
public:
    explicit PageStackAccessible(QStackedWidget* stack) : QAccessibleWidget(stack, QAccessible::LayeredPane) {}

    QWidget* shownPage() const { return static_cast<QStackedWidget*>(widget())->currentWidget(); }

    int childCount() const override { return shownPage() != nullptr ? 1 : 0; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 && shownPage() != nullptr ? QAccessible::queryAccessibleInterface(shownPage()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && shownPage() != nullptr && child->object() == shownPage() ? 0 : -1;
    }
};

QAccessibleInterface* pageStackAccessible(const QString& className, QObject* object) {
    // Told by the class Qt names, before any call on the object: Qt asks about every object it
    // reads, web views' scene items among them, whose classes carry no type information.
    if (className != QLatin1String("QStackedWidget") || object == nullptr) {
        return nullptr;
    }
    return new PageStackAccessible(static_cast<QStackedWidget*>(object));
}

}  // namespace

void readPageStacksByTheirShownPage() {
    static const bool installed = [] {
        QAccessible::installFactory(pageStackAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace brimvale
