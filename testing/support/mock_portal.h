#pragma once

#include "testing/support/private_bus.h"

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>

namespace brimvale::testing {

// The desktop portal played on a private bus by python3-dbusmock with one of the templates of
// testing/portal ("global_shortcuts.py"), given its JSON parameters. The constructor waits (at
// most a minute) until the portal's name is on the bus; the test process's own connection
// `control()` reaches the template's test methods.
class MockPortal {
public:
    MockPortal(PrivateBus& bus, const QString& templateName, const QString& parameters);
    ~MockPortal();
    MockPortal(const MockPortal&) = delete;
    MockPortal& operator=(const MockPortal&) = delete;

    bool ready() const { return ready_; }
    QDBusConnection& control() { return *control_; }

private:
    QProcess process_;
    std::unique_ptr<QDBusConnection> control_;
    bool ready_ = false;
};

}  // namespace brimvale::testing
