#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace brimvale {

// What the downloads running in this process will still write, per volume: each run claims the
// rest of its file for as long as it runs, so a download that starts beside others is checked
// against the space they are about to take as well (two started together on a small volume would
// otherwise each find room for itself alone, and both fail midway). Thread-safe.
class DownloadSpaceClaims {
public:
    // A run's claim, given back when it goes.
    class Claim {
    public:
        Claim() = default;
        Claim(Claim&& other) noexcept;
        Claim& operator=(Claim&& other) noexcept;
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

    private:
        friend class DownloadSpaceClaims;
        explicit Claim(std::uint64_t id) : id_(id) {}
        std::uint64_t id_ = 0;
    };

    // The part file a run writes and the size it will have (none when unknown: nobody knows what
    // it still needs, so it claims nothing).
    static Claim claim(const QString& partPath, std::optional<std::int64_t> totalBytes);

    // What the claims on the volume of `directory` still need, the one writing `partPath` left
    // out: the holes of their files, read now.
    static std::int64_t othersNeed(const QString& directory, const QString& partPath);
};

}  // namespace brimvale
