#pragma once

// The host computer's desktop services for a host process the test or bench starts beside
// itself. Needs BRIMVALE_KEYRING_SCRIPTS, the keyring fixture's script folder.
#include "testing/standin/standin_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace brimvale::testing {

// A private session bus with an unlocked secret store of its own below `folder`, as the host
// computer's desktop would have, made and ended by the keyring fixture's scripts.
class HostDesktop {
public:
    explicit HostDesktop(QString folder) : folder_(std::move(folder)) { started_ = runScript("start.sh"); }
    ~HostDesktop() {
        if (started_) {
            runScript("stop.sh");
        }
    }
    bool started() const { return started_; }

    QProcessEnvironment environment(const StandInServer& server) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + folder_ + QStringLiteral("/bus"));
        environment.insert(QStringLiteral("HOME"), folder_ + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder_ + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_ + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_ + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("BRIMVALE_HOME"), folder_ + QStringLiteral("/brimvale"));
        environment.insert(QStringLiteral("BRIMVALE_SERVICE_ORIGIN"), server.origin());
        environment.insert(QStringLiteral("BRIMVALE_SERVICE_CA"), server.caFilePath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }
    QString home() const { return folder_ + QStringLiteral("/home"); }

private:
    bool runScript(const char* name) {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(BRIMVALE_KEYRING_SCRIPTS "/") + QLatin1String(name), folder_});
        return script.waitForFinished(60'000) && script.exitStatus() == QProcess::NormalExit &&
               script.exitCode() == 0;
    }

    const QString folder_;
    bool started_ = false;
};

}  // namespace brimvale::testing
