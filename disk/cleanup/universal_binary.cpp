/*
 * Works out from a file's first bytes how much of a universal binary belongs to the other of two
 * processor types, x86_64 or arm64. The native type comes from uname; the header is checked slice
 * by slice, and one impossible field makes the whole result 0 rather than a partial sum.
 */
#include "disk/cleanup/universal_binary.h"

#include <sys/utsname.h>

namespace brimvale {

std::int32_t cpuTypeForMachine(const QByteArray& machine) {
    return machine == "aarch64" || machine == "arm64" || machine.startsWith("armv8") ? kCpuTypeArm64
                                                                                       : kCpuTypeX86_64;
}

std::int32_t nativeCpuType() {
    // A function-local static is initialised once even when several scanning threads ask first.
    static const std::int32_t type = [] {
        struct utsname name {};
        if (::uname(&name) != 0) {
            return kCpuTypeX86_64;
        }
        return cpuTypeForMachine(QByteArray(name.machine));
    }();
    return type;
}

std::uint64_t readFatField(const QByteArray& header, qsizetype offset, int width, bool littleEndian) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        // Takes the most significant byte first in either order: for the little-endian bytes 01 02
        // 03 04 it reads index 3, 2, 1, 0 and yields 0x04030201.
        const qsizetype at = littleEndian ? offset + width - 1 - i : offset + i;
        value = (value << 8) | static_cast<std::uint8_t>(header[at]);
    }
    return value;
}

std::int64_t foreignSliceBytes(const QByteArray& header, std::int64_t fileSize, std::int32_t native) {
    if (header.size() < 8 || fileSize < 1) {
        return 0;
    }
    int entrySize = 0;
    int width = 0;
    bool little = false;
    // The magic is read big-endian, so a little-endian header shows up as the byte-swapped value.
    // An entry is 20 bytes with 4-byte offset and length, 32 with 8-byte ones.
    switch (readFatField(header, 0, 4, false)) {
    case 0xCAFEBABE: entrySize = 20; width = 4; break;
    case 0xCAFEBABF: entrySize = 32; width = 8; break;
    case 0xBEBAFECA: entrySize = 20; width = 4; little = true; break;
    case 0xBFBAFECA: entrySize = 32; width = 8; little = true; break;
    default: return 0;
    }
    const std::uint64_t count = readFatField(header, 4, 4, little);
    if (count < 2 || count > 32) {
        return 0;
    }
    // Two 20-byte entries end at 48; the largest accepted header, 32 entries of 32 bytes, ends at
    // 1032.
    const auto headerEnd = static_cast<std::uint64_t>(8 + count * entrySize);
    if (static_cast<std::uint64_t>(header.size()) < headerEnd) {
        return 0;
    }
    const std::int32_t foreign = native == kCpuTypeArm64 ? kCpuTypeX86_64 : kCpuTypeArm64;
    const auto size = static_cast<std::uint64_t>(fileSize);
    std::uint64_t total = 0;
    bool sawNative = false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto start = static_cast<qsizetype>(8 + i * entrySize);
        const auto cpu = static_cast<std::int32_t>(readFatField(header, start, 4, little));
        const std::uint64_t offset = readFatField(header, start + 8, width, little);
        const std::uint64_t length = readFatField(header, start + 8 + width, width, little);
        // Compares size - offset with length because offset + length could wrap with 64-bit
        // fields; offset > size is tested first so that the subtraction cannot wrap either.
        if (offset < headerEnd || offset > size || length == 0 || size - offset < length) {
            return 0;
        }
        if (cpu == native) {
            sawNative = true;
        }
        if (cpu == foreign) {
            total += length;  // each length is at most the file size, so 32 of them cannot wrap
            if (total > size) {
                return 0;
            }
        }
    }
    return sawNative ? static_cast<std::int64_t>(total) : 0;
}

}  // namespace brimvale
