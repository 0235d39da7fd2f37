#pragma once

#include "core/error.h"
#include "disk/cleanup/cleanup_records.h"
#include "platform/files/file_status.h"
#include "platform/files/unique_fd.h"

#include <QString>

#include <exception>

namespace brimvale {

// The item on disk is not the scanned one (`changed`), or planning found protected data inside
// a selection (`containsProtectedItem`).
class DiskCleanupRejection : public Error {
public:
    enum class Kind { changed, containsProtectedItem };
    explicit DiskCleanupRejection(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// A file was moved into its staging folder and could be neither removed nor moved back: it is
// now at `url`, and `cause` is what stopped the removal.
class DiskCleanupRetainedFile : public Error {
public:
    DiskCleanupRetainedFile(QString url, std::exception_ptr cause, const QString& causeText);
    const QString& url() const { return url_; }
    const std::exception_ptr& cause() const { return cause_; }

private:
    QString url_;
    std::exception_ptr cause_;
};

// The steps through which one staged removal drives a file; the real one works on disk, tests
// hand in a double. Every step throws PosixError on a failed system call.
class DiskCleanupRemovalOperation {
public:
    virtual ~DiskCleanupRemovalOperation() = default;
    virtual FileStatus inPlaceStatus() = 0;
    virtual void stage() = 0;
    virtual FileStatus stagedStatus() = 0;
    virtual void removeStaged() = 0;
    virtual void restore() = 0;
    virtual QString recoveryURL() const = 0;
};

// One file on its way out: the parent folder held open (opened with no symbolic link anywhere on
// its path), and a staging folder ".brimvale-cleanup-<UUID>" beside the file once staged. The
// destructor removes the staging folder when it is empty, so only a retained file keeps it.
class DiskCleanupStagedRemoval final : public DiskCleanupRemovalOperation {
public:
    // Throws PosixError when the parent folder cannot be opened.
    explicit DiskCleanupStagedRemoval(const QString& url);
    ~DiskCleanupStagedRemoval() override;
    DiskCleanupStagedRemoval(const DiskCleanupStagedRemoval&) = delete;
    DiskCleanupStagedRemoval& operator=(const DiskCleanupStagedRemoval&) = delete;

    FileStatus inPlaceStatus() override;
    void stage() override;
    FileStatus stagedStatus() override;
    void removeStaged() override;
    void restore() override;
    QString recoveryURL() const override { return recoveryURL_; }

    const QString& stagingName() const { return stagingName_; }

private:
    UniqueFd parent_;
    QString name_;
    QString stagingName_;
    UniqueFd staging_;
    bool createdStaging_ = false;
    QString recoveryURL_;
};

inline constexpr const char* kCleanupStagingPrefix = ".brimvale-cleanup-";

// Removes one recorded file only while it is still the scanned file. Throws DiskCleanupRejection
// (changed), PosixError or DiskCleanupRetainedFile.
void removeFile(const DiskCleanupScannedFile& file, const QString& url);
void performStagedRemoval(const DiskCleanupScannedFile& file, DiskCleanupRemovalOperation& operation);
bool fileMatchesStatus(const DiskCleanupScannedFile& file, const FileStatus& status, bool ignoringChangeTime);

}  // namespace brimvale
