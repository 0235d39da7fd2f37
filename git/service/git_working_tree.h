#pragma once

#include "link/wire/git_values.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brimvale {

// One open descriptor, closed when the last reference goes.
class GitTreeDescriptor {
public:
    explicit GitTreeDescriptor(int fd) : fd_(fd) {}
    ~GitTreeDescriptor();
    GitTreeDescriptor(const GitTreeDescriptor&) = delete;
    GitTreeDescriptor& operator=(const GitTreeDescriptor&) = delete;

    int fd() const { return fd_; }
    // The object's current path (the kernel's, through /proc/self/fd). Throws.
    QString currentPath() const;
    struct stat status() const;
    std::vector<QString> entryNames() const;

private:
    int fd_;
};

using GitTreeDescriptorPtr = std::shared_ptr<GitTreeDescriptor>;

// Safe access to one working tree for one request: every directory is opened one component at a
// time from an open descriptor without following links, every opened object is checked to be at
// the path asked for, metadata directories and nested repositories are refused, and only regular
// files with one link are read or replaced. Saves replace a file only while file, tree, and HEAD
// are what the client read (GitFileConflict otherwise), keeping owner, mode, ACL and user
// attributes.
class GitWorkingTree {
public:
    static constexpr qsizetype kMaxFileBytes = 49'152;
    static constexpr int kPageSize = 64;

    struct ReadResult {
        QByteArray data;
        QString version;
        std::optional<QString> issue;  // "large" or "format" instead of data
    };

    // `rootPath` is resolved once with realpath; from there on nothing follows a link.
    GitWorkingTree(const QString& rootPath, const QStringList& metadataPaths);

    const QString& rootPath() const { return rootPath_; }

    static QStringList components(const QString& path, bool allowRoot);
    GitTreeDescriptorPtr openDirectory(const QStringList& components) const;

    std::pair<std::vector<GitDirectoryEntry>, std::optional<QString>> list(const QString& path,
                                                                         const std::optional<QString>& after) const;
    // Reads a file for the editor; `rereadHead` returns the head again after the read, which must
    // equal `head`.
    ReadResult read(const QString& path, const QString& head, const std::function<QString()>& rereadHead) const;
    void checkOpenable(const QString& path) const;
    void checkDiscardable(const QString& path, bool allowMissing) const;
    // Replaces the file's content; returns the new version. `readHead` reads the current head,
    // `checkCancelled` stops an ended request before the rename.
    QString save(const QString& path, const QByteArray& data, const QString& version,
                 const std::optional<QString>& expectedHead, const std::function<QString()>& readHead,
                 const std::function<void()>& checkCancelled) const;
    // Removes a file or link (never a directory) below the tree.
    void removeFile(const QString& path) const;

    QString version(const QByteArray& content, const struct stat& file, const QString& head) const;

private:
    GitTreeDescriptorPtr openFile(const GitTreeDescriptorPtr& directory, const QString& name, bool writable) const;
    void verifyPath(const GitTreeDescriptor& opened, const GitTreeDescriptor& parent, const QString& name) const;
    void rejectMetadata(const GitTreeDescriptor& descriptor) const;
    std::optional<GitDirectoryEntry> entry(const QString& name, const GitTreeDescriptor& directory) const;
    bool isMetadata(const struct stat& status) const;

    GitTreeDescriptorPtr root_;
    QString rootPath_;
    std::set<std::pair<dev_t, ino_t>> metadataDirectories_;
};

}  // namespace brimvale
