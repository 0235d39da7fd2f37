#pragma once

#include <QByteArray>

#include <cstdint>

namespace brimvale {

inline constexpr std::int32_t kCpuTypeX86_64 = 0x01000007;
inline constexpr std::int32_t kCpuTypeArm64 = 0x0100000C;

// The processor type of this machine as a Mach-O CPU type: arm64 when the kernel reports an
// aarch64 machine, x86_64 otherwise. Worked out once per process.
std::int32_t nativeCpuType();
// The type `uname` reports for a machine name ("aarch64", "arm64", "x86_64", ...).
std::int32_t cpuTypeForMachine(const QByteArray& machine);

// The bytes of a universal binary's slices for the other architecture, read from the file's
// first bytes; 0 when the header is not a universal one, is out of range anywhere, or has no
// slice for `native`.
std::int64_t foreignSliceBytes(const QByteArray& header, std::int64_t fileSize, std::int32_t native);

// An unsigned field of `width` bytes at `offset`, inside a header already checked to hold it.
std::uint64_t readFatField(const QByteArray& header, qsizetype offset, int width, bool littleEndian);

}  // namespace brimvale
