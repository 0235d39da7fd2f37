/*
 * Checks the slice measurement with headers built in memory instead of real binaries. fatHeader
 * writes the values it is given, unsound ones included, in the byte order and field width implied
 * by the magic, and foreignSliceBytes must return either the exact sum or 0. Further tests cover
 * the largest header, the machine-name mapping and the field reader.
 */
#include "disk/cleanup/universal_binary.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct Slice {
    std::int32_t cpu;
    std::uint64_t offset;
    std::uint64_t size;
};

// A fat header in one of its four layouts.
QByteArray fatHeader(std::uint32_t magic, std::uint32_t count, const std::vector<Slice>& slices) {
    const bool wide = magic == 0xCAFEBABF || magic == 0xBFBAFECA;
    const bool little = magic == 0xBEBAFECA || magic == 0xBFBAFECA;
    QByteArray out;
    auto put = [&](std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            // For 4 bytes the shifts run 24, 16, 8, 0 in big-endian order and 0, 8, 16, 24 in
            // little-endian order.
            const int shift = little ? 8 * i : 8 * (width - 1 - i);
            out.append(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    put(magic, 4);  // the magic itself is always read big-endian
    if (little) {
        out.chop(4);
        // For 0xBEBAFECA the first put wrote CA FE BA BE; swapping the value beforehand gives BE
        // BA FE CA, which read big-endian is the magic again.
        put(qbswap(magic), 4);
    }
    put(count, 4);
    for (const auto& s : slices) {
        put(static_cast<std::uint32_t>(s.cpu), 4);
        put(0, 4);
        put(s.offset, wide ? 8 : 4);
        put(s.size, wide ? 8 : 4);
        // foreignSliceBytes does not read this field, but it counts towards the entry size: 4 + 4
        // + 4 + 4 + 4 = 20 bytes, or 4 + 4 + 8 + 8 + 4 + 4 = 32 when wide.
        put(14, 4);
        if (wide) {
            put(0, 4);
        }
    }
    return out;
}

// Neither the native nor the foreign type in these tests, so its slice is bounds-checked but not
// added.
constexpr std::int32_t kI386 = 7;

TEST(UniversalBinary, MeasuresTheForeignSlicesOnlyWhenTheHeaderIsSound) {
    const std::int64_t file = 100000;
    struct Case {
        const char* what;
        QByteArray header;
        std::int32_t native;
        std::int64_t expected;
    };
    // With a file of 100000 bytes and a two-entry header ending at 48, offset 20 falls inside the
    // header, 40960 leaves 59040 bytes for a 60000-byte slice, and 200000 lies beyond the end. Two
    // foreign slices of 60000 each fit alone, but their sum of 120000 exceeds the file. Without a
    // native slice, 30000 foreign bytes are found and the result is still 0.
    const Case cases[] = {
        {"arm64 machine takes x86_64", fatHeader(0xCAFEBABE, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 40960, 40000}}), kCpuTypeArm64, 40000},
        {"x86_64 machine takes arm64", fatHeader(0xCAFEBABE, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 40960, 40000}}), kCpuTypeX86_64, 30000},
        {"no native slice", fatHeader(0xCAFEBABE, 2, {{kCpuTypeX86_64, 4096, 30000}, {kI386, 40960, 40000}}), kCpuTypeArm64, 0},
        {"thin Mach-O", QByteArray::fromHex("cffaedfe0c000001") + QByteArray(100, '\0'), kCpuTypeArm64, 0},
        {"count of 1", fatHeader(0xCAFEBABE, 1, {{kCpuTypeArm64, 4096, 30000}}), kCpuTypeArm64, 0},
        {"count of 33", fatHeader(0xCAFEBABE, 33, std::vector<Slice>(33, {kCpuTypeArm64, 4096, 1})), kCpuTypeArm64, 0},
        {"offset inside the header", fatHeader(0xCAFEBABE, 2, {{kCpuTypeArm64, 20, 30000}, {kCpuTypeX86_64, 40960, 40000}}), kCpuTypeArm64, 0},
        {"empty slice", fatHeader(0xCAFEBABE, 2, {{kCpuTypeArm64, 4096, 0}, {kCpuTypeX86_64, 40960, 40000}}), kCpuTypeArm64, 0},
        {"slice past the end", fatHeader(0xCAFEBABE, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 40960, 60000}}), kCpuTypeArm64, 0},
        {"offset past the end", fatHeader(0xCAFEBABE, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 200000, 1}}), kCpuTypeArm64, 0},
        {"foreign slices over the file size", fatHeader(0xCAFEBABE, 3, {{kCpuTypeArm64, 4096, 1000}, {kCpuTypeX86_64, 4096, 60000}, {kCpuTypeX86_64, 4096, 60000}}), kCpuTypeArm64, 0},
        {"little-endian", fatHeader(0xBEBAFECA, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 40960, 40000}}), kCpuTypeArm64, 40000},
        {"64-bit big-endian", fatHeader(0xCAFEBABF, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 40960, 40000}}), kCpuTypeArm64, 40000},
        {"64-bit little-endian", fatHeader(0xBFBAFECA, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 40960, 40000}}), kCpuTypeX86_64, 30000},
        {"header cut short", fatHeader(0xCAFEBABE, 2, {{kCpuTypeArm64, 4096, 30000}, {kCpuTypeX86_64, 40960, 40000}}).left(27), kCpuTypeArm64, 0},
        {"fewer than 8 bytes", QByteArray::fromHex("cafebabe0000"), kCpuTypeArm64, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foreignSliceBytes(c.header, file, c.native), c.expected) << c.what;
    }
    EXPECT_EQ(foreignSliceBytes(cases[0].header, 0, kCpuTypeArm64), 0);
}

TEST(UniversalBinary, ThirtyTwoWideEntriesFillTheLargestHeaderRead) {
    std::vector<Slice> slices(32, {kCpuTypeX86_64, 2048, 10});
    // One native entry is needed for a nonzero result, leaving 31 foreign ones. They all share
    // offset 2048, which is accepted because only the bounds of each slice and the total are
    // checked, not overlap.
    slices[0].cpu = kCpuTypeArm64;
    const QByteArray header = fatHeader(0xCAFEBABF, 32, slices);
    ASSERT_EQ(header.size(), 1032);
    EXPECT_EQ(foreignSliceBytes(header, 4096, kCpuTypeArm64), 31 * 10);
    // One byte short of 8 + 32 * 32, so the last entry is incomplete and the header is refused.
    EXPECT_EQ(foreignSliceBytes(header.left(1031), 4096, kCpuTypeArm64), 0);
}

TEST(UniversalBinary, NativeTypeFollowsTheMachineName) {
    EXPECT_EQ(cpuTypeForMachine("aarch64"), kCpuTypeArm64);
    EXPECT_EQ(cpuTypeForMachine("x86_64"), kCpuTypeX86_64);
    EXPECT_EQ(cpuTypeForMachine("riscv64"), kCpuTypeX86_64);
    // Compared with itself because the value depends on the machine running the test.
    EXPECT_EQ(nativeCpuType(), nativeCpuType());
}

TEST(UniversalBinary, FieldsReadInEitherByteOrder) {
    const QByteArray bytes = QByteArray::fromHex("0102030405060708");
    EXPECT_EQ(readFatField(bytes, 0, 4, false), 0x01020304u);
    EXPECT_EQ(readFatField(bytes, 0, 4, true), 0x04030201u);
    EXPECT_EQ(readFatField(bytes, 0, 8, false), 0x0102030405060708ull);
}

}  // namespace
}  // namespace brimvale
