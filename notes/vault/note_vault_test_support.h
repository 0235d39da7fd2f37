#pragma once

#include "notes/vault/local_note_vault.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace brimvale::testing {

// A notes folder of its own for one test, with a vault over it.
class NoteVaultFolder {
public:
    NoteVaultFolder() : lease(NoteAccessLease::make()) { QDir().mkpath(root()); }

    QString root() const { return dir_.path() + QStringLiteral("/Notes"); }
    QString path(const QString& relative) const { return root() + QLatin1Char('/') + relative; }
    LocalNoteVault vault() const { return LocalNoteVault::make(root(), lease); }

    void write(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(content);
        }
    }
    QByteArray read(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every name in the folder, hidden ones included, sorted.
    QStringList names(const QString& relative = {}) const {
        return QDir(relative.isEmpty() ? root() : path(relative))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::shared_ptr<NoteAccessLease> lease;

private:
    QTemporaryDir dir_;
};

// Runs a command-line tool and gives its standard output; a failure shows in `exitCode`.
struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};
inline ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

}  // namespace brimvale::testing
