/*
 * Runs a dbus-daemon as a child process on a socket in a temporary folder, where its configuration
 * is written first. The address the daemon prints is the one connect() uses, and the names it was
 * given are kept so that the destructor can close those connections before it kills the daemon.
 */
#include "testing/support/private_bus.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brimvale::testing {

PrivateBus::PrivateBus() {
    const QString config = dir_.filePath("bus.conf");
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Nothing can be activated: the configuration names no service folder.
    file.write("<busconfig><type>session</type><listen>unix:path=" + dir_.filePath("bus").toUtf8() +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n");
    file.close();
    // Without --nofork the daemon would leave this process, and kill() would not reach it.
    daemon_.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address=1"});
    EXPECT_TRUE(daemon_.waitForStarted());
    EXPECT_TRUE(daemon_.waitForReadyRead(10000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : names_) {
        QDBusConnection::disconnectFromBus(name);
    }
    daemon_.kill();
    daemon_.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString& name) {
    names_.append(name);
    return QDBusConnection::connectToBus(address_, name);
}

}  // namespace brimvale::testing
