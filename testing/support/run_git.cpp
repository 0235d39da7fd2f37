/*
 * Runs git as a child process and turns a failed start, a timeout, a crash and a nonzero status
 * alike into false.
 */
#include "testing/support/run_git.h"

#include <QProcess>

namespace brimvale::testing {

bool runGit(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("git"), QStringList{QStringLiteral("-C"), folder} + arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

}  // namespace brimvale::testing
