#pragma once

// Helpers for the archive tests: outside tools, files and whole trees.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "archives/archive_failure.h"

#include <map>
#include <ostream>

#include <sys/stat.h>

namespace brimvale {

// Failures print as their case number and payload in test messages.
inline void PrintTo(const ArchiveFailure& failure, std::ostream* out) {
    *out << "ArchiveFailure(" << static_cast<int>(failure.failureCase()) << ", \""
         << failure.payload().toStdString() << "\")";
}

}  // namespace brimvale

namespace brimvale::testing {

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

// Runs an outside tool to its end; stdout and stderr together.
inline ToolRun runTool(const QString& program, const QStringList& arguments,
                       const QString& workingFolder = {}, const QByteArray& input = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty()) {
        process.setWorkingDirectory(workingFolder);
    }
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every item below `root` (hidden ones included): relative path → contents, "<dir>" for folders,
// "<link>" for links.
inline std::map<QString, QByteArray> treeOf(const QString& root) {
    std::map<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        if (info.isSymLink()) {
            tree[relative] = "<link>";
        } else if (info.isDir()) {
            tree[relative] = "<dir>";
        } else {
            tree[relative] = readFile(path);
        }
    }
    return tree;
}

// Every item below `root`: relative path → its type and permission bits (st_mode).
inline std::map<QString, uint> modesOf(const QString& root) {
    std::map<QString, uint> modes;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
            modes[QDir(root).relativeFilePath(path)] = info.st_mode;
        }
    }
    return modes;
}

inline uint modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The id of a process that has already ended.
inline qint64 endedProcessId() {
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

inline QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace brimvale::testing
