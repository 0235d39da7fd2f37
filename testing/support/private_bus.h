#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace brimvale::testing {

// A D-Bus daemon of the test's own, never the user's session bus: nothing can be activated on
// it. Connections made through connect() are closed before the daemon stops.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // A new connection under `name`, which must be unique in the process.
    QDBusConnection connect(const QString& name);
    const QString& address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

}  // namespace brimvale::testing
