#pragma once

#include <QString>

#include <map>
#include <optional>

namespace brimvale {

// Starts zsh with the app's start-up files (in "Terminal/ShellIntegration/zsh" of the data
// folder) and a fresh nonce handed over through a 0600 file in the 0700 folder "Nonces". Any
// other shell runs without it. Main thread.
class TerminalShellIntegration {
public:
    struct Launch {
        std::map<QString, QString> environment;
        QString nonceFile;
    };

    // Nothing for a shell that is not zsh or when a file cannot be written.
    static std::optional<Launch> prepareLaunch(const QString& shellPath, const QString& nonce,
                                               const std::map<QString, QString>& appEnvironment,
                                               const QString& integrationFolder);
    // The "ShellIntegration" folder of the data folder.
    static QString defaultFolder();
    // 32 lower-case hexadecimal digits from the system's secure random source.
    static QString randomNonce();
};

}  // namespace brimvale
