#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace brimvale::testing {

// A file system of its own for a test that fills a disk for real: a tmpfs of `bytes` mounted on
// a new temporary folder, or over the existing folder `onto` (the test must be root; run it in a
// mount namespace of its own, as testing/fixtures/in-private-mounts does, so a crashed test leaves
// no mount behind). Unmounted, and its own folder removed, when it goes.
class SmallDisk {
public:
    explicit SmallDisk(std::int64_t bytes, const QString& onto = {});
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // The mount point, or a path below it.
    QString path(const QString& relative = {}) const;
    // Takes every free byte but `leave` with a filler file; true when the disk then has at most
    // `leave` bytes free.
    bool fill(std::int64_t leave = 0);
    // Gives the filler's bytes back.
    void makeRoom();
    // Grows (or shrinks) the file system in place, keeping what it holds.
    bool resize(std::int64_t bytes);
    std::int64_t freeBytes() const;

private:
    QTemporaryDir dir_;
    QString mountPoint_;
    bool mounted_ = false;
};

}  // namespace brimvale::testing
