/*
 * Starts python3-dbusmock as a child process on a private bus and holds the test until the
 * portal's name is registered there, adding a test failure and leaving ready_ false if it does not
 * come in time.
 */
#include "testing/support/mock_portal.h"

#include "testing/support/wait_until.h"

#include <QDBusConnectionInterface>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace brimvale::testing {

MockPortal::MockPortal(PrivateBus& bus, const QString& templateName, const QString& parameters) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Must be set before the start: the child finds its session bus through this variable, and so
    // joins the private one.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    process_.setProcessEnvironment(environment);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter, where python3-dbusmock is installed.
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                    QStringLiteral(BRIMVALE_PORTAL_TEMPLATES) + QLatin1Char('/') + templateName, QStringLiteral("-p"),
                    parameters});
    EXPECT_TRUE(process_.waitForStarted());
    control_ = std::make_unique<QDBusConnection>(bus.connect(QStringLiteral("portal-control-") + templateName));
    // A started process is not enough: the interpreter still has to load the template and claim
    // the name before calls can reach it.
    ready_ = waitUntil(
        [&] {
            return control_->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")).value();
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(ready_) << "the portal did not appear (package python3-dbusmock)";
}

MockPortal::~MockPortal() {
    process_.terminate();
    process_.waitForFinished(10'000);
}

}  // namespace brimvale::testing
