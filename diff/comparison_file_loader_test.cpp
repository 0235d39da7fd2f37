/*
 * Checks the loader through its two public entry points, with byte literals for decoding and
 * temporary files for sizes, folders and links. A helper turns the thrown failure into an optional
 * value, so that refusals can be compared like ordinary results.
 */
#include "diff/comparison_file_loader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// Gives nullopt when the work finishes normally, so a missing failure shows up as a mismatch.
// Exceptions of other types pass through and fail the test.
std::optional<TextDiffFileError> errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const TextDiffFileFailure& failure) {
        return failure.error();
    }
    return std::nullopt;
}

// The QFile is destroyed on return, which flushes and closes it before a test loads the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(ComparisonFileLoader, DecodesTheEncodingsItRecognises) {
    struct Case {
        QByteArray bytes;
        QString text;
        const char* why;
    };
    // Entries with embedded zeros pass an explicit length, since a QByteArray built from a plain
    // literal stops at the first NUL. In the surrogate case, units D83D and DE00 combine to
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const Case cases[] = {
        {"", "", "empty"},
        {"\xEF\xBB\xBFhi\n", "hi\n", "UTF-8 byte-order mark dropped"},
        {"caf\xC3\xA9", "caf\u00E9", "UTF-8"},
        {QByteArray("\xFF\xFEh\0i\0", 6), "hi", "UTF-16 little-endian"},
        {QByteArray("\xFE\xFF\0h\0i", 6), "hi", "UTF-16 big-endian"},
        {QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\U0001F600", "UTF-16 surrogate pair"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeComparisonText(c.bytes), c.text) << c.why;
    }
}

// The literal is broken after \xDF because the following "e" is a hex digit and would be read as
// part of the escape.
TEST(ComparisonFileLoader, RecognisesLegacyEncodingsWithoutLoss) {
    // A German sentence in Windows-1252 / Latin-1: not UTF-8, no NUL byte.
    const QByteArray latin =
        "Gr\xFC\xDF"
        "e aus M\xFCnchen, sch\xF6ne Gr\xFC\xDF"
        "e und \xE4hnliches.\n";
    // Repetition gives the statistical detector more evidence than a single sentence would.
    const QString text = decodeComparisonText(latin.repeated(20));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Grüße aus München"))) << text.left(40).toStdString();
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
}

TEST(ComparisonFileLoader, RefusesWhatIsNotText) {
    struct Case {
        QByteArray bytes;
        const char* why;
    };
    // The cases reach different refusals. The unmarked UTF-16, the PNG header and the trailing NUL
    // at offset 100 stop at the NUL probe; the five-byte input leaves three bytes after its mark,
    // an odd payload; the last one decodes to DC00 with no high half before it.
    const Case cases[] = {
        {QByteArray("h\0i\0", 4), "UTF-16 without byte-order mark: NUL bytes"},
        {QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"), "PNG header"},
        {QByteArray("\xFF\xFEh\0i", 5), "UTF-16 with an odd byte count"},
        {QByteArray("\xFF\xFE\x00\xDC", 4), "UTF-16 lone low surrogate"},
        {QByteArray(100, 'a') + QByteArray("\0", 1), "NUL byte inside the probe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&c] { decodeComparisonText(c.bytes); }), TextDiffFileError::notText) << c.why;
    }
}

// Pins both sides of the boundary: 10 * 1024 * 1024 = 10,485,760 bytes load and one more is
// refused. The file is rejected by its reported size, while the direct decode call exercises the
// separate check on the buffer.
TEST(ComparisonFileLoader, SizeLimitIsTenMebibytesInclusive) {
    QTemporaryDir dir;
    const QString exact = writeFile(dir, "exact.txt", QByteArray(kComparisonFileLimit, 'a'));
    const QString over = writeFile(dir, "over.txt", QByteArray(kComparisonFileLimit + 1, 'a'));
    EXPECT_EQ(loadComparisonText(exact).size(), kComparisonFileLimit);
    EXPECT_EQ(errorOf([&] { loadComparisonText(over); }), TextDiffFileError::tooLarge);
    EXPECT_EQ(errorOf([] { decodeComparisonText(QByteArray(kComparisonFileLimit + 1, 'a')); }),
              TextDiffFileError::tooLarge);
}

TEST(ComparisonFileLoader, FoldersAndUnopenableFilesFail) {
    QTemporaryDir dir;
    EXPECT_EQ(errorOf([&] { loadComparisonText(dir.path()); }), TextDiffFileError::notText);
    EXPECT_EQ(errorOf([&] { loadComparisonText(dir.filePath("missing.txt")); }),
              TextDiffFileError::unreadable);
    // The link's target does not exist, so the loader sees no existing file, skips its folder and
    // size checks, and fails at the open.
    ASSERT_TRUE(QFile::link(dir.filePath("missing.txt"), dir.filePath("dangling")));
    EXPECT_EQ(errorOf([&] { loadComparisonText(dir.filePath("dangling")); }), TextDiffFileError::unreadable);
    const QString empty = writeFile(dir, "empty.txt", {});
    EXPECT_EQ(loadComparisonText(empty), QString());
}

// The message stays in English whatever the app language, because it doubles as the translation
// key.
TEST(ComparisonFileLoader, FailureCarriesItsSentence) {
    EXPECT_EQ(TextDiffFileFailure(TextDiffFileError::tooLarge).message(),
              QStringLiteral("Files larger than 10 MB can't be compared."));
    EXPECT_EQ(TextDiffFileFailure(TextDiffFileError::unreadable).message(),
              QStringLiteral("The file couldn't be opened."));
}

}  // namespace
}  // namespace brimvale
