#include "foundation/controls/accessible_role.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QObject>
#include <QWidget>

namespace brimvale {
namespace {

// The widgets read in a role of their own, told by their address: Qt asks the factory about
// every object it reads, web views' scene items among them, whose classes carry no type
// information a cast or a member call could use.
QHash<const QObject*, QAccessible::Role>& rolesOf() {
    static QHash<const QObject*, QAccessible::Role> widgets;
    return widgets;
}

QAccessibleInterface* roleAccessible(const QString&, QObject* object) {
    const auto found = rolesOf().constFind(object);
    if (found == rolesOf().constEnd()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), found.value());
}

}  // namespace

void readInRole(QWidget* widget, QAccessible::Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(roleAccessible);
        return true;
    }();
    (void)installed;
    if (rolesOf().contains(widget)) {
        rolesOf()[widget] = role;
        return;
    }
    rolesOf().insert(widget, role);
    QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { rolesOf().remove(gone); });
}

}  // namespace brimvale
